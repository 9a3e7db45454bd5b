-- ap_AltKategori2: the second sub-groups; column 0 the code, column 1 the description.
SELECT KATEGORI_KODU AS KOD,
       ACIKLAMA AS ACIKLAMA
  FROM TB_KATEGORI
 WHERE SEVIYE = 3
 ORDER BY SIRA, KATEGORI_KODU;
