-- ap_GetBannerTr: one page of ten live banner pictures of a position, oldest first. A banner lives
-- from its start time to the end of its end day, as the client's count of live banners has it.
--
-- @param KONUM  the position, 'L' or 'R'
-- @param IPOS   the row offset of the page

SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK
  FROM TB_BANNER
 WHERE BASLAMA_ZAMANI <= GETDATE()
   AND BITIS_ZAMANI >= date(GETDATE())
   AND KONUM = :KONUM
 ORDER BY INCKEYNO
 LIMIT 10 OFFSET MAX(IFNULL(:IPOS, 0), 0);
