-- ap_StokDigerSepetMiktar: how many of the item lie in the baskets of other customers.
--
-- @param STOKKODU  the item
-- @param CARIKODU  the current customer, whose basket does not count
SELECT IFNULL(SUM(SP.miktar), 0) AS MIKTAR
  FROM tb_sepet SP
 WHERE SP.stok_kodu = :STOKKODU
   AND SP.cari_kodu <> IFNULL(:CARIKODU, '');
