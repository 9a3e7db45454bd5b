/*
 * Sets up an empty embedded server for a test. The constructor writes a program key to the
 * temporary machine store, creates the program and ERP files in a temporary folder, and writes
 * connection values to Ayarlar.ini that point at them. db() opens a connection under a unique name
 * on first use and reuses it afterwards. exec and scalar both run through that connection, and the
 * destructor closes it only if it was opened.
 */
#include "testserver.h"

#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "server/embeddedserver.h"

#include <QTest>
#include <QUuid>

namespace testsupport {

TestServer::TestServer()
    : m_connection(QStringLiteral("testserver-") + QUuid::createUuid().toString(QUuid::Id128)) {
    core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                 core::newProgramKey());
    server::registerEmbeddedServer();
    server::EmbeddedServer::create(programFile(), erpFile());
    // These values are written under the connect key after the files exist: Tur, then Dosya and
    // ErpDosya holding the program and ERP paths.
    core::WriteIniValue(iniPath(), core::settingkeys::kConnect, QStringLiteral("Tur"),
                        QStringLiteral("Gomulu"));
    core::WriteIniValue(iniPath(), core::settingkeys::kConnect, QStringLiteral("Dosya"), programFile());
    core::WriteIniValue(iniPath(), core::settingkeys::kConnect, QStringLiteral("ErpDosya"), erpFile());
}

TestServer::~TestServer() {
    // db() may never have been called, and then there is no connection to close.
    if (QSqlDatabase::contains(m_connection))
        core::db::closeConnection(m_connection);
}

QString TestServer::iniPath() const {
    return m_dir.filePath(QStringLiteral("Ayarlar.ini"));
}

QString TestServer::programFile() const {
    return m_dir.filePath(QStringLiteral("siparis.db"));
}

QString TestServer::erpFile() const {
    return m_dir.filePath(QStringLiteral("siparis_erp.db"));
}

QSqlDatabase TestServer::db() {
    // An existing connection is reused without reopening it, so the connection is built only on
    // the first call.
    if (QSqlDatabase::contains(m_connection))
        return QSqlDatabase::database(m_connection, false);
    core::db::ConnectionSettings settings;
    settings.programFile = programFile();
    settings.erpFile = erpFile();
    return core::db::openConnection(settings, m_connection);
}

void TestServer::exec(const QString& statement, const QVariantMap& values) {
    core::db::Call call(db(), statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.bind(it.key(), it.value());
    call.execute();
}

QVariant TestServer::scalar(const QString& query, const QVariantMap& values) {
    core::db::Call call(db(), query);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.bind(it.key(), it.value());
    call.open();
    // When the query returns no rows, the result is a null QVariant.
    return call.recordCount() > 0 ? call.value(0) : QVariant();
}

} // namespace testsupport
