-- ap_CariSepetSevkTipiGetir: the shipment types offered in the order information dialog. The first
-- row is the placeholder 'Seçiniz', which may not be chosen; then the active types the reader may
-- see (TB_SEVKTIPI: PLASIYER_GORUR for a salesman, MUSTERI_GORUR for a dealer) in their order.
-- SEVK_DETAY is the customer's last order with that shipment type ('dd.mm.yyyy - Sipariş No : n'),
-- empty when there is none; deleted orders do not count. With no type to offer there is no row at
-- all, so the dialog takes a typed shipment type instead.
--
-- @param CARIKOD  the customer
-- @param TIP      true (or 'E') for a salesman

SELECT SEVK_TIPI, SEVK_ACIKLAMA, SEVK_DETAY
  FROM (
    SELECT 0 AS GRUP, 0 AS SIRA, 'Seçiniz' AS SEVK_TIPI, 'Lütfen sevk şeklini seçiniz.' AS SEVK_ACIKLAMA,
           '' AS SEVK_DETAY
     WHERE EXISTS (SELECT 1 FROM TB_SEVKTIPI T
                    WHERE T.AKTIF = 1
                      AND CASE WHEN upper(IFNULL(:TIP, '')) IN ('E', '1', 'TRUE')
                               THEN T.PLASIYER_GORUR ELSE T.MUSTERI_GORUR END = 1)
    UNION ALL
    SELECT 1, T.SIRA, T.SEVK_TIPI, T.SEVK_ACIKLAMA,
           IFNULL((SELECT strftime('%d.%m.%Y', O.tarih) || ' - Sipariş No : ' || O.siparis_no
                     FROM tb_siparis O
                    WHERE O.cari_kodu = :CARIKOD
                      AND O.SEVKFIRMA = T.SEVK_TIPI
                      AND O.onaylanmis <> 'S'
                    ORDER BY O.tarih DESC, O.siparis_no DESC
                    LIMIT 1), '')
      FROM TB_SEVKTIPI T
     WHERE T.AKTIF = 1
       AND CASE WHEN upper(IFNULL(:TIP, '')) IN ('E', '1', 'TRUE')
                THEN T.PLASIYER_GORUR ELSE T.MUSTERI_GORUR END = 1
  )
 ORDER BY GRUP, SIRA, SEVK_TIPI;
