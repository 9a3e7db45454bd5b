-- The outputs both aging procedures share, for the customer :CARIKOD: the customer's card (name,
-- address, province, district, telephone, payment condition) and the timing of its open debt.
-- ODEMEVADE, the acceptable payment date, is the due date of the open debt weighted by amount: paying
-- the whole balance on that day is neither early nor late on average. GECIKMEGUN is the days from that
-- date to today, 0 while it has not come. Both are left out when there is no open debt.

-- @include arayan_bayi.sql

INSERT OR REPLACE INTO proc_out (name, value)
SELECT 'CARIISIM', cari_isim FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'CARIADRES', TRIM(ADRES1 || ' ' || ADRES2) FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'CARIL', IL FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'CARIILCE', ILCE FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'CARITEL', TEL1 FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
UNION ALL SELECT 'CARIKOSULKOD', KOSUL_KODU FROM TB_CARISABIT WHERE cari_kod = :CARIKOD;

INSERT OR REPLACE INTO proc_out (name, value)
WITH KAPSAM AS (SELECT :CARIKOD AS CARI_KOD),
-- @include acik_borclar.sql
   , ORTALAMA AS (
         SELECT ROUND(SUM(TUTAR * julianday(VADE)) / SUM(TUTAR) - 0.5) + 0.5 AS GUNU
           FROM ACIK HAVING SUM(TUTAR) > 0)
SELECT 'ODEMEVADE', date(GUNU) FROM ORTALAMA
UNION ALL
SELECT 'GECIKMEGUN', MAX(0, CAST(julianday(date(GETDATE())) - GUNU AS INTEGER)) FROM ORTALAMA;
