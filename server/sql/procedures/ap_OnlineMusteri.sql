-- ap_OnlineMusteri: the dealers whose program is running now, for a salesman's list. A session is
-- live while it has not logged out and has shown a sign of life in the last twelve hours (a crashed
-- program never logs out). A salesman sees only his own customers; no salesman code lists all.
--
-- @param PLASIYERKODU  the salesman, or NULL for every customer
-- @param COMPANY       the installation's brand (one installation per server here)

SELECT C.cari_kod AS cari_kod,
       C.cari_isim AS cari_isim,
       CASE WHEN O.WANIP <> '' THEN O.WANIP ELSE O.LANIP END AS UIP,
       O.TERMINAL_NO AS UTERM,
       O.VERSIYON AS UVERSIYON,
       O.SORGU_SAYISI AS SORGU_SAYISI,
       O.AKTIF_SURE AS AKTIF_SURE,
       O.GIRIS_ZAMANI AS UTIME,
       printf('%02d:%02d',
              (strftime('%s', GETDATE()) - strftime('%s', O.GIRIS_ZAMANI)) / 3600,
              (strftime('%s', GETDATE()) - strftime('%s', O.GIRIS_ZAMANI)) / 60 % 60) AS PERIOD
  FROM TB_OTURUM O
  JOIN TB_CARISABIT C ON C.cari_kod = O.CARI_KOD
 WHERE O.CIKIS_ZAMANI IS NULL
   AND O.PLASIYERMI = 'H'
   AND O.SON_ISLEM_ZAMANI >= datetime(GETDATE(), '-12 hours')
   AND (IFNULL(:PLASIYERKODU, '') = '' OR C.PLASIYER_KODU = :PLASIYERKODU)
 ORDER BY C.cari_kod;
