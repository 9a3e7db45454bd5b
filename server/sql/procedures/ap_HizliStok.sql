-- ap_HizliStok: the stock list of the equivalence maintenance. The text matches as in ap_Liste
-- (search keys of the codes and OEM numbers, words of the name with the corrections of tb_robot).
-- Inactive items are listed too. At most 1000 rows.
--
-- @param METIN     quick-search text; empty or blank: no text filter; a text without a letter or
--                  digit matches nothing
-- @param MARKA     supplier brand; empty: every brand
-- @param MUADILID  equivalence group number as text; empty or 0: every item

-- @include hizliarama.sql
-- The text's hits, or without a text the brand's items; all items are walked in code order below.
ADAY AS (
    SELECT S.STOK_KODU AS STOK_KODU, S.MARKA AS MARKA, S.MUADILID AS MUADILID
      FROM (SELECT R FROM KOD UNION SELECT R FROM ADI) X
      CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
    UNION ALL
    SELECT S.STOK_KODU, S.MARKA, S.MUADILID FROM TB_STOKSABIT S
     WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) <> '' AND S.MARKA = :MARKA
),
M AS MATERIALIZED (
    SELECT STOK_KODU FROM (
        SELECT S.STOK_KODU AS STOK_KODU
          FROM ADAY S
         WHERE (trim(IFNULL(:MARKA, '')) = '' OR S.MARKA = :MARKA)
           AND (CAST(IFNULL(NULLIF(trim(:MUADILID), ''), '0') AS INTEGER) = 0
                OR (S.MUADILID <> 0 AND S.MUADILID = CAST(trim(:MUADILID) AS INTEGER)))
         ORDER BY S.STOK_KODU
         LIMIT 1000)
    UNION ALL
    SELECT STOK_KODU FROM (
        SELECT S.STOK_KODU AS STOK_KODU
          FROM TB_STOKSABIT S
         WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = ''
           AND (CAST(IFNULL(NULLIF(trim(:MUADILID), ''), '0') AS INTEGER) = 0
                OR (S.MUADILID <> 0 AND S.MUADILID = CAST(trim(:MUADILID) AS INTEGER)))
         ORDER BY S.STOK_KODU
         LIMIT 1000)
)
SELECT CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       S.STOK_KODU AS STOK_KODU,
       S.STOK_ADI AS STOK_ADI,
       S.URETICI_KODU AS URETICI_KODU,
       (SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = S.STOK_KODU) AS STOK_BAKIYE,
       ROUND(S.DOVIZ_FIAT * CASE WHEN S.DOVIZ_ID = 0 THEN 1.0
                                 ELSE IFNULL((SELECT DV.DOVIZ_DEGER FROM TB_DOVIZ DV WHERE DV.DOVIZ_ID = S.DOVIZ_ID), 0)
                            END, 4) AS SATIS1,
       CASE WHEN S.MUADILID = 0 THEN '' ELSE CAST(S.MUADILID AS TEXT) END AS MUADIL_KOD,
       S.MARKA AS MARKA,
       S.GRUP_KODU AS GRUP_KODU,
       S.KOD_1 AS KOD_1,
       S.KOD_2 AS KOD_2,
       S.KOD_3 AS KOD_3,
       S.KOD_4 AS KOD_4,
       S.KOD_5 AS KOD_5,
       S.KULL1S AS KULL1S,
       S.KULL2S AS KULL2S,
       S.KULL3S AS KULL3S,
       S.KULL4S AS KULL4S,
       S.KULL5S AS KULL5S,
       S.KULL6S AS KULL6S,
       S.KULL7S AS KULL7S,
       S.KULL8S AS KULL8S
  FROM M
  JOIN TB_STOKSABIT S ON S.STOK_KODU = M.STOK_KODU
 ORDER BY S.STOK_KODU;
