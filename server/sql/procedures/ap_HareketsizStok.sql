-- ap_HareketsizStok: items in stock that have not moved (no entry or issue) for DAY days, the largest
-- stock first, with the customer's list price. Inactive items are left out.
--
-- @param CARIKOD  the customer whose prices are shown
-- @param DAY      days without movement

SELECT
-- @include stokliste_kolonlar.sql
  FROM TB_STOKSABIT S
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
 WHERE S.AKTIF = 1 AND D.STOK_BAKIYE > 0
   AND NOT EXISTS (SELECT 1 FROM erp.TBLSTHAR H
                    WHERE H.STOK_KODU = S.STOK_KODU AND H.STHAR_HTUR <> 'A'
                      AND H.STHAR_TARIH >= date('now', 'localtime', printf('-%d days', IFNULL(:DAY, 0))))
 ORDER BY D.STOK_BAKIYE DESC, S.STOK_KODU
 LIMIT 1000;
