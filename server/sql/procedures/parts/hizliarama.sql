-- The quick search shared by the stock lists: the text's search key and words (A, B), the code hits
-- (KOD) and the name hits (ADI), as rowids of TB_STOKSABIT. Ends inside a WITH list.
WITH A AS MATERIALIZED (
    SELECT af_AramaAnahtari(IFNULL(:METIN, '')) AS K,
           af_AramaKelimeleri(IFNULL(:METIN, '')) AS W
),
-- The name search asks the trigram index of the names (TB_STOKARAMA_ADI) for the three-letter pieces
-- a matching name must hold and checks the conditions on the candidates: every piece of each word of
-- three letters or more and a two-letter word behind its blank in AD, every piece of the key in
-- BITISIK. When a word is left that the index cannot narrow (only words of one letter), every name is
-- read (TARA).
SAYI(I) AS (
    SELECT 1 UNION ALL SELECT I + 1 FROM SAYI WHERE I < (SELECT length(K) + length(W) FROM A)
),
KELIME(W, KALAN) AS (
    SELECT '', W || ' ' FROM A
    UNION ALL
    SELECT substr(KALAN, 1, instr(KALAN, ' ') - 1), substr(KALAN, instr(KALAN, ' ') + 1) FROM KELIME WHERE KALAN <> ''
),
P AS MATERIALIZED (
    SELECT (SELECT group_concat('"' || PARCA || '"', ' AND ')
              FROM (SELECT substr(KELIME.W, SAYI.I, 3) AS PARCA FROM KELIME, SAYI
                     WHERE length(KELIME.W) >= 3 AND SAYI.I <= length(KELIME.W) - 2
                    UNION
                    SELECT ' ' || KELIME.W FROM KELIME WHERE length(KELIME.W) = 2)) AS KELIMELER,
           (SELECT group_concat('"' || PARCA || '"', ' AND ')
              FROM (SELECT DISTINCT substr(A.K, SAYI.I, 3) AS PARCA FROM A, SAYI
                     WHERE length(A.K) >= 3 AND SAYI.I <= length(A.K) - 2)) AS ANAHTAR
),
B AS MATERIALIZED (
    SELECT A.K AS K, A.W AS W,
           CASE WHEN P.KELIMELER IS NULL AND trim(A.W) <> '' THEN 1 ELSE 0 END AS TARA,
           CASE WHEN P.KELIMELER IS NULL THEN 'BITISIK : (' || P.ANAHTAR || ')'
                WHEN P.ANAHTAR IS NULL THEN 'AD : (' || P.KELIMELER || ')'
                ELSE 'AD : (' || P.KELIMELER || ') OR BITISIK : (' || P.ANAHTAR || ')' END AS SORGU
      FROM A, P
),
-- The hits, as rowids of TB_STOKSABIT: of the codes (KOD) and of the names (ADI).
KOD(R) AS (
    SELECT S.rowid FROM A CROSS JOIN TB_STOKSABIT S
     WHERE A.K <> '' AND S.ARAMA_KODU >= A.K AND S.ARAMA_KODU < A.K || char(1114111)
    UNION
    SELECT S.rowid FROM A CROSS JOIN TB_STOKSABIT S
     WHERE A.K <> '' AND S.ARAMA_URETICI <> '' AND S.ARAMA_URETICI >= A.K AND S.ARAMA_URETICI < A.K || char(1114111)
    UNION
    SELECT S.rowid FROM A CROSS JOIN TB_STOKSABIT S
     WHERE A.K <> '' AND S.ARAMA_ONCEKI <> '' AND S.ARAMA_ONCEKI >= A.K AND S.ARAMA_ONCEKI < A.K || char(1114111)
    UNION
    SELECT S.rowid FROM A CROSS JOIN TB_STOKOEM O JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU
     WHERE A.K <> '' AND O.ARAMA_OEM >= A.K AND O.ARAMA_OEM < A.K || char(1114111)
),
ADI(R) AS (
    SELECT S.rowid FROM B CROSS JOIN TB_STOKSABIT S
     WHERE B.K <> '' AND B.TARA = 1
       AND (af_KelimelerVar(S.ARAMA_ADI, B.W) = 1
            OR (length(B.K) >= 3 AND instr(replace(S.ARAMA_ADI, ' ', ''), B.K) > 0))
    UNION ALL
    SELECT S.rowid FROM B CROSS JOIN TB_STOKARAMA_ADI T CROSS JOIN TB_STOKSABIT S
     WHERE B.K <> '' AND B.TARA = 0 AND T.TB_STOKARAMA_ADI MATCH B.SORGU AND S.rowid = T.rowid
       AND (af_KelimelerVar(S.ARAMA_ADI, B.W) = 1
            OR (length(B.K) >= 3 AND instr(replace(S.ARAMA_ADI, ' ', ''), B.K) > 0))
),
