-- ap_GetYaslandirma: the aging report of one customer: its open debt items, oldest first, with their
-- due dates, days since due, interest-days (ADAT = amount × days) and the running total, whose last
-- value is the customer's balance. No open debt (a balance of 0 or a credit): no rows.
--
-- @param  CARIKOD       the customer
-- @output GECIKMEGUN    days since the acceptable payment date, 0 while it has not come
-- @output ODEMEVADE     the acceptable payment date: the due date of the open debt weighted by amount
-- @output CARIISIM
-- @output CARIADRES
-- @output CARIL
-- @output CARIILCE
-- @output CARITEL
-- @output CARIKOSULKOD  the customer's payment condition code

-- @include yaslandirma_cikti.sql

WITH KAPSAM AS (SELECT :CARIKOD AS CARI_KOD),
-- @include acik_borclar.sql
SELECT BELGE_NO AS FISNO,
       substr(ACIKLAMA, 1, 80) AS ACIKLAMA,
       VADE AS VADE,
       TUTAR AS TUTAR,
       ROUND(TUTAR * GUN, 2) AS ADAT,
       GUN AS GUN,
       ROUND(SUM(TUTAR) OVER (ORDER BY TARIH, SIRA ROWS UNBOUNDED PRECEDING), 2) AS TOPLAM,
       TARIH AS TARIH
  FROM ACIK
 ORDER BY TARIH, SIRA;
