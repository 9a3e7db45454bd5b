/*
 * Builds a demo catalogue with the given item count as program and ERP database files in a
 * temporary folder, then opens a connection under the given name. The destructor closes it. The
 * machine store member is constructed before the constructor body runs, so the program key goes
 * into the temporary store.
 */
#include "demoserver.h"

#include "core/ciphers.h"
#include "core/db/connection.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "server/demodata/demodata.h"
#include "server/embeddedserver.h"

namespace testsupport {

DemoServer::DemoServer(int itemCount, const QString& connectionName)
    : m_connection(connectionName) {
    // Written before any database file is created or opened.
    core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                 core::newProgramKey());
    server::registerEmbeddedServer();
    server::demodata::Options options;
    options.itemCount = itemCount;
    const QString program = m_dir.filePath(QStringLiteral("siparis.db"));
    const QString erp = m_dir.filePath(QStringLiteral("siparis_erp.db"));
    server::demodata::createDemoServer(program, erp, options);
    core::db::ConnectionSettings settings;
    settings.programFile = program;
    settings.erpFile = erp;
    core::db::openConnection(settings, m_connection);
}

// Runs before the members are destroyed, so the connection closes while the temporary folder and
// its files still exist.
DemoServer::~DemoServer() {
    core::db::closeConnection(m_connection);
}

QSqlDatabase DemoServer::db() const {
    // Passing false returns the connection already opened in the constructor without trying to
    // open it again.
    return QSqlDatabase::database(m_connection, false);
}

} // namespace testsupport
