/*
 * Stores a customer's request text in the TB_ISTEKSIKAYET table with one parameterised insert.
 */
#include "requestmessage.h"

#include "core/db/call.h"

namespace errors {

bool storeRequestMessage(const QSqlDatabase& db, const QString& cariKod, const QString& kayitId,
                         const QString& message) {
    // Only an empty text stops here; a database failure comes from execute() to the caller, so
    // reaching the end means the row was written.
    if (message.isEmpty())
        return false;
    core::db::Call(db, QStringLiteral("INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE) "
                                      "VALUES(:CARIKOD,:KAYITID,:MESSAGE)"))
        .bind(QStringLiteral(":CARIKOD"), cariKod)
        .bind(QStringLiteral(":KAYITID"), kayitId)
        .bind(QStringLiteral(":MESSAGE"), message)
        .execute();
    return true;
}

} // namespace errors
