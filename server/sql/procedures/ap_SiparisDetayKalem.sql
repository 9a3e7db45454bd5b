-- ap_SiparisDetayKalem: the lines of one order as they go to the ERP document, in line order. The
-- warehouse is the order's; the discounts are the line's six; brutfiyat is the gross unit price.
--
-- @param SIPARISNO  the order

SELECT D.stok_kodu AS STOK_KODU,
       D.miktar AS MIKTAR,
       O.DEPO_KODU AS DEPO_KODU,
       D.kdv_orani AS KDV_ORANI,
       D.isk1 AS isk1,
       D.isk2 AS isk2,
       D.isk3 AS isk3,
       D.isk4 AS isk4,
       D.isk5 AS isk5,
       D.isk6 AS isk6,
       D.brutfiyat AS brutfiyat,
       D.sp_not AS sp_not
  FROM tb_siparisdetay D
  JOIN tb_siparis O ON O.siparis_no = D.siparis_no
 WHERE D.siparis_no = :SIPARISNO
 ORDER BY D.sira, D.inckeyno;
