-- The search log rows from BASTARIH's day to BITTARIH's day written by the salesman PLAKODU or by
-- his customers (every row when PLAKODU is NULL), as the rows of a CTE ARAMA.
ARAMA AS (
    SELECT A.*, IFNULL(C.cari_isim, IFNULL(P.ACIKLAMA, '')) AS cari_isim
      FROM TB_ARAMA A
      LEFT JOIN TB_CARISABIT C ON C.cari_kod = A.KULLID
      LEFT JOIN (SELECT PLASIYER_KODU, MIN(ACIKLAMA) AS ACIKLAMA FROM TB_PLASIYER GROUP BY PLASIYER_KODU) P
             ON C.cari_kod IS NULL AND P.PLASIYER_KODU = A.KULLID
     WHERE A.ZAMANI >= date(:BASTARIH) AND A.ZAMANI < date(:BITTARIH, '+1 day')
       AND (:PLAKODU IS NULL OR A.KULLID = :PLAKODU OR C.PLASIYER_KODU = :PLAKODU)
)
