#pragma once

#include "core/db/procedures.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;
struct sqlite3;

namespace server {

// What a C++ procedure sees: its arguments, its connection, and where its rows and outputs go.
class ProcedureContext {
public:
    ProcedureContext(const QSqlDatabase& db, const core::db::ProcedureSignature& signature,
                     const core::db::NamedValues& arguments);

    const QSqlDatabase& database() const { return m_db; }
    // NULL for a parameter the caller did not set.
    QVariant argument(const QString& name) const;
    void setRows(core::db::ResultSet rows) { m_outcome.rows = std::move(rows); }
    void setOutput(const QString& name, const QVariant& value);
    void addRowsAffected(int rows) { m_outcome.rowsAffected += rows; }
    // Refuses with a message fit to show, as HATA() does in SQL.
    [[noreturn]] void fail(const QString& message) const;

    core::db::ProcedureOutcome& outcome() { return m_outcome; }

private:
    const QSqlDatabase& m_db;
    const core::db::ProcedureSignature& m_signature;
    const core::db::NamedValues& m_arguments;
    core::db::ProcedureOutcome m_outcome;
};

using NativeProcedure = std::function<void(ProcedureContext&)>;
using ConnectionSetup = std::function<void(sqlite3*, core::db::ConnectionRole)>;

// The embedded server's procedures: SQL files (see sql/procedures/README.md) and C++ functions,
// found by name without regard to case. Every call runs in one transaction or savepoint.
class ProcedureRegistry : public core::db::EmbeddedProcedures {
public:
    ProcedureRegistry();
    ~ProcedureRegistry() override;

    // The program's own: every procedure compiled into it, the cross-database views and the
    // server's functions on each connection.
    static ProcedureRegistry& builtIn();

    // Adds a procedure written in SQL. Raises DbError when its text uses a parameter it does not
    // declare. A procedure of the same name is replaced.
    void addSql(const QString& name, const QString& text);
    void addNative(const core::db::ProcedureSignature& signature, NativeProcedure procedure);
    // Every "*.sql" of the folder (a resource folder works too). Returns how many were added.
    int addSqlFolder(const QString& folder);
    // Runs on each new connection, after what the registry itself sets up.
    void addConnectionSetup(ConnectionSetup setup);
    // Script run as TEMP objects on every program connection once the schema is there.
    void setCrossViews(const QString& script);

    QStringList names() const;
    // The statements of an SQL procedure as the runner prepares them (its shared parts in place), one
    // after another; empty for a native or unknown one.
    QList<QByteArray> statements(const QString& procedure) const;

    void connectionOpened(sqlite3* handle, core::db::ConnectionRole role) override;
    std::optional<core::db::ProcedureSignature> signature(const QString& procedure) const override;
    core::db::ProcedureOutcome run(const QSqlDatabase& db, const core::db::ProcedureSignature& procedure,
                                   const core::db::NamedValues& arguments) override;

private:
    struct Procedure;
    std::shared_ptr<const Procedure> find(const QString& name) const;
    core::db::ProcedureOutcome runOnce(const QSqlDatabase& db, const Procedure& procedure,
                                       const core::db::NamedValues& arguments, bool writeLock);

    mutable QReadWriteLock m_lock;
    QHash<QString, std::shared_ptr<const Procedure>> m_procedures;
    std::vector<ConnectionSetup> m_setups;
    QString m_crossViews;
};

} // namespace server
