#pragma once

#include <QSqlDatabase>
#include <QString>

namespace core::db {

// Makes a group of writes one transaction: commit() keeps them, leaving the scope without it (an
// error thrown half-way) rolls them back. Inside another transaction of the same connection it is
// a savepoint, so a called routine can use its own guard without breaking the caller's.
//
//     Transaction transaction(db);
//     Call(db, "UPDATE …").bind(…).execute();
//     Call(db, "INSERT …").bind(…).execute();
//     transaction.commit();
//
// The embedded server takes the write lock at the start (BEGIN IMMEDIATE): a writer waits for
// another at the beginning instead of failing half-way. Its program and ERP files commit separately.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }
    bool isNested() const { return m_nested; }

private:
    void execute(const QString& sql);

    QSqlDatabase m_db;
    bool m_embedded;
    bool m_nested = false;
    bool m_active = false;
};

} // namespace core::db
