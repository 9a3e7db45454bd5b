-- ap_PlsMarkaAnaliz: sales by brand of a salesman's customers (every customer when PLASIYERKODU is
-- NULL) in the current year's months STARTMONTH to ENDMONTH, returns deducted, amounts with VAT.
--
-- @param PLASIYERKODU  the salesman; NULL: all
-- @param STARTMONTH    first month, 1 to 12
-- @param ENDMONTH      last month, 1 to 12

WITH
-- @include satis_satir.sql
SELECT MARKA AS marka, ROUND(SUM(TUTAR), 2) AS satis_tutari
  FROM SATIR
 WHERE :PLASIYERKODU IS NULL OR PLASIYER_KODU = :PLASIYERKODU
 GROUP BY MARKA
 ORDER BY SUM(TUTAR) DESC;
