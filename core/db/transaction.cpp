#include "transaction.h"

#include "connection.h"
#include "dberror.h"
#include "odbcsupport.h"
#include "sqlitebackend.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace core::db {

namespace {

// Savepoints of one name nest: ROLLBACK TO and RELEASE act on the latest, which is ours.
const QString kSavepoint = QStringLiteral("siparis_islem");

int changeDepth(const QString& connection, int delta) {
    // Open guards per SQL Server connection; SQLite tells by itself whether a transaction is open.
    return odbc::transactionDepth(connection, delta);
}

} // namespace

Transaction::Transaction(QSqlDatabase db)
    : m_db(std::move(db))
    , m_embedded(backendOf(m_db) == Backend::Embedded) {
    if (m_embedded) {
        sqlite3* handle = sqlite::handle(m_db);
        m_nested = sqlite3_get_autocommit(handle) == 0;
        execute(m_nested ? QStringLiteral("SAVEPOINT ") + kSavepoint : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_nested = changeDepth(m_db.connectionName(), 0) > 0;
        if (m_nested)
            execute(QStringLiteral("SAVE TRANSACTION ") + kSavepoint);
        else if (!m_db.transaction())
            odbc::raise(m_db.lastError(), QStringLiteral("BEGIN TRANSACTION"), m_db);
        changeDepth(m_db.connectionName(), +1);
    }
    m_active = true;
}

Transaction::~Transaction() {
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // Nothing more can be done in a destructor; a transaction the server already dropped is gone.
        m_active = false;
    }
}

void Transaction::commit() {
    if (!m_active)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Kapanmış bir veritabanı işlemi onaylanamaz."));
    if (m_embedded) {
        execute(m_nested ? QStringLiteral("RELEASE ") + kSavepoint : QStringLiteral("COMMIT"));
    } else if (!m_nested && !m_db.commit()) {
        odbc::raise(m_db.lastError(), QStringLiteral("COMMIT"), m_db);
    }
    if (!m_embedded)
        changeDepth(m_db.connectionName(), -1);
    m_active = false;
}

void Transaction::rollback() {
    if (!m_active)
        return;
    m_active = false;
    if (m_embedded) {
        // Some failures (busy, interrupted) end SQLite's transaction by themselves.
        if (!m_db.isOpen() || sqlite3_get_autocommit(sqlite::handle(m_db)))
            return;
        execute(m_nested ? QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepoint)
                         : QStringLiteral("ROLLBACK"));
        return;
    }
    changeDepth(m_db.connectionName(), -1);
    if (m_nested)
        execute(QStringLiteral("ROLLBACK TRANSACTION ") + kSavepoint);
    else if (!m_db.rollback())
        odbc::raise(m_db.lastError(), QStringLiteral("ROLLBACK"), m_db);
}

void Transaction::execute(const QString& sql) {
    if (m_embedded) {
        sqlite::execute(sqlite::handle(m_db), sql);
        return;
    }
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        odbc::raise(query.lastError(), sql, m_db);
}

} // namespace core::db
