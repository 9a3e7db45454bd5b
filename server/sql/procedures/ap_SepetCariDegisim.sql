-- ap_SepetCariDegisim: moves the ticked basket lines of one customer to another. A line whose item
-- the new customer already has in the basket is added to that line's quantity and removed; the
-- others change customer. Either way the quantity is kept and the new customer still has one line
-- per item. The lines moved or added to take the mover as their last writer (plasiyermi 'E',
-- plasiyer_kodu and kayit_id the mover's salesman code); their terminal number, pocket discount,
-- special price and note stay.
--
-- @param EskiCariKod   the customer the lines leave
-- @param YeniCariKod   the customer they go to
-- @param PLASIYERKODU  the mover: a salesman login (TB_PLASIYER.plasiyer_giris_kodu) or salesman code
-- @param TumSepet      true: every ticked line; false: only the ticked lines the mover wrote last
--                      (plasiyer_kodu is the mover's salesman code)

SELECT HATA('Aktarılacak cari seçilmemiş.') WHERE trim(IFNULL(:YeniCariKod, '')) = '';
SELECT HATA('Sepet aynı cariye aktarılamaz.') WHERE :YeniCariKod = :EskiCariKod COLLATE TURKCE;
SELECT HATA('Aktarılacak cari bulunamadı.')
 WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT WHERE cari_kod = :YeniCariKod);

-- The mover's salesman code (the code of the login when PLASIYERKODU is one, else PLASIYERKODU)
-- and the lines that move are worked out in each statement alike.
WITH K AS (
    SELECT IFNULL((SELECT PL.PLASIYER_KODU FROM TB_PLASIYER PL
                    WHERE PL.plasiyer_giris_kodu = :PLASIYERKODU AND PL.PLASIYER_KODU <> ''),
                  IFNULL(:PLASIYERKODU, '')) AS KOD
),
O AS (
    SELECT T.stok_kodu AS stok_kodu, T.miktar AS miktar
      FROM tb_sepet T, K
     WHERE T.cari_kodu = :EskiCariKod
       AND T.sp_onay = 1
       AND (IFNULL(:TumSepet, 0) <> 0 OR T.plasiyer_kodu = IFNULL(:PLASIYERKODU, '') OR T.plasiyer_kodu = K.KOD)
)
UPDATE tb_sepet AS N
   SET miktar = N.miktar + (SELECT O.miktar FROM O WHERE O.stok_kodu = N.stok_kodu),
       sp_onay = 1,
       plasiyermi = 'E',
       plasiyer_kodu = (SELECT KOD FROM K),
       kayit_id = (SELECT KOD FROM K)
 WHERE N.cari_kodu = :YeniCariKod
   AND N.stok_kodu IN (SELECT O.stok_kodu FROM O);

-- Those lines leave the old customer.
WITH K AS (
    SELECT IFNULL((SELECT PL.PLASIYER_KODU FROM TB_PLASIYER PL
                    WHERE PL.plasiyer_giris_kodu = :PLASIYERKODU AND PL.PLASIYER_KODU <> ''),
                  IFNULL(:PLASIYERKODU, '')) AS KOD
)
DELETE FROM tb_sepet
 WHERE cari_kodu = :EskiCariKod
   AND sp_onay = 1
   AND (IFNULL(:TumSepet, 0) <> 0 OR plasiyer_kodu = IFNULL(:PLASIYERKODU, '') OR plasiyer_kodu = (SELECT KOD FROM K))
   AND EXISTS (SELECT 1 FROM tb_sepet N WHERE N.cari_kodu = :YeniCariKod AND N.stok_kodu = tb_sepet.stok_kodu);

-- The other lines change customer.
WITH K AS (
    SELECT IFNULL((SELECT PL.PLASIYER_KODU FROM TB_PLASIYER PL
                    WHERE PL.plasiyer_giris_kodu = :PLASIYERKODU AND PL.PLASIYER_KODU <> ''),
                  IFNULL(:PLASIYERKODU, '')) AS KOD
)
UPDATE tb_sepet
   SET cari_kodu = :YeniCariKod,
       plasiyermi = 'E',
       plasiyer_kodu = (SELECT KOD FROM K),
       kayit_id = (SELECT KOD FROM K)
 WHERE cari_kodu = :EskiCariKod
   AND sp_onay = 1
   AND (IFNULL(:TumSepet, 0) <> 0 OR plasiyer_kodu = IFNULL(:PLASIYERKODU, '') OR plasiyer_kodu = (SELECT KOD FROM K));
