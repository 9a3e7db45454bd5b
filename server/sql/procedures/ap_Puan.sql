-- ap_Puan: the points a customer has earned, newest first.
--
-- @param CARIKOD  the customer

SELECT date(TARIH) AS TARIH, BELGE_NO AS BELGE_NO, ACIKLAMA AS ACIKLAMA, PUAN AS PUAN
  FROM TB_CARIPUAN
 WHERE CARI_KOD = :CARIKOD
 ORDER BY TARIH DESC, INCKEYNO DESC;
