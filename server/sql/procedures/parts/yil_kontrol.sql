-- Refuses a year value (:YIL) that TB_STOKTABLO does not list: only a listed value selects a table.
SELECT HATA('Seçilen yılın stok hareketleri bulunamadı.')
 WHERE NOT EXISTS (SELECT 1 FROM TB_STOKTABLO WHERE SIRKET = :YIL);
