-- ap_CariHareket: the finance page's account movements of a customer in the current year, with the
-- balance carried over from the years before as the first row, the running balance, the e-document
-- and shipment of each invoice, and the totals of the rows.
--
-- @param  CARIKOD   the customer
-- @output TBORC     total debit of the rows (the carried-over debit included)
-- @output TALACAK   total credit of the rows
--
-- TBORC - TALACAK is the account's balance: the last row's BAKIYE, the statement's and the monthly
-- debt summary's. EBELGE is "Getir" when the document has an e-document (TB_EBELGE with a UUID).

INSERT OR REPLACE INTO proc_out (name, value)
WITH
-- @include yil_bu.sql
,
-- @include cari_hareket.sql
SELECT 'TBORC', ROUND(IFNULL(SUM(BORC), 0), 2) FROM HAREKET
UNION ALL SELECT 'TALACAK', ROUND(IFNULL(SUM(ALACAK), 0), 2) FROM HAREKET;

WITH
-- @include yil_bu.sql
,
-- @include cari_hareket.sql
SELECT date(H.TARIH) AS TARIH,
       H.BELGE_NO AS BELGE_NO,
       H.ACIKLAMA AS ACIKLAMA,
       H.PLASIYER_KODU AS PLASIYER_KODU,
       date(H.VADE_TARIHI) AS VADE_TARIHI,
       H.BORC AS BORC,
       H.ALACAK AS ALACAK,
       H.BAKIYE AS BAKIYE,
       CASE WHEN IFNULL(E.UUID, '') <> '' THEN 'Getir' ELSE '' END AS EBELGE,
       IFNULL(E.KARGO, '') AS KARGO,
       IFNULL(E.UUID, '') AS UUID,
       IFNULL(E.TIP, '') AS TIP,
       IFNULL(E.KARGOHTML, '') AS KARGOHTML,
       H.HAREKET_TURU AS HAREKET_TURU
  FROM HAREKET H
  LEFT JOIN TB_EBELGE E ON E.BELGE_NO = H.BELGE_NO AND E.CARI_KOD = :CARIKOD AND H.SIRA = 1
 ORDER BY H.SIRA, H.TARIH, H.K
