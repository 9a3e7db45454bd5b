-- ap_CariYetkiGetir: what a dealer may do and see on a terminal. A row for the terminal wins over
-- the customer's general row (terminal 0); a customer with neither gets no row and keeps every right.
--
-- @param CARIKOD     the customer
-- @param TERMINALNO  the terminal

SELECT SIPARIS_GECME, ARAMA_YAPSIN, HAREKET_GORME, YASLANDIRMA_GORME, POS_KULLANIM, BEKLEMEVRAK_GORME,
       ENCOKSATAN_GORME, REPXPERT_GORME, RESIM_GOSTER, MUADIL_GOSTER, MIKTAR_GOSTERME
  FROM TB_CARIYETKI
 WHERE CARI_KOD = :CARIKOD
   AND TERMINAL_NO IN (:TERMINALNO, 0)
 ORDER BY TERMINAL_NO DESC
 LIMIT 1;
