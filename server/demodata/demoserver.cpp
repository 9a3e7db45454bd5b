/*
 * Creates the two database files of an embedded server, connects to them in the program role and
 * fills them with demo data through fill(), returning its summary. If anything throws, the files
 * this call created are deleted along with their -wal, -shm and -journal companions, and the
 * exception is rethrown.
 */
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "demodata.h"
#include "server/embeddedserver.h"

#include <QFile>
#include <QFileInfo>

namespace server::demodata {

namespace {

void removeDatabase(const QString& file) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

} // namespace

Summary createDemoServer(const QString& programFile, const QString& erpFile, const Options& options,
                         const Progress& progress) {
    // These are checked before anything is created, so cleanup leaves files that were already
    // there untouched.
    const bool programExisted = QFileInfo::exists(programFile);
    const bool erpExisted = QFileInfo::exists(erpFile);
    try {
        if (progress)
            progress(0, QStringLiteral("Sunucu dosyaları oluşturuluyor"));
        EmbeddedServer::create(programFile, erpFile);
        registerEmbeddedServer();
        core::db::ConnectionSettings settings;
        settings.backend = core::db::Backend::Embedded;
        settings.role = core::db::ConnectionRole::Program;
        settings.programFile = programFile;
        settings.erpFile = erpFile;
        core::db::ScopedConnection connection(settings, QStringLiteral("ornekveri"));
        return fill(connection.database(), options, progress);
    } catch (...) {
        if (!programExisted)
            removeDatabase(programFile);
        if (!erpExisted)
            removeDatabase(erpFile);
        throw;
    }
}

} // namespace server::demodata
