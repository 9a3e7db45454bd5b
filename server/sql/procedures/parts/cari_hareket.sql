-- The account movements of one customer (:CARIKOD) in a period YIL(BAS, SON) that the including
-- statement defines, as the CTEs DEVIR and HAREKET. A period that does not start with the account
-- opens with one carried-over row ("DEVİR", dated BAS) holding the balance of everything before it,
-- so the last BAKIYE of a period is the account's balance at its end. The running balance follows
-- date, then the order the movements were booked in; amounts are at kuruş.
DEVIR AS (
    SELECT ROUND(IFNULL(SUM(H.BORC), 0) - IFNULL(SUM(H.ALACAK), 0), 2) AS B
      FROM TBLCAHAR H, YIL
     WHERE H.CARI_KOD = :CARIKOD AND H.TARIH < YIL.BAS
),
SATIR AS (
    SELECT 0 AS SIRA, 0 AS K, YIL.BAS AS TARIH, 'DEVİR' AS BELGE_NO, 'Önceki Dönemden Devir' AS ACIKLAMA,
           '' AS PLASIYER_KODU, YIL.BAS AS VADE_TARIHI,
           CASE WHEN DEVIR.B > 0 THEN DEVIR.B ELSE 0 END AS BORC,
           CASE WHEN DEVIR.B < 0 THEN -DEVIR.B ELSE 0 END AS ALACAK,
           'A' AS HAREKET_TURU
      FROM DEVIR, YIL
     WHERE DEVIR.B <> 0
    UNION ALL
    SELECT 1, H.INC_KEY_NUMBER, H.TARIH, H.BELGE_NO, H.ACIKLAMA, H.PLASIYER_KODU, H.VADE_TARIHI,
           ROUND(H.BORC, 2), ROUND(H.ALACAK, 2), H.HAREKET_TURU
      FROM TBLCAHAR H, YIL
     WHERE H.CARI_KOD = :CARIKOD AND H.TARIH >= YIL.BAS AND H.TARIH < YIL.SON
),
HAREKET AS (
    SELECT S.*,
           ROUND(SUM(S.BORC - S.ALACAK) OVER (ORDER BY S.SIRA, S.TARIH, S.K ROWS UNBOUNDED PRECEDING), 2)
               AS BAKIYE
      FROM SATIR S
)
