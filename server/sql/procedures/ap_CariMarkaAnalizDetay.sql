-- ap_CariMarkaAnalizDetay: the items behind ap_CariMarkaAnaliz, with the quantity of each.
--
-- @param CARIKOD     the customer (its invoice account)
-- @param STARTMONTH  first month, 1 to 12
-- @param ENDMONTH    last month, 1 to 12

WITH
-- @include satis_satir.sql
SELECT SATIR.MARKA AS MARKA,
       SATIR.STOK_KODU AS STOK_KODU,
       IFNULL(S.STOK_ADI, '') AS STOK_ADI,
       SUM(SATIR.MIKTAR) AS MIKTAR
  FROM SATIR
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = SATIR.STOK_KODU
 WHERE SATIR.CARI_KOD = :CARIKOD
 GROUP BY SATIR.MARKA, SATIR.STOK_KODU
 ORDER BY SATIR.MARKA, SUM(SATIR.MIKTAR) DESC;
