-- ap_TedarikciStokAciklama: the text shown over "Fabrika Stok": the supplier's description of its
-- stock of the item; a salesman also sees the quantity the supplier holds. No row when the supplier
-- has none of it.
--
-- @param STOKKODU    the item
-- @param PLASIYERMI  true for a salesman
SELECT CASE WHEN S.TEDARIKCI_ACIKLAMA <> '' THEN S.TEDARIKCI_ACIKLAMA ELSE 'Fabrika stoğunda var.' END
       || CASE WHEN IFNULL(:PLASIYERMI, 0) IN (1, '1', 'E', 'true') AND S.TEDARIKCI_MIKTAR > 0
               THEN ' (Fabrika miktarı: ' || printf('%g', S.TEDARIKCI_MIKTAR) || ')' ELSE '' END AS ACIKLAMA
  FROM TB_STOKSABIT S
 WHERE S.STOK_KODU = :STOKKODU
   AND S.TEDARIKCI_STOK = 1;
