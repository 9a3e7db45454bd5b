-- ap_PlsIrsaliye: the salesman's pending dispatch notes: sales dispatch notes (kind 3) of his
-- customers that no invoice line has taken over yet, the newest first, with the requested shipment
-- (ACIK4) of the note's additional fields. PLASIYERKODU NULL asks for every salesman, which only
-- staff (user type 2) may; a salesman may ask only for his own code.
--
-- @param  PLASIYERKODU   the salesman, NULL for all

WITH S AS (
-- @include oturum.sql
)
SELECT HATA('Bu plasiyerin bekleyen irsaliyelerini görme yetkiniz yok.')
 WHERE NOT EXISTS (
       SELECT 1 FROM S
        WHERE S.KULLANICITIPI = 2
           OR (:PLASIYERKODU IS NOT NULL AND S.PLASIYERMI = 'E' AND S.P_PLASIYER = :PLASIYERKODU))
   AND (:PLASIYERKODU IS NULL OR EXISTS (SELECT 1 FROM S));

SELECT date(F.TARIH) AS TARIH,
       F.FATIRS_NO AS FATIRS_NO,
       IFNULL(E.ACIK4, '') AS ACIK4,
       F.CARI_KODU AS CARI_KODU,
       IFNULL(C.cari_isim, '') AS CARI_ISIM,
       F.PLA_KODU AS PLA_KODU,
       F.ACIKLAMA AS ACIKLAMA,
       F.FATKALEM_ADEDI AS FATKALEM_ADEDI,
       F.GENELTOPLAM AS GENELTOPLAM
  FROM TBLFATUIRS F
  LEFT JOIN TBLFATUEK E ON E.SUBE_KODU = F.SUBE_KODU AND E.FKOD = F.FTIRSIP AND E.FATIRSNO = F.FATIRS_NO
                       AND E.CKOD = F.CARI_KODU
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = F.CARI_KODU
 WHERE F.FTIRSIP = '3'
   AND (:PLASIYERKODU IS NULL OR F.PLA_KODU = :PLASIYERKODU)
   AND NOT EXISTS (SELECT 1 FROM TBLSTHAR H
                    WHERE H.STHAR_FTIRSIP = '1' AND H.IRSALIYE_NO = F.FATIRS_NO
                      AND H.STHAR_ACIKLAMA = F.CARI_KODU)
 ORDER BY F.TARIH DESC, F.FATIRS_NO DESC
