#include "generator.h"
#include "sqlwriter.h"

#include <sqlite3.h>

namespace server::demodata {

// What the invoice window shows of the ERP's documents beyond their totals: the additional fields of
// the invoices and dispatch notes made from orders (box count, cargo, balance tracking and requested
// shipment, taken over from the order; the cargo with its tracking number once invoiced), the special
// codes, and a header for every invoice of the account history, so each invoice of the movements opens
// and the BA/BS list adds up to the same documents. The history's invoices carry no lines: their items
// would change the stock balances the catalogue was built to.
void Generator::invoiceDetails() {
    beginStep(QStringLiteral("Fatura ek bilgileri yazılıyor"), 1);
    Transaction tx(m_db);
    execute(m_db, QStringLiteral(R"(
INSERT OR IGNORE INTO erp.TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4)
SELECT F.SUBE_KODU, F.FTIRSIP, F.FATIRS_NO, F.CARI_KODU, O.ACIK1,
       CASE WHEN IFNULL(E.KARGO, '') <> '' THEN E.KARGO ELSE O.ACIK2 END,
       O.ACIK3, O.ACIK2
  FROM erp.TBLFATUIRS F
  JOIN erp.TBLFATUEK O ON O.FKOD = '6' AND O.SUBE_KODU = F.SUBE_KODU AND O.CKOD = F.CARI_KODU
                      AND 'Sipariş ' || O.FATIRSNO = F.ACIKLAMA
  LEFT JOIN TB_EBELGE E ON E.BELGE_NO = F.FATIRS_NO AND E.CARI_KOD = F.CARI_KODU
 WHERE F.FTIRSIP IN ('1', '3'))"));
    execute(m_db, QStringLiteral(R"(
INSERT OR IGNORE INTO erp.TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI,
       ACIKLAMA, KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, KDV, GENELTOPLAM, ODEMEGUNU, ODEMETARIHI,
       KAYITYAPANKUL, KAYITTARIHI)
SELECT H.SUBE_KODU, '1', H.BELGE_NO, H.CARI_KOD, H.TARIH, 2, 'H', 'Satış Faturası', IFNULL(C.KOSUL_KODU, ''),
       H.PLASIYER_KODU, 0, ROUND(H.BORC - ROUND(H.BORC * 20.0 / 120.0, 2), 2), ROUND(H.BORC * 20.0 / 120.0, 2),
       H.BORC, CAST(julianday(H.VADE_TARIHI) - julianday(H.TARIH) AS INTEGER), H.VADE_TARIHI, 'MUHASEBE',
       H.KAYITTARIHI
  FROM erp.TBLCAHAR H
  LEFT JOIN TB_CARISABIT C ON C.cari_kod = H.CARI_KOD
 WHERE H.HAREKET_TURU = 'B'
   AND NOT EXISTS (SELECT 1 FROM erp.TBLFATUIRS F WHERE F.FATIRS_NO = H.BELGE_NO AND F.CARI_KODU = H.CARI_KOD))"));
    execute(m_db, QStringLiteral(R"(
UPDATE erp.TBLFATUIRS
   SET KOD1 = IFNULL((SELECT C.KOD1 FROM TB_CARISABIT C WHERE C.cari_kod = CARI_KODU), ''),
       KOD2 = CASE TIPI WHEN 1 THEN 'PESIN' ELSE 'VADELI' END
 WHERE FTIRSIP IN ('1', '2', '3'))"));
    counted(QStringLiteral("erp.TBLFATUEK"), 0);
    tx.commit();
}

} // namespace server::demodata
