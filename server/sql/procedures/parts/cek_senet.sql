-- The columns of the pending documents list over TBLCEKSENET C: EVRAK_TIPI reads "Çek" or "Senet";
-- the dates are days.
SELECT CASE C.EVRAK_TIPI WHEN 'C' THEN 'Çek' ELSE 'Senet' END AS EVRAK_TIPI,
       C.EVRAK_NO AS EVRAKNO,
       date(C.VADE_TARIHI) AS VADETARIH,
       C.ASIL_BORCLU AS ASIL_BORCLU,
       C.TUTAR AS TUTAR,
       C.BANKA AS EVRAK_BILGI,
       date(C.CIRO_TARIHI) AS CIRO_TARIH,
       C.CIRO_ISIM AS CIRO_ISIM,
       C.SERI_NO AS SERINO
  FROM TBLCEKSENET C
