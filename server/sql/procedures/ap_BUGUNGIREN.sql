-- ap_BUGUNGIREN: the items that arrived from suppliers from ILK's day to SON's day (entries of
-- purchase invoices and dispatch notes from accounts that are not customers), with the quantity
-- that came in and the customer's list price. Inactive items are left out.
--
-- @param CARIKOD  the customer whose prices are shown
-- @param ILK      first day
-- @param SON      last day (the whole day)

WITH G AS (
    SELECT H.STOK_KODU, SUM(H.STHAR_GCMIK) AS MIKTAR, MAX(H.STHAR_TARIH) AS TARIH
      FROM erp.TBLSTHAR H
     WHERE H.STHAR_GCKOD = 'G' AND H.STHAR_FTIRSIP = '2' AND H.STHAR_BGTIP IN ('F', 'I')
       AND H.STHAR_TARIH >= date(:ILK) AND H.STHAR_TARIH < date(:SON, '+1 day')
       AND NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = H.STHAR_ACIKLAMA)
     GROUP BY H.STOK_KODU
)
SELECT
-- @include stokliste_kolonlar.sql
       , G.MIKTAR AS STHAR_GCMIK
  FROM G
  JOIN TB_STOKSABIT S ON S.STOK_KODU = G.STOK_KODU
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 WHERE S.AKTIF = 1
 ORDER BY G.TARIH DESC, S.MARKA, S.STOK_KODU;
