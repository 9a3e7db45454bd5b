-- ap_BekleyenSiparis: the orders waiting for staff: state 'H' (waiting) and 'X' (a transfer failed,
-- HATAACK tells why). Transferred ('E') and deleted ('S') orders are not listed. Oldest first, so
-- the last row is the newest order.
--   ONAYLANMIS  the state as shown: 'Beklemede' or 'Hata Aktarılamadı'; ONAY_KODU the state letter
--   KILIT_SEBEP who locked the order and why (empty for a free order)
--   IS_NOT      'E' when the order has a note
--   YETKILI     who placed the order: 'Plasiyer <name or code>' or 'Bayi'
--   kilit_sifre always empty: the lock secret never leaves the server; unlocking is a conditional
--               update that compares it on the server
--
-- @param KILIT  'H': locked orders are left out; anything else or nothing: all waiting orders

SELECT CASE WHEN O.kilitli = 'E'
            THEN trim(O.kilit_kullanici || CASE WHEN O.kilit_aciklama <> '' THEN ': ' || O.kilit_aciklama ELSE '' END)
            ELSE '' END AS KILIT_SEBEP,
       O.siparis_no AS siparis_no,
       COALESCE((SELECT B.SUBE_ADI FROM TB_SUBELER B WHERE B.SUBE_KODU = O.SUBE_KODU AND B.DEPO_KODU = O.DEPO_KODU),
                (SELECT B.SUBE_ADI FROM TB_SUBELER B WHERE B.SUBE_KODU = O.SUBE_KODU ORDER BY B.SIRA LIMIT 1),
                (SELECT AY.SUBE_ADI FROM tb_ayarlar AY WHERE AY.SUBE_KODU = O.SUBE_KODU),
                '') AS SUBEADI,
       O.tarih AS tarih,
       O.SEVKTIPI AS SEVKTIPI,
       O.SEVKFIRMA AS SEVKFIRMA,
       O.kilitli AS kilitli,
       O.cari_kodu AS cari_kodu,
       O.kosul_kodu AS KOSUL_KODU,
       (SELECT COUNT(*) FROM tb_siparisdetay D WHERE D.siparis_no = O.siparis_no) AS KALEMADEDI,
       O.plasiyer_kodu AS PLASIYER_KODU,
       O.muhasebe_onay AS muhasebe_onay,
       IFNULL(C.cari_isim, '') AS cari_isim,
       IFNULL(C.ILCE, '') AS ILCE,
       IFNULL(C.IL, '') AS IL,
       O.genel_toplam AS genel_toplam,
       O.siparis_not AS siparis_not,
       CASE WHEN trim(O.siparis_not) <> '' THEN 'E' ELSE 'H' END AS IS_NOT,
       CASE O.onaylanmis WHEN 'X' THEN 'Hata Aktarılamadı' ELSE 'Beklemede' END AS ONAYLANMIS,
       CASE WHEN O.plasiyermi = 'E'
            THEN 'Plasiyer ' || IFNULL((SELECT NULLIF(PL.ACIKLAMA, '') FROM TB_PLASIYER PL
                                         WHERE PL.PLASIYER_KODU = O.plasiyer_kodu
                                            OR PL.plasiyer_giris_kodu = O.plasiyer_kodu
                                         ORDER BY PL.ACIKLAMA = '' LIMIT 1), O.plasiyer_kodu)
            ELSE 'Bayi' END AS YETKILI,
       '' AS kilit_sifre,
       O.kilit_aciklama AS KILIT_ACIKLAMA,
       O.HATAACK AS HATAACK,
       O.onaylanmis AS ONAY_KODU
  FROM tb_siparis O
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = O.cari_kodu
 WHERE O.onaylanmis IN ('H', 'X')
   AND (upper(IFNULL(:KILIT, '')) <> 'H' OR O.kilitli <> 'E')
 ORDER BY O.tarih, O.siparis_no;
