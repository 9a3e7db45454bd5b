-- The conditions of the stock list's criteria on the item S, as one term of a WHERE clause.
       EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = :CARIKOD)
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
       -- The client writes the member codes with the ERP's Latin-1 look-alike letters (SQL Server's code
       -- page reads them as the Turkish ones); the stock master keeps the Turkish letters.
       AND (trim(IFNULL(:TAMAMLAYICI, '')) = ''
            OR instr(replace(replace(replace(replace(replace(replace(:TAMAMLAYICI,
                         'Þ', 'Ş'), 'þ', 'ş'), 'Ý', 'İ'), 'ý', 'ı'), 'Ð', 'Ğ'), 'ð', 'ğ'),
                     '''' || replace(S.STOK_KODU, '''', '''''') || '''') > 0)
       AND (trim(IFNULL(:STOKDURUM, '')) = ''
            OR (SELECT V.STOK_DURUM FROM VW_STOKDURUM V WHERE V.STOK_KODU = S.STOK_KODU) = (SELECT K FROM DURUMK))
       AND (IFNULL(:YENI, 0) = 0 OR S.YENI = 1)
       AND (IFNULL(:KMP, 0) = 0
            OR EXISTS (SELECT 1 FROM TB_KAMPANYADETAY D JOIN TB_KAMPANYA KA ON KA.KAMPANYA_ID = D.KAMPANYA_ID
                        WHERE D.STOK_KODU = S.STOK_KODU AND KA.AKTIF = 1
                          AND KA.BASLANGIC_ZAMANI <= datetime('now', 'localtime')
                          AND KA.BITIS_ZAMANI >= datetime('now', 'localtime')))
