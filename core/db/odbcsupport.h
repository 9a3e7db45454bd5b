#pragma once

#include "dialect.h"

#include <QString>
#include <QStringList>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The SQL Server side of the data access layer, behind Qt's ODBC driver.
namespace core::db::odbc {

// The procedure's parameters in the server's order, asked of the server once per connection.
// A procedure the server does not have is a DbError naming it.
std::vector<dialect::OdbcParameter> procedureParameters(const QSqlDatabase& db, const QString& procedure);
// Open transaction guards of a connection, changed by `delta`; returns the new count.
int transactionDepth(const QString& connectionName, int delta);
// Forgets what is kept per connection (parameter lists, open guards) when it closes or reopens.
void forgetConnection(const QString& connectionName);

// SQL_ATTR_QUERY_TIMEOUT on the prepared statement's handle; Qt has no setting of its own for it.
void setQueryTimeout(const QSqlQuery& query, int seconds);

// The password values of an ODBC connection string ("PWD=", "Password="), each as written there and,
// when braced, as meant ("{a;b}}c}" and "a;b}c"), longest first.
QStringList connectionStringSecrets(const QString& connectionString);

// A DbError for the driver's error: a lost connection (SQLSTATE 08…, communication failures) and a
// time-out (HYT00) are told apart. The password of the connection string never reaches it.
[[noreturn]] void raise(const QSqlError& error, const QString& statement, const QSqlDatabase& db);

} // namespace core::db::odbc
