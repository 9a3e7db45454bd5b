-- ap_SiparisKaydetDepo: places an order from the customer's basket. The ticked lines of the chosen
-- view become the lines of a new waiting order (onaylanmis 'H', not locked, no accounting approval)
-- and leave the basket; everything in one transaction. Without a ticked line it refuses and writes
-- nothing, so a second press or a retry after a lost answer cannot place the same lines twice: the
-- first call already took them out of the basket.
--
-- @param  CARIKOD       the customer
-- @param  PLASIYERMI    the placer: 'E' salesman, 'H' dealer (1/0 are taken too)
-- @param  PLASIYERKODU
-- @param  TERMINALNO
-- @param  TUMU          true: every ticked line of the customer; false: only the ticked lines whose
--                       last writer (plasiyermi, plasiyer_kodu, terminal_no) is the placer
-- @param  SIPARISNOT    order note; the first 300 characters are kept
-- @param  SEVKTIPI      balance tracking: 'BVAR', 'BYOK' or empty
-- @param  SEVKFIRMA     the chosen shipment type
-- @param  NAKLIYE       true: the customer card's transport fee (NAKLIYE_UCRETI) is charged
-- @param  SUBEKODU      branch of shipment (one character); empty: the settings' branch
-- @param  DEPOKODU      warehouse of shipment; empty: the settings' warehouse
-- @param  GONDERENID    the sender: the customer code of a dealer, the salesman code of a salesman
-- @output MESAJ         ' Sipariş No : <n>', appended to the client's success message
-- @output SIPARISNO     the new order number
--
-- Prices: every line is read from VW_SEPETFIYAT, the view the basket page (ap_Sepet) reads, and
-- keeps its gross unit price, line discounts ISK1..ISK6, general discounts, VAT rate, list price,
-- currency and net unit price. The header's totals are ap_Sepet's totals of the same lines:
--   brut_toplam   sum of ROUND(list price * quantity, 2)
--   iskonto       brut_toplam less the sum of the net line totals NETTOPLAM
--   kdv           sum of the lines' VAT (each at cents)
--   genel_toplam  net + VAT, the basket's grand total; the transport fee stays in NAKLIYE_TUTAR
--   genel_isk1t..3t  the general discounts' share of iskonto, one after the other on the net before
--                 the general discounts; the last rate in use takes the rounding so that
--                 iskonto - genel_isk1t - genel_isk2t - genel_isk3t is ap_Sepet's SATIRISK.
-- The number comes from tb_siparis' own numbering (never reused).

SELECT HATA('Cari bulunamadı.') WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT WHERE cari_kod = :CARIKOD);

SELECT HATA('Sepette işaretli ürün yok.')
 WHERE NOT EXISTS (
    SELECT 1 FROM VW_SEPETFIYAT P
     WHERE
-- @include sepet_secili.sql
);

INSERT INTO tb_siparis (cari_kodu, kayit_carikodu, plasiyermi, plasiyer_kodu, kosul_kodu, gonderen_id,
                        terminal_no, siparis_not, SEVKTIPI, SEVKFIRMA, ISNAKLIYE, NAKLIYE_TUTAR, SUBE_KODU,
                        DEPO_KODU, brut_toplam, iskonto, kdv, genel_toplam, genel_isk1o, genel_isk2o,
                        genel_isk3o, genel_isk1t, genel_isk2t, genel_isk3t, vade, CARICARPAN, muhasebe_onay,
                        onaylanmis, kilitli)
WITH L AS (
    SELECT ROUND(P.LISTE_FIAT * P.miktar, 2) AS BRUT,
           ROUND(P.BRUTFIYAT * P.SATIR_CARPAN * P.miktar, 2) AS SATIRNET,
           P.NETTOPLAM AS NET,
           P.KDVTUTAR AS KDV,
           P.ORAN1, P.ORAN2, P.ORAN3
      FROM VW_SEPETFIYAT P
     WHERE
-- @include sepet_secili.sql
),
T AS (
    SELECT ROUND(SUM(BRUT), 2) AS BRUT,
           ROUND(SUM(SATIRNET), 2) AS SATIRNET,
           ROUND(SUM(NET), 2) AS NET,
           ROUND(SUM(KDV), 2) AS KDV,
           MAX(ORAN1) AS O1, MAX(ORAN2) AS O2, MAX(ORAN3) AS O3
      FROM L
),
G AS (
    SELECT T.*,
           ROUND(SATIRNET - NET, 2) AS GENEL,
           ROUND(SATIRNET * O1 / 100.0, 2) AS G1,
           ROUND(SATIRNET * (1 - O1 / 100.0) * O2 / 100.0, 2) AS G2
      FROM T
),
A AS (
    SELECT G.*,
           CASE WHEN O2 = 0 AND O3 = 0 THEN GENEL ELSE G1 END AS T1,
           CASE WHEN O2 = 0 THEN 0 WHEN O3 = 0 THEN ROUND(GENEL - G1, 2) ELSE G2 END AS T2,
           CASE WHEN O3 = 0 THEN 0 ELSE ROUND(GENEL - G1 - CASE WHEN O2 = 0 THEN 0 ELSE G2 END, 2) END AS T3
      FROM G
)
SELECT C.cari_kod,
       CASE WHEN C.FATURA_CARIKODU <> '' THEN C.FATURA_CARIKODU ELSE C.cari_kod END,
       CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END,
       IFNULL(:PLASIYERKODU, ''),
       C.KOSUL_KODU,
       IFNULL(:GONDERENID, ''),
       IFNULL(:TERMINALNO, 0),
       substr(IFNULL(:SIPARISNOT, ''), 1, 300),
       IFNULL(:SEVKTIPI, ''),
       IFNULL(:SEVKFIRMA, ''),
       CASE WHEN upper(IFNULL(:NAKLIYE, '')) IN ('E', '1', '1.0', 'TRUE') THEN 1 ELSE 0 END,
       CASE WHEN upper(IFNULL(:NAKLIYE, '')) IN ('E', '1', '1.0', 'TRUE') THEN C.NAKLIYE_UCRETI ELSE 0 END,
       substr(IFNULL(NULLIF(trim(:SUBEKODU), ''), IFNULL((SELECT AY.SUBE_KODU FROM tb_ayarlar AY), '0')), 1, 1),
       CAST(IFNULL(NULLIF(trim(:DEPOKODU), ''), IFNULL((SELECT AY.DEPO_KODU FROM tb_ayarlar AY), 1)) AS INTEGER),
       A.BRUT,
       ROUND(A.BRUT - A.NET, 2),
       A.KDV,
       ROUND(A.NET + A.KDV, 2),
       A.O1, A.O2, A.O3,
       A.T1, A.T2, A.T3,
       IFNULL(C.VADE_GUNU, IFNULL(K.VADE_GUNU, 0)),
       C.FIYAT_CARPANI,
       'H', 'H', 'H'
  FROM TB_CARISABIT C
  LEFT JOIN TB_KOSUL K ON K.KOSUL_KODU = C.KOSUL_KODU
  JOIN A
 WHERE C.cari_kod = :CARIKOD;

INSERT OR REPLACE INTO proc_out (name, value) VALUES ('SIPARISNO', last_insert_rowid());

INSERT INTO tb_siparisdetay (siparis_no, sira, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani, isk1, isk2,
                             isk3, isk4, isk5, isk6, genel_isk1, genel_isk2, genel_isk3, liste_fiat,
                             doviz_tipi, dov_fiat, kampanya, cari_kodu, kosul_kodu, kayit_id, gonderen_id,
                             terminal_no, sp_not)
SELECT (SELECT value FROM temp.proc_out WHERE name = 'SIPARISNO'),
       ROW_NUMBER() OVER (ORDER BY P.kayit_zamani, P.INCKEYNO),
       P.stok_kodu, P.miktar, P.BRUTFIYAT, P.NETFIYAT, P.KDV_ORANI,
       P.ISK1, P.ISK2, P.ISK3, P.ISK4, P.ISK5, P.ISK6,
       P.GENEL_ISK1, P.GENEL_ISK2, P.GENEL_ISK3,
       P.LISTE_FIAT, P.DOVIZ_ID, P.DOV_FIAT, P.KAMPANYA,
       P.cari_kodu,
       (SELECT C.KOSUL_KODU FROM TB_CARISABIT C WHERE C.cari_kod = P.cari_kodu),
       P.kayit_id,
       IFNULL(:GONDERENID, ''),
       P.terminal_no,
       P.sp_not
  FROM VW_SEPETFIYAT P
 WHERE
-- @include sepet_secili.sql
 ORDER BY P.kayit_zamani, P.INCKEYNO;

-- Exactly the lines the order took (the basket view's rows of the same choice) leave the basket.
DELETE FROM tb_sepet
 WHERE inckeyno IN (
    SELECT P.INCKEYNO FROM VW_SEPETFIYAT P
     WHERE
-- @include sepet_secili.sql
);

INSERT OR REPLACE INTO proc_out (name, value)
SELECT 'MESAJ', ' Sipariş No : ' || value FROM temp.proc_out WHERE name = 'SIPARISNO';
