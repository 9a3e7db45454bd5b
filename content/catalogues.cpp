/*
 * Runs ap_KatalogListesi and returns each row's name and address in the order the procedure gives
 * them; Call errors pass out.
 */
#include "catalogues.h"

#include "core/db/call.h"

namespace content {

QList<CatalogueEntry> loadCatalogueList(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("EXEC ap_KatalogListesi"));
    call.open();
    QList<CatalogueEntry> entries;
    for (; !call.isEof(); call.next())
        entries.append({call.field(QStringLiteral("katalogisim")).asString(),
                        call.field(QStringLiteral("katalogadres")).asString()});
    return entries;
}

} // namespace content
