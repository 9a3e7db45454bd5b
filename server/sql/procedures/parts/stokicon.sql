-- The purchase and basket code of the item S for the customer of F (STOKICON): "1" bought this
-- year, "2" last year, "3" in the customer's basket, "4" in other customers' baskets. One look-up of
-- the customer's purchases of the item since the start of last year and one of the item's basket
-- lines; the year's start is worked out once per call.
       (SELECT CASE WHEN max(H.STHAR_TARIH) >= (SELECT strftime('%Y-01-01', 'now', 'localtime')) THEN '1' ELSE '' END
               || CASE WHEN min(H.STHAR_TARIH) < (SELECT strftime('%Y-01-01', 'now', 'localtime')) THEN '2' ELSE '' END
          FROM erp.TBLSTHAR H
         WHERE H.STOK_KODU = S.REEL_KOD AND H.STHAR_GCKOD = 'C' AND H.STHAR_ACIKLAMA = F.CARI_KOD
           AND H.STHAR_TARIH >= (SELECT strftime('%Y-01-01', 'now', 'localtime', '-1 year')))
       || (SELECT CASE WHEN max(SP.cari_kodu = F.CARI_KOD) THEN '3' ELSE '' END
                  || CASE WHEN max(SP.cari_kodu <> F.CARI_KOD) THEN '4' ELSE '' END
             FROM tb_sepet SP WHERE SP.stok_kodu = S.STOK_KODU) AS STOKICON,
