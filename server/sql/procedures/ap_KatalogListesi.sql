-- ap_KatalogListesi: the catalogues offered on the Kataloglar page, in their order.

SELECT katalogisim, katalogadres
  FROM TB_KATALOG
 WHERE AKTIF = 1
 ORDER BY SIRA, katalogisim;
