-- ap_GetMessage: the notification to show a user now, at login (YERI 'A') or on the periodic timer
-- (YERI 'P'). A notification reaches the users its KULLANICI_TURU, CARI_KOD and PLASIYER_KODU name.
-- A login notification shows at every login. A periodic one shows once per user and terminal, or
-- again TEKRAR_DAKIKA minutes after its last display on that terminal (tb_reklamdetay).
--
-- @param PLAKODU     the salesman, empty for a customer
-- @param CARIKOD     the customer, empty for a salesman
-- @param TERMINALNO  the workstation's terminal
-- @param YERI        'A' at login, 'P' periodic

SELECT R.INCKEYNO, R.TIP, R.ACIKLAMA, R.RESIM
  FROM TB_REKLAM R
 WHERE R.AKTIF = 1
   AND R.YERI = :YERI
   AND R.BASLAMA_ZAMANI <= GETDATE()
   AND R.BITIS_ZAMANI >= date(GETDATE())
   AND (R.KULLANICI_TURU = ''
        OR (R.KULLANICI_TURU = 'P' AND IFNULL(:PLAKODU, '') <> '')
        OR (R.KULLANICI_TURU = 'C' AND IFNULL(:PLAKODU, '') = ''))
   AND (R.CARI_KOD = '' OR (IFNULL(:PLAKODU, '') = '' AND R.CARI_KOD = IFNULL(:CARIKOD, '')))
   AND (R.PLASIYER_KODU = '' OR R.PLASIYER_KODU = IFNULL(:PLAKODU, ''))
   AND (R.YERI = 'A' OR NOT EXISTS (
        SELECT 1 FROM tb_reklamdetay D
         WHERE D.reklam_id = R.INCKEYNO
           AND D.terminal_no = IFNULL(:TERMINALNO, 0)
           AND D.musteri_id = CASE WHEN IFNULL(:PLAKODU, '') <> '' THEN :PLAKODU ELSE IFNULL(:CARIKOD, '') END
           AND (R.TEKRAR_DAKIKA <= 0
                OR datetime(D.GOSTERIM_ZAMANI, '+' || R.TEKRAR_DAKIKA || ' minutes') > GETDATE())))
 ORDER BY R.INCKEYNO
 LIMIT 1;
