-- ap_PlasiyerPrim: the bonus rows of a salesman (every salesman when PLASIYERKODU is NULL) from
-- BASLAMA's day to BITIS's day: his customers' sales invoices ("Satis Prim", returns negative) and
-- collections ("Tahsilat Prim") from the account movements, each with the bonus at the rate of
-- TB_PRIMORAN (the salesman's own rate of the kind, otherwise the general one).
--
-- @param PLASIYERKODU  the salesman; NULL: all
-- @param BASLAMA       first day
-- @param BITIS         last day (the whole day)

WITH H AS (
    SELECT A.*,
           CASE WHEN A.HAREKET_TURU IN ('B', 'C') THEN 'Satis Prim' ELSE 'Tahsilat Prim' END AS TIPI,
           CASE WHEN A.HAREKET_TURU = 'B' THEN A.BORC
                WHEN A.HAREKET_TURU = 'C' THEN -A.ALACAK
                ELSE A.ALACAK - A.BORC END AS TUTAR
      FROM erp.TBLCAHAR A
     WHERE A.TARIH >= date(:BASLAMA) AND A.TARIH < date(:BITIS, '+1 day')
       AND (:PLASIYERKODU IS NULL OR A.PLASIYER_KODU = :PLASIYERKODU)
       AND (A.HAREKET_TURU IN ('B', 'C') OR A.ALACAK > 0)
       AND EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = A.CARI_KOD)
)
SELECT H.TIPI AS TIPI,
       H.BELGE_NO AS BELGE_NO,
       date(H.TARIH) AS TARIH,
       date(H.VADE_TARIHI) AS VADE_TARIHI,
       H.CARI_KOD AS CARI_KOD,
       IFNULL(C.cari_isim, '') AS CARI_ISIM,
       H.ACIKLAMA AS ACIKLAMA,
       ROUND(H.TUTAR, 2) AS TUTAR,
       ROUND(H.TUTAR * IFNULL((SELECT R.ORAN FROM TB_PRIMORAN R
                                WHERE R.TIPI = H.TIPI AND R.MARKA = ''
                                  AND (R.PLASIYER_KODU = H.PLASIYER_KODU OR R.PLASIYER_KODU = '')
                                ORDER BY R.PLASIYER_KODU DESC LIMIT 1), 0) / 100.0, 2) AS PRIM,
       H.HAREKET_TURU AS HAREKET_TURU,
       H.PLASIYER_KODU AS PLASIYER_KODU
  FROM H
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = H.CARI_KOD
 ORDER BY H.TARIH, H.BELGE_NO;
