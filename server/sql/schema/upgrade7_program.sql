-- Program file from schema version 6 to 7.

-- search speed: the items of a main category in code order, the first characters of the items'
-- search keys for the quick search of one or two characters, and the customer price with the item's
-- rowid (see program.sql).
CREATE INDEX IF NOT EXISTS IX_TB_STOKSABIT_ANAKATEGORI ON TB_STOKSABIT (ANA_KATEGORI, STOK_KODU);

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

DELETE FROM TB_STOKARAMA_BAS;
INSERT OR IGNORE INTO TB_STOKARAMA_BAS (BAS, STOK_KODU) SELECT BAS, STOK_KODU FROM VW_STOKARAMA_BAS_HESAP;

DROP VIEW IF EXISTS VW_CARIFIYAT;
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
