-- ap_GetPlasiyer: the salesman codes an order can be given, each once, with the name of its first
-- active login (the representative card's name when the code has one).

SELECT P.PLASIYER_KODU AS PLASIYER_KODU,
       IFNULL(NULLIF((SELECT K.ACIKLAMA FROM TB_PLSKAYIT K WHERE K.KOD = P.PLASIYER_KODU), ''), MIN(P.ACIKLAMA)) AS ACIKLAMA
  FROM TB_PLASIYER P
 WHERE P.PLASIYER_KODU <> '' AND P.AKTIF = 'E'
 GROUP BY P.PLASIYER_KODU
 ORDER BY P.PLASIYER_KODU;
