-- ap_BankaMakbuz: the completed card payments (receipts) of a customer, oldest first. KARTNO is the
-- card number as the payment system stored it (masked).
--
-- @param  KOD  the customer

SELECT P.INCKEYNO, P.ISLEMTARIHI, P.BANKAADI, P.TAKSITSAYISI, P.KARTUZERINDEKIISIM,
       P.CEPTELEFONU AS CepTelefonu, P.ONAYKODU, P.ISLEMNO, P.KOMISYONLUTUTAR, P.TUTAR,
       P.CARI_KOD, C.cari_isim AS CARI_ISIM, P.KARTNO, P.IPADRES
  FROM TB_SANALPOSISLEM P
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = P.CARI_KOD
 WHERE P.CARI_KOD = :KOD AND P.BASARILI = 1
 ORDER BY P.ISLEMTARIHI, P.INCKEYNO;
