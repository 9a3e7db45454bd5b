-- ap_OncekiSeneCariHareket: the statement rows of a customer for the previous calendar year, in the
-- columns of ap_CariHareketDokumu: the balance carried over from before it first, the running
-- balance, which ends at the balance the current year carries over.
--
-- @param  CARIKOD   the customer

WITH
-- @include yil_onceki.sql
,
-- @include cari_hareket.sql
SELECT date(TARIH) AS TARIH, BELGE_NO, date(VADE_TARIHI) AS VADE_TARIHI, BORC, ALACAK, BAKIYE, ACIKLAMA
  FROM HAREKET
 ORDER BY SIRA, TARIH, K
