#include "generator.h"
#include "sqlwriter.h"

namespace server::demodata {

// Card payments of the demo: the payment addresses point to the program's own demo payment pages,
// so a fresh machine shows a real page with the payment number; the second payment system is on.
void Generator::cardPayments() {
    Transaction tx(m_db);
    execute(m_db, QStringLiteral("UPDATE tb_ayarlar SET SANALPOS_ISACTIVE = 1, "
                                 "SANALPOS_WEB_ADRESYENI = 'qrc:/content/pages/sanalpos.html#'"));
    Insert other(m_db, "TB_SNLPS_DIGERODEMESISTEMLERI", {"SISTEM_ADI", "ISAKTIF", "URL"});
    other.row("ZORVENTAL", 1, "qrc:/content/pages/sanalpos2.html#");
    counted(QStringLiteral("TB_SNLPS_DIGERODEMESISTEMLERI"), other.rows());
    tx.commit();
}

} // namespace server::demodata
