-- ap_MSiparisBak: the open balances of a customer's ERP orders: every order line dated within the two
-- days that still has something to deliver, with the item's state, equivalents and the net amount of
-- the remaining quantity. A line is open as in the order merge.
--
-- @param  CARKODS   the customer
-- @param  ILKTARIH  first order day
-- @param  SONTARIH  last order day

SELECT T.FISNO AS FISNO,
       T.STHAR_TARIH AS sthar_tarih,
       T.STOK_KODU AS stok_kodu,
       IFNULL(V.stok_adi, '') AS stok_Adi,
       IFNULL(V.URETICI_KODU, '') AS URETICI_KODU,
       IFNULL(V.MARKA, '') AS MARKA,
       CASE WHEN IFNULL(V.MUADIL_GRUP, 0) = 0 THEN 0
            ELSE (SELECT COUNT(*) - 1 FROM TB_STOKSABIT E WHERE E.MUADILID = V.MUADIL_GRUP) END AS muadil,
       IFNULL(V.MUADIL_GRUP, 0) AS muadil_kod,
       IFNULL(V.stok_durum, '5YOK') AS STOK_DURUM,
       IFNULL(V.STOK_BAKIYE, 0) AS STOK_BAKIYE,
       T.STHAR_GCMIK AS STHAR_GCMIK,
       T.FIRMA_DOVTUT AS TESLIMMIK,
       T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK,
       ROUND((T.STHAR_GCMIK - T.FIRMA_DOVTUT) * T.STHAR_NF, 2) AS NETTUTAR
  FROM TBLSIPATRA T
  JOIN TBLSIPAMAS M ON M.FATIRS_NO = T.FISNO AND M.FTIRSIP = T.STHAR_FTIRSIP AND M.CARI_KODU = T.STHAR_ACIKLAMA
  LEFT JOIN VW_LISTE V ON V.stok_kodu = T.STOK_KODU
 WHERE M.CARI_KODU = :CARKODS
   AND T.STHAR_FTIRSIP = '6' AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H'
   AND IFNULL(M.UPDATE_KODU, '') <> 'Y' AND M.TIPI NOT IN (1, 3) AND IFNULL(T.C_YEDEK6, '') <> 'P'
   AND T.STHAR_GCMIK > T.FIRMA_DOVTUT
   AND date(T.STHAR_TARIH) BETWEEN date(:ILKTARIH) AND date(:SONTARIH)
 ORDER BY T.STHAR_TARIH, T.FISNO, T.STRA_SIPKONT;
