-- The ticked lines of the basket view, as a condition on VW_SEPETFIYAT P: the customer's lines, and
-- unless the whole basket (TUMU) is asked for, only those of the writer, salesman and terminal given.
    P.cari_kodu = :CARIKOD
    AND P.sp_onay = 1
    AND (IFNULL(:TUMU, 0) <> 0
         OR (P.plasiyermi = CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END
             AND P.plasiyer_kodu = IFNULL(:PLASIYERKODU, '')
             AND P.terminal_no = IFNULL(:TERMINALNO, 0)))
