-- ap_SepetDelete: empties the chosen lines of a customer's basket, ticked or not.
--
-- @param CARIKOD       the customer
-- @param PLASIYERMI    the caller's writer values, as for ap_Sepet
-- @param PLASIYERKODU
-- @param TERMINALNO
-- @param TUMU          true: every line of the customer; false: the caller's own lines
DELETE FROM tb_sepet
 WHERE cari_kodu = :CARIKOD
   AND (IFNULL(:TUMU, 0) <> 0
        OR (plasiyermi = CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END
            AND plasiyer_kodu = IFNULL(:PLASIYERKODU, '')
            AND terminal_no = IFNULL(:TERMINALNO, 0)));
