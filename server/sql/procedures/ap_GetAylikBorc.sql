-- ap_GetAylikBorc: the monthly debt summary of the finance page: the customer's open debt by the
-- month its documents fall due. Credits close the oldest debits first (by date, then booking order),
-- so the months add up to the account's balance when it is a debt; an account without open debt has
-- no rows. SURE is the month as "01.mm.yyyy - dd.mm.yyyy", BORCT its open debt; months in order.
--
-- @param  CARIKOD   the customer

WITH A AS (
    SELECT ROUND(IFNULL(SUM(ALACAK), 0), 2) AS AL FROM TBLCAHAR WHERE CARI_KOD = :CARIKOD
),
B AS (
    SELECT COALESCE(H.VADE_TARIHI, H.TARIH) AS VADE, ROUND(H.BORC, 2) AS BORC,
           ROUND(SUM(H.BORC) OVER (ORDER BY H.TARIH, H.INC_KEY_NUMBER ROWS UNBOUNDED PRECEDING), 2) AS KUM
      FROM TBLCAHAR H
     WHERE H.CARI_KOD = :CARIKOD AND H.BORC > 0
),
O AS (
    SELECT date(B.VADE, 'start of month') AS AY, MIN(B.BORC, B.KUM - A.AL) AS ACIK
      FROM B, A
     WHERE B.KUM - A.AL > 0.004
)
SELECT strftime('%d.%m.%Y', AY) || ' - ' || strftime('%d.%m.%Y', AY, '+1 month', '-1 day') AS SURE,
       ROUND(SUM(ACIK), 2) AS BORCT
  FROM O
 GROUP BY AY
 ORDER BY AY
