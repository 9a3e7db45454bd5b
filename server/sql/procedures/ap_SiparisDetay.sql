-- ap_SiparisDetay: the lines of the orders ap_Siparis lists for the same customer and ONAY, by order
-- and item name. Amounts per line as the basket computed them: nettutar = ROUND(net unit price *
-- quantity, 2), kdvnettutar = nettutar + ROUND(its VAT, 2).
--
-- @param CARIKOD  the customer
-- @param ONAY     'H': not yet transferred (waiting 'H' and failed 'X'); 'E': transferred

SELECT D.siparis_no AS siparis_no,
       D.stok_kodu AS stok_kodu,
       IFNULL(S.STOK_ADI, '') AS stok_adi,
       IFNULL(S.URETICI_KODU, '') AS URETICI_KODU,
       D.miktar AS miktar,
       D.netfiyat AS net_fiat,
       ROUND(D.netfiyat * D.miktar, 2) AS nettutar,
       ROUND(D.netfiyat * D.miktar, 2) + ROUND(D.netfiyat * D.miktar * D.kdv_orani / 100.0, 2) AS kdvnettutar,
       D.kayit_id AS KAYIT_ID,
       D.gonderen_id AS GONDEREN_ID
  FROM tb_siparis O
  JOIN tb_siparisdetay D ON D.siparis_no = O.siparis_no
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = D.stok_kodu
 WHERE O.cari_kodu = :CARIKOD
   AND CASE WHEN upper(IFNULL(:ONAY, 'H')) = 'E' THEN O.onaylanmis = 'E' ELSE O.onaylanmis IN ('H', 'X') END
 ORDER BY D.siparis_no, stok_adi COLLATE TURKCE, D.sira;
