-- ap_Sepet: the basket page: the customer's basket lines with their prices, and the totals of the
-- ticked lines.
--
-- @param  CARIKOD       the customer
-- @param  PLASIYERMI    the reader's writer values: 'E' salesman, 'H' dealer (1/0 are taken too)
-- @param  PLASIYERKODU
-- @param  TERMINALNO
-- @param  TUMU          true: every line of the customer; false: only the lines whose last writer
--                       (plasiyermi, plasiyer_kodu, terminal_no) is the reader; NULL counts as false
-- @output BRUTTUTAR     gross amount: list price times quantity
-- @output SATIRISK      the part of TOPLAMISK that the line discounts give (ORAN4..ORAN7, campaign,
--                       pocket discount cep_isk, special price); the rest is the general discounts
-- @output TOPLAMISK     total discount: BRUTTUTAR less the net line totals
-- @output KDV           VAT of the net line totals
--
-- Every amount comes from VW_SEPETFIYAT (the customer price of VW_CARIFIYAT, as the search and the
-- stock record show it, with the line's pocket discount or special price). Per line, in TL:
--   NETMALIYET      net unit price before VAT after every discount (the special price when set)
--   NETTOPLAM       ROUND(NETMALIYET * miktar, 2); KDVLINETTOPLAM = NETTOPLAM + its VAT (2 decimals)
-- The totals cover the ticked lines (sp_onay = 1) of the chosen lines only, each line counted at
-- cents: gross ROUND(Liste_fiat * miktar, 2), net NETTOPLAM, net before the general discounts
-- ROUND(gross unit * line factor * miktar, 2). So BRUTTUTAR - TOPLAMISK is exactly the sum of
-- NETTOPLAM, and adding KDV gives the sum of KDVLINETTOPLAM. No ticked line: every total is 0.
-- Rows are ordered by the time the line was written.

INSERT OR REPLACE INTO proc_out (name, value)
WITH L AS (
    SELECT ROUND(P.LISTE_FIAT * P.miktar, 2) AS BRUT,
           ROUND(P.BRUTFIYAT * P.SATIR_CARPAN * P.miktar, 2) AS SATIRNET,
           P.NETTOPLAM AS NET,
           P.KDVTUTAR AS KDV
      FROM VW_SEPETFIYAT P
     WHERE
-- @include sepet_secili.sql
),
T AS (
    SELECT IFNULL(SUM(BRUT), 0) AS BRUT,
           IFNULL(SUM(SATIRNET), 0) AS SATIRNET,
           IFNULL(SUM(NET), 0) AS NET,
           IFNULL(SUM(KDV), 0) AS KDV
      FROM L
)
SELECT 'BRUTTUTAR', ROUND(BRUT, 2) FROM T
UNION ALL SELECT 'SATIRISK', ROUND(BRUT - SATIRNET, 2) FROM T
UNION ALL SELECT 'TOPLAMISK', ROUND(BRUT - NET, 2) FROM T
UNION ALL SELECT 'KDV', ROUND(KDV, 2) FROM T;

SELECT P.INCKEYNO AS INCKEYNO,
       P.sp_onay AS sp_onay,
       P.stok_kodu AS stok_kodu,
       S.STOK_ADI AS STOK_ADI,
       CASE WHEN S.RESIM_VAR = 1 THEN 1 ELSE 0 END AS IMG,
       P.sp_not AS sp_not,
       CASE WHEN P.kayit_id = '' THEN ''
            ELSE P.kayit_id || IFNULL(' - ' || NULLIF(
                     CASE WHEN P.plasiyermi = 'E'
                          THEN (SELECT PL.ACIKLAMA FROM TB_PLASIYER PL
                                 WHERE PL.PLASIYER_KODU = P.kayit_id AND PL.ACIKLAMA <> ''
                                 ORDER BY PL.plasiyer_giris_kodu LIMIT 1)
                          ELSE (SELECT C.cari_isim FROM TB_CARISABIT C WHERE C.cari_kod = P.kayit_id) END,
                     ''), '') END AS sepet_kayit,
       S.URETICI_KODU AS uretici_kodu,
       P.kayit_zamani AS kayit_zamani,
       S.MARKA AS marka,
       CASE WHEN S.MUADILID = 0 THEN '0'
            WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT E
                          WHERE E.MUADILID = S.MUADILID AND E.MUADILID <> 0 AND E.STOK_KODU <> S.STOK_KODU AND E.AKTIF = 1
                            AND (SELECT V.STOK_BAKIYE FROM VW_STOKDURUM V WHERE V.STOK_KODU = E.STOK_KODU) > 0) THEN '1'
            ELSE '2' END AS muadil,
       CASE WHEN S.MUADILID = 0 THEN '' ELSE CAST(S.MUADILID AS TEXT) END AS muadil_kod,
       P.miktar AS miktar,
       D.STOK_DURUM AS stok_durum,
       D.STOK_DURUM1 AS stok_durum1,
       D.STOK_DURUM2 AS stok_durum2,
       D.STOK_DURUM3 AS stok_durum3,
       D.TSTOKDURUM AS TSTOKDURUM,
       D.STOK_BAKIYE AS STOK_BAKIYE,
       D.STOK_BAKIYE1 AS STOK_BAKIYE1,
       D.STOK_BAKIYE2 AS STOK_BAKIYE2,
       D.STOK_BAKIYE3 AS STOK_BAKIYE3,
       S.OLCU_BR1 AS olcu_br1,
       P.LISTE_FIAT AS Liste_fiat,
       P.ORAN1 AS ORAN1,
       P.ORAN2 AS ORAN2,
       P.ORAN3 AS ORAN3,
       P.ORAN4 AS ORAN4,
       P.ORAN5 AS ORAN5,
       P.ORAN6 AS ORAN6,
       P.ORAN7 AS ORAN7,
       P.cep_isk AS cep_isk,
       P.OZELFIYAT AS OZELFIYAT,
       P.NETFIYAT AS NETMALIYET,
       P.KDVNETFIYAT AS KDVNETMALIYET,
       P.NETTOPLAM AS NETTOPLAM,
       P.KDVLINETTOPLAM AS KDVLINETTOPLAM,
       S.RAF_KODU AS raf_kodu,
       P.KAMPANYA AS KAMPANYA,
       S.RENK AS RENK1
  FROM VW_SEPETFIYAT P
  JOIN TB_STOKSABIT S ON S.STOK_KODU = P.stok_kodu
  JOIN VW_STOKDURUM D ON D.STOK_KODU = P.stok_kodu
 WHERE P.cari_kodu = :CARIKOD
   AND (IFNULL(:TUMU, 0) <> 0
        OR (P.plasiyermi = CASE WHEN upper(IFNULL(:PLASIYERMI, '')) IN ('E', '1', 'TRUE') THEN 'E' ELSE 'H' END
            AND P.plasiyer_kodu = IFNULL(:PLASIYERKODU, '')
            AND P.terminal_no = IFNULL(:TERMINALNO, 0)))
 ORDER BY P.kayit_zamani, P.INCKEYNO;
