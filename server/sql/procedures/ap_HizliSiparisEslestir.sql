-- ap_HizliSiparisEslestir: the items a quick-order list names, for one customer, in one call.
--
-- @param CARIKOD   the customer whose prices and basket are shown
-- @param SATIRLAR  the lines as a JSON array of [line number, part number] pairs
--
-- The lines go into a temporary table as bound values and are matched through the stored search keys
-- of the quick search (af_AramaAnahtari: "w 75-3" and "W75/3" are the same number), whole keys only:
-- the stock code first, then a previous code, then the maker's original number or an OEM number. Of
-- the items on sale the line keeps those of its best kind of match; several are choices for the user.
-- A line that finds only items no longer on sale keeps those (AKTIF 0). When a line finds one item
-- and it is not on sale or has no stock at the main location, its equivalents (same MUADILID) are
-- added as ESLESME 'MUADIL' with YERINE the item they stand in for: every equivalent on sale for an
-- item no longer on sale, those with stock for an item out of stock.
--
-- One row per line and item, in line order, the better match first, then the larger balance: SIRA,
-- ESLESME (KOD, ONCEKI, URETICI, OEM, MUADIL), YERINE, the item, the customer's prices, the stock
-- state and balance of the main location, the order rules (MIN_SIPARIS, KOLI_ADEDI, UYARI) and the
-- quantity of the item in the customer's basket now (SEPET_MIKTAR). A line with no row found nothing.
SELECT HATA('Cari bulunamadı.')
 WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = :CARIKOD);
SELECT HATA('Sipariş listesi okunamadı.')
 WHERE json_valid(IFNULL(:SATIRLAR, '')) = 0 OR json_type(:SATIRLAR) <> 'array';
CREATE TEMP TABLE IF NOT EXISTS hs_satir (
    SIRA    INTEGER PRIMARY KEY,
    ANAHTAR TEXT NOT NULL
);
CREATE TEMP TABLE IF NOT EXISTS hs_aday (
    SIRA    INTEGER NOT NULL,
    RID     INTEGER NOT NULL,
    ONCELIK INTEGER NOT NULL,   -- the kind of match, with items no longer on sale behind those on sale
    ESLESME TEXT    NOT NULL,
    YERINE  TEXT    NOT NULL DEFAULT '',
    PRIMARY KEY (SIRA, RID)
) WITHOUT ROWID;
DELETE FROM temp.hs_satir;
DELETE FROM temp.hs_aday;
INSERT OR REPLACE INTO temp.hs_satir (SIRA, ANAHTAR)
SELECT CAST(json_extract(J.value, '$[0]') AS INTEGER),
       af_AramaAnahtari(IFNULL(CAST(json_extract(J.value, '$[1]') AS TEXT), ''))
  FROM json_each(:SATIRLAR) J;
-- A line keeps an item at its best kind of match (the first insert wins).
INSERT OR IGNORE INTO temp.hs_aday (SIRA, RID, ONCELIK, ESLESME)
SELECT L.SIRA, S.rowid, CASE WHEN S.AKTIF = 1 THEN 1 ELSE 11 END, 'KOD'
  FROM temp.hs_satir L CROSS JOIN TB_STOKSABIT S ON S.ARAMA_KODU = L.ANAHTAR
 WHERE L.ANAHTAR <> '';
INSERT OR IGNORE INTO temp.hs_aday (SIRA, RID, ONCELIK, ESLESME)
SELECT L.SIRA, S.rowid, CASE WHEN S.AKTIF = 1 THEN 2 ELSE 12 END, 'ONCEKI'
  FROM temp.hs_satir L CROSS JOIN TB_STOKSABIT S ON S.ARAMA_ONCEKI = L.ANAHTAR AND S.ARAMA_ONCEKI <> ''
 WHERE L.ANAHTAR <> '';
INSERT OR IGNORE INTO temp.hs_aday (SIRA, RID, ONCELIK, ESLESME)
SELECT L.SIRA, S.rowid, CASE WHEN S.AKTIF = 1 THEN 3 ELSE 13 END, 'URETICI'
  FROM temp.hs_satir L CROSS JOIN TB_STOKSABIT S ON S.ARAMA_URETICI = L.ANAHTAR AND S.ARAMA_URETICI <> ''
 WHERE L.ANAHTAR <> '';
INSERT OR IGNORE INTO temp.hs_aday (SIRA, RID, ONCELIK, ESLESME)
SELECT L.SIRA, S.rowid, CASE WHEN S.AKTIF = 1 THEN 3 ELSE 13 END, 'OEM'
  FROM temp.hs_satir L
  CROSS JOIN TB_STOKOEM O ON O.ARAMA_OEM = L.ANAHTAR
  CROSS JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU
 WHERE L.ANAHTAR <> '';
DELETE FROM temp.hs_aday
 WHERE ONCELIK > (SELECT MIN(B.ONCELIK) FROM temp.hs_aday B WHERE B.SIRA = hs_aday.SIRA);
-- Equivalents of a line's one item when it is no longer on sale or out of stock. (E.MUADILID <> 0 lets
-- the partial index of the groups serve; without it every item is read for each candidate.)
INSERT OR IGNORE INTO temp.hs_aday (SIRA, RID, ONCELIK, ESLESME, YERINE)
SELECT A.SIRA, E.rowid, 20, 'MUADIL', S.STOK_KODU
  FROM temp.hs_aday A
  CROSS JOIN TB_STOKSABIT S ON S.rowid = A.RID
  CROSS JOIN TB_STOKSABIT E ON E.MUADILID = S.MUADILID AND E.MUADILID <> 0 AND E.rowid <> S.rowid AND E.AKTIF = 1
 WHERE S.MUADILID <> 0
   AND NOT EXISTS (SELECT 1 FROM temp.hs_aday B WHERE B.SIRA = A.SIRA AND B.RID <> A.RID)
   AND (S.AKTIF = 0
        OR (IFNULL((SELECT D.STOK_BAKIYE FROM VW_STOKDURUM D WHERE D.STOK_KODU = S.STOK_KODU), 0) <= 0
            AND IFNULL((SELECT D.STOK_BAKIYE FROM VW_STOKDURUM D WHERE D.STOK_KODU = E.STOK_KODU), 0) > 0));
SELECT A.SIRA AS SIRA,
       A.ESLESME AS ESLESME,
       A.YERINE AS YERINE,
       S.STOK_KODU AS STOK_KODU,
       S.STOK_ADI AS STOK_ADI,
       S.MARKA AS MARKA,
       S.URETICI_KODU AS URETICI_KODU,
       S.OLCU_BR1 AS OLCU_BR1,
       S.BR1_PAYDA AS MIN_SIPARIS,
       S.BR2_PAYDA AS KOLI_ADEDI,
       S.UYARI AS UYARI,
       S.AKTIF AS AKTIF,
       F.LISTE_FIAT AS LISTE_FIAT,
       F.NETMALIYET AS NETMALIYET,
       F.KDVNETMALIYET AS KDVNETMALIYET,
       D.STOK_DURUM AS STOK_DURUM,
       D.STOK_BAKIYE AS STOK_BAKIYE,
       IFNULL((SELECT SP.miktar FROM tb_sepet SP WHERE SP.cari_kodu = :CARIKOD AND SP.stok_kodu = S.STOK_KODU), 0)
           AS SEPET_MIKTAR
  FROM temp.hs_aday A
  CROSS JOIN TB_STOKSABIT S ON S.rowid = A.RID
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 ORDER BY A.SIRA, A.ONCELIK, D.STOK_BAKIYE DESC, S.STOK_KODU;
DELETE FROM temp.hs_satir;
DELETE FROM temp.hs_aday
