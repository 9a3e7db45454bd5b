-- Program file from schema version 1 to 2: the trigram index of the item names, filled from the items
-- (emptied first: a file may already hold the index without its version saying so), and the stock
-- state summary, built by the first program connection (its counter is NULL); the customer price view
-- finds the discount rule without sorting.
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
INSERT INTO TB_STOKARAMA_ADI (TB_STOKARAMA_ADI) VALUES ('delete-all');
INSERT INTO TB_STOKARAMA_ADI (rowid, AD, BITISIK)
SELECT rowid, ' ' || ARAMA_ADI, replace(ARAMA_ADI, ' ', '') FROM TB_STOKSABIT;

-- What the stock states of an item are made of, kept per item so that a list reads them with one
-- look-up (VW_STOKDURUM): BAKIYEn the balance of location n (NULL: no warehouse of the location holds
-- the item), ZORLAn the state forced for location n (TB_STOKKONUMDURUM, NULL: none), YOL 1 while an
-- open supplier order line of the item's REEL_KOD exists. The states themselves are not stored: they
-- also depend on TB_STOKSABIT's OZEL_DURUM, ASGARI_STOK and TEDARIKCI_STOK, read with the item.
-- The rows are kept by the temporary triggers every program connection installs (crossviews.sql),
-- as the balances live in the ERP file. ERP_SAYAC is the ERP file's change counter
-- (erp.TBLSTOKDURUM_SAYAC) the rows agree with; while the two differ (the ERP file was written without
-- those triggers, or the rows were never built: NULL) the states are computed from the sources, and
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
    YOL             INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS TB_STOKDURUM_OZET_SAYAC (
    ID              INTEGER PRIMARY KEY CHECK (ID = 1),
    ERP_SAYAC       INTEGER
);
INSERT OR IGNORE INTO TB_STOKDURUM_OZET_SAYAC (ID, ERP_SAYAC) VALUES (1, NULL);
UPDATE TB_STOKDURUM_OZET_SAYAC SET ERP_SAYAC = NULL;

DROP VIEW IF EXISTS VW_CARIFIYAT;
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
