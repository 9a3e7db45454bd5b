-- ap_BekleyenSiparisMiktar: how much of an item the customer has ordered before and not yet
-- received. One row, the quantity in its first column (0 when nothing is open). It adds
--   * the program's orders still waiting for the transfer to the ERP (onaylanmis 'H', or 'X' when
--     the transfer failed), all their lines of the item;
--   * the open remainder of the ERP's customer order lines of the item ordered by the customer
--     (STHAR_ACIKLAMA), open as the ERP's order book counts it (the same condition as the stock
--     record's open-order look-up), ordered quantity less delivered (FIRMA_DOVTUT); a line whose
--     remainder has a cancel request (tb_siparisbakiyeislem, IPTAL) is left out.
-- Transferred program orders are counted through their ERP order only; deleted ones not at all.
-- The ERP keeps the item under its real code (TB_STOKSABIT.REEL_KOD).
--
-- @param STOKKODU  the item
-- @param CARIKODU  the customer
SELECT ROUND(
           IFNULL((SELECT SUM(D.miktar)
                     FROM tb_siparis O
                     JOIN tb_siparisdetay D ON D.siparis_no = O.siparis_no
                    WHERE O.cari_kodu = :CARIKODU
                      AND O.onaylanmis IN ('H', 'X')
                      AND D.stok_kodu = :STOKKODU), 0)
         + IFNULL((SELECT SUM(MAX(CASE WHEN T.L_YEDEK9 = -1 THEN T.STHAR_GCMIK2 ELSE T.STHAR_GCMIK END
                                  - T.FIRMA_DOVTUT, 0))
                     FROM erp.TBLSIPATRA T
                    WHERE T.STOK_KODU = IFNULL((SELECT S.REEL_KOD FROM TB_STOKSABIT S WHERE S.STOK_KODU = :STOKKODU),
                                               :STOKKODU)
                      AND T.STHAR_ACIKLAMA = :CARIKODU
                      AND T.STHAR_GCKOD = 'C'
                      AND T.STHAR_HTUR = 'H'
                      AND IFNULL(T.C_YEDEK6, '') <> 'P'
                      AND ((T.L_YEDEK9 <> -1 AND (T.STHAR_GCMIK > T.FIRMA_DOVTUT OR T.STHAR_MALFISK <> T.FIRMA_DOVMAL))
                        OR (T.L_YEDEK9 = -1 AND (T.STHAR_GCMIK2 <> T.FIRMA_DOVTUT OR T.KKMALF <> T.FIRMA_DOVMAL)))
                      AND NOT EXISTS (SELECT 1 FROM tb_siparisbakiyeislem B
                                       WHERE B.cari_kod = T.STHAR_ACIKLAMA
                                         AND B.siparis_no = T.FISNO AND B.islem = 'IPTAL'
                                         AND B.stok_kodu IN (T.STOK_KODU, :STOKKODU))), 0),
       4) AS MIKTAR;
