-- ap_GetStokOEM: the OEM numbers of an item, one a row.
--
-- @param STOKKODU  the item
SELECT OEM_NO AS BILGI
  FROM TB_STOKOEM
 WHERE STOK_KODU = :STOKKODU
 ORDER BY SIRA, OEM_NO;
