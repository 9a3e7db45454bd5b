/*
 * Keeps the embedded server's stored procedures, written in SQL or C++, under a case-insensitive
 * name and runs them on an SQLite connection. addSql() splits a procedure's text at each ';' into
 * steps and reads its signature from "-- @param" and "-- @output" comment lines; addSqlFolder()
 * expands "-- @include" lines before passing a file's text on. run() looks a procedure up and
 * calls runOnce(), which wraps it in a transaction, or in a savepoint when the caller already has
 * one open. SQL procedures return outputs by writing to the per-connection temp table proc_out,
 * which connectionOpened() creates along with the rest of each connection's setup. m_lock guards
 * the registry's contents, and procedures are held as shared_ptrs, so one being run survives
 * replacement.
 */
#include "procedureregistry.h"

#include "searchprocedures.h"
#include "serverfunctions.h"

#include "serverresources.h"
#include "stockstates.h"

#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/sqlitebackend.h"
#include "core/db/sqltokens.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <sqlite3.h>

using core::db::DbError;
using core::db::NamedValues;
using core::db::ProcedureOutcome;
using core::db::ProcedureSignature;
namespace sqlite = core::db::sqlite;
namespace sql = core::db::sql;

namespace server {

namespace {

// The savepoint used when the caller already has a transaction open.
const QString kSavepoint = QStringLiteral("siparis_yordam");
// The NOCASE key keeps one row per output name whatever its case, and IF NOT EXISTS lets the
// statement run again before every call.
const QString kOutputs = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS proc_out "
                                        "(name TEXT PRIMARY KEY COLLATE NOCASE, value)");

// Lookup key: " stok_ara " and "STOK_ARA" find the same procedure.
QString key(const QString& name) {
    return name.trimmed().toUpper();
}

// INSERT [OR …] INTO proc_out, REPLACE INTO, UPDATE and DELETE FROM proc_out (temp. or not).
bool writesOutputs(QStringView text, const std::vector<sql::Token>& tokens, size_t begin, size_t end) {
    // Reads at most the first eight significant words, dropping '.', TEMP and double quotes, so
    // temp.proc_out and "proc_out" both read as PROC_OUT. Examples: INSERT OR REPLACE INTO
    // temp.proc_out gives target 4; UPDATE OR IGNORE proc_out gives 3; DELETE FROM proc_out gives
    // 2.
    QStringList words;
    for (size_t i = begin; i < end && words.size() < 8; ++i) {
        if (!tokens[i].significant())
            continue;
        QString word = tokens[i].text(text).toString().toUpper();
        if (word == u"." || word == u"TEMP" || word == u"\"TEMP\"")
            continue;
        words << word.remove(u'"');
    }
    if (words.isEmpty())
        return false;
    const QString& first = words.front();
    qsizetype target = -1;
    if (first == u"INSERT" || first == u"REPLACE")
        target = words.indexOf(QStringLiteral("INTO")) + 1;
    else if (first == u"UPDATE")
        target = words.size() > 1 && words[1] == u"OR" ? 3 : 1;
    else if (first == u"DELETE")
        target = 2;
    return target > 0 && target < words.size() && words[target] == u"PROC_OUT";
}

} // namespace

// A procedure is native when native holds a function; otherwise its steps run in order.
struct ProcedureRegistry::Procedure {
    struct Step {
        QByteArray sql;
        // Steps that write proc_out are left out of the rows-affected count.
        bool writesOutputs = false;
    };
    ProcedureSignature signature;
    std::vector<Step> steps;
    NativeProcedure native;
};

ProcedureContext::ProcedureContext(const QSqlDatabase& db, const ProcedureSignature& signature,
                                   const NamedValues& arguments)
    : m_db(db)
    , m_signature(signature)
    , m_arguments(arguments) {
    // Every declared output starts as NULL, so an output the procedure never sets comes back NULL
    // rather than missing.
    for (const QString& output : signature.outputs)
        core::db::setValue(m_outcome.outputs, output, QVariant());
}

QVariant ProcedureContext::argument(const QString& name) const {
    // Looked up in the same parameterName form that declared names are stored in.
    const QVariant* value = core::db::findValue(m_arguments, core::db::dialect::parameterName(name));
    return value ? *value : QVariant();
}

void ProcedureContext::setOutput(const QString& name, const QVariant& value) {
    const QString output = core::db::dialect::parameterName(name);
    // Only declared outputs may be written, the same rule runOnce() applies to rows found in
    // proc_out.
    if (!m_signature.outputs.contains(output))
        throw DbError(
            DbError::Kind::Statement,
            QStringLiteral("'%1' yordamı bildirilmemiş '%2' çıktısını yazdı.").arg(m_signature.name, output));
    core::db::setValue(m_outcome.outputs, output, value);
}

void ProcedureContext::fail(const QString& message) const {
    // runOnce() passes Raised errors through unchanged, keeping this message and the procedure
    // name as the statement.
    throw DbError(DbError::Kind::Raised, message, m_signature.name);
}

ProcedureRegistry::ProcedureRegistry() = default;
ProcedureRegistry::~ProcedureRegistry() = default;

ProcedureRegistry& ProcedureRegistry::builtIn() {
    // Lives as long as the process: connections may close after static objects are gone.
    static ProcedureRegistry* registry = [] {
        auto* r = new ProcedureRegistry;
        // Resources must be registered before the :/sql folders can be listed or read.
        loadResources();
        r->addSqlFolder(QStringLiteral(":/sql/procedures"));
        r->setCrossViews(resourceText(QStringLiteral(":/sql/schema/crossviews.sql")));
        r->addConnectionSetup(installServerFunctions);
        installSearchProcedures(*r);
        return r;
    }();
    return *registry;
}

void ProcedureRegistry::addSql(const QString& name, const QString& text) {
    auto procedure = std::make_shared<Procedure>();
    procedure->signature.name = name;
    // A ';' ends a step only when the tokenizer marks it as a Symbol, and declarations are read
    // only from Comment tokens.
    const auto tokens = sql::tokenize(text);
    QSet<QString> used;
    size_t begin = 0;
    // Closes the step running from tokens[begin] through the ';' at end, or to the end of the
    // text, leading comments included. A stretch holding only comments, whitespace and ';' adds no
    // step, so ";;" or a trailing comment is harmless.
    auto endStep = [&](size_t end) {
        bool any = false;
        for (size_t i = begin; i < end; ++i)
            any = any || (tokens[i].significant() && tokens[i].text(text) != u";");
        if (any) {
            const qsizetype from = tokens[begin].start;
            // to points one past the ';' token, so each step keeps its own terminator.
            const qsizetype to = end < tokens.size() ? tokens[end].start + tokens[end].length : text.size();
            procedure->steps.push_back(
                {QStringView(text).mid(from, to - from).toUtf8(), writesOutputs(text, tokens, begin, end)});
        }
        begin = end + 1;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens[i];
        const QStringView piece = t.text(text);
        if (t.kind == sql::TokenKind::Comment && piece.startsWith(u"--")) {
            const QStringList words = piece.mid(2).toString().simplified().split(u' ');
            // A declaration needs the keyword and a name. @output names are added to the
            // parameters too, so using an output's name as a :parameter passes the check below.
            if (words.size() >= 2 && (words[0] == u"@param" || words[0] == u"@output")) {
                const QString parameter = core::db::dialect::parameterName(words[1]);
                procedure->signature.parameters << parameter;
                if (words[0] == u"@output")
                    procedure->signature.outputs << parameter;
            }
        } else if (t.kind == sql::TokenKind::Parameter) {
            // Each :name used is only collected here and checked after the whole text is read, so
            // a declaration may come after its use.
            used.insert(core::db::dialect::parameterName(piece));
        } else if (t.kind == sql::TokenKind::Symbol && piece == u";") {
            endStep(i);
        }
    }
    // Ends the last step, which may have no closing ';'.
    endStep(tokens.size());
    // Declared but unused parameters are allowed; only an undeclared use is refused, and the
    // procedure is then not registered.
    for (const QString& parameter : std::as_const(used))
        if (!procedure->signature.parameters.contains(parameter))
            throw DbError(DbError::Kind::UnknownName,
                          QStringLiteral("'%1' yordamı bildirilmemiş ':%2' parametresini kullanıyor.")
                              .arg(name, parameter));
    // The write lock is held only for the insert; QHash::insert replaces a procedure already under
    // this key.
    QWriteLocker lock(&m_lock);
    m_procedures.insert(key(name), std::move(procedure));
}

void ProcedureRegistry::addNative(const ProcedureSignature& signature, NativeProcedure native) {
    auto procedure = std::make_shared<Procedure>();
    procedure->signature = signature;
    // Names are normalised the way addSql() stores them, so argument() and setOutput() lookups
    // match.
    for (QString& p : procedure->signature.parameters)
        p = core::db::dialect::parameterName(p);
    for (QString& p : procedure->signature.outputs)
        p = core::db::dialect::parameterName(p);
    procedure->native = std::move(native);
    QWriteLocker lock(&m_lock);
    m_procedures.insert(key(signature.name), std::move(procedure));
}

namespace {

QString readProcedureFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Schema, QStringLiteral("Yordam dosyası okunamadı: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Puts the text of the shared pieces (parts/<name>) in place of their "-- @include <name>" lines, so
// that procedures sharing a search or a select list keep one text of it.
QString withIncludes(const QString& text, const QDir& folder, int depth = 0) {
    // Allows five levels of nesting, so a piece that includes itself, directly or through a loop,
    // fails here instead of recursing forever.
    if (depth > 4)
        throw DbError(DbError::Kind::Schema, QStringLiteral("Yordam parçaları birbirini içeriyor."));
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QStringLiteral("-- @include ")))
            continue;
        // 12 is the length of "-- @include "; the rest is the piece's name, read from the parts
        // subfolder of the procedure folder.
        const QString name = trimmed.mid(12).trimmed();
        line = withIncludes(readProcedureFile(folder.filePath(QStringLiteral("parts/") + name)), folder,
                            depth + 1);
        // The piece's final newline is dropped because the join puts one back after the replaced
        // line.
        if (line.endsWith(u'\n'))
            line.chop(1);
    }
    return lines.join(u'\n');
}

} // namespace

int ProcedureRegistry::addSqlFolder(const QString& folder) {
    loadResources(); // the compiled-in folders exist only once registered
    const QDir dir(folder);
    int added = 0;
    // Files are taken in name order, and each procedure is named after its file without ".sql".
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        addSql(file.chopped(4), withIncludes(readProcedureFile(dir.filePath(file)), dir));
        ++added;
    }
    return added;
}

void ProcedureRegistry::addConnectionSetup(ConnectionSetup setup) {
    QWriteLocker lock(&m_lock);
    m_setups.push_back(std::move(setup));
}

void ProcedureRegistry::setCrossViews(const QString& script) {
    QWriteLocker lock(&m_lock);
    m_crossViews = script;
}

QStringList ProcedureRegistry::names() const {
    QReadLocker lock(&m_lock);
    QStringList names;
    for (const auto& procedure : m_procedures)
        names << procedure->signature.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

void ProcedureRegistry::connectionOpened(sqlite3* handle, core::db::ConnectionRole role) {
    QString crossViews;
    std::vector<ConnectionSetup> setups;
    {
        // The script and setups are copied under the read lock and run after it is released, so
        // neither the SQL nor the setups run while the lock is held.
        QReadLocker lock(&m_lock);
        crossViews = m_crossViews;
        setups = m_setups;
    }
    // proc_out is a temp table, so each connection needs its own.
    sqlite::execute(handle, kOutputs);
    // SQLite's own page cache (2 MB) holds little of a catalogue of hundreds of megabytes, and every page
    // read again from the file is a system call: 32 MB a file keeps the upper levels of the indexes and
    // the items listed lately.
    sqlite::execute(handle, QStringLiteral("PRAGMA main.cache_size = -32768;"));
    // sqlite3_db_filename returns NULL when no database named erp is attached, so the ERP cache
    // size is set only on connections that have one.
    if (sqlite3_db_filename(handle, "erp"))
        sqlite::execute(handle, QStringLiteral("PRAGMA erp.cache_size = -32768;"));
    // The views need the schema; a file that is still being created has none yet.
    if (role == core::db::ConnectionRole::Program && !crossViews.isEmpty()) {
        // Another connection sees this table only once createFile() has committed the whole schema
        // in one transaction.
        const QByteArray probe("SELECT 1 FROM main.sqlite_master WHERE name = 'tb_sema_surum'");
        int offset = 0;
        sqlite::Statement statement(handle, probe, offset);
        core::db::ResultSet rows;
        statement.run(&rows);
        if (rows.rowCount() > 0) {
            sqlite::execute(handle, crossViews);
            // Not current when the ERP file was written without the views' triggers, or never built
            // (a new or upgraded file). The views stay right meanwhile, only slower; a file that
            // cannot be written now is built by a later connection.
            try {
                refreshStockStates(handle);
            } catch (const DbError&) {
            }
        }
    }
    // Setups run after the registry's own preparation, in the order they were added.
    for (const ConnectionSetup& setup : setups)
        setup(handle, role);
}

std::shared_ptr<const ProcedureRegistry::Procedure> ProcedureRegistry::find(const QString& name) const {
    QReadLocker lock(&m_lock);
    // The shared_ptr keeps the procedure alive for the caller even if addSql() or addNative()
    // replaces it meanwhile.
    return m_procedures.value(key(name));
}

QList<QByteArray> ProcedureRegistry::statements(const QString& procedure) const {
    QList<QByteArray> out;
    if (const auto found = find(procedure))
        for (const Procedure::Step& step : found->steps)
            out << step.sql;
    return out;
}

std::optional<ProcedureSignature> ProcedureRegistry::signature(const QString& procedure) const {
    const auto found = find(procedure);
    if (!found)
        return std::nullopt;
    return found->signature;
}

ProcedureOutcome ProcedureRegistry::run(const QSqlDatabase& db, const ProcedureSignature& signature,
                                        const NamedValues& arguments) {
    const auto procedure = find(signature.name);
    if (!procedure)
        throw DbError(DbError::Kind::UnknownName,
                      QStringLiteral("Sunucuda '%1' adlı bir yordam yok.").arg(signature.name));
    // Noted before the first attempt. A retry is made only when this call opened the transaction
    // itself, because inside a caller's transaction a savepoint rollback leaves that transaction
    // and its snapshot in place.
    const bool ownTransaction = sqlite3_get_autocommit(sqlite::handle(db)) != 0;
    try {
        return runOnce(db, *procedure, arguments, false);
    } catch (const DbError& e) {
        // It read, then wanted to write while another program wrote (busy at once: waiting could
        // deadlock) or had written (its reading is stale). Run it again holding the write lock from
        // the start; that waits for the other writer as long as the busy timeout allows.
        const QString code = e.nativeCode();
        if (ownTransaction &&
            (code == QString::number(SQLITE_BUSY_SNAPSHOT) || code == QString::number(SQLITE_BUSY)))
            return runOnce(db, *procedure, arguments, true);
        throw;
    }
}

ProcedureOutcome ProcedureRegistry::runOnce(const QSqlDatabase& db, const Procedure& procedure,
                                            const NamedValues& arguments, bool writeLock) {
    sqlite3* handle = sqlite::handle(db);
    // When no transaction is open, this call owns one: a deferred BEGIN that reads first, or BEGIN
    // IMMEDIATE on a retry. Otherwise a savepoint nests inside the caller's transaction.
    const bool own = sqlite3_get_autocommit(handle) != 0;
    sqlite::execute(handle, own ? (writeLock ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))
                                : QStringLiteral("SAVEPOINT ") + kSavepoint);
    try {
        ProcedureOutcome outcome;
        if (procedure.native) {
            // The context holds references to db, signature and arguments, so it is kept within
            // this call.
            ProcedureContext context(db, procedure.signature, arguments);
            procedure.native(context);
            outcome = std::move(context.outcome());
        } else {
            const QStringList& outputs = procedure.signature.outputs;
            if (!outputs.isEmpty())
                sqlite::execute(handle, kOutputs + QStringLiteral("; DELETE FROM temp.proc_out;"));
            for (const Procedure::Step& step : procedure.steps) {
                sqlite::Statement statement(handle, step.sql, sqlite::Statement::Kept{});
                if (statement.isNull())
                    continue;
                statement.bindByName(arguments, true, nullptr);
                if (statement.yieldsColumns()) {
                    core::db::ResultSet rows;
                    statement.run(&rows);
                    // Each step that yields columns replaces the rows, so the caller gets the
                    // result of the last such step.
                    outcome.rows = std::move(rows);
                } else {
                    statement.run(nullptr);
                }
                if (!step.writesOutputs)
                    outcome.rowsAffected += statement.changes();
            }
            // Reset to NULL first, so outputs that never reached proc_out still appear in the
            // outcome.
            for (const QString& output : outputs)
                core::db::setValue(outcome.outputs, output, QVariant());
            if (!outputs.isEmpty()) {
                const QByteArray read("SELECT name, value FROM temp.proc_out");
                int offset = 0;
                sqlite::Statement statement(handle, read, offset);
                core::db::ResultSet written;
                statement.run(&written);
                for (int row = 0; row < written.rowCount(); ++row) {
                    const QString name = core::db::dialect::parameterName(written.at(row, 0).toString());
                    // A row for an undeclared name fails the whole call, which rolls back
                    // everything the steps wrote.
                    if (!outputs.contains(name))
                        throw DbError(DbError::Kind::Statement,
                                      QStringLiteral("'%1' yordamı bildirilmemiş '%2' çıktısını yazdı.")
                                          .arg(procedure.signature.name, name));
                    core::db::setValue(outcome.outputs, name, written.at(row, 1));
                }
            }
        }
        sqlite::execute(handle, own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + kSavepoint);
        return outcome;
    } catch (const DbError& e) {
        // Some failures (busy, interrupted) end SQLite's transaction by themselves.
        if (!sqlite3_get_autocommit(handle)) {
            try {
                // ROLLBACK TO undoes the savepoint's work and RELEASE removes the savepoint,
                // leaving the caller's transaction as it was.
                sqlite::execute(handle, own ? QStringLiteral("ROLLBACK")
                                            : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepoint));
            } catch (const DbError&) {
            }
        }
        if (e.kind() == DbError::Kind::Raised)
            throw;
        // Other errors keep their kind, message and codes, but the procedure name goes in front of
        // the statement, as in "name: SELECT …".
        throw DbError(e.kind(), e.message(), procedure.signature.name + QStringLiteral(": ") + e.statement(),
                      e.driverText(), e.nativeCode());
    } catch (...) {
        if (!sqlite3_get_autocommit(handle)) {
            try {
                sqlite::execute(handle, own ? QStringLiteral("ROLLBACK")
                                            : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepoint));
            } catch (const DbError&) {
            }
        }
        throw;
    }
}

} // namespace server
