-- The item columns of the stock activity lists for the item S, the customer's price row F and the
-- stock state row D: picture flag, codes, name, equivalents, stock state, brand, makes, list price.
       CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       S.STOK_KODU AS stok_kodu,
       S.STOK_ADI AS stok_adi,
       S.URETICI_KODU AS uretici_kodu,
       S.URETICI_KODU AS URETICI_KODU,
       S.MARKA AS marka,
       IFNULL((SELECT group_concat(DISTINCT AR.ARAC_MARKA) FROM TB_STOKARAC SA JOIN TB_ARAC AR ON AR.ARAC_ID = SA.ARAC_ID
                WHERE SA.STOK_KODU = S.STOK_KODU), '') AS arac_marka,
       CASE WHEN S.MUADILID = 0 THEN 0
            WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT E
                          WHERE E.MUADILID = S.MUADILID AND E.STOK_KODU <> S.STOK_KODU AND E.AKTIF = 1) THEN 1
            ELSE 0 END AS muadil,
       CASE WHEN S.MUADILID = 0 THEN '' ELSE CAST(S.MUADILID AS TEXT) END AS muadil_kod,
       D.STOK_DURUM AS stok_durum,
       D.STOK_BAKIYE AS stok_bakiye,
       F.LISTE_FIAT AS LISTE_FIAT
