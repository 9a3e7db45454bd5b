-- The sales lines of the current year's months STARTMONTH to ENDMONTH, as the rows of a CTE SATIR:
-- the lines of the customers' sales invoices (positive) and return invoices (negative), each with
-- its amount including VAT, so that a customer's lines add up to the invoice movements of the account.
SATIR AS (
    SELECT H.STOK_KODU AS STOK_KODU,
           H.STHAR_ACIKLAMA AS CARI_KOD,
           C.PLASIYER_KODU AS PLASIYER_KODU,
           IFNULL((SELECT S.MARKA FROM TB_STOKSABIT S WHERE S.STOK_KODU = H.STOK_KODU), '') AS MARKA,
           CASE WHEN H.STHAR_GCKOD = 'C' THEN 1 ELSE -1 END * H.STHAR_GCMIK AS MIKTAR,
           CASE WHEN H.STHAR_GCKOD = 'C' THEN 1 ELSE -1 END
               * H.STHAR_GCMIK * H.STHAR_NF * (1 + H.STHAR_KDV / 100.0) AS TUTAR
      FROM erp.TBLSTHAR H
      JOIN TB_CARISABIT C ON C.cari_kod = H.STHAR_ACIKLAMA
     WHERE H.STHAR_BGTIP = 'F'
       AND ((H.STHAR_FTIRSIP = '1' AND H.STHAR_GCKOD = 'C') OR (H.STHAR_FTIRSIP = '2' AND H.STHAR_GCKOD = 'G'))
       AND H.STHAR_TARIH >= date('now', 'localtime', 'start of year', printf('%+d months', :STARTMONTH - 1))
       AND H.STHAR_TARIH < date('now', 'localtime', 'start of year', printf('%+d months', :ENDMONTH))
)
