-- ap_TakipListesi: the follow list of a customer: the items it waits for, with the quantity wanted.
--
-- @param  CARIKOD  the customer

SELECT F.INCKEYNO AS INCKEYNO,
       F.STOK_KODU AS stok_kodu,
       IFNULL(S.STOK_ADI, '') AS stok_Adi,
       IFNULL(S.MARKA, '') AS MARKA,
       IFNULL(S.URETICI_KODU, '') AS URETICI_KODU,
       F.MIKTAR AS MIKTAR
  FROM tb_stoktakiplistesi F
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = F.STOK_KODU
 WHERE F.CARI_KODU = :CARIKOD
 ORDER BY F.KAYIT_ZAMANI, F.INCKEYNO;
