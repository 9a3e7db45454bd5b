-- Program database of the embedded server.
--
-- Conventions
--   Dates are text 'YYYY-MM-DD HH:MM:SS' in local time; a day is stored as 'YYYY-MM-DD 00:00:00'
--   so that day columns compare equal to a bound day.
--   Yes/no values are the letters 'E'/'H' where the column is a letter, otherwise INTEGER 0/1.
--   Codes use the TURKCE collation (Turkish, case-insensitive; the Latin-1 look-alike letters
--   Þ þ Ý ý Ð ð of the ERP compare equal to Ş ş İ ı Ğ ğ).
--   ARAMA_* columns are search keys kept by the server code that writes the row: the text in Turkish
--   upper case, Turkish letters reduced to plain Latin ones (İ/I→I, Ş→S, Ğ→G, Ç→C, Ö→O, Ü→U),
--   every character other than a letter or digit removed (ARAMA_ADI keeps its words apart by one
--   blank). They compare in binary order so that a prefix search can run on their index; the text
--   searched for goes through the same reduction.
--   Money is REAL in TL unless a currency column says otherwise. Currency 0 is TL; other currency
--   ids are the rows of TB_DOVIZ (1 dollar, 2 euro).

---------------------------------------------------------------------------------------------------
-- Settings
---------------------------------------------------------------------------------------------------

-- Installation-wide settings: exactly one row. Flags are INTEGER 0/1; the E-text columns hold 'E'
-- for yes and anything else for no.
CREATE TABLE IF NOT EXISTS tb_ayarlar (
    AYAR_ID                         INTEGER PRIMARY KEY DEFAULT 1 CHECK (AYAR_ID = 1),
    teccat_adres                    TEXT    NOT NULL DEFAULT '',
    VTSUNUCU_ADRES                  TEXT    NOT NULL DEFAULT '',
    VTSUNUCU_USER                   TEXT    NOT NULL DEFAULT '',
    VTSUNUCU_PASSWORD               TEXT    NOT NULL DEFAULT '',      -- Encode64 form
    vtsunucu_dbase                  TEXT    NOT NULL DEFAULT '',
    SERINO                          TEXT    NOT NULL DEFAULT 'A',
    VERSIYON                        TEXT    NOT NULL DEFAULT '',      -- required client version a.b.c.d
    ISK1NAME                        TEXT    NOT NULL DEFAULT 'Genel 1',
    ISK2NAME                        TEXT    NOT NULL DEFAULT 'Genel 2',
    ISK3NAME                        TEXT    NOT NULL DEFAULT 'Genel 3',
    ISK4NAME                        TEXT    NOT NULL DEFAULT 'İsk 1',
    ISK5NAME                        TEXT    NOT NULL DEFAULT 'İsk 2',
    ISK6NAME                        TEXT    NOT NULL DEFAULT 'Kmp %',
    ISK7NAME                        TEXT    NOT NULL DEFAULT 'İsk 3',
    CEPISKNAME                      TEXT    NOT NULL DEFAULT 'CEP %',
    DOVIZ_ISVISIBLE                 INTEGER NOT NULL DEFAULT 1,
    HDOKUM_ISPASSWORD               INTEGER NOT NULL DEFAULT 0,
    ISIRSALIYE                      INTEGER NOT NULL DEFAULT 0,
    FATURA_KILIT                    INTEGER NOT NULL DEFAULT 1,
    FATURA_MESAJ                    TEXT    NOT NULL DEFAULT 'Hesabınız fatura işlemlerine kilitlidir. Lütfen satış temsilcinizle görüşünüz.',
    TUM_KILIT                       INTEGER NOT NULL DEFAULT 1,
    TUM_MESAJ                       TEXT    NOT NULL DEFAULT 'Hesabınız tüm işlemlere kilitlidir. Lütfen satış temsilcinizle görüşünüz.',
    ISSEPETSORGU                    INTEGER NOT NULL DEFAULT 1,
    ISPRINTCHECK                    INTEGER NOT NULL DEFAULT 0,
    PRG_BASLIK                      TEXT    NOT NULL DEFAULT 'Bayi Sipariş Sistemi',
    ISMINSIPARIS                    INTEGER NOT NULL DEFAULT 1,
    ISPLSCHANGE                     INTEGER NOT NULL DEFAULT 0,
    IS_SIPARISLIMIT                 INTEGER NOT NULL DEFAULT 0,
    SIPARIS_LIMITTUTAR              REAL    NOT NULL DEFAULT 0,
    SIPARIS_LIMITMESAJ              TEXT    NOT NULL DEFAULT 'Sipariş tutarınız en az sipariş tutarının altında.',
    IS_KARGOLIMIT                   INTEGER NOT NULL DEFAULT 0,
    KARGO_LIMITTUTAR                REAL    NOT NULL DEFAULT 0,
    KARGO_LIMITMESAJ                TEXT    NOT NULL DEFAULT 'Sipariş tutarınız ücretsiz kargo limitinin altında, nakliye ücreti eklenecektir. Devam etmek istiyor musunuz?',
    YASLANDIRMA                     INTEGER NOT NULL DEFAULT 0,
    IRSALIYE_OZELDIZAYN             INTEGER NOT NULL DEFAULT 0,
    KDVDAHIL                        INTEGER NOT NULL DEFAULT 0,
    ISSIPARISBAKIYE                 INTEGER NOT NULL DEFAULT 0,
    WEBOEM                          INTEGER NOT NULL DEFAULT 0,
    BANNER_SURE                     INTEGER NOT NULL DEFAULT 10,
    BANNER_TEKRAR                   INTEGER NOT NULL DEFAULT 100,
    YAZI_TEKRAR                     INTEGER NOT NULL DEFAULT 10,
    VADE_UYARI                      INTEGER NOT NULL DEFAULT 0,
    VADE_ALTLIMIT                   REAL    NOT NULL DEFAULT 0,
    VADE_GECMISGUN                  INTEGER NOT NULL DEFAULT 30,
    VADE_MESAJ                      TEXT    NOT NULL DEFAULT '',
    ISBAKIYETAKIBI                  INTEGER NOT NULL DEFAULT 0,
    ISKALEMNOT                      INTEGER NOT NULL DEFAULT 0,
    COKLUCARI                       INTEGER NOT NULL DEFAULT 0,
    PROJE_KODU                      TEXT    NOT NULL DEFAULT '',
    IS_PROJE                        INTEGER NOT NULL DEFAULT 0,
    MUADILVARYOK                    INTEGER NOT NULL DEFAULT 1,
    EKRAN_KARARTMA                  INTEGER NOT NULL DEFAULT 0,
    MUADIL_AYRIEKRAN                INTEGER NOT NULL DEFAULT 0,
    IS_COKLUSUBE                    INTEGER NOT NULL DEFAULT 0,
    PUAN_AKTIF                      INTEGER NOT NULL DEFAULT 0,
    PUAN_URUN                       INTEGER NOT NULL DEFAULT 0,
    SIPARIS_DEGISIM                 INTEGER NOT NULL DEFAULT 1,
    SIPARIS_ISKONTODEGISTIREMESIN   INTEGER NOT NULL DEFAULT 0,
    SANALPOS_EXTERNAL               INTEGER NOT NULL DEFAULT 0,
    CEKSENET_BUGUN_UYARI            INTEGER NOT NULL DEFAULT 0,
    IADEURL                         TEXT    NOT NULL DEFAULT '',
    SEPET_HIZLICARI                 INTEGER NOT NULL DEFAULT 0,
    AYLIKBORC_GOSTER                INTEGER NOT NULL DEFAULT 0,
    STOKBAKIYECOLON                 INTEGER NOT NULL DEFAULT 1 CHECK (STOKBAKIYECOLON BETWEEN 1 AND 3),
    STOKBAKIYECAPTION1              TEXT    NOT NULL DEFAULT 'Merkez',
    STOKBAKIYECAPTION2              TEXT    NOT NULL DEFAULT 'Depo 2',
    STOKBAKIYECAPTION3              TEXT    NOT NULL DEFAULT 'Depo 3',
    STOKBAKIYECAPTION4              TEXT    NOT NULL DEFAULT 'Depo 4',
    ISKAMPANYA                      INTEGER NOT NULL DEFAULT 0,
    KAMPANYA_ADRES                  TEXT    NOT NULL DEFAULT '',
    DUYURU_ADRES                    TEXT    NOT NULL DEFAULT '',
    IS_YOLDASIPMIKTARI              INTEGER NOT NULL DEFAULT 0,
    SANALPOS_ISACTIVE               INTEGER NOT NULL DEFAULT 0,
    SANALPOS_WEB_ADRESYENI          TEXT    NOT NULL DEFAULT '',
    SERIOTOGELSIN                   TEXT    NOT NULL DEFAULT 'E',
    MUHASEBEONAY                    TEXT    NOT NULL DEFAULT 'H',
    YASLANDIRMACIKSIN               TEXT    NOT NULL DEFAULT 'H',
    SIPARIS_UYARISI                 TEXT    NOT NULL DEFAULT 'H',
    ISKATALOG                       INTEGER NOT NULL DEFAULT 0,
    KATALOG_NAME                    TEXT    NOT NULL DEFAULT 'Katalog',
    PRG_BILGI                       TEXT    NOT NULL DEFAULT '',
    SEPET_KARSILANABILIR            INTEGER NOT NULL DEFAULT 0,
    KATALOG_GORUNUM                 INTEGER NOT NULL DEFAULT 0,
    RENK1                           INTEGER,                          -- row colour, NULL = default
    RENK2                           INTEGER,
    RENK3                           INTEGER,
    IADE_AKTIF                      INTEGER NOT NULL DEFAULT 0,
    POS_IMAGE                       BLOB,                             -- PNG
    MUSTERIISIM                     TEXT    NOT NULL DEFAULT 'E',
    YURUYENYAZI                     TEXT    NOT NULL DEFAULT 'H',
    ALTBANNER                       TEXT    NOT NULL DEFAULT 'H',
    FIYATSEKMESI                    TEXT    NOT NULL DEFAULT 'H',
    USTBANNER                       TEXT    NOT NULL DEFAULT 'H',
    YAZIHIZI                        INTEGER NOT NULL DEFAULT 100,     -- scroll delay of the news line
    PROGRAMMUSTERI_ISPASSIVE        INTEGER NOT NULL DEFAULT 0,
    PROGRAMPLASIYER_ISPASSIVE       INTEGER NOT NULL DEFAULT 0,
    PROGRAMPASSIVE_MESSAGE          TEXT    NOT NULL DEFAULT 'Program geçici olarak kullanıma kapalıdır.',
    SUBE_KODU                       TEXT    NOT NULL DEFAULT '0',     -- the single branch when IS_COKLUSUBE is off
    DEPO_KODU                       INTEGER NOT NULL DEFAULT 1,
    SUBE_ADI                        TEXT    NOT NULL DEFAULT 'Merkez',
    -- read with the row but not acted on
    KMPISKONTOSU                    REAL    NOT NULL DEFAULT 0,
    MUADILGELSIN                    TEXT    NOT NULL DEFAULT 'H',
    AKTARIM_TIPI                    INTEGER NOT NULL DEFAULT 0,
    DEK_SERINO                      TEXT    NOT NULL DEFAULT '',
    IS_AKTARIM                      INTEGER NOT NULL DEFAULT 0,
    MUADILCOKLUEKLEME               INTEGER NOT NULL DEFAULT 0,
    WEBADRESI                       TEXT    NOT NULL DEFAULT '',
    -- sources for values the client otherwise keeps built in
    OZELYASLANDIRMA                 TEXT    NOT NULL DEFAULT 'H',     -- E-text: special aging view
    FIRMAUNVAN                      TEXT    NOT NULL DEFAULT '',      -- trade title on printed statements
    MESAJBASLIK                     TEXT    NOT NULL DEFAULT ''       -- heading of notification windows
);

-- Shipment branches and their warehouses. SUBE_KODU is one character (a digit).
CREATE TABLE IF NOT EXISTS TB_SUBELER (
    SUBE_KODU       TEXT    NOT NULL CHECK (length(SUBE_KODU) = 1),
    DEPO_KODU       INTEGER NOT NULL,
    SUBE_ADI        TEXT    NOT NULL DEFAULT '',
    SIRA            INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, DEPO_KODU)
);

-- Currency rates in TL. 1 dollar, 2 euro.
CREATE TABLE IF NOT EXISTS TB_DOVIZ (
    DOVIZ_ID            INTEGER PRIMARY KEY,
    DOVIZ_KODU          TEXT    NOT NULL DEFAULT '',              -- 'USD', 'EUR'
    DOVIZ_ACIKLAMA      TEXT    NOT NULL DEFAULT '',
    DOVIZ_DEGER         REAL    NOT NULL DEFAULT 0,
    GUNCELLEME_ZAMANI   TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Movement tables per year: SIRKET names the movement table (or company) of that year.
CREATE TABLE IF NOT EXISTS TB_STOKTABLO (
    YIL             INTEGER PRIMARY KEY,
    SIRKET          TEXT    NOT NULL DEFAULT 'TBLSTHAR'
);

-- Other payment systems offered beside the main virtual POS.
CREATE TABLE IF NOT EXISTS TB_SNLPS_DIGERODEMESISTEMLERI (
    SISTEM_ADI      TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    ISAKTIF         INTEGER NOT NULL DEFAULT 0,
    URL             TEXT    NOT NULL DEFAULT ''
);

---------------------------------------------------------------------------------------------------
-- Users, customers, sessions
---------------------------------------------------------------------------------------------------

-- Salesman and staff logins. KULLANICITIPI 1 salesman, 2 office staff with approval rights,
-- 3 and 4 further types whose password lives in the terminal passwords of the customer CARI_KOD.
-- PLASIYER_KODU is the salesman code used on customer cards (empty: all customers).
-- PLSKISIT is a condition line with its own leading AND, appended to the salesman's customer lists
-- (it may name PLASIYER_KODU, GRUBU and KOD1). kl_* is the user's column profile
-- (0 hidden, 1 shown, 2 locked off).
CREATE TABLE IF NOT EXISTS TB_PLASIYER (
    plasiyer_giris_kodu         TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    sifre                       TEXT    NOT NULL DEFAULT '',      -- MD5, 32 upper-case hex digits
    ACIKLAMA                    TEXT    NOT NULL DEFAULT '',
    PLASIYER_KODU               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KULLANICITIPI               INTEGER NOT NULL DEFAULT 1 CHECK (KULLANICITIPI IN (1, 2, 3, 4)),
    CARI_KOD                    TEXT    COLLATE TURKCE,
    AKTIF                       TEXT    NOT NULL DEFAULT 'E',
    ISK_ISACTIVE                INTEGER NOT NULL DEFAULT 0,       -- may give the pocket discount
    ISKKISIT_ISACTIVE           INTEGER NOT NULL DEFAULT 1,       -- pocket discount limited per item
    SIPARIS_MESSAGE             INTEGER NOT NULL DEFAULT 0,       -- new-order alerts
    POS_MESSAGE                 INTEGER NOT NULL DEFAULT 0,       -- card payment alerts
    ISOZELFIYAT                 INTEGER NOT NULL DEFAULT 0,       -- sees and gives special prices
    BYEDEK                      INTEGER NOT NULL DEFAULT 0,
    FYEDEK                      REAL    NOT NULL DEFAULT 0,
    SYEDEK                      TEXT    NOT NULL DEFAULT '',
    IADEYETKI                   TEXT    NOT NULL DEFAULT '',
    NETSISADI                   TEXT    NOT NULL DEFAULT '',      -- ERP user of the order transfer
    NETSISFIFRE                 TEXT    NOT NULL DEFAULT '',      -- its password, Encode64 form
    PLSKISIT                    TEXT    NOT NULL DEFAULT '',
    CEPTEL                      TEXT    NOT NULL DEFAULT '',
    EMAIL                       TEXT    NOT NULL DEFAULT '',
    kl_baslik                   TEXT    NOT NULL DEFAULT 'Sizin Fiyatınız',
    kl_carpan                   REAL    NOT NULL DEFAULT 1,
    kl_iskcarpan                REAL    NOT NULL DEFAULT 0,
    kl_resim                    INTEGER DEFAULT 1,
    kl_stok_kodu                INTEGER DEFAULT 1,
    kl_stok_adi                 INTEGER DEFAULT 1,
    kl_marka                    INTEGER DEFAULT 1,
    kl_arac                     INTEGER DEFAULT 1,
    kl_ureticikodu              INTEGER DEFAULT 1,
    kl_muadil                   INTEGER DEFAULT 1,
    kl_stoknot                  INTEGER DEFAULT 1,
    kl_tamamlayici              INTEGER DEFAULT 1,
    kl_birim                    INTEGER DEFAULT 1,
    kl_min_siparisadet          INTEGER DEFAULT 1,
    KL_KOLIADEDI                INTEGER DEFAULT 1,
    kl_stok_durumu              INTEGER DEFAULT 1,
    kl_bakiye                   INTEGER DEFAULT 1,
    kl_kampanya                 INTEGER DEFAULT 1,
    kl_liste_fiyati             INTEGER DEFAULT 1,
    kl_kampanya_fiyati          INTEGER DEFAULT 0,
    kl_dovizfiat                INTEGER DEFAULT 1,
    kl_doviztipi                INTEGER DEFAULT 1,
    kl_isk1                     INTEGER DEFAULT 1,
    kl_isk2                     INTEGER DEFAULT 1,
    kl_isk3                     INTEGER DEFAULT 1,
    kl_isk4                     INTEGER DEFAULT 1,
    kl_isk5                     INTEGER DEFAULT 1,
    kl_isk6                     INTEGER DEFAULT 1,
    kl_isk7                     INTEGER DEFAULT 1,
    kl_net_maliyet              INTEGER DEFAULT 1,
    kl_kdv_dahil_net_maliyet    INTEGER DEFAULT 1,
    kl_sizin_fiyatiniz          INTEGER DEFAULT 0,
    kl_isk_fiat                 INTEGER DEFAULT 0,
    kl_rafkodu                  INTEGER DEFAULT 1,
    kl_TedarikciDurum           INTEGER DEFAULT 1
);
CREATE INDEX IF NOT EXISTS IX_TB_PLASIYER_KOD ON TB_PLASIYER (PLASIYER_KODU);

-- Representative card of a salesman code, shown to the salesman's customers.
CREATE TABLE IF NOT EXISTS TB_PLSKAYIT (
    KOD             TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    CEPTEL          TEXT    NOT NULL DEFAULT '',
    EMAIL           TEXT    NOT NULL DEFAULT ''
);

-- Payment and discount conditions. A customer's KOSUL_KODU selects one; its general discounts
-- apply to the customer unless the customer card gives its own.
CREATE TABLE IF NOT EXISTS TB_KOSUL (
    KOSUL_KODU      TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    GENEL_ISK1      REAL    NOT NULL DEFAULT 0,
    GENEL_ISK2      REAL    NOT NULL DEFAULT 0,
    GENEL_ISK3      REAL    NOT NULL DEFAULT 0,
    VADE_GUNU       INTEGER NOT NULL DEFAULT 0
);

-- Customer cards. cari_durumu 'B' locked for invoice operations, 'C' locked for all operations.
-- AYNICARI groups sibling accounts of one dealer. FATURA_CARIKODU is the account orders are booked
-- to in the ERP (empty: the customer's own code). GENEL_ISK1..3 and VADE_GUNU override the
-- condition's values when not NULL. FIYAT_CARPANI multiplies line prices at the transfer (an
-- order keeps it as CARICARPAN). NAKLIYE_UCRETI is the transport fee charged below the cargo limit.
-- (Column names differ from the order header's so the two tables join without qualifying.)
-- sifre1..sifre12 are the MD5 passwords of terminals 1..12. kl_* is the column profile.
CREATE TABLE IF NOT EXISTS TB_CARISABIT (
    cari_kod                    TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    cari_isim                   TEXT    NOT NULL DEFAULT '',
    ADRES1                      TEXT    NOT NULL DEFAULT '',
    ADRES2                      TEXT    NOT NULL DEFAULT '',
    IL                          TEXT    NOT NULL DEFAULT '',
    ILCE                        TEXT    NOT NULL DEFAULT '',
    TEL1                        TEXT    NOT NULL DEFAULT '',
    TEL2                        TEXT    NOT NULL DEFAULT '',
    EMAIL                       TEXT    NOT NULL DEFAULT '',
    VERGI_DAIRESI               TEXT    NOT NULL DEFAULT '',
    VERGI_NO                    TEXT    NOT NULL DEFAULT '',
    PLASIYER_KODU               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOSUL_KODU                  TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    GRUBU                       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD1                        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,   -- region
    AYNICARI                    TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    cari_durumu                 TEXT    NOT NULL DEFAULT '',
    IS_KARGOLIMIT               INTEGER NOT NULL DEFAULT 0,
    FATURA_CARIKODU             TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    GENEL_ISK1                  REAL,
    GENEL_ISK2                  REAL,
    GENEL_ISK3                  REAL,
    VADE_GUNU                   INTEGER,
    FIYAT_CARPANI               REAL    NOT NULL DEFAULT 1,
    NAKLIYE_UCRETI              REAL    NOT NULL DEFAULT 0,
    PESIN_ODEME                 INTEGER NOT NULL DEFAULT 0,       -- orders are paid by card first
    AKTIF                       TEXT    NOT NULL DEFAULT 'E',     -- 'H': may not log in
    IADEYETKI                   TEXT    NOT NULL DEFAULT '',
    BYEDEK                      INTEGER NOT NULL DEFAULT 0,
    FYEDEK                      REAL    NOT NULL DEFAULT 0,
    SYEDEK                      TEXT    NOT NULL DEFAULT '',
    sifre1                      TEXT,
    sifre2                      TEXT,
    sifre3                      TEXT,
    sifre4                      TEXT,
    sifre5                      TEXT,
    sifre6                      TEXT,
    sifre7                      TEXT,
    sifre8                      TEXT,
    sifre9                      TEXT,
    sifre10                     TEXT,
    sifre11                     TEXT,
    sifre12                     TEXT,
    kl_baslik                   TEXT    NOT NULL DEFAULT 'Sizin Fiyatınız',
    kl_carpan                   REAL    NOT NULL DEFAULT 1,
    kl_iskcarpan                REAL    NOT NULL DEFAULT 0,
    kl_resim                    INTEGER DEFAULT 1,
    kl_stok_kodu                INTEGER DEFAULT 1,
    kl_stok_adi                 INTEGER DEFAULT 1,
    kl_marka                    INTEGER DEFAULT 1,
    kl_arac                     INTEGER DEFAULT 1,
    kl_ureticikodu              INTEGER DEFAULT 1,
    kl_muadil                   INTEGER DEFAULT 1,
    kl_stoknot                  INTEGER DEFAULT 1,
    kl_tamamlayici              INTEGER DEFAULT 1,
    kl_birim                    INTEGER DEFAULT 1,
    kl_min_siparisadet          INTEGER DEFAULT 1,
    KL_KOLIADEDI                INTEGER DEFAULT 1,
    kl_stok_durumu              INTEGER DEFAULT 1,
    kl_bakiye                   INTEGER DEFAULT 1,
    kl_kampanya                 INTEGER DEFAULT 1,
    kl_liste_fiyati             INTEGER DEFAULT 1,
    kl_kampanya_fiyati          INTEGER DEFAULT 0,
    kl_dovizfiat                INTEGER DEFAULT 1,
    kl_doviztipi                INTEGER DEFAULT 1,
    kl_isk1                     INTEGER DEFAULT 1,
    kl_isk2                     INTEGER DEFAULT 1,
    kl_isk3                     INTEGER DEFAULT 1,
    kl_isk4                     INTEGER DEFAULT 1,
    kl_isk5                     INTEGER DEFAULT 1,
    kl_isk6                     INTEGER DEFAULT 1,
    kl_isk7                     INTEGER DEFAULT 1,
    kl_net_maliyet              INTEGER DEFAULT 1,
    kl_kdv_dahil_net_maliyet    INTEGER DEFAULT 1,
    kl_sizin_fiyatiniz          INTEGER DEFAULT 0,
    kl_isk_fiat                 INTEGER DEFAULT 0,
    kl_rafkodu                  INTEGER DEFAULT 1,
    kl_TedarikciDurum           INTEGER DEFAULT 1,
    KAYIT_TARIHI                TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_TB_CARISABIT_PLASIYER ON TB_CARISABIT (PLASIYER_KODU);
CREATE INDEX IF NOT EXISTS IX_TB_CARISABIT_AYNICARI ON TB_CARISABIT (AYNICARI) WHERE AYNICARI <> '';
CREATE INDEX IF NOT EXISTS IX_TB_CARISABIT_GRUBU ON TB_CARISABIT (GRUBU);

-- Rights of a customer per terminal (TERMINAL_NO 0 applies to every terminal without a row of its
-- own). A customer without rows has every right.
CREATE TABLE IF NOT EXISTS TB_CARIYETKI (
    CARI_KOD            TEXT    NOT NULL COLLATE TURKCE,
    TERMINAL_NO         INTEGER NOT NULL DEFAULT 0,
    SIPARIS_GECME       INTEGER NOT NULL DEFAULT 1,
    ARAMA_YAPSIN        INTEGER NOT NULL DEFAULT 1,
    HAREKET_GORME       INTEGER NOT NULL DEFAULT 1,
    YASLANDIRMA_GORME   INTEGER NOT NULL DEFAULT 1,
    POS_KULLANIM        INTEGER NOT NULL DEFAULT 1,
    BEKLEMEVRAK_GORME   INTEGER NOT NULL DEFAULT 1,
    ENCOKSATAN_GORME    INTEGER NOT NULL DEFAULT 1,
    REPXPERT_GORME      INTEGER NOT NULL DEFAULT 1,
    RESIM_GOSTER        INTEGER NOT NULL DEFAULT 1,
    MUADIL_GOSTER       INTEGER NOT NULL DEFAULT 1,
    MIKTAR_GOSTERME     INTEGER NOT NULL DEFAULT 0,   -- 1 hides the quantity columns
    PRIMARY KEY (CARI_KOD, TERMINAL_NO)
);

-- Program sessions: one row per login, its id is the connection id (BAGLANTIID) the client keeps
-- for the search log and the logout. Open while CIKIS_ZAMANI is NULL. SON_ISLEM_ZAMANI,
-- AKTIF_SURE and SORGU_SAYISI follow the search log of the session.
CREATE TABLE IF NOT EXISTS TB_OTURUM (
    BAGLANTIID          INTEGER PRIMARY KEY AUTOINCREMENT,
    GIRIS_KODU          TEXT    NOT NULL COLLATE TURKCE,          -- code typed at the login
    CARI_KOD            TEXT    COLLATE TURKCE,                   -- customer logins
    PLASIYER_KODU       TEXT    COLLATE TURKCE,                   -- salesman-mode logins
    PLASIYERMI          TEXT    NOT NULL DEFAULT 'H',
    KULLANICITIPI       INTEGER NOT NULL DEFAULT 0,
    TERMINAL_NO         INTEGER NOT NULL DEFAULT 0,
    WANIP               TEXT    NOT NULL DEFAULT '',
    LANIP               TEXT    NOT NULL DEFAULT '',
    PROGRAM_ADI         TEXT    NOT NULL DEFAULT '',              -- 'code.tN.vX' when known
    VERSIYON            TEXT    NOT NULL DEFAULT '',
    SONUC               INTEGER NOT NULL DEFAULT 0,               -- login result code
    GIRIS_ZAMANI        TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    SON_ISLEM_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    CIKIS_ZAMANI        TEXT,
    AKTIF_SURE          REAL    NOT NULL DEFAULT 0,               -- minutes in the foreground
    SORGU_SAYISI        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TB_OTURUM_ACIK ON TB_OTURUM (CARI_KOD) WHERE CIKIS_ZAMANI IS NULL;
CREATE INDEX IF NOT EXISTS IX_TB_OTURUM_GIRIS ON TB_OTURUM (GIRIS_ZAMANI);

-- Search log: one row per search.
CREATE TABLE IF NOT EXISTS TB_ARAMA (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    KULLID          TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,  -- customer code, or salesman code
    TERMINALNO      INTEGER NOT NULL DEFAULT 0,
    KISIT1          TEXT    NOT NULL DEFAULT '',
    SONUC           INTEGER NOT NULL DEFAULT 0,                   -- rows found
    AKTIFSURE       REAL    NOT NULL DEFAULT 0,
    LOGINID         INTEGER NOT NULL DEFAULT 0,
    ZAMANI          TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_TB_ARAMA_ZAMANI ON TB_ARAMA (ZAMANI);
CREATE INDEX IF NOT EXISTS IX_TB_ARAMA_KULLID ON TB_ARAMA (KULLID, ZAMANI);
CREATE INDEX IF NOT EXISTS IX_TB_ARAMA_LOGINID ON TB_ARAMA (LOGINID);

CREATE TRIGGER IF NOT EXISTS TR_TB_ARAMA_OTURUM AFTER INSERT ON TB_ARAMA
BEGIN
    UPDATE TB_OTURUM
       SET SON_ISLEM_ZAMANI = NEW.ZAMANI,
           AKTIF_SURE = NEW.AKTIFSURE,
           SORGU_SAYISI = SORGU_SAYISI + 1
     WHERE BAGLANTIID = NEW.LOGINID;
END;

---------------------------------------------------------------------------------------------------
-- Stock items
---------------------------------------------------------------------------------------------------

-- Supplier brands. CEPISK_KISIT is the highest pocket discount (%) on the brand's items unless the
-- item sets its own.
CREATE TABLE IF NOT EXISTS TB_MARKA (
    MARKA           TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    CEPISK_KISIT    INTEGER NOT NULL DEFAULT 0,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

-- Product categories. Level 1 main categories, level 2 sub-categories, level 3 second sub-groups;
-- a child's code starts with its parent's code.
CREATE TABLE IF NOT EXISTS TB_KATEGORI (
    KATEGORI_KODU   TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    SEVIYE          INTEGER NOT NULL DEFAULT 1 CHECK (SEVIYE IN (1, 2, 3)),
    UST_KODU        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    SIRA            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TB_KATEGORI_SEVIYE ON TB_KATEGORI (SEVIYE, UST_KODU, SIRA);

-- Vehicle makes and models. ARAC_MODEL '' is the make as a whole.
CREATE TABLE IF NOT EXISTS TB_ARAC (
    ARAC_ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    ARAC_MARKA      TEXT    NOT NULL COLLATE TURKCE,
    ARAC_MODEL      TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    UNIQUE (ARAC_MARKA, ARAC_MODEL)
);

-- Program stock master. STOK_KODU may carry a "_K..." suffix for a variant of an ERP item;
-- REEL_KOD is the ERP code (the part before the first "_K") and is what ERP tables are joined on.
-- MUADILID groups equivalent items (0 = none). OZEL_DURUM forces a stock state code for every
-- location ('4SU', '3ARA', '3MAL', ...; '' = computed). TEDARIKCI_* describe the supplier's
-- (factory) stock. BR1_PAYDA is the minimum order quantity (quantities are its multiples),
-- BR2_PAYDA the units per box. DOVIZ_FIAT is the list price in currency DOVIZ_ID.
-- Items with AKTIF = 0 stay for history but are not offered.
CREATE TABLE IF NOT EXISTS TB_STOKSABIT (
    STOK_KODU           TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    STOK_ADI            TEXT    NOT NULL DEFAULT '',
    REEL_KOD            TEXT    COLLATE TURKCE GENERATED ALWAYS AS (
                            CASE WHEN instr(STOK_KODU, '_K') > 0
                                 THEN substr(STOK_KODU, 1, instr(STOK_KODU, '_K') - 1)
                                 ELSE STOK_KODU END) STORED,
    URETICI_KODU        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,      -- original part number
    ONCEKI_KOD          TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ARAMA_KODU          TEXT    NOT NULL DEFAULT '' COLLATE BINARY,      -- search key of STOK_KODU
    ARAMA_URETICI       TEXT    NOT NULL DEFAULT '' COLLATE BINARY,      -- search key of URETICI_KODU
    ARAMA_ONCEKI        TEXT    NOT NULL DEFAULT '' COLLATE BINARY,      -- search key of ONCEKI_KOD
    ARAMA_ADI           TEXT    NOT NULL DEFAULT '' COLLATE BINARY,      -- STOK_ADI in search form, words kept apart by one blank
    MARKA               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    GRUP_KODU           TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD_1               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD_2               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD_3               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD_4               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KOD_5               TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KULL1S              TEXT    NOT NULL DEFAULT '',
    KULL2S              TEXT    NOT NULL DEFAULT '',
    KULL3S              TEXT    NOT NULL DEFAULT '',
    KULL4S              TEXT    NOT NULL DEFAULT '',
    KULL5S              TEXT    NOT NULL DEFAULT '',
    KULL6S              TEXT    NOT NULL DEFAULT '',
    KULL7S              TEXT    NOT NULL DEFAULT '',
    KULL8S              TEXT    NOT NULL DEFAULT '',
    ANA_KATEGORI        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ALT_KATEGORI        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ALT_KATEGORI2       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    MUADILID            INTEGER NOT NULL DEFAULT 0,
    OLCU_BR1            TEXT    NOT NULL DEFAULT 'ADET',
    BR1_PAYDA           INTEGER NOT NULL DEFAULT 1,
    BR2_PAYDA           INTEGER NOT NULL DEFAULT 1,
    DOVIZ_FIAT          REAL    NOT NULL DEFAULT 0,
    DOVIZ_ID            INTEGER NOT NULL DEFAULT 0,
    KDV_ORANI           REAL    NOT NULL DEFAULT 20,
    alis_fiat1          REAL    NOT NULL DEFAULT 0,
    ALIS_FIAT2          REAL    NOT NULL DEFAULT 0,
    RAF_KODU            TEXT    NOT NULL DEFAULT '',
    ASGARI_STOK         REAL    NOT NULL DEFAULT 0,              -- at or below: critical
    AZAMI_STOK          REAL    NOT NULL DEFAULT 0,
    OZEL_DURUM          TEXT    NOT NULL DEFAULT '',
    TEDARIKCI_STOK      INTEGER NOT NULL DEFAULT 0,
    TEDARIKCI_MIKTAR    REAL    NOT NULL DEFAULT 0,
    TEDARIKCI_ACIKLAMA  TEXT    NOT NULL DEFAULT '',
    YENI                INTEGER NOT NULL DEFAULT 0,
    RESIM_VAR           INTEGER NOT NULL DEFAULT 0,              -- the ERP holds pictures of the item
    STOK_NOTU           TEXT    NOT NULL DEFAULT '',
    UYARI               TEXT    NOT NULL DEFAULT '',             -- asked before the item enters a basket
    CEPISK_KISIT        INTEGER,                                 -- NULL: the brand's limit
    PUAN                REAL    NOT NULL DEFAULT 0,
    PUAN_DEGER          REAL    NOT NULL DEFAULT 0,
    RENK                INTEGER NOT NULL DEFAULT 0 CHECK (RENK IN (0, 1, 2, 3)),
    ACIKLAMA            TEXT    NOT NULL DEFAULT '',
    ACIKLAMA1           TEXT    NOT NULL DEFAULT '',
    ACIKLAMA2           TEXT    NOT NULL DEFAULT '',
    AKTIF               INTEGER NOT NULL DEFAULT 1,
    KAYIT_TARIHI        TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_ARAMA_KODU ON TB_STOKSABIT (ARAMA_KODU);
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_ARAMA_URETICI ON TB_STOKSABIT (ARAMA_URETICI) WHERE ARAMA_URETICI <> '';
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_ARAMA_ONCEKI ON TB_STOKSABIT (ARAMA_ONCEKI) WHERE ARAMA_ONCEKI <> '';
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_REEL ON TB_STOKSABIT (REEL_KOD);
-- A brand's items in code order: the stock list of a brand stops at its limit without sorting them all.
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_MARKA ON TB_STOKSABIT (MARKA, STOK_KODU);
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_KATEGORI ON TB_STOKSABIT (ANA_KATEGORI, ALT_KATEGORI, ALT_KATEGORI2);
-- A main category's items in code order: its list without a text stops at the limit.
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_ANAKATEGORI ON TB_STOKSABIT (ANA_KATEGORI, STOK_KODU);
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_MUADIL ON TB_STOKSABIT (MUADILID) WHERE MUADILID <> 0;
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_YENI ON TB_STOKSABIT (STOK_KODU) WHERE YENI = 1;
-- Trigram index of the item names for the quick search (ap_Liste and the lists repeating its search):
-- AD is ARAMA_ADI behind one blank (a word start is a blank and the word), BITISIK is ARAMA_ADI
-- without blanks. It holds no text of its own (content-less), is keyed by TB_STOKSABIT's rowid and is
-- kept by the triggers below; it only narrows the candidates, the search checks the names itself. A
-- VACUUM renumbers TB_STOKSABIT's rowids: build the index again afterwards (delete-all, then insert
-- every row's rowid, ' ' || ARAMA_ADI and replace(ARAMA_ADI, ' ', '')).
CREATE VIRTUAL TABLE IF NOT EXISTS TB_STOKARAMA_ADI USING fts5(
    AD, BITISIK, content = '', tokenize = 'trigram case_sensitive 1', detail = 'column');
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_ARAMA_EKLE AFTER INSERT ON TB_STOKSABIT
BEGIN
    INSERT INTO TB_STOKARAMA_ADI (rowid, AD, BITISIK)
    VALUES (new.rowid, ' ' || new.ARAMA_ADI, replace(new.ARAMA_ADI, ' ', ''));
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_ARAMA_SIL AFTER DELETE ON TB_STOKSABIT
BEGIN
    INSERT INTO TB_STOKARAMA_ADI (TB_STOKARAMA_ADI, rowid, AD, BITISIK)
    VALUES ('delete', old.rowid, ' ' || old.ARAMA_ADI, replace(old.ARAMA_ADI, ' ', ''));
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_ARAMA_DEGISTIR AFTER UPDATE OF ARAMA_ADI ON TB_STOKSABIT
BEGIN
    INSERT INTO TB_STOKARAMA_ADI (TB_STOKARAMA_ADI, rowid, AD, BITISIK)
    VALUES ('delete', old.rowid, ' ' || old.ARAMA_ADI, replace(old.ARAMA_ADI, ' ', ''));
    INSERT INTO TB_STOKARAMA_ADI (rowid, AD, BITISIK)
    VALUES (new.rowid, ' ' || new.ARAMA_ADI, replace(new.ARAMA_ADI, ' ', ''));
END;

-- OEM numbers of a stock item (one row per number).
CREATE TABLE IF NOT EXISTS TB_STOKOEM (
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    OEM_NO          TEXT    NOT NULL COLLATE TURKCE,
    ARAMA_OEM       TEXT    NOT NULL DEFAULT '' COLLATE BINARY,  -- search key of OEM_NO
    OEM_MARKA       TEXT    NOT NULL DEFAULT '',                 -- vehicle maker owning the number
    SIRA            INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (STOK_KODU, OEM_NO)
);
CREATE INDEX IF NOT EXISTS IX_TB_STOKOEM_ARAMA ON TB_STOKOEM (ARAMA_OEM);

-- The first one and the first two characters of every search key of an item (code, maker's code,
-- previous code, its OEM numbers), one row each: a quick search of one or two characters walks its
-- items here in code order and stops at the list's limit, where the key indexes would give every item
-- that starts with them (a fifth of the catalogue for one digit) to be sorted. Kept by the triggers
-- below; an OEM number of an item not in TB_STOKSABIT counts once the item is there.
CREATE TABLE IF NOT EXISTS TB_STOKARAMA_BAS (
    BAS         TEXT    NOT NULL COLLATE BINARY,
    STOK_KODU   TEXT    NOT NULL COLLATE TURKCE,
    PRIMARY KEY (BAS, STOK_KODU)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS IX_TB_STOKARAMA_BAS_STOK ON TB_STOKARAMA_BAS (STOK_KODU);
-- Its rows as the sources make them (a row may come from several keys, so more than once): of the
-- item's own keys and of its OEM numbers. The triggers query it with STOK_KODU bound.
CREATE VIEW IF NOT EXISTS VW_STOKARAMA_BAS_HESAP AS
SELECT substr(CASE K.N WHEN 1 THEN S.ARAMA_KODU WHEN 2 THEN S.ARAMA_URETICI ELSE S.ARAMA_ONCEKI END, 1, L.N)
           AS BAS,
       S.STOK_KODU AS STOK_KODU
FROM TB_STOKSABIT S
CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3) K
CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2) L
WHERE length(CASE K.N WHEN 1 THEN S.ARAMA_KODU WHEN 2 THEN S.ARAMA_URETICI ELSE S.ARAMA_ONCEKI END) >= L.N
UNION ALL
SELECT substr(O.ARAMA_OEM, 1, L.N), S.STOK_KODU
FROM TB_STOKOEM O
JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU
CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2) L
WHERE length(O.ARAMA_OEM) >= L.N;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_BAS_EKLE AFTER INSERT ON TB_STOKSABIT
BEGIN
    INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU)
    SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP WHERE STOK_KODU = new.STOK_KODU;
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_BAS_SIL AFTER DELETE ON TB_STOKSABIT
BEGIN
    DELETE FROM TB_STOKARAMA_BAS WHERE STOK_KODU = old.STOK_KODU;
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_BAS_DEGISTIR
AFTER UPDATE OF STOK_KODU, ARAMA_KODU, ARAMA_URETICI, ARAMA_ONCEKI ON TB_STOKSABIT
BEGIN
    DELETE FROM TB_STOKARAMA_BAS WHERE STOK_KODU IN (old.STOK_KODU, new.STOK_KODU);
    INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU)
    SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP WHERE STOK_KODU = new.STOK_KODU;
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKOEM_BAS_EKLE AFTER INSERT ON TB_STOKOEM
BEGIN
    INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU)
    SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP WHERE STOK_KODU = new.STOK_KODU;
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKOEM_BAS_SIL AFTER DELETE ON TB_STOKOEM
BEGIN
    DELETE FROM TB_STOKARAMA_BAS WHERE STOK_KODU = old.STOK_KODU;
    INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU)
    SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP WHERE STOK_KODU = old.STOK_KODU;
END;
CREATE TRIGGER IF NOT EXISTS TR_TB_STOKOEM_BAS_DEGISTIR AFTER UPDATE OF STOK_KODU, ARAMA_OEM ON TB_STOKOEM
BEGIN
    DELETE FROM TB_STOKARAMA_BAS WHERE STOK_KODU IN (old.STOK_KODU, new.STOK_KODU);
    INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU)
    SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP WHERE STOK_KODU IN (old.STOK_KODU, new.STOK_KODU);
END;

-- Vehicles an item fits.
CREATE TABLE IF NOT EXISTS TB_STOKARAC (
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    ARAC_ID         INTEGER NOT NULL,
    PRIMARY KEY (STOK_KODU, ARAC_ID)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS IX_TB_STOKARAC_ARAC ON TB_STOKARAC (ARAC_ID, STOK_KODU);

-- List price history, written by the trigger below whenever a list price changes.
CREATE TABLE IF NOT EXISTS TB_STOKFIYATGECMIS (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    TARIH           TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    ESKI_FIAT       REAL    NOT NULL DEFAULT 0,
    ESKI_DOVIZ_ID   INTEGER NOT NULL DEFAULT 0,
    YENI_FIAT       REAL    NOT NULL DEFAULT 0,
    YENI_DOVIZ_ID   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TB_STOKFIYATGECMIS_TARIH ON TB_STOKFIYATGECMIS (TARIH, STOK_KODU);
CREATE INDEX IF NOT EXISTS IX_TB_STOKFIYATGECMIS_STOK ON TB_STOKFIYATGECMIS (STOK_KODU, TARIH);

CREATE TRIGGER IF NOT EXISTS TR_TB_STOKSABIT_FIYAT AFTER UPDATE OF DOVIZ_FIAT, DOVIZ_ID ON TB_STOKSABIT
WHEN OLD.DOVIZ_FIAT IS NOT NEW.DOVIZ_FIAT OR OLD.DOVIZ_ID IS NOT NEW.DOVIZ_ID
BEGIN
    INSERT INTO TB_STOKFIYATGECMIS (STOK_KODU, ESKI_FIAT, ESKI_DOVIZ_ID, YENI_FIAT, YENI_DOVIZ_ID)
    VALUES (NEW.STOK_KODU, OLD.DOVIZ_FIAT, OLD.DOVIZ_ID, NEW.DOVIZ_FIAT, NEW.DOVIZ_ID);
END;

-- Stock locations shown in the stock lists: location 0 is the main column (stok_bakiye,
-- stok_durum), 1..3 the further columns. A location is the sum of the ERP warehouses listed for it.
CREATE TABLE IF NOT EXISTS TB_STOKKONUM (
    KONUM_NO        INTEGER NOT NULL CHECK (KONUM_NO BETWEEN 0 AND 3),
    DEPO_KODU       INTEGER NOT NULL,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    PRIMARY KEY (KONUM_NO, DEPO_KODU)
);

-- Stock state forced for one item in one location (overrides OZEL_DURUM and the computed state).
CREATE TABLE IF NOT EXISTS TB_STOKKONUMDURUM (
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    KONUM_NO        INTEGER NOT NULL CHECK (KONUM_NO BETWEEN 0 AND 3),
    DURUM_KODU      TEXT    NOT NULL,
    PRIMARY KEY (STOK_KODU, KONUM_NO)
) WITHOUT ROWID;

-- The per-item figures of the stock lists that do not depend on a customer, kept per item so that a
-- list reads them with one look-up (VW_STOKDURUM): BAKIYEn the balance of location n (NULL: no
-- warehouse of the location holds the item), ZORLAn the state forced for location n
-- (TB_STOKKONUMDURUM, NULL: none), YOL 1 while an open supplier order line of the item's REEL_KOD
-- exists, DURUMn the state of location n, MUADIL whether an equivalent has stock ("0" no group, "1"
-- yes, "2" no), ARAC_MARKA the vehicle makes, GIRISMIK/CIKISMIK the movement sums, STOKNOT whether
-- the item has a note, TAMAMLAYICI whether it has complementary products. VW_STOKDURUM_HESAP
-- (crossviews.sql) says how each is computed.
-- The rows are kept by the temporary triggers every program connection installs (crossviews.sql),
-- as the balances live in the ERP file. ERP_SAYAC is the ERP file's change counter
-- (erp.TBLSTOKDURUM_SAYAC) the rows agree with; while the two differ (the ERP file was written without
-- those triggers, or the rows were never built: NULL) the figures are computed from the sources, and
-- the next program connection builds the rows again.
CREATE TABLE IF NOT EXISTS TB_STOKDURUM_OZET (
    STOK_KODU       TEXT    NOT NULL PRIMARY KEY COLLATE TURKCE,
    BAKIYE0         REAL,
    BAKIYE1         REAL,
    BAKIYE2         REAL,
    BAKIYE3         REAL,
    ZORLA0          TEXT,
    ZORLA1          TEXT,
    ZORLA2          TEXT,
    ZORLA3          TEXT,
    YOL             INTEGER NOT NULL DEFAULT 0,
    DURUM0          TEXT,
    DURUM1          TEXT,
    DURUM2          TEXT,
    DURUM3          TEXT,
    MUADIL          TEXT,
    ARAC_MARKA      TEXT,
    GIRISMIK        REAL,
    CIKISMIK        REAL,
    STOKNOT         INTEGER,
    TAMAMLAYICI     INTEGER
) WITHOUT ROWID;
-- A list by the state of the main location walks the items of that state in code order.
CREATE INDEX IF NOT EXISTS IX_TB_STOKDURUM_OZET_DURUM ON TB_STOKDURUM_OZET (DURUM0, STOK_KODU);
CREATE TABLE IF NOT EXISTS TB_STOKDURUM_OZET_SAYAC (
    ID              INTEGER PRIMARY KEY CHECK (ID = 1),
    ERP_SAYAC       INTEGER
);
INSERT OR IGNORE INTO TB_STOKDURUM_OZET_SAYAC (ID, ERP_SAYAC) VALUES (1, NULL);

-- Discount rules. HEDEF_TIPI 'C' applies to one customer (HEDEF_KODU = cari_kod), 'K' to every
-- customer of a condition (HEDEF_KODU = KOSUL_KODU). STOK_KODU or MARKA narrow the rule to an item
-- or a brand ('' = any). For an item the first rule found in this order applies:
-- customer+item, customer+brand, customer, condition+item, condition+brand, condition.
-- ORAN4..ORAN7 are the line discounts in percent.
CREATE TABLE IF NOT EXISTS TB_ISKONTO (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    HEDEF_TIPI      TEXT    NOT NULL CHECK (HEDEF_TIPI IN ('C', 'K')),
    HEDEF_KODU      TEXT    NOT NULL COLLATE TURKCE,
    MARKA           TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    STOK_KODU       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ORAN4           REAL    NOT NULL DEFAULT 0,
    ORAN5           REAL    NOT NULL DEFAULT 0,
    ORAN6           REAL    NOT NULL DEFAULT 0,
    ORAN7           REAL    NOT NULL DEFAULT 0,
    CHECK (MARKA = '' OR STOK_KODU = ''),
    UNIQUE (HEDEF_TIPI, HEDEF_KODU, STOK_KODU, MARKA)
);

-- Campaigns and their items. KAMPANYA_TIPI 1: net price campaign, NET_FIAT (in DOVIZ_ID) is the
-- customer's net unit price before VAT. 2: percentage campaign, ISKONTO replaces the sixth
-- discount. A campaign runs from BASLANGIC_ZAMANI to BITIS_ZAMANI inclusive while AKTIF = 1;
-- when several run for one item the one that started last applies.
CREATE TABLE IF NOT EXISTS TB_KAMPANYA (
    KAMPANYA_ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    ACIKLAMA            TEXT    NOT NULL DEFAULT '',
    BASLANGIC_ZAMANI    TEXT    NOT NULL,
    BITIS_ZAMANI        TEXT    NOT NULL,
    AKTIF               INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS TB_KAMPANYADETAY (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    KAMPANYA_ID     INTEGER NOT NULL,
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    KAMPANYA_TIPI   INTEGER NOT NULL CHECK (KAMPANYA_TIPI IN (1, 2)),
    NET_FIAT        REAL    NOT NULL DEFAULT 0,
    DOVIZ_ID        INTEGER NOT NULL DEFAULT 0,
    ISKONTO         REAL    NOT NULL DEFAULT 0,
    UNIQUE (KAMPANYA_ID, STOK_KODU)
);
CREATE INDEX IF NOT EXISTS IX_TB_KAMPANYADETAY_STOK ON TB_KAMPANYADETAY (STOK_KODU);

-- Complementary groups and their members.
CREATE TABLE IF NOT EXISTS tb_tamamlayici_urun (
    tamamlayici_id  INTEGER PRIMARY KEY AUTOINCREMENT,
    aciklama        TEXT    NOT NULL CHECK (aciklama <> '')
);

CREATE TABLE IF NOT EXISTS tb_tamamlayici_urundetay (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    tamamlayici_id  INTEGER NOT NULL,
    stok_kodu       TEXT    NOT NULL COLLATE TURKCE CHECK (stok_kodu <> '')
);
CREATE INDEX IF NOT EXISTS IX_tb_tamamlayici_urundetay_grup ON tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu);
CREATE INDEX IF NOT EXISTS IX_tb_tamamlayici_urundetay_stok ON tb_tamamlayici_urundetay (stok_kodu);

CREATE TRIGGER IF NOT EXISTS TR_tb_tamamlayici_urun_SIL AFTER DELETE ON tb_tamamlayici_urun
BEGIN
    DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id = OLD.tamamlayici_id;
END;

-- Search word corrections: d_kelime is the correct word, y_kelime its wrong forms separated by
-- commas or blanks; both in upper case with Turkish letters reduced to plain ones.
CREATE TABLE IF NOT EXISTS tb_robot (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    d_kelime        TEXT    NOT NULL COLLATE TURKCE UNIQUE,
    y_kelime        TEXT    NOT NULL DEFAULT ''
);

---------------------------------------------------------------------------------------------------
-- Basket, follow list
---------------------------------------------------------------------------------------------------

-- Shared basket: at most one line per customer and stock code. The writer columns (plasiyermi,
-- plasiyer_kodu, terminal_no, kayit_id) hold the last writer. cep_isk is the salesman's extra
-- line discount (%), OZELFIYAT an agreed net unit price before VAT (0 = none), sp_onay 1 when the
-- line is ticked for ordering.
CREATE TABLE IF NOT EXISTS tb_sepet (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kodu       TEXT    NOT NULL COLLATE TURKCE,
    stok_kodu       TEXT    NOT NULL COLLATE TURKCE,
    miktar          REAL    NOT NULL DEFAULT 0,
    plasiyermi      TEXT    NOT NULL DEFAULT 'H' CHECK (plasiyermi IN ('E', 'H')),
    plasiyer_kodu   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    terminal_no     INTEGER NOT NULL DEFAULT 0,
    cep_isk         REAL    NOT NULL DEFAULT 0,
    kayit_id        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    sp_not          TEXT    NOT NULL DEFAULT '',
    OZELFIYAT       REAL    NOT NULL DEFAULT 0,
    sp_onay         INTEGER NOT NULL DEFAULT 1,
    kayit_zamani    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    UNIQUE (cari_kodu, stok_kodu)
);
CREATE INDEX IF NOT EXISTS IX_tb_sepet_stok ON tb_sepet (stok_kodu);
CREATE INDEX IF NOT EXISTS IX_tb_sepet_yazan ON tb_sepet (plasiyer_kodu, cari_kodu);

-- Items a customer waits for, with the quantity wanted (one row per customer and item).
CREATE TABLE IF NOT EXISTS tb_stoktakiplistesi (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KODU       TEXT    NOT NULL COLLATE TURKCE,
    STOK_KODU       TEXT    NOT NULL COLLATE TURKCE,
    MIKTAR          REAL    NOT NULL DEFAULT 0,
    onay            INTEGER NOT NULL DEFAULT 0,
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    UNIQUE (CARI_KODU, STOK_KODU)
);
CREATE INDEX IF NOT EXISTS IX_tb_stoktakiplistesi_stok ON tb_stoktakiplistesi (STOK_KODU);

---------------------------------------------------------------------------------------------------
-- Orders
---------------------------------------------------------------------------------------------------

-- Order headers. onaylanmis: H waiting, E transferred to the ERP, X transfer failed (HATAACK holds
-- the error), S deleted. kilitli 'E' while a staff user holds the processing lock.
-- AKTARIM_SAHIBI/AKTARIM_ZAMANI mark a transfer in progress: a transfer claims the order with one
-- conditional update and releases it when done. SEVKTIPI is the balance-tracking choice
-- ('BVAR', 'BYOK', ''); vade the due term in days.
CREATE TABLE IF NOT EXISTS tb_siparis (
    siparis_no      INTEGER PRIMARY KEY AUTOINCREMENT,
    tarih           TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    cari_kodu       TEXT    NOT NULL COLLATE TURKCE,
    kayit_carikodu  TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    plasiyermi      TEXT    NOT NULL DEFAULT 'H' CHECK (plasiyermi IN ('E', 'H')),
    plasiyer_kodu   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    kosul_kodu      TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    gonderen_id     TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    terminal_no     INTEGER NOT NULL DEFAULT 0,
    siparis_not     TEXT    NOT NULL DEFAULT '',
    SEVKTIPI        TEXT    NOT NULL DEFAULT '',
    SEVKFIRMA       TEXT    NOT NULL DEFAULT '',
    ISNAKLIYE       INTEGER NOT NULL DEFAULT 0,
    NAKLIYE_TUTAR   REAL    NOT NULL DEFAULT 0,
    SUBE_KODU       TEXT    NOT NULL DEFAULT '0',
    DEPO_KODU       INTEGER NOT NULL DEFAULT 0,
    brut_toplam     REAL    NOT NULL DEFAULT 0,
    iskonto         REAL    NOT NULL DEFAULT 0,
    kdv             REAL    NOT NULL DEFAULT 0,
    genel_toplam    REAL    NOT NULL DEFAULT 0,
    genel_isk1o     REAL    NOT NULL DEFAULT 0,
    genel_isk2o     REAL    NOT NULL DEFAULT 0,
    genel_isk3o     REAL    NOT NULL DEFAULT 0,
    genel_isk1t     REAL    NOT NULL DEFAULT 0,
    genel_isk2t     REAL    NOT NULL DEFAULT 0,
    genel_isk3t     REAL    NOT NULL DEFAULT 0,
    vade            INTEGER NOT NULL DEFAULT 0,
    CARICARPAN      REAL    NOT NULL DEFAULT 1,
    ODEMENO         INTEGER,                                  -- payment request it came from
    muhasebe_onay   TEXT    NOT NULL DEFAULT 'H' CHECK (muhasebe_onay IN ('E', 'H')),
    onaylayan       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    onaylanmis      TEXT    NOT NULL DEFAULT 'H' CHECK (onaylanmis IN ('H', 'E', 'X', 'S')),
    onay_tarih      TEXT,
    aktaran         TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    entegre         TEXT    NOT NULL DEFAULT 'H',
    entegre_no      TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    siparis_yanit   TEXT    NOT NULL DEFAULT '',
    kilitli         TEXT    NOT NULL DEFAULT 'H' CHECK (kilitli IN ('E', 'H')),
    kilit_sifre     TEXT    NOT NULL DEFAULT '',
    kilit_aciklama  TEXT    NOT NULL DEFAULT '',
    kilit_kullanici TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    HATAACK         TEXT    NOT NULL DEFAULT '',
    AKTARIM_SAHIBI  TEXT    COLLATE TURKCE,
    AKTARIM_ZAMANI  TEXT
);
CREATE INDEX IF NOT EXISTS IX_tb_siparis_cari ON tb_siparis (cari_kodu, onaylanmis, tarih);
CREATE INDEX IF NOT EXISTS IX_tb_siparis_durum ON tb_siparis (onaylanmis, kilitli, tarih);
CREATE INDEX IF NOT EXISTS IX_tb_siparis_tarih ON tb_siparis (tarih);
CREATE INDEX IF NOT EXISTS IX_tb_siparis_plasiyer ON tb_siparis (plasiyer_kodu, tarih);
CREATE INDEX IF NOT EXISTS IX_tb_siparis_entegre ON tb_siparis (entegre_no) WHERE entegre_no <> '';

-- Order lines. isk1..isk6 are the line discounts, genel_isk1..3 the general discounts (%), so that
-- netfiyat = brutfiyat * (1-isk1/100)*...*(1-isk6/100) * (1-genel_isk1/100)*...*(1-genel_isk3/100).
-- liste_fiat is the list price in TL, dov_fiat the list price in currency doviz_tipi.
CREATE TABLE IF NOT EXISTS tb_siparisdetay (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    siparis_no      INTEGER NOT NULL,
    sira            INTEGER NOT NULL DEFAULT 0,
    kayit_tarih     TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    stok_kodu       TEXT    NOT NULL COLLATE TURKCE,
    miktar          REAL    NOT NULL DEFAULT 0,
    brutfiyat       REAL    NOT NULL DEFAULT 0,
    netfiyat        REAL    NOT NULL DEFAULT 0,
    kdv_orani       REAL    NOT NULL DEFAULT 0,
    isk1            REAL    NOT NULL DEFAULT 0,
    isk2            REAL    NOT NULL DEFAULT 0,
    isk3            REAL    NOT NULL DEFAULT 0,
    isk4            REAL    NOT NULL DEFAULT 0,
    isk5            REAL    NOT NULL DEFAULT 0,
    isk6            REAL    NOT NULL DEFAULT 0,
    genel_isk1      REAL    NOT NULL DEFAULT 0,
    genel_isk2      REAL    NOT NULL DEFAULT 0,
    genel_isk3      REAL    NOT NULL DEFAULT 0,
    liste_fiat      REAL    NOT NULL DEFAULT 0,
    doviz_tipi      INTEGER NOT NULL DEFAULT 0,
    dov_fiat        REAL    NOT NULL DEFAULT 0,
    kampanya        INTEGER NOT NULL DEFAULT 0,               -- campaign kind at placement
    cari_kodu       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    kosul_kodu      TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    kayit_id        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    gonderen_id     TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    terminal_no     INTEGER NOT NULL DEFAULT 0,
    sp_not          TEXT    NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IX_tb_siparisdetay_siparis ON tb_siparisdetay (siparis_no, sira);
CREATE INDEX IF NOT EXISTS IX_tb_siparisdetay_stok ON tb_siparisdetay (stok_kodu);
CREATE INDEX IF NOT EXISTS IX_tb_siparisdetay_cari ON tb_siparisdetay (cari_kodu, stok_kodu);

-- Order lines staged for delivery, removed when a dispatch note delivers them.
CREATE TABLE IF NOT EXISTS tb_siparis_temp (
    siparis_no      INTEGER NOT NULL,
    stok_kodu       TEXT    NOT NULL COLLATE TURKCE,
    miktar          REAL    NOT NULL DEFAULT 0,
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    PRIMARY KEY (siparis_no, stok_kodu)
);

-- Requests to cancel (IPTAL) or ship (SEVK) the open remainder of an ERP order line.
-- siparis_no is the ERP order number. durum A open, K closed; rows are never deleted.
CREATE TABLE IF NOT EXISTS tb_siparisbakiyeislem (
    inc_key_no          INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kod            TEXT    NOT NULL COLLATE TURKCE,
    islem_tarih         TEXT    NOT NULL,
    stok_kodu           TEXT    NOT NULL COLLATE TURKCE,
    siparis_no          TEXT    NOT NULL COLLATE TURKCE,
    kalan_miktar        REAL    NOT NULL DEFAULT 0,
    islem               TEXT    NOT NULL CHECK (islem IN ('IPTAL', 'SEVK')),
    durum               TEXT    NOT NULL DEFAULT 'A' CHECK (durum IN ('A', 'K')),
    ACIKLAMA            TEXT    NOT NULL DEFAULT '',
    KAYITID             TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    TERMINALNO          INTEGER NOT NULL DEFAULT 0,
    kapatan_kullanici   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    kapatma_tarihi      TEXT,
    KAYIT_ZAMANI        TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_tb_siparisbakiyeislem_acik ON tb_siparisbakiyeislem (durum, islem, cari_kod);
CREATE INDEX IF NOT EXISTS IX_tb_siparisbakiyeislem_satir ON tb_siparisbakiyeislem (cari_kod, stok_kodu, siparis_no);

-- order merge
-- A dispatch note being made from open ERP order lines. Its reference (IRSBRL and is_no) is written
-- into the ERP document before the save, so a merge that was cut off is settled by looking the
-- document up by it. durum H open (the ERP may hold the document), E done, X given up (it holds none).
-- AKTARIM_SAHIBI/AKTARIM_ZAMANI: the program working on it; a stale or empty owner may be taken over.
CREATE TABLE IF NOT EXISTS tb_irsaliyeis (
    is_no           INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kodu       TEXT    NOT NULL COLLATE TURKCE,
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    durum           TEXT    NOT NULL DEFAULT 'H' CHECK (durum IN ('H', 'E', 'X')),
    AKTARIM_SAHIBI  TEXT,
    AKTARIM_ZAMANI  TEXT,
    belge_no        TEXT    NOT NULL DEFAULT '',
    kullanici       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    HATAACK         TEXT    NOT NULL DEFAULT '',
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_tb_irsaliyeis_durum ON tb_irsaliyeis (durum);

-- The order lines a merge delivers and what finishing it settles on the program's side: the staged
-- row of the program's order (siparis_no, 0 none) and the balance transaction (bakiye_islem, 0 none).
CREATE TABLE IF NOT EXISTS tb_irsaliyeis_satir (
    is_no           INTEGER NOT NULL,
    sira            INTEGER NOT NULL,
    FISNO           TEXT    NOT NULL COLLATE TURKCE,
    STRA_SIPKONT    INTEGER NOT NULL DEFAULT 0,
    stok_kodu       TEXT    NOT NULL COLLATE TURKCE,
    miktar          REAL    NOT NULL DEFAULT 0,
    siparis_no      INTEGER NOT NULL DEFAULT 0,
    bakiye_islem    INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (is_no, sira)
);

-- An ERP order line held by an open merge: one merge at a time delivers a line.
CREATE TABLE IF NOT EXISTS tb_irsaliyeis_kilit (
    SUBE_KODU       INTEGER NOT NULL,
    FISNO           TEXT    NOT NULL COLLATE TURKCE,
    STRA_SIPKONT    INTEGER NOT NULL,
    is_no           INTEGER NOT NULL,
    PRIMARY KEY (SUBE_KODU, FISNO, STRA_SIPKONT)
);
CREATE INDEX IF NOT EXISTS IX_tb_irsaliyeis_kilit_is ON tb_irsaliyeis_kilit (is_no);

-- Return requests: one row per "İade" page shown; the returns web page continues with its number.
CREATE TABLE IF NOT EXISTS TB_IADEISTEK (
    IADE_NO         INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT    NOT NULL COLLATE TURKCE,
    ROL             TEXT    NOT NULL DEFAULT '',
    KULL_ID         TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KULL_ISIM       TEXT    NOT NULL DEFAULT '',
    PLASIYERMI      INTEGER NOT NULL DEFAULT 0,
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Shipment types offered when an order is placed.
CREATE TABLE IF NOT EXISTS TB_SEVKTIPI (
    SEVK_TIPI       TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    SEVK_ACIKLAMA   TEXT    NOT NULL DEFAULT '',
    MUSTERI_GORUR   INTEGER NOT NULL DEFAULT 1,
    PLASIYER_GORUR  INTEGER NOT NULL DEFAULT 1,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

---------------------------------------------------------------------------------------------------
-- Payments, returns, collections, visits
---------------------------------------------------------------------------------------------------

-- Card payment requests. A direct payment has SIPARIS_NOT 'DIREK POS'; an order payment keeps every
-- order input so the order can be placed once paid. DURUM B waiting, O paid, S order placed,
-- I cancelled.
CREATE TABLE IF NOT EXISTS TB_ODEMEISTEK (
    ODEMENO         INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT    NOT NULL COLLATE TURKCE,
    PLASIYERMI      TEXT    NOT NULL DEFAULT 'H',
    PLASIYER_KODU   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    TERMINAL_NO     INTEGER NOT NULL DEFAULT 0,
    TUMU            INTEGER NOT NULL DEFAULT 0,
    SIPARIS_NOT     TEXT    NOT NULL DEFAULT '',
    SEVKTIPI        TEXT    NOT NULL DEFAULT '',
    SEVKFIRMA       TEXT    NOT NULL DEFAULT '',
    GONDEREN_ID     TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    NAKLIYE         REAL    NOT NULL DEFAULT 0,
    SUBE_KODU       TEXT    NOT NULL DEFAULT '',
    DEPO_KODU       TEXT    NOT NULL DEFAULT '',
    TUTAR           REAL    NOT NULL DEFAULT 0,
    DURUM           TEXT    NOT NULL DEFAULT 'B' CHECK (DURUM IN ('B', 'O', 'S', 'I')),
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    ODEME_ZAMANI    TEXT,
    SIPARIS_NO      INTEGER
);
CREATE INDEX IF NOT EXISTS IX_TB_ODEMEISTEK_CARI ON TB_ODEMEISTEK (CARI_KOD, KAYIT_ZAMANI);

-- Completed virtual POS card payments (receipts). KARTNO is stored masked. BILDIRILDI 1 once staff
-- have been alerted to the payment.
CREATE TABLE IF NOT EXISTS TB_SANALPOSISLEM (
    INCKEYNO            INTEGER PRIMARY KEY AUTOINCREMENT,
    ODEMENO             INTEGER,
    CARI_KOD            TEXT    NOT NULL COLLATE TURKCE,
    PLASIYER_KODU       TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ISLEMTARIHI         TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    ISLEMNO             TEXT    NOT NULL DEFAULT '',
    ONAYKODU            TEXT    NOT NULL DEFAULT '',
    BANKAADI            TEXT    NOT NULL DEFAULT '',
    TAKSITSAYISI        INTEGER NOT NULL DEFAULT 1,
    KARTUZERINDEKIISIM  TEXT    NOT NULL DEFAULT '',
    KARTNO              TEXT    NOT NULL DEFAULT '',
    CEPTELEFONU         TEXT    NOT NULL DEFAULT '',
    IPADRES             TEXT    NOT NULL DEFAULT '',
    IS3D                INTEGER NOT NULL DEFAULT 1,
    TUTAR               REAL    NOT NULL DEFAULT 0,
    KOMISYONLUTUTAR     REAL    NOT NULL DEFAULT 0,
    BASARILI            INTEGER NOT NULL DEFAULT 1,
    BILDIRILDI          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TB_SANALPOSISLEM_CARI ON TB_SANALPOSISLEM (CARI_KOD, ISLEMTARIHI);
CREATE INDEX IF NOT EXISTS IX_TB_SANALPOSISLEM_TARIH ON TB_SANALPOSISLEM (ISLEMTARIHI);
CREATE INDEX IF NOT EXISTS IX_TB_SANALPOSISLEM_YENI ON TB_SANALPOSISLEM (ISLEMTARIHI) WHERE BILDIRILDI = 0;

-- Return requests; the number is handed to the returns web page.
CREATE TABLE IF NOT EXISTS TB_IADEISTEK (
    IADENO          INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT    NOT NULL COLLATE TURKCE,
    ROLE            TEXT    NOT NULL DEFAULT '',
    KULLID          TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KULLISIM        TEXT    NOT NULL DEFAULT '',
    PLASIYERMI      INTEGER NOT NULL DEFAULT 0,
    DURUM           TEXT    NOT NULL DEFAULT 'B',
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Collections a salesman takes during a visit. TL_TARIH is the day of entry.
CREATE TABLE IF NOT EXISTS TB_TAHSILATLISTESI (
    TL_INCKEYNO         INTEGER PRIMARY KEY AUTOINCREMENT,
    TL_CARIKOD          TEXT    NOT NULL COLLATE TURKCE,
    TL_TARIH            TEXT    NOT NULL,
    TL_TAHSILATSEKLI    TEXT    NOT NULL DEFAULT '',             -- method as shown: Nakit, Çek, Senet, ...
    TL_VADE             TEXT,
    TL_MIKTAR           REAL    NOT NULL DEFAULT 0,
    TL_NOT              TEXT    NOT NULL DEFAULT '',
    TL_KAYDEDEN         TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,  -- salesman code of the writer
    TL_KAYITZAMANI      TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_TB_TAHSILATLISTESI_CARI ON TB_TAHSILATLISTESI (TL_CARIKOD, TL_TARIH);
CREATE INDEX IF NOT EXISTS IX_TB_TAHSILATLISTESI_TARIH ON TB_TAHSILATLISTESI (TL_TARIH, TL_KAYDEDEN);

-- Salesman visits: one row per customer and day (tarih is the day).
CREATE TABLE IF NOT EXISTS TB_ZIYARET (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kod        TEXT    NOT NULL COLLATE TURKCE,
    tarih           TEXT    NOT NULL,
    giristarih      TEXT,
    cikistarih      TEXT,
    notlar          TEXT    NOT NULL DEFAULT '',
    plasiyer_kodu   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    UNIQUE (cari_kod, tarih)
);
CREATE INDEX IF NOT EXISTS IX_TB_ZIYARET_TARIH ON TB_ZIYARET (tarih);

-- Bank accounts of the distributor.
CREATE TABLE IF NOT EXISTS TB_BANKA (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    banka_adi       TEXT    NOT NULL DEFAULT '',
    subesi          TEXT    NOT NULL DEFAULT '',
    hesap_no        TEXT    NOT NULL DEFAULT '',
    iban_no         TEXT    NOT NULL DEFAULT '',
    aciklama        TEXT    NOT NULL DEFAULT '',
    SIRA            INTEGER NOT NULL DEFAULT 0,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

-- Electronic documents of invoices and their shipment tracking.
CREATE TABLE IF NOT EXISTS TB_EBELGE (
    BELGE_NO        TEXT    NOT NULL COLLATE TURKCE,
    CARI_KOD        TEXT    NOT NULL COLLATE TURKCE,
    TIP             TEXT    NOT NULL DEFAULT '',                -- kind for the document viewer
    UUID            TEXT    NOT NULL DEFAULT '',
    TARIH           TEXT,
    KARGO           TEXT    NOT NULL DEFAULT '',                -- carrier and tracking number
    KARGOHTML       TEXT    NOT NULL DEFAULT '',                -- tracking page address
    PRIMARY KEY (BELGE_NO, CARI_KOD)
);

-- Points earned by customers.
CREATE TABLE IF NOT EXISTS TB_CARIPUAN (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT    NOT NULL COLLATE TURKCE,
    TARIH           TEXT    NOT NULL,
    BELGE_NO        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    PUAN            REAL    NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TB_CARIPUAN_CARI ON TB_CARIPUAN (CARI_KOD, TARIH);

-- Salesman bonus rates. TIPI names the bonus ('Satis Prim', 'Tahsilat Prim'); PLASIYER_KODU and
-- MARKA narrow the rate ('' = any); the most specific row applies.
CREATE TABLE IF NOT EXISTS TB_PRIMORAN (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    TIPI            TEXT    NOT NULL,
    PLASIYER_KODU   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    MARKA           TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    ORAN            REAL    NOT NULL DEFAULT 0,
    UNIQUE (TIPI, PLASIYER_KODU, MARKA)
);

-- Requests and suggestions sent from the program.
CREATE TABLE IF NOT EXISTS TB_ISTEKSIKAYET (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    KAYITID         TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    MESSAGE         TEXT    NOT NULL DEFAULT '',
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);

---------------------------------------------------------------------------------------------------
-- Content: banners, notifications, scrolling text, brochure links
---------------------------------------------------------------------------------------------------

-- Banner pictures of the search page. KONUM 'L' or 'R'. A row is shown from BASLAMA_ZAMANI to the
-- end of the day of BITIS_ZAMANI. ISLINK 'A' runs a search, 'W' opens LINK.
CREATE TABLE IF NOT EXISTS TB_BANNER (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    RESIM           BLOB,
    ARAMATEXT       TEXT    NOT NULL DEFAULT '' CHECK (length(ARAMATEXT) <= 100),
    MARKA           TEXT    NOT NULL DEFAULT '' CHECK (length(MARKA) <= 30),
    LINK            TEXT    NOT NULL DEFAULT '' CHECK (length(LINK) <= 300),
    ISLINK          TEXT    NOT NULL DEFAULT '' CHECK (length(ISLINK) <= 1),
    BASLAMA_ZAMANI  TEXT    NOT NULL,
    BITIS_ZAMANI    TEXT    NOT NULL,
    KONUM           TEXT    NOT NULL CHECK (KONUM IN ('L', 'R'))
);
CREATE INDEX IF NOT EXISTS IX_TB_BANNER_KONUM ON TB_BANNER (KONUM, BASLAMA_ZAMANI);

-- Footer pictures, as the banners without a position.
CREATE TABLE IF NOT EXISTS TB_FOOTER (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    RESIM           BLOB,
    ARAMATEXT       TEXT    NOT NULL DEFAULT '' CHECK (length(ARAMATEXT) <= 100),
    MARKA           TEXT    NOT NULL DEFAULT '' CHECK (length(MARKA) <= 30),
    LINK            TEXT    NOT NULL DEFAULT '' CHECK (length(LINK) <= 300),
    ISLINK          TEXT    NOT NULL DEFAULT '' CHECK (length(ISLINK) <= 1),
    BASLAMA_ZAMANI  TEXT    NOT NULL,
    BITIS_ZAMANI    TEXT    NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_TB_FOOTER_BASLAMA ON TB_FOOTER (BASLAMA_ZAMANI);

-- Notifications. TIP 'M' text, 'R' picture (PNG). YERI 'A' at login, 'P' periodic, '2' second
-- periodic channel. KULLANICI_TURU 'C' customers, 'P' salesmen, '' everybody; CARI_KOD and
-- PLASIYER_KODU narrow it to one user ('' = any). TEKRAR_DAKIKA: minutes before the same user sees
-- it again (0 = once).
CREATE TABLE IF NOT EXISTS TB_REKLAM (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    TIP             TEXT    NOT NULL DEFAULT 'M',
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    RESIM           BLOB,
    YERI            TEXT    NOT NULL DEFAULT 'P' CHECK (YERI IN ('A', 'P', '2')),
    KULLANICI_TURU  TEXT    NOT NULL DEFAULT '',
    CARI_KOD        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    PLASIYER_KODU   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    TEKRAR_DAKIKA   INTEGER NOT NULL DEFAULT 0,
    BASLAMA_ZAMANI  TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    BITIS_ZAMANI    TEXT    NOT NULL DEFAULT '9999-12-31 23:59:59',
    AKTIF           INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS IX_TB_REKLAM_YERI ON TB_REKLAM (YERI, AKTIF, BASLAMA_ZAMANI);

-- Display records of periodic notifications: who (musteri_id: customer code or salesman code) saw
-- which notification on which terminal, and when last.
CREATE TABLE IF NOT EXISTS tb_reklamdetay (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    reklam_id       INTEGER NOT NULL,
    terminal_no     INTEGER NOT NULL DEFAULT 0,
    musteri_id      TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    GOSTERIM_ZAMANI TEXT    NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS IX_tb_reklamdetay_gosterim ON tb_reklamdetay (reklam_id, musteri_id, terminal_no);

-- Texts of the scrolling news line; SURE seconds each. Targeting as in TB_REKLAM.
CREATE TABLE IF NOT EXISTS TB_YURUYENYAZI (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    YAZI            TEXT    NOT NULL DEFAULT '',
    SURE            INTEGER NOT NULL DEFAULT 10,
    KULLANICI_TURU  TEXT    NOT NULL DEFAULT '',
    CARI_KOD        TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    PLASIYER_KODU   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    BASLAMA_ZAMANI  TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    BITIS_ZAMANI    TEXT    NOT NULL DEFAULT '9999-12-31 23:59:59',
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

-- Notices for salesmen; SIPARIS_NO links a notice to an order whose lines are listed under it.
CREATE TABLE IF NOT EXISTS TB_PLSBILDIRIM (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    BASLIK          TEXT    NOT NULL DEFAULT '',
    ACIKLAMA        TEXT    NOT NULL DEFAULT '',
    PLASIYER_KODU   TEXT    NOT NULL DEFAULT '' COLLATE TURKCE,
    SIPARIS_NO      INTEGER,
    KAYIT_ZAMANI    TEXT    NOT NULL DEFAULT (datetime('now', 'localtime')),
    BITIS_ZAMANI    TEXT    NOT NULL DEFAULT '9999-12-31 23:59:59'
);

-- Product brochure links listed on the Kataloglar page.
CREATE TABLE IF NOT EXISTS TB_KATALOG (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    katalogisim     TEXT    NOT NULL DEFAULT '',
    katalogadres    TEXT    NOT NULL DEFAULT '',
    SIRA            INTEGER NOT NULL DEFAULT 0,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

---------------------------------------------------------------------------------------------------
-- Pricing: the one place where a customer's price of an item is computed.
---------------------------------------------------------------------------------------------------

-- Customer price of a stock item. Always query it with both CARI_KOD and STOK_KODU (or RID, the
-- item's rowid in TB_STOKSABIT) bound or inner-joined to rows that fix them; never as the right side
-- of a LEFT JOIN.
--   LISTE_FIAT    list price in TL (DOV_FIAT in the item's currency times the rate)
--   ORAN1..ORAN3  general discounts (customer card, else its condition)
--   ORAN4..ORAN7  line discounts (first matching TB_ISKONTO rule); a percentage campaign replaces
--                 ORAN6; a net price campaign sets ORAN4..ORAN7 to 0
--   GENEL_CARPAN  (1-ORAN1/100)(1-ORAN2/100)(1-ORAN3/100)
--   SATIR_CARPAN  (1-ORAN4/100)...(1-ORAN7/100)
--   BRUTFIYAT     gross unit price the discounts apply to: the list price, or for a net price
--                 campaign the campaign price divided by GENEL_CARPAN
--   NETMALIYET    BRUTFIYAT * SATIR_CARPAN * GENEL_CARPAN, net unit price before VAT
--   KDVNETMALIYET NETMALIYET with VAT
--   KISIT         highest pocket discount a salesman may give (%)
CREATE VIEW IF NOT EXISTS VW_CARIFIYAT AS
SELECT P.*,
       ROUND(CASE WHEN P.KAMPANYA = 1 THEN P.KMP_NETFIAT
                  ELSE P.BRUTFIYAT * P.SATIR_CARPAN * P.GENEL_CARPAN END, 4) AS NETMALIYET,
       ROUND(CASE WHEN P.KAMPANYA = 1 THEN P.KMP_NETFIAT
                  ELSE P.BRUTFIYAT * P.SATIR_CARPAN * P.GENEL_CARPAN END
             * (1 + P.KDV_ORANI / 100.0), 4) AS KDVNETMALIYET,
       ROUND(P.LISTE_FIAT * P.KL_CARPAN, 2) AS SIZIN_FIAT,
       ROUND(P.LISTE_FIAT * P.KL_CARPAN * (1 - P.KL_ISKCARPAN / 100.0), 2) AS ISKFIAT
FROM (
    SELECT R.*,
           CASE WHEN R.KAMPANYA = 1
                THEN CASE WHEN R.GENEL_CARPAN > 0 THEN R.KMP_NETFIAT / R.GENEL_CARPAN ELSE 0 END
                ELSE R.LISTE_FIAT END AS BRUTFIYAT
    FROM (
        SELECT Q.*,
               (1 - Q.ORAN1 / 100.0) * (1 - Q.ORAN2 / 100.0) * (1 - Q.ORAN3 / 100.0) AS GENEL_CARPAN,
               (1 - Q.ORAN4 / 100.0) * (1 - Q.ORAN5 / 100.0) * (1 - Q.ORAN6 / 100.0)
                   * (1 - Q.ORAN7 / 100.0) AS SATIR_CARPAN
        FROM (
            SELECT C.cari_kod AS CARI_KOD,
                   S.STOK_KODU AS STOK_KODU,
                   S.rowid AS RID,
                   S.MARKA AS MARKA,
                   S.DOVIZ_ID AS DOVIZ_ID,
                   CASE WHEN S.DOVIZ_ID = 0 THEN 'TL' ELSE IFNULL(DV.DOVIZ_KODU, '') END AS DOVIZ_ACIKLAMA,
                   S.DOVIZ_FIAT AS DOV_FIAT,
                   CASE WHEN S.DOVIZ_ID = 0 THEN 1.0 ELSE IFNULL(DV.DOVIZ_DEGER, 0) END AS DOVIZ_KURU,
                   S.DOVIZ_FIAT * CASE WHEN S.DOVIZ_ID = 0 THEN 1.0 ELSE IFNULL(DV.DOVIZ_DEGER, 0) END AS LISTE_FIAT,
                   S.KDV_ORANI AS KDV_ORANI,
                   IFNULL(C.GENEL_ISK1, IFNULL(K.GENEL_ISK1, 0)) AS ORAN1,
                   IFNULL(C.GENEL_ISK2, IFNULL(K.GENEL_ISK2, 0)) AS ORAN2,
                   IFNULL(C.GENEL_ISK3, IFNULL(K.GENEL_ISK3, 0)) AS ORAN3,
                   CASE WHEN KD.KAMPANYA_TIPI = 1 THEN 0 ELSE IFNULL(I.ORAN4, 0) END AS ORAN4,
                   CASE WHEN KD.KAMPANYA_TIPI = 1 THEN 0 ELSE IFNULL(I.ORAN5, 0) END AS ORAN5,
                   CASE KD.KAMPANYA_TIPI WHEN 1 THEN 0 WHEN 2 THEN KD.ISKONTO
                        ELSE IFNULL(I.ORAN6, 0) END AS ORAN6,
                   CASE WHEN KD.KAMPANYA_TIPI = 1 THEN 0 ELSE IFNULL(I.ORAN7, 0) END AS ORAN7,
                   IFNULL(KD.KAMPANYA_TIPI, 0) AS KAMPANYA,
                   KD.KAMPANYA_ID AS KAMPANYA_ID,
                   IFNULL(KM.ACIKLAMA, '') AS KMP_ACIKLAMA,
                   CASE WHEN KD.KAMPANYA_TIPI = 1
                        THEN KD.NET_FIAT * CASE WHEN KD.DOVIZ_ID = 0 THEN 1.0 ELSE IFNULL(KDV.DOVIZ_DEGER, 0) END
                        ELSE 0 END AS KMP_NETFIAT,
                   IFNULL(S.CEPISK_KISIT, IFNULL(M.CEPISK_KISIT, 0)) AS KISIT,
                   IFNULL(C.kl_carpan, 1) AS KL_CARPAN,
                   IFNULL(C.kl_iskcarpan, 0) AS KL_ISKCARPAN,
                   S.PUAN AS STOKPUAN,
                   S.PUAN_DEGER AS STOKPUANDEGER
            FROM TB_CARISABIT C
            JOIN TB_STOKSABIT S
            LEFT JOIN TB_DOVIZ DV ON DV.DOVIZ_ID = S.DOVIZ_ID
            LEFT JOIN TB_KOSUL K ON K.KOSUL_KODU = C.KOSUL_KODU
            LEFT JOIN TB_MARKA M ON M.MARKA = S.MARKA
            -- The first rule in the order above; the UNIQUE key allows one rule per kind.
            LEFT JOIN TB_ISKONTO I ON I.INCKEYNO = COALESCE(
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'C' AND HEDEF_KODU = C.cari_kod AND STOK_KODU = S.STOK_KODU AND MARKA = ''),
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'C' AND HEDEF_KODU = C.cari_kod AND STOK_KODU = '' AND MARKA = S.MARKA
                    AND S.MARKA <> ''),
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'C' AND HEDEF_KODU = C.cari_kod AND STOK_KODU = '' AND MARKA = ''),
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'K' AND HEDEF_KODU = C.KOSUL_KODU AND C.KOSUL_KODU <> ''
                    AND STOK_KODU = S.STOK_KODU AND MARKA = ''),
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'K' AND HEDEF_KODU = C.KOSUL_KODU AND C.KOSUL_KODU <> ''
                    AND STOK_KODU = '' AND MARKA = S.MARKA AND S.MARKA <> ''),
                (SELECT INCKEYNO FROM TB_ISKONTO
                  WHERE HEDEF_TIPI = 'K' AND HEDEF_KODU = C.KOSUL_KODU AND C.KOSUL_KODU <> ''
                    AND STOK_KODU = '' AND MARKA = ''))
            LEFT JOIN TB_KAMPANYADETAY KD ON KD.INCKEYNO = (
                SELECT D.INCKEYNO
                  FROM TB_KAMPANYADETAY D
                  JOIN TB_KAMPANYA KA ON KA.KAMPANYA_ID = D.KAMPANYA_ID
                 WHERE D.STOK_KODU = S.STOK_KODU
                   AND KA.AKTIF = 1
                   AND KA.BASLANGIC_ZAMANI <= datetime('now', 'localtime')
                   AND KA.BITIS_ZAMANI >= datetime('now', 'localtime')
                 ORDER BY KA.BASLANGIC_ZAMANI DESC, D.INCKEYNO DESC
                 LIMIT 1)
            LEFT JOIN TB_KAMPANYA KM ON KM.KAMPANYA_ID = KD.KAMPANYA_ID
            LEFT JOIN TB_DOVIZ KDV ON KDV.DOVIZ_ID = KD.DOVIZ_ID
        ) Q
    ) R
) P;

-- Priced basket lines: the customer price of VW_CARIFIYAT with the line's pocket discount and
-- special price applied. The basket list, its totals, the open-basket lists and the order
-- placement all read their amounts here.
--   A special price (OZELFIYAT > 0) is the net unit price before VAT: the line then carries no line
--   discounts and BRUTFIYAT = OZELFIYAT / GENEL_CARPAN.
--   Otherwise the pocket discount cep_isk is one more line discount.
--   ISK1..ISK6 are the line discounts as an order line stores them:
--   ISK1 = ORAN4, ISK2 = ORAN5, ISK3 = ORAN6 (campaign), ISK4 = cep_isk, ISK5 = ORAN7, ISK6 = 0;
--   GENEL_ISK1..3 = ORAN1..ORAN3. NETFIYAT = BRUTFIYAT * SATIR_CARPAN * GENEL_CARPAN.
--   Totals per line: BRUTTUTAR = BRUTFIYAT*miktar, SATIRISK = BRUTTUTAR*(1-SATIR_CARPAN),
--   TOPLAMISK = BRUTTUTAR*(1-SATIR_CARPAN*GENEL_CARPAN), NETTOPLAM, KDVTUTAR, KDVLINETTOPLAM.
CREATE VIEW IF NOT EXISTS VW_SEPETFIYAT AS
SELECT L.*,
       ROUND(L.NETFIYAT * L.miktar, 2) AS NETTOPLAM,
       ROUND(L.NETFIYAT * L.miktar * L.KDV_ORANI / 100.0, 2) AS KDVTUTAR,
       ROUND(L.NETFIYAT * L.miktar, 2) + ROUND(L.NETFIYAT * L.miktar * L.KDV_ORANI / 100.0, 2) AS KDVLINETTOPLAM,
       L.BRUTFIYAT * L.miktar AS BRUTTUTAR,
       L.BRUTFIYAT * L.miktar * (1 - L.SATIR_CARPAN) AS SATIRISK,
       L.BRUTFIYAT * L.miktar * (1 - L.SATIR_CARPAN * L.GENEL_CARPAN) AS TOPLAMISK
FROM (
    SELECT B.*,
           ROUND(B.BRUTFIYAT * B.SATIR_CARPAN * B.GENEL_CARPAN, 4) AS NETFIYAT,
           ROUND(B.BRUTFIYAT * B.SATIR_CARPAN * B.GENEL_CARPAN * (1 + B.KDV_ORANI / 100.0), 4) AS KDVNETFIYAT
    FROM (
        SELECT SP.inckeyno AS INCKEYNO,
               SP.cari_kodu AS cari_kodu,
               SP.stok_kodu AS stok_kodu,
               SP.miktar AS miktar,
               SP.plasiyermi AS plasiyermi,
               SP.plasiyer_kodu AS plasiyer_kodu,
               SP.terminal_no AS terminal_no,
               SP.cep_isk AS cep_isk,
               SP.kayit_id AS kayit_id,
               SP.sp_not AS sp_not,
               SP.OZELFIYAT AS OZELFIYAT,
               SP.sp_onay AS sp_onay,
               SP.kayit_zamani AS kayit_zamani,
               F.LISTE_FIAT, F.DOVIZ_ID, F.DOVIZ_ACIKLAMA, F.DOV_FIAT, F.KDV_ORANI,
               F.ORAN1, F.ORAN2, F.ORAN3, F.ORAN4, F.ORAN5, F.ORAN6, F.ORAN7,
               F.KAMPANYA, F.KAMPANYA_ID, F.KISIT,
               F.NETMALIYET, F.KDVNETMALIYET,
               F.GENEL_CARPAN,
               CASE WHEN SP.OZELFIYAT > 0 THEN 1.0
                    ELSE F.SATIR_CARPAN * (1 - SP.cep_isk / 100.0) END AS SATIR_CARPAN,
               CASE WHEN SP.OZELFIYAT > 0
                    THEN CASE WHEN F.GENEL_CARPAN > 0 THEN SP.OZELFIYAT / F.GENEL_CARPAN ELSE 0 END
                    ELSE F.BRUTFIYAT END AS BRUTFIYAT,
               CASE WHEN SP.OZELFIYAT > 0 THEN 0 ELSE F.ORAN4 END AS ISK1,
               CASE WHEN SP.OZELFIYAT > 0 THEN 0 ELSE F.ORAN5 END AS ISK2,
               CASE WHEN SP.OZELFIYAT > 0 THEN 0 ELSE F.ORAN6 END AS ISK3,
               CASE WHEN SP.OZELFIYAT > 0 THEN 0 ELSE SP.cep_isk END AS ISK4,
               CASE WHEN SP.OZELFIYAT > 0 THEN 0 ELSE F.ORAN7 END AS ISK5,
               0 AS ISK6,
               F.ORAN1 AS GENEL_ISK1,
               F.ORAN2 AS GENEL_ISK2,
               F.ORAN3 AS GENEL_ISK3
        FROM tb_sepet SP
        JOIN VW_CARIFIYAT F ON F.CARI_KOD = SP.cari_kodu AND F.STOK_KODU = SP.stok_kodu
    ) B
) L;

---------------------------------------------------------------------------------------------------
-- Views read by the client
---------------------------------------------------------------------------------------------------

-- Customers.
CREATE VIEW IF NOT EXISTS VW_CARI AS
SELECT C.cari_kod AS cari_kod,
       C.cari_isim AS cari_isim,
       C.ADRES1 AS adres1,
       C.IL AS il,
       C.ILCE AS ilce,
       C.TEL1 AS tel1,
       C.cari_durumu AS cari_durumu,
       C.AYNICARI AS AYNICARI,
       C.IS_KARGOLIMIT AS IS_KARGOLIMIT,
       C.KOSUL_KODU AS KOSUL_KODU,
       C.PLASIYER_KODU AS PLASIYER_KODU,
       C.GRUBU AS GRUBU,
       C.KOD1 AS KOD1
FROM TB_CARISABIT C;

-- Supplier brands (every brand used on a stock item has a TB_MARKA row).
CREATE VIEW IF NOT EXISTS VW_MARKA AS
SELECT M.MARKA AS MARKA, M.ACIKLAMA AS ACIKLAMA, M.AKTIF AS AKTIF
FROM TB_MARKA M;

-- Complementary groups of each stock item.
CREATE VIEW IF NOT EXISTS vw_tamamlayici_grupstok AS
SELECT G.tamamlayici_id AS tamamlayici_id,
       G.aciklama AS aciklama,
       D.stok_kodu AS stok_kodu
FROM tb_tamamlayici_urundetay D
JOIN tb_tamamlayici_urun G ON G.tamamlayici_id = D.tamamlayici_id;

-- Program orders not yet delivered: waiting or transferred, not deleted.
CREATE VIEW IF NOT EXISTS VW_SIPARIS_TESLIM AS
SELECT O.siparis_no AS sipno,
       O.cari_kodu AS cari_kod,
       IFNULL(C.cari_isim, '') AS cari_isim,
       O.tarih AS Tarih,
       O.onaylanmis AS onaylanmis
FROM tb_siparis O
LEFT JOIN TB_CARISABIT C ON C.cari_kod = O.cari_kodu
WHERE O.onaylanmis IN ('H', 'E');

-- Customers with an open basket (one row per customer). PLASIYER_KODU is the customer card's
-- salesman; TUTAR the net total of all lines before VAT.
CREATE VIEW IF NOT EXISTS vw_musteri_aciksepet AS
SELECT C.cari_kod AS cari_kodu,
       C.cari_isim AS cari_isim,
       C.ILCE AS ilce,
       C.IL AS il,
       C.PLASIYER_KODU AS PLASIYER_KODU,
       C.GRUBU AS GRUBU,
       C.KOD1 AS KOD1,
       MAX(P.kayit_zamani) AS KAYITTARIH,
       COUNT(*) AS KALEMADET,
       ROUND(SUM(P.NETTOPLAM), 2) AS TUTAR
FROM VW_SEPETFIYAT P
JOIN TB_CARISABIT C ON C.cari_kod = P.cari_kodu
GROUP BY C.cari_kod;

-- Open baskets per customer and salesman who wrote the lines (PLASIYER_KODU is the writing
-- salesman's login code, '' for lines written by the dealer).
CREATE VIEW IF NOT EXISTS vw_pls_aciksepet AS
SELECT C.cari_kod AS cari_kodu,
       C.cari_isim AS cari_isim,
       C.ILCE AS ilce,
       C.IL AS il,
       P.plasiyer_kodu AS PLASIYER_KODU,
       COUNT(*) AS KALEMADET,
       ROUND(SUM(P.NETTOPLAM), 2) AS TUTAR
FROM VW_SEPETFIYAT P
JOIN TB_CARISABIT C ON C.cari_kod = P.cari_kodu
GROUP BY C.cari_kod, P.plasiyer_kodu;
