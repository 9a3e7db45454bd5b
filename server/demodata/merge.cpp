#include "generator.h"
#include "sqlwriter.h"

namespace server::demodata {

// Staged rows of the program's orders: about every third open line of an ERP order that carries a
// program order number waits in tb_siparis_temp until a dispatch note delivers it.
void Generator::stagedOrderLines() {
    execute(m_db,
            QStringLiteral(
                "INSERT OR IGNORE INTO tb_siparis_temp (siparis_no, stok_kodu, miktar, KAYIT_ZAMANI) "
                "SELECT CAST(M.ACIKLAMA AS INTEGER), T.STOK_KODU, T.STHAR_GCMIK - T.FIRMA_DOVTUT, M.TARIH "
                "FROM erp.TBLSIPATRA T JOIN erp.TBLSIPAMAS M ON M.FATIRS_NO = T.FISNO AND M.FTIRSIP = "
                "T.STHAR_FTIRSIP AND M.SUBE_KODU = T.SUBE_KODU "
                "WHERE T.STHAR_FTIRSIP = '6' AND T.STHAR_HTUR = 'H' AND T.STHAR_GCMIK > T.FIRMA_DOVTUT "
                "AND CAST(M.ACIKLAMA AS INTEGER) > 0 AND T.INCKEYNO % 3 = 0"));
    counted(QStringLiteral("tb_siparis_temp"), 0);
}

} // namespace server::demodata
