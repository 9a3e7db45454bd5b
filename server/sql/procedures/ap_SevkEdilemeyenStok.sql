-- ap_SevkEdilemeyenStok: open lines of the ERP customer orders that cannot ship for want of stock, for
-- the sales-support page, with what the open supplier orders of the item still bring
-- (stok_satsipmik). A line is open as in the order merge.

SELECT C.KOD1 AS kod1,
       C.PLASIYER_KODU AS PLASIYER_KODU,
       C.cari_kod AS CARI_KOD,
       C.cari_isim AS cari_isim,
       T.FISNO AS fisno,
       T.STHAR_TARIH AS tarih,
       T.STOK_KODU AS stok_kodu,
       V.STOK_ADI AS stok_adi,
       IFNULL(S.URETICI_KODU, V.URETICI_KODU) AS URETICI_KODU,
       IFNULL(S.MARKA, '') AS MARKA,
       IFNULL(S.GRUP_KODU, V.GRUP_KODU) AS GRUP_KODU,
       IFNULL(S.KOD_1, '') AS KOD_1,
       IFNULL(S.KOD_2, '') AS KOD_2,
       IFNULL(S.KOD_3, '') AS KOD_3,
       T.STHAR_GCMIK AS miktar,
       T.FIRMA_DOVTUT AS TESLIMMIK,
       T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK,
       CASE WHEN P.KALAN > 0 THEN 'SATICI SİPARİŞİ BEKLENİYOR' ELSE 'STOK YOK' END AS durumu,
       IFNULL(P.KALAN, 0) AS stok_satsipmik,
       ROUND((T.STHAR_GCMIK - T.FIRMA_DOVTUT) * T.STHAR_NF, 2) AS kalantutar
  FROM TBLSIPATRA T
  JOIN TBLSIPAMAS M ON M.FATIRS_NO = T.FISNO AND M.FTIRSIP = T.STHAR_FTIRSIP AND M.CARI_KODU = T.STHAR_ACIKLAMA
  JOIN PYX_VW_STOKSABIT V ON V.STOK_KODU = T.STOK_KODU
  JOIN TB_CARISABIT C ON C.cari_kod = M.CARI_KODU
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = T.STOK_KODU
  LEFT JOIN (SELECT G.STOK_KODU, SUM(G.STHAR_GCMIK - G.FIRMA_DOVTUT) AS KALAN
               FROM TBLSIPATRA G
              WHERE G.STHAR_GCKOD = 'G' AND G.STHAR_HTUR = 'H' AND G.STHAR_GCMIK > G.FIRMA_DOVTUT
              GROUP BY G.STOK_KODU) P ON P.STOK_KODU = T.STOK_KODU
 WHERE T.STHAR_FTIRSIP = '6' AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H'
   AND IFNULL(M.UPDATE_KODU, '') <> 'Y' AND M.TIPI NOT IN (1, 3) AND IFNULL(T.C_YEDEK6, '') <> 'P'
   AND T.STHAR_GCMIK > T.FIRMA_DOVTUT
   AND V.STOK_BAKIYE <= 0
 ORDER BY C.KOD1, C.PLASIYER_KODU, C.cari_kod, T.STHAR_TARIH, T.FISNO, T.STRA_SIPKONT;
