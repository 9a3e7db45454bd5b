-- ap_CokSatan: the hundred items sold most (by quantity, all customers) in the last 90 days, with the
-- customer's list price. Inactive items are left out.
--
-- @param CARIKOD  the customer whose prices are shown

WITH SATIS AS (
    SELECT H.STOK_KODU, SUM(H.STHAR_GCMIK) AS MIKTAR
      FROM erp.TBLSTHAR H
     WHERE H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP IN ('1', '3')
       AND H.STHAR_TARIH >= date('now', 'localtime', '-90 days')
     GROUP BY H.STOK_KODU
     ORDER BY SUM(H.STHAR_GCMIK) DESC
     LIMIT 100
)
SELECT
-- @include stokliste_kolonlar.sql
       , SATIS.MIKTAR AS SATIS_MIKTAR
  FROM SATIS
  JOIN TB_STOKSABIT S ON S.STOK_KODU = SATIS.STOK_KODU
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 WHERE S.AKTIF = 1
 ORDER BY SATIS.MIKTAR DESC, S.STOK_KODU;
