#pragma once

#include "machinesettingsfixture.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

namespace testsupport {

// A workstation with its own embedded server in a temporary folder: a program key in a temporary
// machine store, an "Ayarlar.ini" that points at a freshly created server with the current schema
// and the compiled-in procedures, and no data beyond what the test writes itself.
class TestServer {
public:
    TestServer();
    ~TestServer();

    QString iniPath() const;
    QString folder() const { return m_dir.path(); }
    QString programFile() const;
    QString erpFile() const;

    // A connection of the test's own to the server (program role, ERP attached).
    QSqlDatabase db();
    // Runs one statement of fixture data with named values; raises DbError when it fails.
    void exec(const QString& statement, const QVariantMap& values = {});
    // The first column of the first row of a query.
    QVariant scalar(const QString& query, const QVariantMap& values = {});

private:
    TemporaryMachineSettings m_machine;
    QTemporaryDir m_dir;
    QString m_connection;
};

} // namespace testsupport
