-- ap_CariMarkaAnaliz: a customer's sales by brand in the current year's months STARTMONTH to ENDMONTH,
-- returns deducted, amounts including VAT (they add up to the account's invoice movements).
--
-- @param CARIKOD     the customer (its invoice account)
-- @param STARTMONTH  first month, 1 to 12
-- @param ENDMONTH    last month, 1 to 12

WITH
-- @include satis_satir.sql
SELECT MARKA AS marka, MARKA AS MARKA, ROUND(SUM(TUTAR), 2) AS satis_tutari
  FROM SATIR
 WHERE CARI_KOD = :CARIKOD
 GROUP BY MARKA
 ORDER BY SUM(TUTAR) DESC;
