-- ap_AlinanUrunler: what the customer bought this year and last year (the lines of its invoices and
-- dispatch notes), newest first, with today's list price.
--
-- @param CARIKOD  the customer

SELECT
-- @include stokliste_kolonlar.sql
       , H.STHAR_GCMIK AS STHAR_GCMIK,
       date(H.STHAR_TARIH) AS STHAR_TARIH,
       H.FISNO AS FISNO
  FROM erp.TBLSTHAR H
  JOIN TB_STOKSABIT S ON S.STOK_KODU = H.STOK_KODU
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 WHERE H.STHAR_ACIKLAMA = :CARIKOD AND H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP IN ('1', '3')
   AND H.STHAR_TARIH >= date('now', 'localtime', 'start of year', '-1 year')
 ORDER BY H.STHAR_TARIH DESC, H.INCKEYNO DESC;
