-- ap_StokBilgiGetir: what the basket needs of one item for one customer: the customer's prices (as
-- ap_Liste shows them), the stock states, order units and the warning asked before adding. No row
-- for an unknown item or customer.
--
-- @param STOK_KODU  the item
-- @param CARIKOD    the customer
SELECT S.STOK_ADI AS STOK_ADI,
       F.LISTE_FIAT AS LISTE_FIAT,
       F.NETMALIYET AS NETMALIYET,
       F.KDVNETMALIYET AS KDVNETMALIYET,
       D.STOK_DURUM AS STOK_DURUM,
       D.STOK_DURUM1 AS STOK_DURUM1,
       D.STOK_DURUM2 AS STOK_DURUM2,
       D.TSTOKDURUM AS TSTOKDURUM,
       S.BR1_PAYDA AS BR1_PAYDA,
       CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       S.BR2_PAYDA AS BR2_PAYDA,
       S.OLCU_BR1 AS OLCU_BR1,
       F.KISIT AS KISIT,
       S.UYARI AS UYARI
  FROM TB_STOKSABIT S
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = :STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = :STOK_KODU
 WHERE S.STOK_KODU = :STOK_KODU;
