-- ap_GetFooterTr: one page of ten live footer pictures, newest first; live as the banners are.
--
-- @param IPOS   the row offset of the page

SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK
  FROM TB_FOOTER
 WHERE BASLAMA_ZAMANI <= GETDATE()
   AND BITIS_ZAMANI >= date(GETDATE())
 ORDER BY INCKEYNO DESC
 LIMIT 10 OFFSET MAX(IFNULL(:IPOS, 0), 0);
