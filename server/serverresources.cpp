/*
 * Registers the compiled-in SQL resources once and reads resource files as UTF-8 text.
 */
#include "serverresources.h"

#include "core/db/dberror.h"

#include <QFile>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initServerSql() {
    Q_INIT_RESOURCE(siparis_server_sql);
}

namespace server {

void loadResources() {
    static std::once_flag once;
    // std::call_once runs the registration only once, even when several threads read resources at
    // the same time.
    std::call_once(once, initServerSql);
}

QString resourceText(const QString& path) {
    loadResources();
    QFile file(path);
    // A path that cannot be opened raises a schema DbError naming that path.
    if (!file.open(QIODevice::ReadOnly))
        throw core::db::DbError(core::db::DbError::Kind::Schema,
                                QStringLiteral("Programın içindeki %1 okunamadı.").arg(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace server
