-- ap_BankaBilgileri: the distributor's bank accounts in use, in their order.

SELECT banka_adi, subesi, hesap_no, iban_no, aciklama
  FROM TB_BANKA
 WHERE AKTIF = 1
 ORDER BY SIRA, INCKEYNO;
