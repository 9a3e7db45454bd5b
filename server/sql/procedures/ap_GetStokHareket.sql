-- ap_GetStokHareket: every movement of one item in one year, oldest first, with the running balance
-- (YBAKIYE), the signed quantity of the row (BAKIYE) and whose movement it is (ACIKLAMA: the account's
-- name, "Devir" for an opening balance). The year arrives as its TB_STOKTABLO value; a value that
-- table does not list is refused. All customers' movements: office staff only (user type 2 of the
-- connection's session).
--
-- @param STOKKODU      the item (its current or its previous code)
-- @param SUBEKODU      branch; 0 or empty: all branches
-- @param YIL           the year's SIRKET value from TB_STOKTABLO
-- @param PLASIYERKODU  the current customer's salesman; staff see every movement whatever it is

-- @include yil_kontrol.sql

WITH S AS (
-- @include oturum.sql
)
SELECT HATA('Tüm stok hareketlerini yalnız merkez kullanıcıları görebilir.')
 WHERE NOT EXISTS (SELECT 1 FROM S WHERE S.PLASIYERMI = 'E' AND S.KULLANICITIPI = 2);

WITH H AS (
-- @include stokhareket_yil.sql
)
SELECT
-- @include stokhareket_kolonlar.sql
       , SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END)
             OVER (ORDER BY H.STHAR_TARIH, H.INCKEYNO ROWS UNBOUNDED PRECEDING) AS YBAKIYE,
       CASE WHEN H.STHAR_HTUR = 'A' THEN 'Devir'
            ELSE IFNULL((SELECT C.CARI_ISIM FROM erp.TBLCASABIT C WHERE C.CARI_KOD = H.STHAR_ACIKLAMA),
                        H.STHAR_ACIKLAMA) END AS ACIKLAMA,
       CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END AS BAKIYE
  FROM H
 WHERE IFNULL(:SUBEKODU, 0) IN (0, '') OR H.SUBE_KODU = :SUBEKODU
 ORDER BY H.STHAR_TARIH, H.INCKEYNO;
