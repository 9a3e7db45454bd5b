#pragma once

#include "procedures.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

// The embedded server's side of the data access layer, on the SQLite handle of a QSQLITE connection.
// Qt's QSQLITE driver must use the same SQLite library as this code (Debian's does; a Windows build
// needs Qt's driver built against the project's SQLite), because functions are registered on its
// handle: an embedded connection is refused otherwise (requireOneLibrary).
namespace core::db::sqlite {

// A build of SQLite: its version and the source it was built from.
struct SqliteLibrary {
    QString version;  // "3.40.1"
    QString sourceId; // date and hash of the source
};
// The SQLite this code is linked with.
SqliteLibrary linkedLibrary();
// The SQLite that runs the statements of Qt's driver on an open embedded connection.
SqliteLibrary driverLibrary(const QSqlDatabase& db);
// The server's functions are registered on the driver's handle with the linked SQLite's code: two
// copies of SQLite on one handle (a Qt driver carrying its own) would share nothing but the pointer.
// DbError (connection) naming both versions unless both are the same build.
void requireOneLibrary(const SqliteLibrary& linked, const SqliteLibrary& driver);

// The handle of an open embedded connection; DbError (connection) otherwise.
sqlite3* handle(const QSqlDatabase& db);

// Sets up a freshly opened handle: extended result codes, the busy wait, foreign keys, the journal
// (chooseJournal), the command deadline and the server's functions (TURKCE collation, LIKE, upper,
// lower, GETDATE, …).
void prepareHandle(sqlite3* db, int busyTimeoutMs, const QString& applicationName = {});

// The journal of an attached schema ("main", "erp"): WAL for a file on a local disk; a rollback journal
// (DELETE) for a file on a network file system, where WAL can damage the database. DbError
// (connection) when a file on a network file system stays in WAL mode (a program opened it from the
// machine that holds it and still has it open).
void chooseJournal(sqlite3* db, const QString& schema);

// A DbError for the handle's last error, telling busy, time-out, constraint, a procedure's own
// refusal (HATA) and a damaged file apart.
[[noreturn]] void raise(sqlite3* db, int code, const QString& statement);

// Registers a scalar SQL function on the handle; DbError naming the function when SQLite refuses it
// (a statement still running on the handle, out of memory), so a connection never runs without it.
using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
void createFunction(sqlite3* db, const char* name, int arguments, int flags, ScalarFunction call,
                    void* data = nullptr);

// Runs every statement of the text without parameters; results are discarded.
void execute(sqlite3* db, const QString& script);

// Turns a value bound by a caller into the embedded server's terms: date-times become the stored text
// "yyyy-MM-dd HH:mm:ss" (a date is its midnight, so a bound day equals a stored day), times
// "HH:mm:ss", flags 0/1. A result hands such text back as a date (ResultSet::appendDateTime).
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value);
QVariant columnValue(sqlite3_stmt* statement, int column);
void appendColumn(ResultSet& rows, sqlite3_stmt* statement, int column);

// One prepared statement of a longer text.
class Statement {
public:
    // Prepares the statement that starts at byte `offset` of the UTF-8 text and moves `offset` past it.
    Statement(sqlite3* db, const QByteArray& sql, int& offset);
    // The one statement of `sql`, prepared once per connection: the connection keeps it for the next
    // use of the same text (reset, its values cleared) and finalises it when it closes. For the
    // procedures' statements, whose preparing can cost more than running them.
    struct Kept {};
    Statement(sqlite3* db, const QByteArray& sql, Kept);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True when only spaces, comments or ';' were left.
    bool isNull() const { return m_statement == nullptr; }
    sqlite3_stmt* get() const { return m_statement; }
    QString text() const;
    bool yieldsColumns() const;

    // Binds every parameter of the statement from the values by name. A parameter without a value is
    // NULL when nullForMissing, else a DbError naming it. Names found go into `used`.
    void bindByName(const NamedValues& values, bool nullForMissing, QSet<QString>* used);
    // Steps to the end; rows go into `rows` when given and the statement yields columns.
    void run(ResultSet* rows);
    // Rows the statement inserted, changed or deleted (0 for anything but INSERT, UPDATE, DELETE).
    int changes() const { return m_changes; }

private:
    // Prepares the first statement of `bytes` bytes at `start`; DbError when SQLite refuses it.
    void prepare(const char* start, int bytes, unsigned flags, const char** tail);

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    QByteArray m_keptText; // null unless the statement may be the connection's kept one
    bool m_dml = false;
    int m_changes = 0;
};

// The command time-out of one call: interrupts the connection's work after `seconds`. When calls
// nest (a procedure calling others) the outermost deadline holds.
class Deadline {
public:
    Deadline(sqlite3* db, int seconds);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    sqlite3* m_db;
    bool m_owner = false;
};

} // namespace core::db::sqlite
