#pragma once

#include "settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace core::db {

// One statement text per server kind, side by side. The rewriter turns SQL Server statements into the
// embedded server's SQL token by token, but it cannot tell text + text (concatenation) from number +
// number, nor replace SQL Server's system views; statements with those keep both texts here:
//     Call(db, DialectText{"… CARI_KOD + CARI_ISIM LIKE :ARA", "… CARI_KOD || CARI_ISIM LIKE :ARA"})
struct DialectText {
    QString sqlServer;
    QString embedded;

    const QString& forBackend(Backend backend) const {
        return backend == Backend::Embedded ? embedded : sqlServer;
    }
};

namespace dialect {

// ":CARI_KOD", "@CARI_KOD" and "cari_kod" all name the parameter "CARI_KOD".
QString parameterName(QStringView name);

// One argument of an EXEC text: a placeholder, or a literal the text spells out (number, string, NULL),
// optionally addressed to a parameter by name ("@AD = :AD").
struct ProcedureArgument {
    QString parameter;   // the procedure's parameter for "@NAME = …", else empty (positional)
    QString placeholder; // the caller's placeholder, else empty (literal)
    QVariant literal;
};

struct ProcedureInvocation {
    QString procedure;
    std::vector<ProcedureArgument> arguments;
};

// A SQL Server statement as the embedded server runs it: SQLite text, or the invocation of one of its
// procedures ("EXEC ap_X :A,:B", "exec ap_X :A" and the bare "ap_X :A,:B").
//   ISNULL( → IFNULL(           dbo. prefixes dropped            WITH (NOLOCK), (NOLOCK) dropped
//   RIGHT(x,n) → substr(x,-(n),n)   LEFT(x,n) → substr(x,1,n)   [name] → "name"      N'..' → '..'
//   DATEADD/DATEDIFF/DATEPART(unit, …) → the server's functions with the unit as text
//   SELECT TOP n … → SELECT … LIMIT n      CAST(x AS DATETIME) → CAST(x AS TEXT) (dates are text)
//   SCOPE_IDENTITY(), @@IDENTITY → last_insert_rowid()      @@ROWCOUNT → changes()
// GETDATE(), LEN(), CHARINDEX() and the af_ functions are the embedded server's own functions. Raises
// DbError for forms it cannot turn (TOP … PERCENT, TOP in a UNION, an EXEC it cannot read).
struct SqliteStatement {
    bool isProcedure = false;
    QString sql;
    ProcedureInvocation invocation;
};
SqliteStatement toSqlite(QStringView sqlServerText);

// A statement for ODBC, which knows only positional markers: each ":NAME" becomes "?", and
// `parameters` names them in order (a name may come more than once).
struct OdbcStatement {
    QString sql;
    QStringList parameters;
};
OdbcStatement toOdbc(QStringView text);

// "{CALL ap_X(?,?)}" or "{? = CALL ap_X(?,?)}", the ODBC escape for a procedure call.
QString odbcCallText(const QString& procedure, int parameterCount, bool returnValue);

// A procedure call on SQL Server with parameters set by name. ODBC binds by position, so the call
// passes every parameter of the procedure in the server's order (those the caller left unset as
// NULL); `markers` says which parameter each '?' is, the return value first when asked for.
// A name the procedure does not have is a DbError naming it.
struct OdbcParameter {
    QString name; // upper case, without '@'
    bool output = false;
    QString typeName;  // the server's type, for output parameters the caller leaves unset
    int maxLength = 0; // bytes; -1 for (max)
};
struct OdbcProcedureCall {
    QString sql;
    std::vector<OdbcParameter> markers;
};
inline const QString kReturnValue = QStringLiteral("RETURN_VALUE");
OdbcProcedureCall odbcProcedureCall(const QString& procedure, const std::vector<OdbcParameter>& parameters,
                                    const QStringList& boundNames, bool returnValue);

} // namespace dialect
} // namespace core::db
