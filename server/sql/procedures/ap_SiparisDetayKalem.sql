-- ap_SiparisDetayKalem: the lines of one order as the order detail shows them and as they go to the
-- ERP document, in line order. The warehouse is the order's; the discounts are the line's six and its
-- three general ones; brutfiyat is the gross unit price, netfiyat the net one after every discount;
-- stok_bakiye is the item's balance in the main stock location; br1_payda the units per box.
--
-- @param SIPARISNO  the order

SELECT D.sira AS SIRA,
       D.stok_kodu AS STOK_KODU,
       IFNULL(S.STOK_ADI, '') AS stok_adi,
       D.sp_not AS sp_not,
       IFNULL(S.MARKA, '') AS marka,
       IFNULL(S.URETICI_KODU, '') AS URETICI_KODU,
       IFNULL(S.RAF_KODU, '') AS RAF_KODU,
       D.brutfiyat AS brutfiyat,
       D.miktar AS MIKTAR,
       D.genel_isk1 AS genel_isk1,
       D.genel_isk2 AS genel_isk2,
       D.genel_isk3 AS genel_isk3,
       D.isk1 AS isk1,
       D.isk2 AS isk2,
       D.isk3 AS isk3,
       D.isk4 AS isk4,
       D.isk5 AS isk5,
       D.isk6 AS isk6,
       D.netfiyat AS netfiyat,
       ROUND(D.netfiyat * D.miktar, 2) AS nettoplam,
       IFNULL((SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = D.stok_kodu), 0) AS stok_bakiye,
       D.inckeyno AS inckeyno,
       IFNULL(S.BR1_PAYDA, 1) AS br1_payda,
       O.DEPO_KODU AS DEPO_KODU,
       D.kdv_orani AS KDV_ORANI
  FROM tb_siparisdetay D
  JOIN tb_siparis O ON O.siparis_no = D.siparis_no
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = D.stok_kodu
 WHERE D.siparis_no = :SIPARISNO
 ORDER BY D.sira, D.inckeyno;
