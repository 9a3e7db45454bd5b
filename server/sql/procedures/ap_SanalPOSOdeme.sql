-- ap_SanalPOSOdeme: the completed card payments of a salesman's customers between two days.
--
-- @param  PLASIYERKODU  the salesman; NULL: every salesman
-- @param  BASLAMA       first day
-- @param  BITIS         last day

SELECT P.CARI_KOD AS cari_kod, C.cari_isim, C.PLASIYER_KODU, P.ISLEMTARIHI, P.BANKAADI, P.TAKSITSAYISI,
       P.KARTUZERINDEKIISIM, CASE WHEN P.IS3D <> 0 THEN 'E' ELSE 'H' END AS IS3D, P.TUTAR
  FROM TB_SANALPOSISLEM P
  JOIN TB_CARISABIT C ON C.cari_kod = P.CARI_KOD
 WHERE P.BASARILI = 1
   AND date(P.ISLEMTARIHI) BETWEEN date(:BASLAMA) AND date(:BITIS)
   AND (:PLASIYERKODU IS NULL OR C.PLASIYER_KODU = :PLASIYERKODU)
 ORDER BY P.ISLEMTARIHI;
