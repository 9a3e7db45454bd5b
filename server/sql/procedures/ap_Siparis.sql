-- ap_Siparis: the customer's orders for the order tracking page, newest first.
--
-- @param CARIKOD  the customer
-- @param ONAY     'H': not yet transferred (waiting 'H' and failed 'X'); 'E': transferred.
--                 Deleted orders are never listed.

SELECT O.siparis_no AS siparis_no,
       O.tarih AS tarih,
       O.genel_toplam AS genel_toplam,
       O.siparis_not AS siparis_not,
       O.entegre_no AS entegre_no,
       O.onaylayan AS onaylayan,
       O.aktaran AS AKTARAN,
       O.onay_tarih AS onay_tarih,
       O.siparis_yanit AS siparis_yanit
  FROM tb_siparis O
 WHERE O.cari_kodu = :CARIKOD
   AND CASE WHEN upper(IFNULL(:ONAY, 'H')) = 'E' THEN O.onaylanmis = 'E' ELSE O.onaylanmis IN ('H', 'X') END
 ORDER BY O.tarih DESC, O.siparis_no DESC;
