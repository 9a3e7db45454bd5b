-- ap_SiparisAnalizDetay: the lines of the orders ap_SiparisAnaliz lists for the same values.
--
-- @param PLASIYERKODU  the salesman; NULL: all
-- @param BASLANGIC     first day
-- @param BITIS         last day (the whole day)

SELECT D.siparis_no AS siparis_no,
       D.stok_kodu AS stok_kodu,
       IFNULL(S.STOK_ADI, '') AS stok_adi,
       D.cari_kodu AS CARI_KODU,
       D.miktar AS miktar,
       IFNULL((SELECT V.STOK_DURUM FROM VW_STOKDURUM V WHERE V.STOK_KODU = D.stok_kodu), '') AS STOK_DURUM,
       D.isk1 AS ISK1, D.isk2 AS ISK2, D.isk3 AS ISK3, D.isk4 AS ISK4, D.isk5 AS ISK5, D.isk6 AS ISK6,
       D.kayit_id AS KAYIT_ID,
       D.gonderen_id AS GONDEREN_ID,
       D.netfiyat AS net_fiat,
       ROUND(D.netfiyat * D.miktar, 2) AS nettutar,
       ROUND(D.netfiyat * D.miktar * (1 + D.kdv_orani / 100.0), 2) AS kdvnettutar
  FROM tb_siparisdetay D
  JOIN tb_siparis O ON O.siparis_no = D.siparis_no
  JOIN TB_CARISABIT C ON C.cari_kod = O.cari_kodu
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = D.stok_kodu
 WHERE O.tarih >= date(:BASLANGIC) AND O.tarih < date(:BITIS, '+1 day')
   AND O.onaylanmis <> 'S'
   AND (:PLASIYERKODU IS NULL OR C.PLASIYER_KODU = :PLASIYERKODU)
 ORDER BY D.siparis_no, D.sira;
