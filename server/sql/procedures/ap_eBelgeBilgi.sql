-- ap_eBelgeBilgi: the e-document of a document number: its kind for the viewer (TIP) and its
-- identifier (UUID). A dealer's connection sees only documents of its own and its sibling accounts.
--
-- @param  BELGENO   the document number

WITH A AS (
    SELECT CASE WHEN instr(APP_NAME(), '.t') > 1 THEN substr(APP_NAME(), 1, instr(APP_NAME(), '.t') - 1)
                ELSE '' END AS KOD
),
BAYI AS (
    SELECT D.cari_kod, D.AYNICARI FROM A JOIN TB_CARISABIT D ON D.cari_kod = A.KOD
     WHERE NOT EXISTS (SELECT 1 FROM TB_PLASIYER P WHERE P.plasiyer_giris_kodu = A.KOD)
)
SELECT E.TIP AS TIP, E.UUID AS UUID
  FROM TB_EBELGE E
 WHERE E.BELGE_NO = :BELGENO
   AND E.UUID <> ''
   AND (NOT EXISTS (SELECT 1 FROM BAYI)
        OR EXISTS (SELECT 1 FROM BAYI, TB_CARISABIT S
                    WHERE S.cari_kod = E.CARI_KOD
                      AND (S.cari_kod = BAYI.cari_kod OR (BAYI.AYNICARI <> '' AND S.AYNICARI = BAYI.AYNICARI))))
 ORDER BY E.CARI_KOD
 LIMIT 1
