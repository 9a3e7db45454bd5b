-- The sources and order of the stock list's rows, after its columns.
  FROM temp.liste_sira M
  CROSS JOIN TB_STOKSABIT S ON S.rowid = M.RID
  JOIN VW_CARIFIYAT F ON F.CARI_KOD = :CARIKOD AND F.STOK_KODU = M.STOK_KODU
  JOIN VW_STOKDURUM D ON D.STOK_KODU = M.STOK_KODU
 ORDER BY M.SIRA;
