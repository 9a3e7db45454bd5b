-- ap_KritikStok: the critical stock report: active items with a minimum stock whose balance in the
-- main location is at or below it, with movements, open order quantities and prices.
-- STOK_MUSSIPMIK is what customers ordered and still wait for, stok_satsipmik what was ordered
-- from suppliers and has not come yet. SATIS_FIAT1 is the list price in TL, SATIS_FIAT2 in the
-- item's currency.
WITH K AS (
    SELECT S.STOK_KODU, S.REEL_KOD,
           (SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = S.STOK_KODU) AS BAKIYE
      FROM TB_STOKSABIT S
     WHERE S.AKTIF = 1 AND S.ASGARI_STOK > 0
)
SELECT S.STOK_KODU AS stok_kodu,
       S.STOK_ADI AS stok_adi,
       S.URETICI_KODU AS URETICI_KODU,
       S.MARKA AS marka,
       S.KOD_2 AS KOD_2,
       S.KOD_3 AS KOD_3,
       IFNULL((SELECT SUM(H.STHAR_GCMIK) FROM erp.TBLSTHAR H WHERE H.STOK_KODU = K.REEL_KOD AND H.STHAR_GCKOD = 'G'), 0)
           AS GIRIS_MIK,
       IFNULL((SELECT SUM(H.STHAR_GCMIK) FROM erp.TBLSTHAR H WHERE H.STOK_KODU = K.REEL_KOD AND H.STHAR_GCKOD = 'C'), 0)
           AS CIKIS_MIK,
       K.BAKIYE AS STOK_BAKIYE,
       S.ASGARI_STOK AS asgari_stok,
       S.AZAMI_STOK AS AZAMI_STOK,
       IFNULL((SELECT SUM(MAX(T.STHAR_GCMIK - T.FIRMA_DOVTUT, 0)) FROM erp.TBLSIPATRA T
                WHERE T.STOK_KODU = K.REEL_KOD AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H'
                  AND IFNULL(T.C_YEDEK6, '') <> 'P'), 0) AS STOK_MUSSIPMIK,
       IFNULL((SELECT SUM(MAX(T.STHAR_GCMIK - T.FIRMA_DOVTUT, 0)) FROM erp.TBLSIPATRA T
                WHERE T.STOK_KODU = K.REEL_KOD AND T.STHAR_GCKOD = 'G' AND T.STHAR_HTUR = 'H'
                  AND IFNULL(T.C_YEDEK6, '') <> 'P'), 0) AS stok_satsipmik,
       ROUND(S.DOVIZ_FIAT * CASE WHEN S.DOVIZ_ID = 0 THEN 1.0
                                 ELSE IFNULL((SELECT DV.DOVIZ_DEGER FROM TB_DOVIZ DV WHERE DV.DOVIZ_ID = S.DOVIZ_ID), 0)
                            END, 4) AS SATIS_FIAT1,
       S.DOVIZ_FIAT AS SATIS_FIAT2,
       S.alis_fiat1 AS ALIS_FIAT1,
       S.ALIS_FIAT2 AS ALIS_FIAT2
  FROM K
  JOIN TB_STOKSABIT S ON S.STOK_KODU = K.STOK_KODU
 WHERE K.BAKIYE <= S.ASGARI_STOK
 ORDER BY S.MARKA, S.STOK_KODU;
