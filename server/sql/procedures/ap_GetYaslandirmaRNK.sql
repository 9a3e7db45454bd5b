-- ap_GetYaslandirmaRNK: the special on-screen aging view of one customer: the open debt items of the
-- aging report (ap_GetYaslandirma), each marked Kirmizimi when its due date has come, with the average
-- days since due of the debt up to that row (ORTALAMA: the running ADAT over the running total).
-- The card notes come from the customer's card: MKÖ the region, OPS the salesman, SCL the customer
-- group, NOT the card's note; "Vade Kontrol" is the text "Vadesi gelen" with the amount already due.
--
-- @param  CARIKOD       the customer
-- @output GECIKMEGUN    as in ap_GetYaslandirma
-- @output ODEMEVADE
-- @output CARIISIM
-- @output CARIADRES
-- @output CARIL
-- @output CARIILCE
-- @output CARITEL
-- @output CARIKOSULKOD
-- @output KULL2S        "OPS:" the customer's salesman
-- @output KULL3S        "SCL:" the customer's group
-- @output KULL4S        "NOT:" the note on the customer's card
-- @output KULL6S        "MKÖ:" the customer's region
-- @output KULL8S        "Vade Kontrol": its text
-- @output KULL8N        "Vade Kontrol": the open debt whose due date has come

-- @include yaslandirma_cikti.sql

INSERT OR REPLACE INTO proc_out (name, value)
SELECT 'KULL2S', PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'KULL3S', GRUBU FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'KULL4S', SYEDEK FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'KULL6S', KOD1 FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'KULL8S', 'Vadesi gelen';

INSERT OR REPLACE INTO proc_out (name, value)
WITH KAPSAM AS (SELECT :CARIKOD AS CARI_KOD),
-- @include acik_borclar.sql
SELECT 'KULL8N', ROUND(IFNULL(SUM(TUTAR), 0), 2) FROM ACIK WHERE GUN >= 0;

WITH KAPSAM AS (SELECT :CARIKOD AS CARI_KOD),
-- @include acik_borclar.sql
   , SATIR AS (
         SELECT A.*,
                SUM(TUTAR) OVER (ORDER BY TARIH, SIRA ROWS UNBOUNDED PRECEDING) AS YURUYEN,
                SUM(TUTAR * GUN) OVER (ORDER BY TARIH, SIRA ROWS UNBOUNDED PRECEDING) AS YURUYEN_ADAT
           FROM ACIK A)
SELECT TARIH AS tarih,
       BELGE_NO AS fisno,
       substr(ACIKLAMA, 1, 80) AS aciklama,
       VADE AS vade,
       TUTAR AS tutar,
       GUN AS gun,
       ROUND(YURUYEN, 2) AS TOPLAM,
       ROUND(YURUYEN_ADAT / YURUYEN, 2) AS ORTALAMA,
       CASE WHEN GUN >= 0 THEN 1 ELSE 0 END AS Kirmizimi
  FROM SATIR
 ORDER BY TARIH, SIRA;
