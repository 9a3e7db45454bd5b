-- Program file from schema version 5 to 6.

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

-- search speed: the per-item summary keeps every customer-independent figure of the stock lists; it
-- is built again by the next program connection.
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN DURUM0 TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN DURUM1 TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN DURUM2 TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN DURUM3 TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN MUADIL TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN ARAC_MARKA TEXT;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN GIRISMIK REAL;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN CIKISMIK REAL;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN STOKNOT INTEGER;
ALTER TABLE TB_STOKDURUM_OZET ADD COLUMN TAMAMLAYICI INTEGER;
CREATE INDEX IF NOT EXISTS IX_TB_STOKDURUM_OZET_DURUM ON TB_STOKDURUM_OZET (DURUM0, STOK_KODU);
UPDATE TB_STOKDURUM_OZET_SAYAC SET ERP_SAYAC = NULL;
