/*
 * Test database helpers: one reads a single value from a query, and the other replaces an item's
 * stock balance rows.
 */
#include "queries.h"

#include "core/db/call.h"

namespace testsupport {

using core::db::Call;

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantMap& values) {
    Call c(db, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        c.bind(it.key(), it.value());
    c.open();
    // A query with no rows gives a null QVariant instead of failing.
    return c.isEof() ? QVariant() : c.value(0);
}

void setStock(QSqlDatabase db, const QString& stokKodu, double amount) {
    // Deleting first removes the item's rows in every warehouse, so after the insert only the
    // warehouse 1 row remains.
    Call(db, QStringLiteral("DELETE FROM TBLSTOKBAKIYE WHERE STOK_KODU = :S"))
        .bind(QStringLiteral("S"), stokKodu)
        .execute();
    Call(db, QStringLiteral("INSERT INTO TBLSTOKBAKIYE (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:S, 1, :B)"))
        .bind(QStringLiteral("S"), stokKodu)
        .bind(QStringLiteral("B"), amount)
        .execute();
}

} // namespace testsupport
