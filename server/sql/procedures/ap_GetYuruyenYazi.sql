-- ap_GetYuruyenYazi: the texts of the scrolling news line for a user, in their order, with the
-- seconds each stays. Targeting as in the notifications.
--
-- @param PLAKODU  the salesman, empty for a customer
-- @param CARIKOD  the customer, empty for a salesman

SELECT Y.YAZI AS yazi, Y.SURE AS sure
  FROM TB_YURUYENYAZI Y
 WHERE Y.AKTIF = 1
   AND Y.BASLAMA_ZAMANI <= GETDATE()
   AND Y.BITIS_ZAMANI >= date(GETDATE())
   AND (Y.KULLANICI_TURU = ''
        OR (Y.KULLANICI_TURU = 'P' AND IFNULL(:PLAKODU, '') <> '')
        OR (Y.KULLANICI_TURU = 'C' AND IFNULL(:PLAKODU, '') = ''))
   AND (Y.CARI_KOD = '' OR (IFNULL(:PLAKODU, '') = '' AND Y.CARI_KOD = IFNULL(:CARIKOD, '')))
   AND (Y.PLASIYER_KODU = '' OR Y.PLASIYER_KODU = IFNULL(:PLAKODU, ''))
 ORDER BY Y.SIRA, Y.INCKEYNO;
