-- ap_SepetDeleteID: deletes one basket line.
--
-- @param KEY  the line's inckeyno
DELETE FROM tb_sepet WHERE inckeyno = :KEY;
