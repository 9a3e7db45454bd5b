-- ap_CariHareketDokumu: the printed statement of a customer: the rows of ap_CariHareket (current
-- year, carried-over balance first, running balance) with the customer's header for the print.
--
-- @param  CARIKOD    the customer
-- @output TBORC      total debit of the rows
-- @output TALACAK    total credit of the rows
-- @output CARIISIM   name, address, province, district and phone of the ERP account card (the
-- @output CARIADRES  program's customer name when the ERP has no card)
-- @output CARIL
-- @output CARIILCE
-- @output CARITEL

INSERT OR REPLACE INTO proc_out (name, value)
WITH
-- @include yil_bu.sql
,
-- @include cari_hareket.sql
SELECT 'TBORC', ROUND(IFNULL(SUM(BORC), 0), 2) FROM HAREKET
UNION ALL SELECT 'TALACAK', ROUND(IFNULL(SUM(ALACAK), 0), 2) FROM HAREKET;

INSERT OR REPLACE INTO proc_out (name, value)
WITH K AS (
    SELECT COALESCE(NULLIF(E.CARI_ISIM, ''), P.cari_isim, '') AS ISIM,
           IFNULL(E.CARI_ADRES, '') AS ADRES, IFNULL(E.CARI_IL, '') AS IL,
           IFNULL(E.CARI_ILCE, '') AS ILCE, IFNULL(E.CARI_TEL, '') AS TEL
      FROM (SELECT :CARIKOD AS KOD) Q
      LEFT JOIN TBLCASABIT E ON E.CARI_KOD = Q.KOD
      LEFT JOIN TB_CARISABIT P ON P.cari_kod = Q.KOD
)
SELECT 'CARIISIM', ISIM FROM K
UNION ALL SELECT 'CARIADRES', ADRES FROM K
UNION ALL SELECT 'CARIL', IL FROM K
UNION ALL SELECT 'CARIILCE', ILCE FROM K
UNION ALL SELECT 'CARITEL', TEL FROM K;

WITH
-- @include yil_bu.sql
,
-- @include cari_hareket.sql
SELECT date(TARIH) AS TARIH, BELGE_NO, date(VADE_TARIHI) AS VADE_TARIHI, BORC, ALACAK, BAKIYE, ACIKLAMA
  FROM HAREKET
 ORDER BY SIRA, TARIH, K
