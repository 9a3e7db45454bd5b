-- ap_BABS: the BA/BS rows of the current year: per counterparty, month (AY, 1 to 12) and form the
-- number of invoices and their total as booked to the account (GENELTOPLAM), so a month's figures
-- are the sums of the same documents in the account movements. BS: sales invoices (kind 1); BA:
-- purchase and return invoices (kind 2). CARIKOD NULL asks for every customer, which only staff
-- (user type 2) may; a dealer sees only its own account and its sibling accounts.
--
-- @param  CARIKOD   the customer, NULL for all

-- @include arayan_bayi.sql

WITH S AS (
-- @include oturum.sql
)
SELECT HATA('Tüm carilerin BA/BS listesini görme yetkiniz yok.')
 WHERE :CARIKOD IS NULL
   AND NOT EXISTS (SELECT 1 FROM S WHERE S.KULLANICITIPI = 2);

WITH
-- @include yil_bu.sql
SELECT F.CARI_KODU AS CARI_KODU,
       IFNULL(C.cari_isim, '') AS CARI_ISIM,
       IFNULL(C.VERGI_DAIRESI, '') AS vergi_dairesi,
       IFNULL(C.VERGI_NO, '') AS vergi_no,
       CAST(strftime('%m', F.TARIH) AS INTEGER) AS AY,
       COUNT(*) AS BELGE_ADEDI,
       CASE F.FTIRSIP WHEN '1' THEN 'BS' ELSE 'BA' END AS TIP,
       ROUND(SUM(F.GENELTOPLAM), 2) AS NETTOPLAM
  FROM TBLFATUIRS F
  JOIN YIL ON F.TARIH >= YIL.BAS AND F.TARIH < YIL.SON
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = F.CARI_KODU
 WHERE F.FTIRSIP IN ('1', '2')
   AND (:CARIKOD IS NULL OR F.CARI_KODU = :CARIKOD)
 GROUP BY F.CARI_KODU, AY, TIP
 ORDER BY F.CARI_KODU, AY, TIP
