-- ap_SiparisBakiyeIslemleri: the open balance transactions (cancel or ship requests), oldest first.

SELECT B.inc_key_no AS inc_key_no,
       B.cari_kod AS cari_kod,
       IFNULL(C.cari_isim, '') AS cari_isim,
       B.islem_tarih AS islem_tarih,
       B.stok_kodu AS stok_kodu,
       IFNULL(S.STOK_ADI, '') AS stok_adi,
       B.siparis_no AS siparis_no,
       B.kalan_miktar AS kalan_miktar,
       B.islem AS islem,
       B.ACIKLAMA AS ACIKLAMA
  FROM tb_siparisbakiyeislem B
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = B.cari_kod
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = B.stok_kodu
 WHERE B.durum = 'A'
 ORDER BY B.islem_tarih, B.inc_key_no;
