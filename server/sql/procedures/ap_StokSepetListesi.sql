-- ap_StokSepetListesi: every basket line of one item, of all customers, oldest first.
--
-- @param STOKKODU  the item
SELECT SP.kayit_zamani AS KAYIT_ZAMANI,
       SP.stok_kodu AS STOK_KODU,
       IFNULL(S.STOK_ADI, '') AS STOK_ADI,
       IFNULL(C.cari_isim, SP.cari_kodu) AS CARI_ISIM,
       SP.miktar AS MIKTAR,
       SP.terminal_no AS TERMINAL_NO,
       SP.kayit_id AS KAYIT_ID,
       SP.plasiyermi AS PLASIYERMI,
       SP.sp_not AS SP_NOT
  FROM tb_sepet SP
  LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = SP.stok_kodu
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = SP.cari_kodu
 WHERE SP.stok_kodu = :STOKKODU
 ORDER BY SP.kayit_zamani, SP.inckeyno;
