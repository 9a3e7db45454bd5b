#pragma once

#include "resultset.h"
#include "settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QSqlDatabase;
struct sqlite3;

namespace core::db {

// Values by parameter name (upper case, without ':' or '@'), in the order they were given.
using NamedValues = std::vector<std::pair<QString, QVariant>>;
const QVariant* findValue(const NamedValues& values, const QString& name);
void setValue(NamedValues& values, const QString& name, const QVariant& value);

// A procedure of the embedded server as callers see it.
struct ProcedureSignature {
    QString name;
    QStringList parameters; // every parameter in declared order; EXEC arguments fill them by position
    QStringList outputs;    // the parameters the procedure returns values in
};

struct ProcedureOutcome {
    ResultSet rows; // of the procedure's last statement that yields rows; no columns when none does
    NamedValues outputs;
    int rowsAffected = 0;
};

// The embedded server's procedures and per-connection set-up. The server module installs its
// implementation at start-up; the data access layer cannot link it (it sits above).
class EmbeddedProcedures {
public:
    virtual ~EmbeddedProcedures();
    // Runs on every new embedded connection after the built-in functions and, for the program's
    // connection, after the ERP file is attached as schema "erp".
    virtual void connectionOpened(sqlite3* handle, ConnectionRole role) = 0;
    virtual std::optional<ProcedureSignature> signature(const QString& procedure) const = 0;
    // Arguments hold only the parameters the caller set; the others are NULL. Raises DbError.
    virtual ProcedureOutcome run(const QSqlDatabase& db, const ProcedureSignature& procedure,
                                 const NamedValues& arguments) = 0;
};

// Installs the implementation (not owned; null removes it) and returns the one it replaces.
EmbeddedProcedures* setEmbeddedProcedures(EmbeddedProcedures* procedures);
EmbeddedProcedures* embeddedProcedures();

} // namespace core::db
