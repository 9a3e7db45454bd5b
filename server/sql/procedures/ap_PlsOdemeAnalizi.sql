-- ap_PlsOdemeAnalizi: returns and collections of a salesman's customers as a share (per cent) of their
-- sales, over the months BAS … BIT of the current year, one row per kind (ISLEM). No sales: every share 0.
--
-- @param  PLASIYERKODU  the salesman; NULL: every salesman
-- @param  BAS           first month (1 … 12)
-- @param  BIT           last month (1 … 12)

WITH HAREKET AS (
         SELECT HAREKET_TURU, BORC, ALACAK
           FROM erp.TBLCAHAR
          WHERE strftime('%Y', TARIH) = strftime('%Y', 'now', 'localtime')
            AND CAST(strftime('%m', TARIH) AS INTEGER) BETWEEN IFNULL(:BAS, 1) AND IFNULL(:BIT, 12)
            AND (:PLASIYERKODU IS NULL OR PLASIYER_KODU = :PLASIYERKODU)),
     SATIS AS (SELECT SUM(CASE WHEN HAREKET_TURU = 'B' THEN BORC ELSE 0 END) AS TOPLAM FROM HAREKET),
     TURLER (SIRA, ISLEM, TUR) AS (
         VALUES (1, 'IADEYUZDE', 'C'), (2, 'CEKODEMEYUZDE', 'G'), (3, 'SENETODEMEYUZDE', 'H'),
                (4, 'NAKITODEMEYUZDE', 'D'), (5, 'HAVALEODEMEYUZDE', 'E'), (6, 'KKARTIODEMEYUZDE', 'F'))
SELECT T.ISLEM,
       CASE WHEN IFNULL(S.TOPLAM, 0) = 0 THEN 0
            ELSE ROUND(IFNULL((SELECT SUM(ALACAK) FROM HAREKET H WHERE H.HAREKET_TURU = T.TUR), 0) * 100.0
                       / S.TOPLAM, 2) END AS MIKTAR
  FROM TURLER T, SATIS S
 ORDER BY T.SIRA;
