-- The open debt of the customers in KAPSAM (CARI_KOD), a table the including statement names first
-- in its WITH list, as of today. The balance is the customer's debit less credit over the ERP account
-- movements dated up to today, the same sum as the account movement list's. Payments settle the
-- oldest debts first, so an open balance is made of the newest debit movements: walking them from
-- the newest back, each is open in full until the balance is reached, the last one in part. So the
-- open items of a customer add up to its balance to the kuruş; a balance of 0 or less has none.
--   BAKIYE (CARI_KOD, BAKIYE)                          the balance, two decimals
--   ACIK   (CARI_KOD, SIRA, TARIH, BELGE_NO, ACIKLAMA, VADE, TUTAR, GUN)
--          one open debit movement: its open amount, its due date (the movement date when it has
--          none) and the days since that date (negative while it is not yet due); SIRA orders them
     CAHAR AS (
         SELECT H.INC_KEY_NUMBER, H.CARI_KOD, H.TARIH, H.VADE_TARIHI, H.BELGE_NO, H.ACIKLAMA, H.BORC, H.ALACAK
           FROM erp.TBLCAHAR H
           JOIN KAPSAM K ON K.CARI_KOD = H.CARI_KOD
          WHERE date(H.TARIH) <= date(GETDATE())),
     BAKIYE AS (
         SELECT CARI_KOD, ROUND(SUM(BORC) - SUM(ALACAK), 2) AS BAKIYE
           FROM CAHAR
          GROUP BY CARI_KOD),
     BORCLAR AS (
         SELECT C.*,
                ROUND(SUM(C.BORC) OVER (PARTITION BY C.CARI_KOD
                                        ORDER BY C.TARIH DESC, C.INC_KEY_NUMBER DESC
                                        ROWS UNBOUNDED PRECEDING) - C.BORC, 2) AS YENILER
           FROM CAHAR C
          WHERE C.BORC > 0),
     ACIK AS (
         SELECT B.CARI_KOD AS CARI_KOD,
                B.INC_KEY_NUMBER AS SIRA,
                B.TARIH AS TARIH,
                B.BELGE_NO AS BELGE_NO,
                B.ACIKLAMA AS ACIKLAMA,
                date(IFNULL(B.VADE_TARIHI, B.TARIH)) AS VADE,
                ROUND(MIN(B.BORC, K.BAKIYE - B.YENILER), 2) AS TUTAR,
                CAST(julianday(date(GETDATE())) - julianday(date(IFNULL(B.VADE_TARIHI, B.TARIH))) AS INTEGER) AS GUN
           FROM BORCLAR B
           JOIN BAKIYE K ON K.CARI_KOD = B.CARI_KOD
          WHERE K.BAKIYE > 0 AND B.YENILER < K.BAKIYE)
