-- ap_AracModel: the models of a vehicle make; column 0 is the model. The make as a whole (model '')
-- is not a model.
--
-- @param MARKA  the vehicle make
SELECT ARAC_MODEL AS ARAC_MODEL
  FROM TB_ARAC
 WHERE ARAC_MARKA = :MARKA
   AND ARAC_MODEL <> ''
 ORDER BY SIRA, ARAC_MODEL;
