-- ap_FiyatiDegisen: items whose list price changed in the last DAY days, the latest change first, with
-- the price before the first change of the period (FIAT1, in lira at today's rate, like the list price)
-- and the customer's list price now. Inactive items are left out.
--
-- @param CARIKOD  the customer whose prices are shown
-- @param DAY      days back

WITH G AS (
    SELECT P.STOK_KODU, MAX(P.TARIH) AS TARIH,
           (SELECT P2.ESKI_FIAT FROM TB_STOKFIYATGECMIS P2
             WHERE P2.STOK_KODU = P.STOK_KODU
               AND P2.TARIH >= date('now', 'localtime', printf('-%d days', IFNULL(:DAY, 0)))
             ORDER BY P2.TARIH, P2.INCKEYNO LIMIT 1) AS FIAT1
      FROM TB_STOKFIYATGECMIS P
     WHERE P.TARIH >= date('now', 'localtime', printf('-%d days', IFNULL(:DAY, 0)))
     GROUP BY P.STOK_KODU
)
SELECT
-- @include stokliste_kolonlar.sql
       , CASE WHEN S.DOVIZ_FIAT > 0 THEN ROUND(F.LISTE_FIAT * G.FIAT1 / S.DOVIZ_FIAT, 2) ELSE G.FIAT1 END AS FIAT1,
       G.TARIH AS DEGISIM_TARIHI
  FROM G
  JOIN TB_STOKSABIT S ON S.STOK_KODU = G.STOK_KODU
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = S.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = S.STOK_KODU
 WHERE S.AKTIF = 1
 ORDER BY G.TARIH DESC, S.STOK_KODU;
