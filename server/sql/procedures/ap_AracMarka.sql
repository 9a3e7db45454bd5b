-- ap_AracMarka: the vehicle makes; column 0 is the make.
SELECT ARAC_MARKA AS ARAC_MARKA
  FROM TB_ARAC
 GROUP BY ARAC_MARKA
 ORDER BY MIN(SIRA), ARAC_MARKA;
