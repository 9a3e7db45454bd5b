-- ap_GetMessage2: the notification of the second periodic channel (YERI '2') to show a user now,
-- chosen as ap_GetMessage chooses a periodic one.
--
-- @param PLAKODU     the salesman, empty for a customer
-- @param CARIKOD     the customer, empty for a salesman
-- @param TERMINALNO  the workstation's terminal

SELECT R.INCKEYNO, R.TIP, R.ACIKLAMA, R.RESIM
  FROM TB_REKLAM R
 WHERE R.AKTIF = 1
   AND R.YERI = '2'
   AND R.BASLAMA_ZAMANI <= GETDATE()
   AND R.BITIS_ZAMANI >= date(GETDATE())
   AND (R.KULLANICI_TURU = ''
        OR (R.KULLANICI_TURU = 'P' AND IFNULL(:PLAKODU, '') <> '')
        OR (R.KULLANICI_TURU = 'C' AND IFNULL(:PLAKODU, '') = ''))
   AND (R.CARI_KOD = '' OR (IFNULL(:PLAKODU, '') = '' AND R.CARI_KOD = IFNULL(:CARIKOD, '')))
   AND (R.PLASIYER_KODU = '' OR R.PLASIYER_KODU = IFNULL(:PLAKODU, ''))
   AND NOT EXISTS (
        SELECT 1 FROM tb_reklamdetay D
         WHERE D.reklam_id = R.INCKEYNO
           AND D.terminal_no = IFNULL(:TERMINALNO, 0)
           AND D.musteri_id = CASE WHEN IFNULL(:PLAKODU, '') <> '' THEN :PLAKODU ELSE IFNULL(:CARIKOD, '') END
           AND (R.TEKRAR_DAKIKA <= 0
                OR datetime(D.GOSTERIM_ZAMANI, '+' || R.TEKRAR_DAKIKA || ' minutes') > GETDATE()))
 ORDER BY R.INCKEYNO
 LIMIT 1;
