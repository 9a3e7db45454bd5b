-- ap_MarkaAlisAnaliz: purchases by brand in the current year's months STARTMONTH to ENDMONTH: the
-- lines of the suppliers' invoices (entries of purchase invoices from accounts that are not
-- customers), amounts with VAT.
--
-- @param STARTMONTH  first month, 1 to 12
-- @param ENDMONTH    last month, 1 to 12

SELECT IFNULL(S.MARKA, '') AS marka,
       ROUND(SUM(H.STHAR_GCMIK * H.STHAR_NF * (1 + H.STHAR_KDV / 100.0)), 2) AS alis_tutari
  FROM erp.TBLSTHAR H
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = H.STOK_KODU
 WHERE H.STHAR_BGTIP = 'F' AND H.STHAR_FTIRSIP = '2' AND H.STHAR_GCKOD = 'G'
   AND NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = H.STHAR_ACIKLAMA)
   AND H.STHAR_TARIH >= date('now', 'localtime', 'start of year', printf('%+d months', :STARTMONTH - 1))
   AND H.STHAR_TARIH < date('now', 'localtime', 'start of year', printf('%+d months', :ENDMONTH))
 GROUP BY IFNULL(S.MARKA, '')
 ORDER BY SUM(H.STHAR_GCMIK * H.STHAR_NF) DESC;
