-- ap_Marka: the supplier brands offered in the search window and the equivalence maintenance.
SELECT MARKA AS MARKA
  FROM TB_MARKA
 WHERE AKTIF = 1
 ORDER BY SIRA, MARKA;
