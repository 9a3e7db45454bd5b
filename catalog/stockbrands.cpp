#include "stockbrands.h"

#include "core/db/call.h"
#include "core/db/turkishtext.h"

namespace catalog {

QStringList readStockBrands(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("SELECT DISTINCT MARKA FROM VW_LISTE WHERE MARKA IS NOT NULL AND "
                                           "MARKA <> '' ORDER BY MARKA"));
    call.open();
    QStringList names;
    names.reserve(call.recordCount());
    for (; !call.isEof(); call.next())
        names << call.value(0).toString();
    return names;
}

int firstBrandStartingWith(const QStringList& brands, const QString& prefix) {
    // A prefix that is empty after upper-casing matches nothing, so the list is not scanned.
    const QString wanted = core::db::turkish::toUpper(prefix);
    if (wanted.isEmpty())
        return -1;
    for (int row = 0; row < brands.size(); ++row) {
        if (core::db::turkish::toUpper(brands.at(row)).startsWith(wanted))
            return row;
    }
    return -1;
}

} // namespace catalog
