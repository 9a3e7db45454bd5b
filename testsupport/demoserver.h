#pragma once

#include "machinesettingsfixture.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The demo catalogue of the given size in a temporary folder, with a program key in a temporary
// machine store and a connection of the test's own (program role, ERP attached).
class DemoServer {
public:
    explicit DemoServer(int itemCount, const QString& connectionName);
    ~DemoServer();

    QSqlDatabase db() const;

private:
    TemporaryMachineSettings m_machine;
    QTemporaryDir m_dir;
    QString m_connection;
};

} // namespace testsupport
