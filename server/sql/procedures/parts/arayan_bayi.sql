-- Refuses an account outside the caller's own when the connection belongs to a dealer: the login code
-- travels in the connection's application name ("<code>.t<terminal>.v<version>"), and a dealer logs in
-- with its customer code. A dealer sees its own account and those of its sibling accounts (the same
-- AYNICARI); salesmen and staff are limited by the program, which knows the customer they work for.
SELECT HATA('Bu carinin hesabını görme yetkiniz yok.')
  FROM (SELECT CASE WHEN instr(APP_NAME(), '.t') > 1 THEN substr(APP_NAME(), 1, instr(APP_NAME(), '.t') - 1)
                    ELSE '' END AS KOD) A
  JOIN TB_CARISABIT D ON D.cari_kod = A.KOD
 WHERE NOT EXISTS (SELECT 1 FROM TB_PLASIYER P WHERE P.plasiyer_giris_kodu = A.KOD)
   AND D.cari_kod <> IFNULL(:CARIKOD, '')
   AND NOT (D.AYNICARI <> ''
            AND EXISTS (SELECT 1 FROM TB_CARISABIT S WHERE S.cari_kod = :CARIKOD AND S.AYNICARI = D.AYNICARI));
