-- ap_LoginKontrolNew: checks a login and opens its session.
--
-- SONUC: 0 accepted, 2 the user's definitions do not fit together, 6 this code may not log in (no
-- such user, inactive, or a dealer code typed on a salesman workstation and the other way round),
-- 7 wrong password. A dealer's workstation whose terminal has no password on the card answers no
-- row at all: its terminal is not set up. An accepted login gets a new BAGLANTIID and a session row
-- with the addresses; a refused one gets BAGLANTIID 0 and leaves nothing behind.
--
-- Dealers keep one password per terminal on the customer card (sifre1 … sifre12); salesmen and
-- staff on their own card, except the types 3 and 4, whose password is the first one of the
-- customer card they belong to. Passwords are the MD5 digest of their 8-bit text, upper-case hex.
--
-- @param GIRISKODU   the typed user code
-- @param PASS        MD5 of the typed password
-- @param TERMINALNO  the workstation's terminal number
-- @param ISPLASIYER  1 for a salesman/staff workstation, 0 for a dealer's
-- @param ISKONTROL   1 when the client already checked the workstation's own code
-- @param WANIP       the workstation's public address, or empty
-- @param LANIP       its local address

INSERT INTO TB_OTURUM (GIRIS_KODU, CARI_KOD, PLASIYER_KODU, PLASIYERMI, KULLANICITIPI, TERMINAL_NO, WANIP, LANIP,
                       PROGRAM_ADI, VERSIYON, SONUC)
SELECT :GIRISKODU,
       CASE WHEN IFNULL(:ISPLASIYER, 0) = 0 THEN :GIRISKODU END,
       CASE WHEN IFNULL(:ISPLASIYER, 0) <> 0 THEN :GIRISKODU END,
       CASE WHEN IFNULL(:ISPLASIYER, 0) <> 0 THEN 'E' ELSE 'H' END,
       CASE WHEN IFNULL(:ISPLASIYER, 0) <> 0
            THEN (SELECT KULLANICITIPI FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :GIRISKODU) ELSE 0 END,
       CASE WHEN IFNULL(:ISPLASIYER, 0) <> 0 THEN 1 ELSE :TERMINALNO END,
       IFNULL(:WANIP, ''), IFNULL(:LANIP, ''),
       -- The connection's application name, "code.tN.vX.Y.Z.W", tells the program's version.
       APP_NAME(),
       CASE WHEN instr(APP_NAME(), '.v') > 0 THEN substr(APP_NAME(), instr(APP_NAME(), '.v') + 2) ELSE '' END,
       0
 WHERE (IFNULL(:ISPLASIYER, 0) <> 0
        AND EXISTS (SELECT 1 FROM TB_PLASIYER P
                     WHERE P.plasiyer_giris_kodu = :GIRISKODU AND P.AKTIF = 'E'
                       AND (P.KULLANICITIPI IN (1, 2) OR IFNULL(P.CARI_KOD, '') <> '')
                       AND :PASS = CASE WHEN P.KULLANICITIPI IN (3, 4)
                                        THEN (SELECT C.sifre1 FROM TB_CARISABIT C WHERE C.cari_kod = P.CARI_KOD)
                                        ELSE P.sifre END))
    OR (IFNULL(:ISPLASIYER, 0) = 0
        AND EXISTS (SELECT 1 FROM TB_CARISABIT C
                     WHERE C.cari_kod = :GIRISKODU AND C.AKTIF = 'E'
                       AND :PASS = CASE :TERMINALNO WHEN 1 THEN C.sifre1 WHEN 2 THEN C.sifre2 WHEN 3 THEN C.sifre3
                                   WHEN 4 THEN C.sifre4 WHEN 5 THEN C.sifre5 WHEN 6 THEN C.sifre6
                                   WHEN 7 THEN C.sifre7 WHEN 8 THEN C.sifre8 WHEN 9 THEN C.sifre9
                                   WHEN 10 THEN C.sifre10 WHEN 11 THEN C.sifre11 WHEN 12 THEN C.sifre12 END));

WITH girdi AS (
    SELECT IFNULL(:ISPLASIYER, 0) <> 0 AS plasiyermi, changes() > 0 AS kabul
),
kullanici AS (
    SELECT P.*, (SELECT C.sifre1 FROM TB_CARISABIT C WHERE C.cari_kod = P.CARI_KOD) AS kart_sifre
      FROM TB_PLASIYER P WHERE P.plasiyer_giris_kodu = :GIRISKODU
),
musteri AS (
    SELECT C.*,
           CASE :TERMINALNO WHEN 1 THEN C.sifre1 WHEN 2 THEN C.sifre2 WHEN 3 THEN C.sifre3 WHEN 4 THEN C.sifre4
                WHEN 5 THEN C.sifre5 WHEN 6 THEN C.sifre6 WHEN 7 THEN C.sifre7 WHEN 8 THEN C.sifre8
                WHEN 9 THEN C.sifre9 WHEN 10 THEN C.sifre10 WHEN 11 THEN C.sifre11 WHEN 12 THEN C.sifre12
           END AS terminal_sifre
      FROM TB_CARISABIT C WHERE C.cari_kod = :GIRISKODU
)
SELECT CASE
         WHEN g.kabul THEN 0
         WHEN g.plasiyermi AND k.plasiyer_giris_kodu IS NULL THEN 6
         WHEN g.plasiyermi AND k.AKTIF <> 'E' THEN 6
         WHEN g.plasiyermi AND k.KULLANICITIPI IN (3, 4) AND k.kart_sifre IS NULL THEN 2
         WHEN g.plasiyermi THEN 7
         WHEN m.cari_kod IS NULL OR m.AKTIF <> 'E' THEN 6
         ELSE 7
       END AS SONUC,
       CASE WHEN g.kabul THEN last_insert_rowid() ELSE 0 END AS BAGLANTIID,
       CASE WHEN g.plasiyermi THEN IFNULL(k.KULLANICITIPI, 0) ELSE 0 END AS KULLANICITIPI,
       IFNULL(m.cari_durumu, '') AS CARIDURUM,
       CASE WHEN g.plasiyermi THEN IFNULL(k.PLASIYER_KODU, '') ELSE IFNULL(m.PLASIYER_KODU, '') END AS PLSKODU,
       IFNULL(k.ISK_ISACTIVE, 0) AS ISK_ISACTIVE,
       IFNULL(k.ISKKISIT_ISACTIVE, 1) AS ISKKISIT_ISACTIVE,
       IFNULL(m.IS_KARGOLIMIT, 0) AS IS_KARGOLIMIT,
       CASE WHEN g.plasiyermi THEN IFNULL(k.BYEDEK, 0) ELSE IFNULL(m.BYEDEK, 0) END AS BYEDEK,
       CASE WHEN g.plasiyermi THEN IFNULL(k.FYEDEK, 0) ELSE IFNULL(m.FYEDEK, 0) END AS FYEDEK,
       CASE WHEN g.plasiyermi THEN IFNULL(k.SYEDEK, '') ELSE IFNULL(m.SYEDEK, '') END AS SYEDEK,
       CASE WHEN g.plasiyermi THEN IFNULL(k.IADEYETKI, '') ELSE IFNULL(m.IADEYETKI, '') END AS IADEYETKI,
       IFNULL(k.NETSISADI, '') AS NETSISADI,
       IFNULL(k.NETSISFIFRE, '') AS NETSISFIFRE,
       IFNULL(k.PLSKISIT, '') AS PLSKISIT,
       IFNULL(k.SIPARIS_MESSAGE, 0) AS SIPARIS_MESSAGE,
       IFNULL(k.POS_MESSAGE, 0) AS POS_MESSAGE,
       IFNULL(k.ISOZELFIYAT, 0) AS ISOZELFIYAT
  FROM girdi g
  LEFT JOIN kullanici k ON g.plasiyermi
  LEFT JOIN musteri m ON NOT g.plasiyermi
 -- A dealer's terminal without a password on the card is a terminal that was never set up.
 WHERE g.plasiyermi OR m.cari_kod IS NULL OR m.terminal_sifre IS NOT NULL OR g.kabul;
