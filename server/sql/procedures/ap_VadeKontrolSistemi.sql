-- ap_VadeKontrolSistemi: the customer's debt overdue by more than VADE days (S1). Credits close the
-- oldest debits first (by date, then booking order), as in the monthly debt summary; what is left open
-- of a debit whose due date (its date when it has none) lies more than VADE days back is overdue.
--
-- @param  CARIKOD   the customer
-- @param  VADE      the days of grace after the due date

-- @include arayan_bayi.sql

WITH A AS (
    SELECT ROUND(IFNULL(SUM(ALACAK), 0), 2) AS AL FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD
),
B AS (
    SELECT COALESCE(H.VADE_TARIHI, H.TARIH) AS VADE, ROUND(H.BORC, 2) AS BORC,
           ROUND(SUM(H.BORC) OVER (ORDER BY H.TARIH, H.INC_KEY_NUMBER ROWS UNBOUNDED PRECEDING), 2) AS KUM
      FROM TBLCAHAR H
     WHERE H.CARI_KOD = :CARIKOD AND H.BORC > 0
)
SELECT ROUND(IFNULL(SUM(MIN(B.BORC, B.KUM - A.AL)), 0), 2) AS S1
  FROM B, A
 WHERE B.KUM - A.AL > 0.004
   AND date(B.VADE) < date(GETDATE(), '-' || IFNULL(:VADE, 0) || ' days')
