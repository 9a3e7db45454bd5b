-- ap_MuadilStok: the items of one equivalence group with the customer's prices and the stock states
-- of the locations, for the equivalents order window. Inactive items are left out, as in the search.
--
-- @param CARIKOD     the customer whose prices are shown
-- @param MUADILID    equivalence group number as text; empty, 0 or not a number: no rows
-- @param ISPLASIYER  salesman login (no effect on the rows)

SELECT CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       S.STOK_KODU AS STOK_KODU,
       S.STOK_ADI AS STOK_ADI,
       S.MARKA AS MARKA,
       S.URETICI_KODU AS URETICI_KODU,
       S.BR1_PAYDA AS br1_payda,
       S.BR2_PAYDA AS br2_payda,
-- @include stokicon.sql
       D.STOK_DURUM AS STOK_DURUM,
       D.STOK_DURUM1 AS STOK_DURUM1,
       D.STOK_DURUM2 AS STOK_DURUM2,
       D.STOK_BAKIYE AS STOK_BAKIYE,
       D.STOK_BAKIYE1 AS STOK_BAKIYE1,
       D.STOK_BAKIYE2 AS STOK_BAKIYE2,
       F.NETMALIYET AS NETMALIYET,
       F.KDVNETMALIYET AS KDVNETMALIYET
  FROM TB_STOKSABIT S
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 WHERE S.MUADILID <> 0
   AND trim(:MUADILID) GLOB '[0-9]*' AND trim(:MUADILID) NOT GLOB '*[^0-9]*'
   AND S.MUADILID = CAST(trim(:MUADILID) AS INTEGER)
   AND S.AKTIF = 1
 ORDER BY S.STOK_KODU;
