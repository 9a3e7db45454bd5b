-- ap_GetStokBilgi: the note of an item: the program's own note, else the ERP's stock information.
-- No row when it has neither.
--
-- @param STOKKODU  the item
SELECT N.BILGI AS BILGI
  FROM (SELECT S.STOK_NOTU AS BILGI, 1 AS SIRA
          FROM TB_STOKSABIT S
         WHERE S.STOK_KODU = :STOKKODU AND S.STOK_NOTU <> ''
        UNION ALL
        SELECT B.BILGI, 2
          FROM TB_STOKSABIT S
          JOIN erp.TBLSTOKBIL B ON B.STOK_KODU = S.REEL_KOD
         WHERE S.STOK_KODU = :STOKKODU AND B.BILGI <> '') N
 ORDER BY N.SIRA
 LIMIT 1;
