-- ap_OncekiSeneCariToplam: one row, the total debit (first column) and credit (second column) of
-- the rows of ap_OncekiSeneCariHareket.
--
-- @param  CARIKOD   the customer

WITH
-- @include yil_onceki.sql
,
-- @include cari_hareket.sql
SELECT ROUND(IFNULL(SUM(BORC), 0), 2) AS TBORC, ROUND(IFNULL(SUM(ALACAK), 0), 2) AS TALACAK
  FROM HAREKET
