-- ap_OdemeIstekKaydet: records a card payment request (TB_ODEMEISTEK, state 'B' waiting) and returns
-- its number. A direct payment has the note 'DIREK POS'; the payment of an order keeps every input of
-- the order placement so that the order can be placed once paid. The basket is not touched.
--
-- @param  CARIKOD       the customer
-- @param  PLASIYERMI    'E' salesman, 'H' dealer (1/0 are taken too)
-- @param  PLASIYERKODU
-- @param  TERMINALNO
-- @param  TUMU          the basket view of the order: true every line, false the placer's lines
-- @param  SIPARISNOT
-- @param  SEVKTIPI
-- @param  SEVKFIRMA
-- @param  GONDERENID
-- @param  NAKLIYE       the transport flag as a number (0 or 1)
-- @param  SUBEKODU
-- @param  DEPOKODU
-- @param  TUTAR         the amount to pay
-- @output ODEMENO       the request number; never NULL: without a number the call fails

SELECT HATA('Cari bulunamadı.') WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT WHERE cari_kod = :CARIKOD);
SELECT HATA('Ödeme tutarı geçersiz.') WHERE IFNULL(:TUTAR, 0) < 0;

INSERT INTO TB_ODEMEISTEK (CARI_KOD, PLASIYERMI, PLASIYER_KODU, TERMINAL_NO, TUMU, SIPARIS_NOT, SEVKTIPI,
                           SEVKFIRMA, GONDEREN_ID, NAKLIYE, SUBE_KODU, DEPO_KODU, TUTAR)
VALUES (:CARIKOD,
        CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END,
        IFNULL(:PLASIYERKODU, ''),
        IFNULL(:TERMINALNO, 0),
        CASE WHEN IFNULL(:TUMU, 0) <> 0 THEN 1 ELSE 0 END,
        IFNULL(:SIPARISNOT, ''),
        IFNULL(:SEVKTIPI, ''),
        IFNULL(:SEVKFIRMA, ''),
        IFNULL(:GONDERENID, ''),
        IFNULL(:NAKLIYE, 0),
        substr(IFNULL(:SUBEKODU, ''), 1, 1),
        IFNULL(CAST(:DEPOKODU AS TEXT), ''),
        ROUND(IFNULL(:TUTAR, 0), 2));

-- changes() is the request's insert: one row, whose number is the last inserted row id.
INSERT OR REPLACE INTO proc_out (name, value)
SELECT 'ODEMENO', CASE WHEN changes() = 1 AND last_insert_rowid() > 0 THEN last_insert_rowid()
                       ELSE HATA('Ödeme isteği kaydedilemedi.') END;
