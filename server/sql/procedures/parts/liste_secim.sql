-- The stock list's rows up to the last column shared by the list and catalogue views.
-- @include hizliarama.sql
-- The items the filters below look at: the text's hits; without a text the brand's items or all.
ADAY AS (
    SELECT S.rowid AS RID, S.* FROM (SELECT R FROM KOD UNION SELECT R FROM ADI) X
      CROSS JOIN TB_STOKSABIT S ON S.rowid = X.R
    UNION ALL
    SELECT S.rowid, S.* FROM A CROSS JOIN TB_STOKSABIT S
     WHERE A.K = '' AND trim(IFNULL(:MARKA, '')) <> '' AND S.MARKA = :MARKA
    UNION ALL
    SELECT S.rowid, S.* FROM A CROSS JOIN TB_STOKSABIT S NOT INDEXED
     WHERE A.K = '' AND trim(IFNULL(:MARKA, '')) = ''
),
M AS MATERIALIZED (
    SELECT S.STOK_KODU AS STOK_KODU,
           CASE WHEN S.RID IN (SELECT R FROM KOD) THEN 0 ELSE 1 END AS KODDA
      FROM ADAY S
     WHERE EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = :CARIKOD)
       AND S.AKTIF = 1
       AND (trim(IFNULL(:MARKA, '')) = '' OR S.MARKA = :MARKA)
       AND (trim(IFNULL(:ANAGRUP, '')) = '' OR S.ANA_KATEGORI LIKE :ANAGRUP)
       AND (trim(IFNULL(:ALTGRUP1, '')) = '' OR S.ALT_KATEGORI = :ALTGRUP1)
       AND (trim(IFNULL(:ALTGRUP2, '')) = '' OR S.ALT_KATEGORI2 = :ALTGRUP2)
       AND (trim(IFNULL(:ARACMARKA, '')) = ''
            OR EXISTS (SELECT 1 FROM TB_STOKARAC SA JOIN TB_ARAC AR ON AR.ARAC_ID = SA.ARAC_ID
                        WHERE SA.STOK_KODU = S.STOK_KODU AND AR.ARAC_MARKA = :ARACMARKA
                          AND (trim(IFNULL(:ARACMODEL, '')) = '' OR AR.ARAC_MODEL = :ARACMODEL OR AR.ARAC_MODEL = '')))
       AND (trim(IFNULL(:MUADIL, '')) = '' OR (S.MUADILID <> 0 AND S.MUADILID = CAST(trim(:MUADIL) AS INTEGER)))
       AND (trim(IFNULL(:TAMAMLAYICI, '')) = ''
            OR instr(:TAMAMLAYICI, '''' || replace(S.STOK_KODU, '''', '''''') || '''') > 0)
       AND (trim(IFNULL(:STOKDURUM, '')) = ''
            OR (SELECT V.STOK_DURUM FROM VW_STOKDURUM V WHERE V.STOK_KODU = S.STOK_KODU)
               = CASE trim(:STOKDURUM) WHEN 'S1' THEN '1VAR' WHEN 'S2' THEN '2KRT' WHEN 'S3' THEN '3YOL'
                                       WHEN 'S4' THEN '4SU' WHEN 'S5' THEN '5YOK' WHEN 'S6' THEN '3ARA'
                                       WHEN 'S7' THEN '3MAL' WHEN 'S8' THEN '3TOP' ELSE trim(:STOKDURUM) END)
       AND (IFNULL(:YENI, 0) = 0 OR S.YENI = 1)
       AND (IFNULL(:KMP, 0) = 0
            OR EXISTS (SELECT 1 FROM TB_KAMPANYADETAY D JOIN TB_KAMPANYA KA ON KA.KAMPANYA_ID = D.KAMPANYA_ID
                        WHERE D.STOK_KODU = S.STOK_KODU AND KA.AKTIF = 1
                          AND KA.BASLANGIC_ZAMANI <= datetime('now', 'localtime')
                          AND KA.BITIS_ZAMANI >= datetime('now', 'localtime')))
     ORDER BY KODDA, S.STOK_KODU
     LIMIT 1000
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
       CASE WHEN EXISTS (SELECT 1 FROM erp.TBLSTHAR H
                          WHERE H.STOK_KODU = S.REEL_KOD AND H.STHAR_ACIKLAMA = F.CARI_KOD AND H.STHAR_GCKOD = 'C'
                            AND H.STHAR_TARIH >= strftime('%Y-01-01', 'now', 'localtime')) THEN '1' ELSE '' END
       || CASE WHEN EXISTS (SELECT 1 FROM erp.TBLSTHAR H
                             WHERE H.STOK_KODU = S.REEL_KOD AND H.STHAR_ACIKLAMA = F.CARI_KOD AND H.STHAR_GCKOD = 'C'
                               AND H.STHAR_TARIH >= strftime('%Y-01-01', 'now', 'localtime', '-1 year')
                               AND H.STHAR_TARIH < strftime('%Y-01-01', 'now', 'localtime')) THEN '2' ELSE '' END
       || CASE WHEN EXISTS (SELECT 1 FROM tb_sepet SP WHERE SP.stok_kodu = S.STOK_KODU AND SP.cari_kodu = F.CARI_KOD)
               THEN '3' ELSE '' END
       || CASE WHEN EXISTS (SELECT 1 FROM tb_sepet SP WHERE SP.stok_kodu = S.STOK_KODU AND SP.cari_kodu <> F.CARI_KOD)
               THEN '4' ELSE '' END AS STOKICON,
       IFNULL((SELECT group_concat(DISTINCT AR.ARAC_MARKA) FROM TB_STOKARAC SA JOIN TB_ARAC AR ON AR.ARAC_ID = SA.ARAC_ID
                WHERE SA.STOK_KODU = S.STOK_KODU), '') AS arac_marka,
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
