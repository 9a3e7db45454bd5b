-- ap_SepetKarsilanabilirTutar: the part of the basket that the stock can satisfy now: net total and
-- its VAT of the ticked lines, each line counted only for the quantity the main location's balance
-- covers, min(miktar, max(balance, 0)). Prices as ap_Sepet shows them (VW_SEPETFIYAT). One row.
--
-- @param CARIKOD       the customer
-- @param PLASIYERMI    the reader's writer values, as for ap_Sepet
-- @param PLASIYERKODU
-- @param TERMINALNO
-- @param TUMU          true: every line of the customer; false: the reader's own lines
WITH L AS (
    SELECT P.NETFIYAT AS NETFIYAT,
           P.KDV_ORANI AS KDV_ORANI,
           MIN(P.miktar, MAX(IFNULL((SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = P.stok_kodu), 0), 0)) AS MIKTAR
      FROM VW_SEPETFIYAT P
     WHERE
-- @include sepet_secili.sql
)
SELECT ROUND(IFNULL(SUM(ROUND(L.NETFIYAT * L.MIKTAR, 2)), 0), 2) AS TOPLAMTUTAR,
       ROUND(IFNULL(SUM(ROUND(L.NETFIYAT * L.MIKTAR * L.KDV_ORANI / 100.0, 2)), 0), 2) AS KDVTUTAR
  FROM L;
