-- ap_AnaKategori: the main categories; column 0 the code, column 1 the description.
SELECT KATEGORI_KODU AS KOD,
       ACIKLAMA AS ACIKLAMA
  FROM TB_KATEGORI
 WHERE SEVIYE = 1
 ORDER BY SIRA, KATEGORI_KODU;
