-- ap_AramaSorgulama: the stock searches of a salesman and his customers (all when PLAKODU is NULL)
-- from BASTARIH's day to BITTARIH's day, newest first.
--
-- @param PLAKODU   the salesman; NULL: all
-- @param BASTARIH  first day
-- @param BITTARIH  last day (the whole day)

WITH
-- @include arama_kapsam.sql
SELECT KULLID AS KULLID, cari_isim AS cari_isim, ZAMANI AS ZAMANI, KISIT1 AS KISIT1, SONUC AS SONUC
  FROM ARAMA
 ORDER BY ZAMANI DESC, INCKEYNO DESC;
