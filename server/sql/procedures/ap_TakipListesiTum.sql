-- ap_TakipListesiTum: the follow lists of a salesman's customers with the item's stock and list price.
--
-- @param  PLASIYERKODU  the salesman; NULL: every customer

SELECT F.CARI_KODU AS CARI_KOD,
       IFNULL(C.cari_isim, '') AS CARI_ISIM,
       F.STOK_KODU AS STOK_KODU,
       IFNULL(V.stok_adi, '') AS STOK_ADI,
       IFNULL(V.URETICI_KODU, '') AS URETICI_KODU,
       IFNULL(C.PLASIYER_KODU, '') AS PLASIYER_KODU,
       F.KAYIT_ZAMANI AS KAYIT_ZAMANI,
       IFNULL(V.MARKA, '') AS MARKA,
       IFNULL(V.STOK_BAKIYE, 0) AS STOK_BAKIYE,
       IFNULL(S.DOVIZ_FIAT, 0) AS LISTE_FIYATI,
       F.MIKTAR AS MIKTAR
  FROM tb_stoktakiplistesi F
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = F.CARI_KODU
  LEFT JOIN VW_LISTE V ON V.stok_kodu = F.STOK_KODU
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = F.STOK_KODU
 WHERE :PLASIYERKODU IS NULL OR C.PLASIYER_KODU = :PLASIYERKODU
 ORDER BY C.cari_isim, F.KAYIT_ZAMANI;
