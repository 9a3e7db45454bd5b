-- ap_SiparisToSepet: puts the items of an earlier order into the basket of the order's customer
-- again. An item already in the basket gets the ordered quantity added to its line; the others get
-- a new line with the order line's note and no pocket discount or special price. Every line written
-- is ticked and takes the caller as its last writer. Items no longer in the catalogue or no longer
-- offered are left out; several lines of one item count as one.
--
-- @param SIPNO         the order number (tb_siparis.siparis_no)
-- @param PLASIYERMI    the writer values: 'E' salesman, 'H' dealer (1/0 are taken too)
-- @param PLASIYERKODU
-- @param TERMINALNO
-- @param KAYITID       the writer code: the customer code of a dealer, the salesman code of a salesman

SELECT HATA('Sipariş bulunamadı.') WHERE NOT EXISTS (SELECT 1 FROM tb_siparis WHERE siparis_no = :SIPNO);

INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, kayit_id,
                      sp_not, sp_onay)
SELECT O.cari_kodu,
       D.stok_kodu,
       SUM(D.miktar),
       CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END,
       IFNULL(:PLASIYERKODU, ''),
       IFNULL(:TERMINALNO, 0),
       IFNULL(:KAYITID, ''),
       MAX(D.sp_not),
       1
  FROM tb_siparis O
  JOIN tb_siparisdetay D ON D.siparis_no = O.siparis_no
  JOIN TB_STOKSABIT S ON S.STOK_KODU = D.stok_kodu AND S.AKTIF = 1
 WHERE O.siparis_no = :SIPNO
 GROUP BY D.stok_kodu
HAVING SUM(D.miktar) > 0
    ON CONFLICT (cari_kodu, stok_kodu) DO UPDATE
   SET miktar = tb_sepet.miktar + excluded.miktar,
       plasiyermi = excluded.plasiyermi,
       plasiyer_kodu = excluded.plasiyer_kodu,
       terminal_no = excluded.terminal_no,
       kayit_id = excluded.kayit_id,
       sp_onay = 1;
