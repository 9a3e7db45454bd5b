#pragma once

#include "settings.h"

#include <QSqlDatabase>
#include <QString>

namespace core::db {

// The names of the two long-lived connections (the data module owns them).
inline const QString kProgramConnection = QStringLiteral("dbSirket");
inline const QString kErpConnection = QStringLiteral("dbNetsis");

// Opens the named connection with the settings; a connection of that name already there is closed
// and opened again (the connection check reopens dbSirket this way). Raises DbError; a connection
// that cannot be made is a DbError whose connectionLost() is true.
//   Embedded: the program file with the ERP file attached as schema "erp" (role Program) or the ERP
//             file alone (role Erp); WAL, busy wait, foreign keys and the server's functions on each.
//   SQL Server: QODBC with the settings' connection string and a login time-out, always.
QSqlDatabase openConnection(const ConnectionSettings& settings, const QString& name);

// Closes the named connection and forgets it. Copies of it still held elsewhere become invalid.
void closeConnection(const QString& name);

Backend backendOf(const QSqlDatabase& db);

// A connection of its own for a background thread, under a name no other connection has; closed
// and removed when the object goes. Make and drop it on the thread that uses it.
class ScopedConnection {
public:
    ScopedConnection(const ConnectionSettings& settings, const QString& purpose);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    const QSqlDatabase& database() const { return m_db; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace core::db
