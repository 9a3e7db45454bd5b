-- ap_SiparisAnaliz: the program's orders of a salesman's customers (every customer when PLASIYERKODU
-- is NULL) placed from BASLANGIC's day to BITIS's day, newest first.
--
-- @param PLASIYERKODU  the salesman; NULL: all
-- @param BASLANGIC     first day
-- @param BITIS         last day (the whole day)

SELECT C.KOD1 AS KOD1,
       O.siparis_no AS siparis_no,
       C.PLASIYER_KODU AS PLSKODU,
       O.cari_kodu AS cari_kod,
       C.cari_isim AS cari_isim,
       O.tarih AS tarih,
       O.SEVKTIPI AS SEVKTIPI,
       O.SEVKFIRMA AS SEVKFIRMA,
       O.entegre_no AS entegre_no,
       O.onaylanmis AS onaylanmis,
       O.plasiyermi AS plasiyermi,
       O.plasiyer_kodu AS plasiyer_kodu,
       O.genel_toplam AS genel_toplam,
       O.siparis_not AS siparis_not,
       O.siparis_yanit AS siparis_yanit,
       CASE WHEN trim(O.siparis_not) <> '' THEN 'E' ELSE 'H' END AS IS_NOT
  FROM tb_siparis O
  JOIN TB_CARISABIT C ON C.cari_kod = O.cari_kodu
 WHERE O.tarih >= date(:BASLANGIC) AND O.tarih < date(:BITIS, '+1 day')
   AND O.onaylanmis <> 'S'
   AND (:PLASIYERKODU IS NULL OR C.PLASIYER_KODU = :PLASIYERKODU)
 ORDER BY O.tarih DESC, O.siparis_no DESC;
