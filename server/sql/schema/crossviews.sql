-- Views that read both the program database (main) and the ERP company database (erp).
-- A stored view may not reach into another database, so these are created as temporary views on
-- every program connection, after the ERP file has been attached as erp.

-- Balance and stock state of every stock item in every location (KONUM_NO 0..3, TB_STOKKONUM).
-- A location without warehouses has balance 0. The state is, in this order:
--   the state forced for the item and location (TB_STOKKONUMDURUM), else the item's OZEL_DURUM,
--   '1VAR' balance above ASGARI_STOK, '2KRT' balance above 0 (at or below ASGARI_STOK),
--   '3YOL' nothing in stock but an open supplier order line, '3TOP' nothing in stock but the
--   supplier (factory) has it, '5YOK' otherwise.
-- Query it with STOK_KODU (and KONUM_NO) bound.
CREATE TEMP VIEW IF NOT EXISTS VW_STOKKONUMDURUM AS
SELECT X.STOK_KODU,
       X.REEL_KOD,
       X.KONUM_NO,
       X.BAKIYE,
       CASE WHEN X.OZEL <> '' THEN X.OZEL
            WHEN X.BAKIYE > X.ASGARI THEN '1VAR'
            WHEN X.BAKIYE > 0 THEN '2KRT'
            WHEN EXISTS (
                SELECT 1 FROM erp.TBLSIPATRA T
                 WHERE T.STOK_KODU = X.REEL_KOD
                   AND T.STHAR_GCKOD = 'G'
                   AND T.STHAR_HTUR = 'H'
                   AND IFNULL(T.C_YEDEK6, '') <> 'P'
                   AND ((T.L_YEDEK9 <> -1 AND (T.STHAR_GCMIK > T.FIRMA_DOVTUT OR T.STHAR_MALFISK <> T.FIRMA_DOVMAL))
                     OR (T.L_YEDEK9 = -1 AND (T.STHAR_GCMIK2 <> T.FIRMA_DOVTUT OR T.KKMALF <> T.FIRMA_DOVMAL))))
                 THEN '3YOL'
            WHEN X.TEDARIKCI_STOK = 1 THEN '3TOP'
            ELSE '5YOK' END AS DURUM
FROM (
    SELECT S.STOK_KODU AS STOK_KODU,
           S.REEL_KOD AS REEL_KOD,
           K.KONUM_NO AS KONUM_NO,
           S.ASGARI_STOK AS ASGARI,
           S.TEDARIKCI_STOK AS TEDARIKCI_STOK,
           IFNULL((SELECT SUM(B.BAKIYE)
                     FROM main.TB_STOKKONUM L
                     JOIN erp.TBLSTOKBAKIYE B ON B.STOK_KODU = S.REEL_KOD AND B.DEPO_KODU = L.DEPO_KODU
                    WHERE L.KONUM_NO = K.KONUM_NO), 0) AS BAKIYE,
           IFNULL(NULLIF((SELECT D.DURUM_KODU FROM main.TB_STOKKONUMDURUM D
                           WHERE D.STOK_KODU = S.STOK_KODU AND D.KONUM_NO = K.KONUM_NO), ''),
                  S.OZEL_DURUM) AS OZEL
    FROM main.TB_STOKSABIT S,
         (SELECT 0 AS KONUM_NO UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) K
) X;

-- Balances and states of the four locations side by side, one row per stock item.
-- TSTOKDURUM is the supplier (factory) stock flag.
CREATE TEMP VIEW IF NOT EXISTS VW_STOKDURUM AS
SELECT S.STOK_KODU AS STOK_KODU,
       S.REEL_KOD AS REEL_KOD,
       (SELECT V.BAKIYE FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 0) AS STOK_BAKIYE,
       (SELECT V.BAKIYE FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 1) AS STOK_BAKIYE1,
       (SELECT V.BAKIYE FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 2) AS STOK_BAKIYE2,
       (SELECT V.BAKIYE FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 3) AS STOK_BAKIYE3,
       (SELECT V.DURUM FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 0) AS STOK_DURUM,
       (SELECT V.DURUM FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 1) AS STOK_DURUM1,
       (SELECT V.DURUM FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 2) AS STOK_DURUM2,
       (SELECT V.DURUM FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 3) AS STOK_DURUM3,
       S.TEDARIKCI_STOK AS TSTOKDURUM
FROM main.TB_STOKSABIT S;

-- Stock list: the program's stock items with the balance and state of the main location.
-- The state does not depend on a customer.
CREATE TEMP VIEW IF NOT EXISTS VW_LISTE AS
SELECT S.STOK_KODU AS stok_kodu,
       S.STOK_ADI AS stok_adi,
       (SELECT V.DURUM FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 0) AS stok_durum,
       S.MARKA AS MARKA,
       S.URETICI_KODU AS URETICI_KODU,
       S.GRUP_KODU AS grup_kodu,
       S.KOD_1 AS kod_1,
       S.KOD_2 AS kod_2,
       S.KOD_3 AS kod_3,
       S.MUADILID AS MUADIL_GRUP,
       (SELECT V.BAKIYE FROM VW_STOKKONUMDURUM V WHERE V.STOK_KODU = S.STOK_KODU AND V.KONUM_NO = 0) AS STOK_BAKIYE,
       S.REEL_KOD AS REEL_KOD,
       S.AKTIF AS AKTIF
FROM main.TB_STOKSABIT S;

-- Customers with their account balance (debit minus credit of the ERP account movements).
-- Carries PLASIYER_KODU, GRUBU and KOD1 for the salesman's customer restriction.
CREATE TEMP VIEW IF NOT EXISTS VW_CARIBAKIYE AS
SELECT C.cari_kod AS CARI_KOD,
       C.cari_isim AS CARI_ISIM,
       C.KOSUL_KODU AS KOSUL_KODU,
       IFNULL((SELECT SUM(H.BORC) - SUM(H.ALACAK) FROM erp.TBLCAHAR H WHERE H.CARI_KOD = C.cari_kod), 0) AS BAKIYE,
       ROUND(IFNULL((SELECT SUM(H.BORC) - SUM(H.ALACAK) FROM erp.TBLCAHAR H WHERE H.CARI_KOD = C.cari_kod), 0), 2) AS BAKIYE_R,
       C.TEL1 AS tel1,
       C.IL AS il,
       C.ILCE AS ilce,
       C.PLASIYER_KODU AS PLASIYER_KODU,
       C.GRUBU AS GRUBU,
       C.KOD1 AS KOD1,
       C.AYNICARI AS AYNICARI,
       C.cari_durumu AS cari_durumu
FROM main.TB_CARISABIT C;

-- ERP customer orders that still have an open line.
CREATE TEMP VIEW IF NOT EXISTS VW_MUSTERI_SIPARIS AS
SELECT M.FATIRS_NO AS FATIRS_NO,
       M.CARI_KODU AS CARI_KOD,
       IFNULL(C.cari_isim, '') AS CARI_ISIM,
       M.TARIH AS TARIH,
       M.SUBE_KODU AS SUBE_KODU
FROM erp.TBLSIPAMAS M
LEFT JOIN main.TB_CARISABIT C ON C.cari_kod = M.CARI_KODU
WHERE M.FTIRSIP = '6'
  AND IFNULL(M.UPDATE_KODU, '') <> 'Y'
  AND M.TIPI NOT IN (1, 3)
  AND EXISTS (
      SELECT 1 FROM erp.TBLSIPATRA T
       WHERE T.FISNO = M.FATIRS_NO
         AND T.STHAR_FTIRSIP = M.FTIRSIP
         AND T.STHAR_ACIKLAMA = M.CARI_KODU
         AND T.STHAR_GCKOD = 'C'
         AND T.STHAR_HTUR = 'H'
         AND IFNULL(T.C_YEDEK6, '') <> 'P'
         AND ((T.L_YEDEK9 <> -1 AND (T.STHAR_GCMIK > T.FIRMA_DOVTUT OR T.STHAR_MALFISK <> T.FIRMA_DOVMAL))
           OR (T.L_YEDEK9 = -1 AND (T.STHAR_GCMIK2 <> T.FIRMA_DOVTUT OR T.KKMALF <> T.FIRMA_DOVMAL))));
