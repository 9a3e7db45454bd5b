-- The sources and order of the stock list's rows, after its columns; the price and the per-item
-- figures are joined by the item's rowid, which spares a look-up of its code in each.
  FROM temp.liste_sira M
  CROSS JOIN TB_STOKSABIT S ON S.rowid = M.RID
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.RID = M.RID
  JOIN VW_STOKDURUM D ON D.RID = M.RID
 ORDER BY M.SIRA;
