-- ap_CariBakiyeSeyri: the customer's balance at the end of each of the last twelve months, the
-- current month last (its end counts as today): AY the month's first day, BAKIYE debit less credit
-- of every movement up to the month's end, at kuruş, as the movement list's BAKIYE shows it.
--
-- @param  CARIKOD   the customer

WITH RECURSIVE AYLAR(N, AY) AS (
    SELECT 0, date(GETDATE(), 'start of month', '-11 months')
    UNION ALL
    SELECT N + 1, date(AY, '+1 month') FROM AYLAR WHERE N < 11
)
SELECT AYLAR.AY AS AY,
       ROUND(IFNULL((SELECT SUM(H.BORC) - SUM(H.ALACAK) FROM TBLCAHAR H
                      WHERE H.CARI_KOD = :CARIKOD
                        AND H.TARIH < CASE WHEN AYLAR.N = 11 THEN '9999-12-31'
                                           ELSE datetime(AYLAR.AY, '+1 month') END), 0), 2) AS BAKIYE
  FROM AYLAR
 ORDER BY AYLAR.AY
