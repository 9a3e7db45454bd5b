-- ap_AltKategori: the sub-categories of a main category; column 0 the code, column 1 the description.
--
-- @param KOD  the main category's code followed by "%" (a LIKE pattern)
SELECT KATEGORI_KODU AS KOD,
       ACIKLAMA AS ACIKLAMA
  FROM TB_KATEGORI
 WHERE SEVIYE = 2
   AND UST_KODU LIKE :KOD
 ORDER BY SIRA, KATEGORI_KODU;
