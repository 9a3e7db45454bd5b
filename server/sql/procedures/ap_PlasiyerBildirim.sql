-- ap_PlasiyerBildirim: the live notices of a salesman, each with the lines of its order when it
-- names one (one row per line with the item's stock state; a notice without an order is one row
-- with empty line columns).
-- A salesman sees his own notices and those addressed to every salesman.
--
-- @param PLASIYERKODU  the salesman

SELECT B.INCKEYNO AS BILDIRIM_ID,
       B.BASLIK AS BASLIK,
       B.ACIKLAMA AS ACIKLAMA,
       B.SIPARIS_NO AS siparis_no,
       D.stok_kodu AS stok_kodu,
       S.stok_adi AS stok_adi,
       O.cari_kodu AS CARI_KODU,
       D.miktar AS miktar,
       V.TSTOKDURUM AS STOK_DURUM
  FROM TB_PLSBILDIRIM B
  LEFT JOIN tb_siparis O ON O.siparis_no = B.SIPARIS_NO
  LEFT JOIN tb_siparisdetay D ON D.siparis_no = B.SIPARIS_NO
  LEFT JOIN TB_STOKSABIT S ON S.stok_kodu = D.stok_kodu
  LEFT JOIN VW_STOKDURUM V ON V.STOK_KODU = D.stok_kodu
 WHERE B.BITIS_ZAMANI >= date(GETDATE())
   AND (B.PLASIYER_KODU = '' OR B.PLASIYER_KODU = IFNULL(:PLASIYERKODU, ''))
 ORDER BY B.KAYIT_ZAMANI DESC, B.INCKEYNO DESC, D.stok_kodu;
