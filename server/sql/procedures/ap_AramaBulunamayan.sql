-- ap_AramaBulunamayan: the searches of ap_AramaSorgulama that found nothing, grouped by their text
-- in plain capitals with single spaces: how often, when last, and by whom (customer or salesman codes).
--
-- @param PLAKODU   the salesman; NULL: all
-- @param BASTARIH  first day
-- @param BITTARIH  last day (the whole day)

WITH
-- @include arama_kapsam.sql
, BOS AS (
    SELECT upper(af_EngChange(trim(replace(replace(replace(KISIT1, '  ', ' '), '  ', ' '), '  ', ' ')))) AS ARANAN,
           KULLID, ZAMANI
      FROM ARAMA
     WHERE SONUC = 0 AND trim(KISIT1) <> ''
)
SELECT ARANAN AS ARANAN,
       COUNT(*) AS ADET,
       MAX(ZAMANI) AS SON_TARIH,
       COUNT(DISTINCT KULLID) AS CARI_SAYISI,
       group_concat(DISTINCT KULLID) AS CARILER
  FROM BOS
 GROUP BY ARANAN
 ORDER BY COUNT(*) DESC, MAX(ZAMANI) DESC;
