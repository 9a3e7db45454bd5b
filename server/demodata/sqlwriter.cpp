/*
 * Wraps the SQLite C API for the demo data writer. Insert builds one parameterised INSERT and
 * reuses it for each row, counting rows stepped. Lookup repeats a two-parameter query and reads a
 * column of the row it found. DeferredIndexes drops a table's explicit indexes and recreates them
 * on restore, so bulk inserts skip index upkeep, and Transaction rolls back unless committed.
 * Errors from SQLite go to core::db::sqlite::raise with the statement text.
 */
#include "sqlwriter.h"

#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"

#include <sqlite3.h>

namespace server::demodata {

// Builds e.g. "INSERT INTO t (a, b) VALUES (?, ?)"; m_columns is the count checkCount compares
// against.
Insert::Insert(sqlite3* db, const char* table, std::initializer_list<const char*> columns)
    : m_db(db)
    , m_columns(static_cast<int>(columns.size())) {
    QString names;
    QString marks;
    int i = 0;
    for (const char* column : columns) {
        if (i++ > 0) {
            names += u", ";
            marks += u", ";
        }
        names += QLatin1String(column);
        marks += u'?';
    }
    m_text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), names, marks);
    const QByteArray sql = m_text.toUtf8();
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_statement, nullptr);
    if (rc != SQLITE_OK)
        core::db::sqlite::raise(db, rc, m_text);
}

Insert::~Insert() {
    sqlite3_finalize(m_statement);
}

// The connection's latest inserted rowid, which may come from another statement on the same
// connection.
std::int64_t Insert::lastId() const {
    return sqlite3_last_insert_rowid(m_db);
}

// SQLITE_TRANSIENT has SQLite copy the bytes, so the local UTF-8 array may die after the call;
// indexes are 1-based.
void Insert::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Insert::bind(int index, const char* value) {
    sqlite3_bind_text(m_statement, index, value, -1, SQLITE_TRANSIENT);
}

void Insert::bindInteger(int index, std::int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
}

void Insert::bind(int index, double value) {
    sqlite3_bind_double(m_statement, index, value);
}

// A null QByteArray binds NULL, while an empty non-null one binds a zero-length blob.
void Insert::bind(int index, const QByteArray& blob) {
    if (blob.isNull())
        sqlite3_bind_null(m_statement, index);
    else
        sqlite3_bind_blob(m_statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
}

void Insert::bind(int index, Null) {
    sqlite3_bind_null(m_statement, index);
}

void Insert::bind(int index, const std::optional<double>& value) {
    if (value)
        sqlite3_bind_double(m_statement, index, *value);
    else
        sqlite3_bind_null(m_statement, index);
}

void Insert::bind(int index, const std::optional<QString>& value) {
    if (value)
        bind(index, *value);
    else
        sqlite3_bind_null(m_statement, index);
}

void Insert::checkCount(int count) const {
    if (count != m_columns)
        throw core::db::DbError(
            core::db::DbError::Kind::Statement,
            QStringLiteral("Örnek veri yazılamadı: %1 sütuna %2 değer verildi.").arg(m_columns).arg(count),
            m_text);
}

// Reset runs on both paths so the statement can step again; sqlite3_reset keeps bindings, so a
// column not rebound repeats the previous row's value. m_rows counts only rows that reached
// SQLITE_DONE.
void Insert::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(m_statement);
        core::db::sqlite::raise(m_db, rc, m_text);
    }
    sqlite3_reset(m_statement);
    ++m_rows;
}

Lookup::Lookup(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_text(sql) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_statement, nullptr);
    if (rc != SQLITE_OK)
        core::db::sqlite::raise(db, rc, sql);
}

Lookup::~Lookup() {
    sqlite3_finalize(m_statement);
}

// Resets first to drop the previous row; on true the statement stays on the found row, so number
// reads it until the next run.
bool Lookup::run(const QString& first, const QString& second) {
    sqlite3_reset(m_statement);
    const QByteArray a = first.toUtf8();
    const QByteArray b = second.toUtf8();
    sqlite3_bind_text(m_statement, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_statement, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        core::db::sqlite::raise(m_db, rc, m_text);
    return false;
}

double Lookup::number(int column) const {
    return sqlite3_column_double(m_statement, column);
}

void execute(sqlite3* db, const QString& sql) {
    core::db::sqlite::execute(db, sql);
}

// Returns 0 when there is no row; finalizes before raising.
std::int64_t scalar(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        core::db::sqlite::raise(db, rc, sql);
    rc = sqlite3_step(statement);
    std::int64_t value = 0;
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        core::db::sqlite::raise(db, rc, sql);
    return value;
}

DeferredIndexes::DeferredIndexes(sqlite3* db, std::initializer_list<const char*> tables)
    : m_db(db) {
    for (const char* qualified : tables) {
        const QString name = QString::fromLatin1(qualified);
        // "aux.parts" gives schema aux and table parts; a name without a dot uses main. sql IS NOT
        // NULL leaves out SQLite's automatic indexes, which cannot be dropped or recreated.
        const QString schema = name.contains(u'.') ? name.section(u'.', 0, 0) : QStringLiteral("main");
        const QString table = name.section(u'.', -1);
        const QString sql =
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                           "AND sql IS NOT NULL ORDER BY name")
                .arg(schema);
        const QByteArray text = sql.toUtf8();
        const QByteArray tableName = table.toUtf8();
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK)
            core::db::sqlite::raise(db, rc, sql);
        sqlite3_bind_text(statement, 1, tableName.constData(), int(tableName.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            m_indexes.push_back(
                {schema, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)))});
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            core::db::sqlite::raise(db, rc, sql);
    }
    for (const Index& index : m_indexes)
        execute(db, QStringLiteral("DROP INDEX %1.%2").arg(index.schema, index.name));
}

// Example: "CREATE INDEX ix_a ON t(a)" with schema aux becomes "CREATE INDEX aux.ix_a ON t(a)".
// Clearing makes a second restore do nothing.
void DeferredIndexes::restore() {
    for (const Index& index : m_indexes) {
        // The stored text names the index without its schema; it goes back where it was.
        QString sql = index.sql;
        const qsizetype at =
            sql.indexOf(index.name, sql.indexOf(QStringLiteral("INDEX"), 0, Qt::CaseInsensitive));
        if (at >= 0)
            sql.insert(at, index.schema + u'.');
        execute(m_db, sql);
    }
    m_indexes.clear();
}

Transaction::Transaction(sqlite3* db)
    : m_db(db) {
    execute(db, QStringLiteral("BEGIN"));
}

// ROLLBACK runs through sqlite3_exec with its result ignored, so the destructor never raises.
Transaction::~Transaction() {
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    execute(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}

namespace {

// The first column of the first row as text (empty when there is no row).
QString textScalar(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        core::db::sqlite::raise(db, rc, sql);
    rc = sqlite3_step(statement);
    QString value;
    if (rc == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        core::db::sqlite::raise(db, rc, sql);
    return value;
}

} // namespace

QString journalMode(sqlite3* db, const QString& schema) {
    return textScalar(db, QStringLiteral("PRAGMA %1.journal_mode").arg(schema));
}

void setJournalMode(sqlite3* db, const QString& schema, const QString& mode) {
    const QString sql = QStringLiteral("PRAGMA %1.journal_mode = %2").arg(schema, mode);
    const QString now = textScalar(db, sql);
    if (now.compare(mode, Qt::CaseInsensitive) != 0)
        throw core::db::DbError(
            core::db::DbError::Kind::Statement,
            QStringLiteral("Veritabanının günlük kipi %1 yapılamadı (%2 kaldı).").arg(mode, now), sql);
}

} // namespace server::demodata
