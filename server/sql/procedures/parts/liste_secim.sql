-- The stock list's rows up to the last column shared by the list and catalogue views.
-- @include hizliarama.sql
-- The rows, at most 1000: the text's code hits in code order (KODDA 0), then as many of its name hits
-- that are not code hits as the limit leaves, in the order the name index gives them (KODDA 1), so
-- that a common word stops reading after the rows it shows. Without a text the brand's items in code
-- order, or all. A text without a letter or digit ("%", "*") is a text all the same: its key is empty,
-- so it matches nothing, rather than listing the catalogue. The test is written on the parameter, a
-- constant, which spares reading them at once when there is a text.
KODM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM KOD X CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
     WHERE
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
ADIM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 1 AS KODDA
      FROM ADI X CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
     WHERE X.R NOT IN (SELECT R FROM KOD)
       AND
-- @include liste_suzgec.sql
     LIMIT max(0, 1000 - (SELECT count(*) FROM KODM))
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
-- Neither a text nor a brand: every item is read once, in the file's order, and the matches sorted. (A
-- walk in code order that stops at the limit is quicker for common criteria, but reads the items out of
-- order, ten times slower, when few match.)
TUMM AS MATERIALIZED (
    SELECT S.rowid AS RID, S.STOK_KODU AS STOK_KODU, 0 AS KODDA
      FROM (SELECT 1 WHERE trim(IFNULL(:METIN, '')) = '' AND trim(IFNULL(:MARKA, '')) = '') G
      CROSS JOIN TB_STOKSABIT S NOT INDEXED
     WHERE
-- @include liste_suzgec.sql
     ORDER BY S.STOK_KODU
     LIMIT 1000
),
M AS (
    SELECT * FROM KODM UNION ALL SELECT * FROM ADIM UNION ALL SELECT * FROM MARKAM UNION ALL SELECT * FROM TUMM
)
SELECT CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       S.STOK_KODU AS stok_kodu,
       S.STOK_ADI AS stok_adi,
       CASE WHEN S.STOK_NOTU <> '' OR EXISTS (SELECT 1 FROM erp.TBLSTOKBIL B
                                               WHERE B.STOK_KODU = S.REEL_KOD AND B.BILGI <> '')
            THEN 1 ELSE 0 END AS STOKNOT,
       S.URETICI_KODU AS uretici_kodu,
       S.MARKA AS Marka,
       S.ACIKLAMA AS ACIKLAMA,
       S.ACIKLAMA1 AS ACIKLAMA1,
       S.ACIKLAMA2 AS ACIKLAMA2,
-- @include stokicon.sql
       -- Each make once, at its first vehicle (a DISTINCT would build a table for every row).
       IFNULL((SELECT group_concat(AR.ARAC_MARKA) FROM TB_STOKARAC SA JOIN TB_ARAC AR ON AR.ARAC_ID = SA.ARAC_ID
                WHERE SA.STOK_KODU = S.STOK_KODU
                  AND NOT EXISTS (SELECT 1 FROM TB_STOKARAC SA2 JOIN TB_ARAC AR2 ON AR2.ARAC_ID = SA2.ARAC_ID
                                   WHERE SA2.STOK_KODU = SA.STOK_KODU AND SA2.ARAC_ID < SA.ARAC_ID
                                     AND AR2.ARAC_MARKA = AR.ARAC_MARKA)), '') AS arac_marka,
       CASE WHEN S.MUADILID = 0 THEN '0'
            WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT E
                          WHERE E.MUADILID = S.MUADILID AND E.MUADILID <> 0 AND E.STOK_KODU <> S.STOK_KODU
                            AND E.AKTIF = 1
                            AND (SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = E.STOK_KODU) > 0) THEN '1'
            ELSE '2' END AS muadil,
       CASE WHEN S.MUADILID = 0 THEN '' ELSE CAST(S.MUADILID AS TEXT) END AS muadil_kod,
       CASE WHEN EXISTS (SELECT 1 FROM tb_tamamlayici_urundetay T WHERE T.stok_kodu = S.STOK_KODU) THEN 1 ELSE 0 END
           AS tamamlayici,
       F.KMP_ACIKLAMA AS KMP_ACIKLAMA,
       S.OLCU_BR1 AS olcu_br1,
       S.BR1_PAYDA AS br1_payda,
       S.BR2_PAYDA AS br2_payda,
       D.STOK_DURUM AS stok_durum,
       D.STOK_DURUM1 AS stok_durum1,
       D.STOK_DURUM2 AS stok_durum2,
       D.STOK_DURUM3 AS stok_durum3,
       D.TSTOKDURUM AS TSTOKDURUM,
       IFNULL((SELECT SUM(H.STHAR_GCMIK) FROM erp.TBLSTHAR H WHERE H.STOK_KODU = S.REEL_KOD AND H.STHAR_GCKOD = 'G'), 0)
           AS GIRISMIK,
       IFNULL((SELECT SUM(H.STHAR_GCMIK) FROM erp.TBLSTHAR H WHERE H.STOK_KODU = S.REEL_KOD AND H.STHAR_GCKOD = 'C'), 0)
           AS CIKISMIK,
       D.STOK_BAKIYE AS stok_bakiye,
       D.STOK_BAKIYE1 AS stok_bakiye1,
       D.STOK_BAKIYE2 AS stok_bakiye2,
       D.STOK_BAKIYE3 AS stok_bakiye3,
       F.KAMPANYA AS KAMPANYA,
       F.DOV_FIAT AS DOV_FIAT,
       F.DOVIZ_ACIKLAMA AS DOVIZ_ACIKLAMA,
       F.LISTE_FIAT AS LISTE_FIAT,
       F.STOKPUAN AS STOKPUAN,
       F.STOKPUANDEGER AS STOKPUANDEGER,
       F.ORAN1 AS oran1,
       F.ORAN2 AS oran2,
       F.ORAN3 AS oran3,
       F.ORAN4 AS oran4,
       F.ORAN5 AS ORAN5,
       F.ORAN6 AS ORAN6,
       F.ORAN7 AS ORAN7,
       F.NETMALIYET AS netmaliyet,
       F.KDVNETMALIYET AS KDVNETMALIYET,
       F.SIZIN_FIAT AS sizin_fiat,
       F.ISKFIAT AS ISKFIAT,
       S.RAF_KODU AS raf_kodu,
       S.RENK AS RENK1
