/*
 * Helpers for SQL Server through Qt's ODBC driver. The file reads a procedure's parameters from
 * the catalog and caches them per connection, and it counts nested transactions per connection. It
 * sets query timeouts on the raw ODBC statement handle and turns a QSqlError into a thrown DbError
 * of the right kind, with the connection string's passwords masked in every text. Both
 * per-connection maps sit behind one mutex and are keyed by connection name; forgetConnection
 * clears both for a name.
 */
#include "odbcsupport.h"

#include "dberror.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace core::db::odbc {

namespace {

QMutex cacheMutex;
QHash<QString, std::vector<dialect::OdbcParameter>>& cache() {
    static QHash<QString, std::vector<dialect::OdbcParameter>> map;
    return map;
}

QHash<QString, int>& depths() {
    static QHash<QString, int> map;
    return map;
}

// The newline stops connection "a" from matching entries of "ab" when forgetConnection removes by
// prefix; upper-casing the procedure makes lookups ignore its case.
QString cacheKey(const QString& connection, const QString& procedure) {
    return connection + u'\n' + procedure.toUpper();
}

bool containsAny(const QString& text, std::initializer_list<const char*> fragments) {
    for (const char* fragment : fragments)
        if (text.contains(QLatin1String(fragment), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

std::vector<dialect::OdbcParameter> procedureParameters(const QSqlDatabase& db, const QString& procedure) {
    // The lock is dropped before the server query so that a slow catalog read does not block other
    // threads. Two threads may both miss the cache and query, and the later insert stores the same
    // list again.
    const QString key = cacheKey(db.connectionName(), procedure);
    {
        QMutexLocker lock(&cacheMutex);
        auto hit = cache().constFind(key);
        if (hit != cache().constEnd())
            return *hit;
    }
    // One row per parameter; a procedure without parameters gives one row with a NULL name.
    static const QString sql =
        QStringLiteral("SELECT p.name, p.is_output, TYPE_NAME(p.user_type_id), p.max_length FROM sys.objects "
                       "o LEFT JOIN sys.parameters p ON p.object_id = o.object_id "
                       "WHERE o.object_id = OBJECT_ID(?) AND o.type IN ('P', 'PC') ORDER BY p.parameter_id");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        raise(query.lastError(), sql, db);
    setQueryTimeout(query, 30);
    query.addBindValue(procedure);
    if (!query.exec())
        raise(query.lastError(), sql, db);
    // "Found" tells a missing procedure (no row, since sys.objects filters it out) apart from one
    // without parameters (a single row whose name is NULL, skipped below).
    bool found = false;
    std::vector<dialect::OdbcParameter> parameters;
    while (query.next()) {
        found = true;
        if (!query.isNull(0))
            parameters.push_back({dialect::parameterName(query.value(0).toString()), query.value(1).toBool(),
                                  query.value(2).toString().toLower(), query.value(3).toInt()});
    }
    // A missing procedure is not cached, so a procedure created later is still found.
    if (!found)
        throw DbError(DbError::Kind::UnknownName,
                      QStringLiteral("Sunucuda '%1' adlı bir yordam yok.").arg(procedure), sql);
    QMutexLocker lock(&cacheMutex);
    cache().insert(key, parameters);
    return parameters;
}

int transactionDepth(const QString& connectionName, int delta) {
    QMutexLocker lock(&cacheMutex);
    int& depth = depths()[connectionName];
    // Clamped at zero, so an extra closing call (delta -1 at depth 0) leaves 0; the first call for
    // a name starts from 0, and +1, +1, -1 gives 1.
    depth = qMax(0, depth + delta);
    return depth;
}

void forgetConnection(const QString& connectionName) {
    QMutexLocker lock(&cacheMutex);
    depths().remove(connectionName);
    const QString prefix = connectionName + u'\n';
    for (auto it = cache().begin(); it != cache().end();)
        it = it.key().startsWith(prefix) ? cache().erase(it) : std::next(it);
}

// Does nothing unless the result exposes an ODBC statement handle, so it must follow prepare.
// Negative seconds become 0, which ODBC treats as no timeout.
void setQueryTimeout(const QSqlQuery& query, int seconds) {
    const QSqlResult* result = query.result();
    if (!result)
        return;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return;
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    if (statement)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, seconds))), 0);
}

// Walks "KEY=value;…" pairs. For PWD or Password it keeps both the text as written and the
// unbraced value: "PWD={a}}b};UID=x" yields "{a}}b}" and "a}b".
QStringList connectionStringSecrets(const QString& connection) {
    QStringList secrets;
    qsizetype at = 0;
    while (at < connection.size()) {
        const qsizetype equals = connection.indexOf(u'=', at);
        if (equals < 0)
            break;
        const QString key = connection.mid(at, equals - at).trimmed();
        qsizetype end = equals + 1;
        QString value;
        if (end < connection.size() && connection.at(end) == u'{') {
            // A braced value runs to the first '}' that is not doubled.
            for (++end; end < connection.size(); ++end) {
                if (connection.at(end) == u'}') {
                    if (end + 1 < connection.size() && connection.at(end + 1) == u'}') {
                        value += u'}';
                        ++end;
                        continue;
                    }
                    ++end;
                    break;
                }
                value += connection.at(end);
            }
        }
        // The search starts after any braced value, so a ';' inside braces does not end the pair.
        const qsizetype separator = connection.indexOf(u';', end);
        const qsizetype stop = separator < 0 ? connection.size() : separator;
        const QString written = connection.mid(equals + 1, stop - equals - 1);
        if (key.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
            key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0) {
            secrets << written;
            if (!value.isEmpty())
                secrets << value;
        }
        // With no separator, stop is the string's size and the loop ends.
        at = stop + 1;
    }
    // Drops empty entries, so "PWD=;" adds nothing to mask.
    secrets.removeAll(QString());
    // Longer first, so a secret that holds another is masked whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return secrets;
}

namespace {

// The connection's password lives in its connection string (Qt's ODBC driver keeps no password of
// its own): every text of an error is masked with what that string holds.
QString maskConnectionSecrets(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets)
        text = maskSecret(text, secret);
    return text;
}

} // namespace

// Always throws. Checks go in a fixed order (timeout, connection, RAISERROR, constraint, then any
// other failure), so a timeout on a closed connection is reported as a timeout. The matches are
// case-insensitive substrings of the driver text and native code together.
void raise(const QSqlError& error, const QString& statement, const QSqlDatabase& db) {
    QStringList secrets = connectionStringSecrets(db.databaseName());
    if (!db.password().isEmpty())
        secrets.prepend(db.password());
    // The connection string (and its password) never belongs in a message; mask it wherever it shows.
    const QString driverText = maskConnectionSecrets(error.text(), secrets);
    const QString code = maskConnectionSecrets(error.nativeErrorCode(), secrets);
    const QString both = driverText + u' ' + code;
    using K = DbError::Kind;
    if (containsAny(both, {"HYT00", "timeout expired", "query timeout"}))
        throw DbError(K::Timeout, QStringLiteral("Sorgu zamanında tamamlanamadı (zaman aşımı)."), statement,
                      driverText, code);
    if (error.type() == QSqlError::ConnectionError || !db.isOpen() ||
        containsAny(both, {"08S01", "08001", "08003", "08004", "08007", "communication link",
                           "unable to connect", "connection is broken", "dbnetlib",
                           "write to the server failed", "read from the server failed", "Socket"}))
        throw DbError(K::Connection,
                      QStringLiteral("Veritabanı sunucusuyla bağlantı kesildi. Bağlantı başarısız oldu."),
                      statement, driverText, code);
    // The native code can hold several codes joined by ';'. 50000 is SQL Server's number for a
    // RAISERROR given message text.
    if (code.split(u';').contains(QStringLiteral("50000"))) {
        // RAISERROR of a procedure: its own text, without the driver's "[…][…]" prefix.
        QString message = maskConnectionSecrets(error.databaseText(), secrets).trimmed();
        // Strips each leading bracketed tag: "[Driver][Server] Stock low" becomes "Stock low".
        while (message.startsWith(u'[') && message.indexOf(u']') > 0)
            message = message.mid(message.indexOf(u']') + 1).trimmed();
        throw DbError(K::Raised, message, statement, driverText, code);
    }
    if (containsAny(both, {"23000", "constraint", "duplicate key"}))
        throw DbError(K::Constraint,
                      QStringLiteral("Kayıt veritabanının kurallarına uymuyor: %1").arg(driverText),
                      statement, driverText, code);
    throw DbError(K::Statement, QStringLiteral("Veritabanı komutu çalıştırılamadı: %1").arg(driverText),
                  statement, driverText, code);
}

} // namespace core::db::odbc
