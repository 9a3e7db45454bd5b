-- The stock list's items, in the list's order, into temp.liste_sira (SIRA is the position): the
-- statement reading their columns then walks them in that order instead of sorting its wide rows.
CREATE TEMP TABLE IF NOT EXISTS liste_sira (
    SIRA        INTEGER PRIMARY KEY,
    RID         INTEGER NOT NULL,
    STOK_KODU   TEXT    NOT NULL COLLATE TURKCE,
    KODDA       INTEGER NOT NULL
);
DELETE FROM temp.liste_sira;
-- @include hizliarama.sql
-- The state asked for (STOKDURUM S1..S8) as the summary writes it, and whether the summary is current.
DURUMK AS MATERIALIZED (
    SELECT CASE trim(IFNULL(:STOKDURUM, '')) WHEN 'S1' THEN '1VAR' WHEN 'S2' THEN '2KRT' WHEN 'S3' THEN '3YOL'
                                             WHEN 'S4' THEN '4SU' WHEN 'S5' THEN '5YOK' WHEN 'S6' THEN '3ARA'
                                             WHEN 'S7' THEN '3MAL' WHEN 'S8' THEN '3TOP'
                                             ELSE trim(IFNULL(:STOKDURUM, '')) END AS K,
           (SELECT ERP_SAYAC FROM TB_STOKDURUM_OZET_SAYAC) IS (SELECT SAYAC FROM erp.TBLSTOKDURUM_SAYAC) AS OZET
),
-- The rows, at most 1000: the text's code hits in code order (KODDA 0; KODM, or BASM for a key of one
-- or two characters), then as many of its name hits that are not code hits as the limit leaves, in the
-- order the name index gives them (KODDA 1), so that a common word stops reading after the rows it
-- shows. Without a text: the brand's items, else the items of the state asked for (from the summary),
-- else the new items, else the main category's items, else all items, each in code order up to the
-- limit. A text without a letter or digit ("%", "*") is a text all the same: its
-- key is empty, so it matches nothing, rather than listing the catalogue. The tests are written on the
-- parameters, constants, which spares reading the items at once when another list applies.
KODM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM (SELECT 1 FROM A WHERE length(A.K) > 2) G
      CROSS JOIN KOD X CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
     WHERE
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
-- A key of one or two characters: its items from the first characters of the search keys, walked in
-- code order (a common one would give every code hit to sort). KODM reads no code hits for it: the
-- test on A comes first, as a table, so that KOD is not even built.
BASM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKARAMA_BAS X CROSS JOIN TB_STOKSABIT S ON S.STOK_KODU = X.STOK_KODU
     WHERE X.BAS = (SELECT K FROM A) AND (SELECT length(K) FROM A) BETWEEN 1 AND 2
       AND
-- @include liste_suzgec.sql
     ORDER BY X.STOK_KODU
     LIMIT 1000
),
ADIM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 1 AS KODDA
      FROM ADI X CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
     WHERE X.R NOT IN (SELECT R FROM KOD)
       AND
-- @include liste_suzgec.sql
     LIMIT max(0, 1000 - (SELECT count(*) FROM KODM) - (SELECT count(*) FROM BASM))
),
MARKAM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKSABIT S
     WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) <> '' AND S.MARKA = :MARKA
       AND
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
-- The state of the main location without a text or brand: the summary's items of that state in code
-- order, while the summary is current. The lists below are switched on and off by their limit (0: not
-- read), which keeps their single loop in index order.
DURUMM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKDURUM_OZET O INDEXED BY IX_TB_STOKDURUM_OZET_DURUM
      CROSS JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU
     WHERE O.DURUM0 = (SELECT K FROM DURUMK)
       AND
-- @include liste_suzgec.sql
     ORDER BY O.STOK_KODU
     LIMIT (SELECT CASE WHEN trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = '' AND K <> '' AND OZET
                        THEN 1000 ELSE 0 END FROM DURUMK)
),
-- New items without a text, brand or state: their index in code order.
YENIM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM (SELECT 1 FROM DURUMK WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = ''
                                   AND NOT (DURUMK.K <> '' AND DURUMK.OZET) AND IFNULL(:YENI, 0) <> 0) G
      CROSS JOIN TB_STOKSABIT S INDEXED BY IX_TB_STOKSABIT_YENI
     WHERE S.YENI = 1
       AND
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
-- A main category without a text, brand, state or new-items filter: the values of ANA_KATEGORI its
-- pattern matches, found by stepping through their index (a few dozen steps); a single one is walked
-- in code order up to the limit (KATM), several are read and sorted (KATCOKM).
KATK(K) AS (
    SELECT (SELECT min(ANA_KATEGORI) FROM TB_STOKSABIT)
      FROM DURUMK
     WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = '' AND trim(IFNULL(:ANAGRUP, '')) <> ''
       AND NOT (DURUMK.K <> '' AND DURUMK.OZET) AND IFNULL(:YENI, 0) = 0
    UNION ALL
    SELECT (SELECT min(ANA_KATEGORI) FROM TB_STOKSABIT WHERE ANA_KATEGORI > KATK.K) FROM KATK WHERE KATK.K IS NOT NULL
),
KATV AS MATERIALIZED (
    SELECT K FROM KATK WHERE K IS NOT NULL AND K LIKE :ANAGRUP
),
KATM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKSABIT S INDEXED BY IX_TB_STOKSABIT_ANAKATEGORI
     WHERE S.ANA_KATEGORI = (SELECT K FROM KATV)
       AND
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT (SELECT CASE WHEN count(*) = 1 THEN 1000 ELSE 0 END FROM KATV)
),
KATCOKM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKSABIT S
     WHERE S.ANA_KATEGORI IN (SELECT K FROM KATV)
       AND
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT (SELECT CASE WHEN count(*) > 1 THEN 1000 ELSE 0 END FROM KATV)
),
-- Any other list without a text or brand (TUM): the first 20 000 items in code order (a quarter of a
-- small catalogue), up to SON, are walked, which finds the rows of a common criterion and stops at the
-- limit; when they hold fewer than the limit, every item is read once, in the file's order, and the
-- matches sorted (a walk in code order reads the items out of order, ten times slower, when few match).
TUMK AS MATERIALIZED (
    SELECT X.TUM AS TUM,
           CASE WHEN X.TUM THEN IFNULL((SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 1
                                         OFFSET (SELECT min(19999, max(rowid) / 4) FROM TB_STOKSABIT)),
                                        (SELECT max(STOK_KODU) FROM TB_STOKSABIT)) END AS SON,
           CASE WHEN X.TUM THEN (SELECT max(STOK_KODU) FROM TB_STOKSABIT) END AS EN_SON
      FROM (SELECT trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = '' AND trim(IFNULL(:ANAGRUP, '')) = ''
                   AND NOT (DURUMK.K <> '' AND DURUMK.OZET) AND IFNULL(:YENI, 0) = 0 AS TUM
              FROM DURUMK) X
),
TUMW AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM TB_STOKSABIT S
     WHERE S.STOK_KODU <= (SELECT SON FROM TUMK)
       AND
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT (SELECT CASE WHEN TUM THEN 1000 ELSE 0 END FROM TUMK)
),
TUMM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM (SELECT 1 FROM TUMK WHERE TUMK.TUM AND TUMK.SON IS NOT TUMK.EN_SON AND (SELECT count(*) FROM TUMW) < 1000) G
      CROSS JOIN TB_STOKSABIT S NOT INDEXED
     WHERE
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
M AS (
    SELECT * FROM KODM UNION ALL SELECT * FROM BASM UNION ALL SELECT * FROM ADIM UNION ALL SELECT * FROM MARKAM UNION ALL SELECT * FROM DURUMM
    UNION ALL SELECT * FROM YENIM UNION ALL SELECT * FROM KATM UNION ALL SELECT * FROM KATCOKM
    UNION ALL SELECT * FROM TUMW WHERE NOT EXISTS (SELECT 1 FROM TUMM)
    UNION ALL SELECT * FROM TUMM
)
INSERT INTO temp.liste_sira (RID, STOK_KODU, KODDA)
SELECT RID, STOK_KODU, KODDA FROM M ORDER BY KODDA, STOK_KODU;
