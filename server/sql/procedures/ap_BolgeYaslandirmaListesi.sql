-- ap_BolgeYaslandirmaListesi: the regional aging list: every customer of the salesman with a balance
-- other than 0, with the open debt (see parts/acik_borclar.sql) split by days since due into six
-- ranges: S1 not yet due or due today (debt due later than 60 days from now counts here too),
-- S2 1–15 days, S3 16–30, S4 31–45, S5 46–90, S6 91 days and more. S1 … S6 add up to the balance
-- when it is a debt; a credit balance has none. VADE is the customer's payment term in days, KILIT
-- its lock (B invoice operations, C all operations).
--
-- @param  PLASIYERKODU  the salesman; NULL: every salesman's customers
--
-- Checked against the caller named in the connection's application name ("<code>.t…"): a dealer has no
-- regional list, a salesman (user type other than 2) only his own code; every salesman is for staff.

SELECT HATA('Bu bölge listesini görme yetkiniz yok.')
  FROM (SELECT CASE WHEN instr(APP_NAME(), '.t') > 1 THEN substr(APP_NAME(), 1, instr(APP_NAME(), '.t') - 1)
                    ELSE '' END AS KOD) A
 WHERE EXISTS (SELECT 1 FROM TB_CARISABIT D WHERE D.cari_kod = A.KOD
                  AND NOT EXISTS (SELECT 1 FROM TB_PLASIYER P WHERE P.plasiyer_giris_kodu = A.KOD))
    OR EXISTS (SELECT 1 FROM TB_PLASIYER P WHERE P.plasiyer_giris_kodu = A.KOD AND P.KULLANICITIPI <> 2
                  AND (:PLASIYERKODU IS NULL OR :PLASIYERKODU <> P.PLASIYER_KODU));

WITH KAPSAM AS (
         SELECT cari_kod AS CARI_KOD FROM TB_CARISABIT
          WHERE :PLASIYERKODU IS NULL OR PLASIYER_KODU = :PLASIYERKODU),
-- @include acik_borclar.sql
   , ARALIK AS (
         SELECT CARI_KOD,
                SUM(CASE WHEN GUN <= 0 THEN TUTAR ELSE 0 END) AS S1,
                SUM(CASE WHEN GUN BETWEEN 1 AND 15 THEN TUTAR ELSE 0 END) AS S2,
                SUM(CASE WHEN GUN BETWEEN 16 AND 30 THEN TUTAR ELSE 0 END) AS S3,
                SUM(CASE WHEN GUN BETWEEN 31 AND 45 THEN TUTAR ELSE 0 END) AS S4,
                SUM(CASE WHEN GUN BETWEEN 46 AND 90 THEN TUTAR ELSE 0 END) AS S5,
                SUM(CASE WHEN GUN >= 91 THEN TUTAR ELSE 0 END) AS S6
           FROM ACIK
          GROUP BY CARI_KOD)
SELECT C.KOD1 AS KOD_ACIKLAMA,
       C.PLASIYER_KODU AS PLASIYER_KODU,
       C.IL AS IL,
       C.ILCE AS ILCE,
       C.cari_kod AS CARI_KOD,
       C.cari_isim AS CARI_ISIM,
       C.KOSUL_KODU AS KOSUL_KODU,
       IFNULL(C.VADE_GUNU, 0) AS VADE,
       B.BAKIYE AS BAKIYE,
       C.cari_durumu AS KILIT,
       ROUND(IFNULL(R.S1, 0), 2) AS S1,
       ROUND(IFNULL(R.S2, 0), 2) AS S2,
       ROUND(IFNULL(R.S3, 0), 2) AS S3,
       ROUND(IFNULL(R.S4, 0), 2) AS S4,
       ROUND(IFNULL(R.S5, 0), 2) AS S5,
       ROUND(IFNULL(R.S6, 0), 2) AS S6
  FROM BAKIYE B
  JOIN TB_CARISABIT C ON C.cari_kod = B.CARI_KOD
  LEFT JOIN ARALIK R ON R.CARI_KOD = B.CARI_KOD
 WHERE B.BAKIYE <> 0
 ORDER BY C.KOD1, C.PLASIYER_KODU, C.cari_kod;
