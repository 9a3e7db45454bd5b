/*
 * Decides from the first row of TB_AYARLAR whether the program is switched off for a user type,
 * and returns the stop message if it is.
 */
#include "passivecheck.h"

#include "core/db/call.h"

namespace login {

std::optional<QString> ProgramAktifMi(const QSqlDatabase& db, int userType) {
    if (userType == 2)
        return std::nullopt;
    core::db::Call row(db, QStringLiteral("SELECT PROGRAMMUSTERI_ISPASSIVE,PROGRAMPLASIYER_ISPASSIVE,"
                                          "PROGRAMPASSIVE_MESSAGE FROM TB_AYARLAR"));
    row.open();
    if (row.recordCount() <= 0)
        return std::nullopt;
    // Only types 0 and 1 have a switch; any other type, such as 3 or 4, is never stopped.
    const bool stopped =
        (userType == 0 && row.field(QStringLiteral("PROGRAMMUSTERI_ISPASSIVE")).asBoolean()) ||
        (userType == 1 && row.field(QStringLiteral("PROGRAMPLASIYER_ISPASSIVE")).asBoolean());
    if (!stopped)
        return std::nullopt;
    return row.field(QStringLiteral("PROGRAMPASSIVE_MESSAGE")).asString();
}

} // namespace login
