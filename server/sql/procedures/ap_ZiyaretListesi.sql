-- ap_ZiyaretListesi: the salesmen's visit days in a date range: every customer and day with a visit
-- or a collection, the salesman who recorded it and the day's collections in total (0 without any).
--
-- @param  PLSKODU  the salesman; NULL: every salesman
-- @param  BAS      first day
-- @param  BIT      last day

WITH GUNLER AS (
         SELECT cari_kod AS CARI_KOD, date(tarih) AS TARIH, plasiyer_kodu AS PLASIYER_KODU
           FROM TB_ZIYARET
          WHERE date(tarih) BETWEEN date(:BAS) AND date(:BIT)
         UNION
         SELECT TL_CARIKOD, date(TL_TARIH), TL_KAYDEDEN
           FROM TB_TAHSILATLISTESI
          WHERE date(TL_TARIH) BETWEEN date(:BAS) AND date(:BIT)),
     TOPLAM AS (
         SELECT TL_CARIKOD AS CARI_KOD, date(TL_TARIH) AS TARIH, TL_KAYDEDEN AS PLASIYER_KODU,
                SUM(TL_MIKTAR) AS TAHSILAT
           FROM TB_TAHSILATLISTESI
          WHERE date(TL_TARIH) BETWEEN date(:BAS) AND date(:BIT)
          GROUP BY TL_CARIKOD, date(TL_TARIH), TL_KAYDEDEN)
SELECT G.PLASIYER_KODU, G.TARIH, G.CARI_KOD, C.cari_isim AS CARI_ISIM, C.IL, C.ILCE,
       ROUND(IFNULL(T.TAHSILAT, 0), 2) AS TAHSILAT
  FROM GUNLER G
  JOIN TB_CARISABIT C ON C.cari_kod = G.CARI_KOD
  LEFT JOIN TOPLAM T ON T.CARI_KOD = G.CARI_KOD AND T.TARIH = G.TARIH AND T.PLASIYER_KODU = G.PLASIYER_KODU
 WHERE :PLSKODU IS NULL OR G.PLASIYER_KODU = :PLSKODU
 ORDER BY G.TARIH DESC, G.PLASIYER_KODU, C.cari_isim;
