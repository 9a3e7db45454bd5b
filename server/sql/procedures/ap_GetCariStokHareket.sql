-- ap_GetCariStokHareket: the movements of one item for one account in one year, oldest first: the lines
-- booked to the account or written for it. The year arrives as its TB_STOKTABLO value; a value that
-- table does not list is refused. The account must be within the connection's session: a dealer its
-- own account and its sibling accounts (same AYNICARI), a salesman the accounts he is responsible
-- for and their siblings, user types 3 and 4 the account of their card and its siblings, staff all.
--
-- @param STOKKODU      the item (its current or its previous code)
-- @param CARIKOD       the account
-- @param YIL           the year's SIRKET value from TB_STOKTABLO
-- @param PLASIYERKODU  the customer's salesman (the session decides what may be seen)

-- @include yil_kontrol.sql

WITH S AS (
-- @include oturum.sql
),
A AS (
    SELECT cari_kod, PLASIYER_KODU, AYNICARI FROM TB_CARISABIT WHERE cari_kod = :CARIKOD
),
KARDES AS (
    SELECT K.cari_kod, K.PLASIYER_KODU FROM TB_CARISABIT K, A
     WHERE K.cari_kod = A.cari_kod OR (A.AYNICARI <> '' AND K.AYNICARI = A.AYNICARI)
)
SELECT HATA('Bu cari hesabın stok hareketlerini görme yetkiniz yok.')
 WHERE NOT EXISTS (
       SELECT 1 FROM S
        WHERE (S.PLASIYERMI = 'E' AND S.KULLANICITIPI = 2)
           OR (S.PLASIYERMI = 'H' AND EXISTS (SELECT 1 FROM KARDES WHERE KARDES.cari_kod = S.CARI_KOD))
           OR (S.PLASIYERMI = 'E' AND S.KULLANICITIPI = 1 AND S.P_PLASIYER <> ''
               AND EXISTS (SELECT 1 FROM KARDES WHERE KARDES.PLASIYER_KODU = S.P_PLASIYER))
           OR (S.PLASIYERMI = 'E' AND S.KULLANICITIPI IN (3, 4)
               AND EXISTS (SELECT 1 FROM KARDES WHERE KARDES.cari_kod = S.P_CARI)));

WITH H AS (
-- @include stokhareket_yil.sql
)
SELECT
-- @include stokhareket_kolonlar.sql
  FROM H
 WHERE H.STHAR_ACIKLAMA = :CARIKOD OR H.STHAR_CARIKOD = :CARIKOD
 ORDER BY H.STHAR_TARIH, H.INCKEYNO;
