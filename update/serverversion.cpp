/*
 * Returns VERSIYON from the query's first row, or an empty string when no row comes back.
 */
#include "serverversion.h"

#include "core/db/call.h"

namespace update {

QString ServerVersion(QSqlDatabase db) {
    core::db::Call call(db, QStringLiteral("select VERSIYON from tb_ayarlar"));
    call.open();
    return call.isEof() ? QString() : call.field(QStringLiteral("VERSIYON")).asString();
}

} // namespace update
