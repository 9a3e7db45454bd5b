-- ap_IadeIstekKaydet: records a return request of a customer and returns its number, with which the
-- returns web page goes on.
--
-- @param  CARIKOD     the customer
-- @param  ROLE        the user's return right
-- @param  KULLID      a dealer's terminal number, a salesman's code
-- @param  KULLISIM    a dealer's customer name, empty for a salesman
-- @param  PLASIYERMI  true for a salesman
-- @output IADENO      the request number; never NULL: without a number the call fails

SELECT HATA('Cari bulunamadı.') WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT WHERE cari_kod = :CARIKOD);

INSERT INTO TB_IADEISTEK (CARI_KOD, ROL, KULL_ID, KULL_ISIM, PLASIYERMI)
VALUES (:CARIKOD, IFNULL(CAST(:ROLE AS TEXT), ''), IFNULL(CAST(:KULLID AS TEXT), ''), IFNULL(:KULLISIM, ''),
        CASE WHEN upper(IFNULL(CAST(:PLASIYERMI AS TEXT), '')) IN ('1', 'E', 'TRUE') THEN 1 ELSE 0 END);

INSERT OR REPLACE INTO proc_out (name, value)
SELECT 'IADENO', CASE WHEN changes() = 1 AND last_insert_rowid() > 0 THEN last_insert_rowid()
                      ELSE HATA('İade isteği kaydedilemedi.') END;
