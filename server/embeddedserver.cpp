/*
 * Brings the embedded server's two SQLite files, the program file and the ERP file, to the schema
 * version a SchemaDefinition describes. create() first runs inspect() on both files. inspect()
 * reads the file header and the tb_sema_surum table through a read-only Handle and refuses
 * anything foreign, damaged or newer, so nothing is written unless both files pass. Only then does
 * each file get createFile() if it is missing or empty, or upgradeFile() if it is older. Both work
 * inside BEGIN IMMEDIATE transactions that recheck the file, so two programs starting together do
 * not apply the same work twice.
 */
#include "embeddedserver.h"

#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "procedureregistry.h"
#include "serverresources.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using core::db::DbError;
namespace sqlite = core::db::sqlite;

namespace server {

namespace {

// The values stored in the BILESEN column; inspect() also compares a file's first recorded
// component with them to word its refusal.
const QString kProgram = QStringLiteral("program");
const QString kErp = QStringLiteral("erp");
// Run after the schema script, inside the same transaction, so a file has this table only once its
// schema is complete; TARIH takes local time when no value is given.
const QString kVersionTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tb_sema_surum (BILESEN TEXT PRIMARY KEY, SURUM INTEGER NOT NULL, "
    "TARIH TEXT NOT NULL DEFAULT (datetime('now', 'localtime')))");

// Every refusal is a Schema error with no statement; inspect() tells its own refusals from SQLite
// failures by the empty driverText.
[[noreturn]] void refuse(const QString& message, const QString& driverText = {}) {
    throw DbError(DbError::Kind::Schema, message, {}, driverText);
}

// Messages about a file's contents name only the file, not its folder.
QString shown(const QString& file) {
    return QFileInfo(file).fileName();
}

// A connection of SQLite's own, for the files before any program connection may use them.
class Handle {
public:
    // A failed open throws from the constructor, so the destructor will not run; any handle SQLite
    // allocated anyway is closed here before refusing.
    Handle(const QString& file, int flags) {
        // SQLite takes file names in UTF-8 on every system (encodeName would be the ANSI code page on
        // Windows, which cannot name a profile folder such as "Şükrü").
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // The error text is read before closing, while the handle still exists;
            // sqlite3_close_v2 on a null handle does nothing.
            const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            sqlite3_close_v2(m_db);
            refuse(QStringLiteral("Veritabanı dosyası açılamadı: %1").arg(file), text);
        }
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Lets a Handle be passed directly to sqlite3 functions and to the sqlite helpers.
    operator sqlite3*() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Runs one statement with named parameters and returns its rows; also used for the single-row
// INSERT and UPDATE on the version table.
core::db::ResultSet query(sqlite3* db, const QString& sql, const core::db::NamedValues& values = {}) {
    const QByteArray utf8 = sql.toUtf8();
    int offset = 0;
    sqlite::Statement statement(db, utf8, offset);
    statement.bindByName(values, false, nullptr);
    core::db::ResultSet rows;
    statement.run(&rows);
    return rows;
}

// The version of the component a file records; nothing (empty) for a file to be created.
int versionIn(sqlite3* db, const QString& component) {
    const core::db::ResultSet rows =
        query(db, QStringLiteral("SELECT SURUM FROM tb_sema_surum WHERE BILESEN = :B"),
              {{QStringLiteral("B"), component}});
    // A component with no row reads as 0, the same value inspect() uses for a file to be created.
    return rows.rowCount() ? rows.at(0, 0).toInt() : 0;
}

// True once the file holds the version table; createFile() uses it to learn whether another
// process has already finished creating the file.
bool hasVersionTable(sqlite3* db) {
    return query(db, QStringLiteral(
                         "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tb_sema_surum'"))
               .rowCount() > 0;
}

// Reads what a file is without changing it. 0: missing or empty, to be created.
int inspect(const QString& file, const QString& component) {
    const QFileInfo info(file);
    // A zero-byte file is treated like a missing one, so it is created in place.
    if (!info.exists() || info.size() == 0)
        return 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("Veritabanı dosyası okunamıyor: %1").arg(file));
    // The 16-byte SQLite header is checked with plain file reads first, so a foreign file is
    // refused before SQLite opens it.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        refuse(QStringLiteral("%1 bir veritabanı dosyası değil; program onu kullanamaz. Dosyaya dokunulmadı.")
                   .arg(shown(file)));
    f.close();

    Handle db(file, SQLITE_OPEN_READONLY);
    core::db::ResultSet objects;
    core::db::ResultSet versions;
    try {
        // A valid SQLite file with no objects at all still counts as new.
        objects = query(db, QStringLiteral("SELECT name FROM sqlite_master"));
        if (objects.rowCount() == 0)
            return 0;
        if (!hasVersionTable(db))
            refuse(QStringLiteral(
                       "%1 bu programın veritabanı değil; program onu kullanamaz. Dosyaya dokunulmadı.")
                       .arg(shown(file)));
        versions = query(db, QStringLiteral("SELECT BILESEN, SURUM FROM tb_sema_surum"));
    } catch (const DbError& e) {
        // The "not this program's database" refusal above carries no driver text and passes
        // through unchanged; any error from SQLite itself brings driver text and is reported as a
        // damaged file instead.
        if (e.kind() == DbError::Kind::Schema && e.driverText().isEmpty())
            throw;
        refuse(QStringLiteral("%1 bozuk; program onu açamadı. Dosyaya dokunulmadı.").arg(shown(file)),
               e.driverText());
    }
    for (int row = 0; row < versions.rowCount(); ++row)
        if (versions.at(row, 0).toString() == component)
            return qMax(1, versions.at(row, 1).toInt());
    // The file records versions, but not for this component. If its first row names the other
    // component, the message says which kind of file it is, for example an 'erp' file given where
    // the 'program' file is expected. Otherwise the message says the file has no version record.
    const QString other = versions.rowCount() ? versions.at(0, 0).toString() : QString();
    refuse(other == kErp || other == kProgram
               ? QStringLiteral("%1 %2 dosyası; burada %3 dosyası beklenir. Dosyaya dokunulmadı.")
                     .arg(shown(file),
                          other == kErp ? QStringLiteral("ERP şirket") : QStringLiteral("program"),
                          component == kErp ? QStringLiteral("ERP şirket") : QStringLiteral("program"))
               : QStringLiteral("%1 dosyasında sürüm kaydı yok. Dosyaya dokunulmadı.").arg(shown(file)));
}

void rollbackQuietly(sqlite3* db) {
    // sqlite3_get_autocommit is nonzero when no transaction is open, so ROLLBACK runs only when
    // there is one to end; its result is not checked.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void createFile(const QString& file, const QString& component, const QString& script, int version) {
    // Taken before opening, because SQLITE_OPEN_CREATE makes the file; on failure only a file this
    // call created is removed, together with its -wal and -shm companions.
    const bool existed = QFileInfo::exists(file);
    try {
        Handle db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite::prepareHandle(db, 5000);
        try {
            // IMMEDIATE takes the write lock at once, so a second creator waits here and then
            // finds the version table already in place.
            sqlite::execute(db, QStringLiteral("BEGIN IMMEDIATE"));
            // Another program starting at the same moment may have made it meanwhile.
            if (!hasVersionTable(db)) {
                sqlite::execute(db, script);
                // The version row is written after the script in the same transaction, so a failed
                // script leaves the file without a version table.
                sqlite::execute(db, kVersionTable);
                query(db, QStringLiteral("INSERT INTO tb_sema_surum (BILESEN, SURUM) VALUES (:B, :S)"),
                      {{QStringLiteral("B"), component}, {QStringLiteral("S"), version}});
            }
            sqlite::execute(db, QStringLiteral("COMMIT"));
        } catch (...) {
            rollbackQuietly(db);
            throw;
        }
    } catch (const DbError& e) {
        if (!existed)
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(file + suffix);
        // The error is wrapped as Schema with the file name in front, keeping its statement,
        // driver text and native code.
        throw DbError(
            DbError::Kind::Schema,
            QStringLiteral("Veritabanı dosyası oluşturulamadı: %1 (%2)").arg(shown(file), e.message()),
            e.statement(), e.driverText(), e.nativeCode());
    }
}

void upgradeFile(const QString& file, const QString& component, int from, const SchemaDefinition& schema) {
    Handle db(file, SQLITE_OPEN_READWRITE);
    sqlite::prepareHandle(db, 5000);
    // Moves one version at a time, each step in its own transaction, so a failure leaves the file
    // at the last version that committed. Example: from 3 with schema.version 7, it runs
    // upgrades[2] through upgrades[5], taking the file to 4, 5, 6 and 7.
    for (int version = from; version < schema.version;) {
        int next = version + 1;
        try {
            sqlite::execute(db, QStringLiteral("BEGIN IMMEDIATE"));
            // Another program may have taken it further meanwhile.
            const int current = versionIn(db, component);
            if (current > version)
                next = current;
            if (current == version) {
                // upgrades[version - 1] takes the file from version to version + 1; create() has
                // checked that enough steps exist.
                const SchemaDefinition::Upgrade& step = schema.upgrades.at(size_t(version - 1));
                // Each step holds both scripts; the component picks the one for this file.
                sqlite::execute(db, component == kErp ? step.erp : step.program);
                query(db,
                      QStringLiteral(
                          "UPDATE tb_sema_surum SET SURUM = :S, TARIH = datetime('now', 'localtime') "
                          "WHERE BILESEN = :B"),
                      {{QStringLiteral("S"), version + 1}, {QStringLiteral("B"), component}});
            }
            sqlite::execute(db, QStringLiteral("COMMIT"));
        } catch (const DbError& e) {
            rollbackQuietly(db);
            throw DbError(DbError::Kind::Schema,
                          QStringLiteral("%1 %2. sürümden %3. sürüme yükseltilemedi: %4")
                              .arg(shown(file))
                              .arg(version)
                              .arg(version + 1)
                              .arg(e.message()),
                          e.statement(), e.driverText(), e.nativeCode());
        }
        version = next;
    }
}

} // namespace

// The pairs are pushed in order because upgrades[i] must start from version i + 1; with
// kSchemaVersion 7 there are six.
SchemaDefinition SchemaDefinition::builtIn() {
    SchemaDefinition schema;
    schema.version = kSchemaVersion;
    schema.program = resourceText(QStringLiteral(":/sql/schema/program.sql"));
    schema.erp = resourceText(QStringLiteral(":/sql/schema/erp.sql"));
    // {program script, ERP script} from version 1 to 2, from 2 to 3, …
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade2_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade2_erp.sql"))});
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade3_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade3_erp.sql"))});
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade4_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade4_erp.sql"))});
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade5_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade5_erp.sql"))});
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade6_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade6_erp.sql"))});
    schema.upgrades.push_back({resourceText(QStringLiteral(":/sql/schema/upgrade7_program.sql")),
                               resourceText(QStringLiteral(":/sql/schema/upgrade7_erp.sql"))});
    return schema;
}

EmbeddedServer::Outcome EmbeddedServer::create(const QString& programFile, const QString& erpFile,
                                               const SchemaDefinition& schema) {
    // Refuses a definition that lacks steps. Version 7 needs six upgrades; with only five, 5 + 1 <
    // 7 holds and the call throws.
    if (schema.upgrades.size() + 1 < size_t(schema.version))
        throw DbError(DbError::Kind::Schema,
                      QStringLiteral("Şema %1. sürüm için yükseltme adımları eksik.").arg(schema.version));
    struct File {
        QString path;
        QString component;
        QString script;
        int found = 0;
    };
    // The program file comes first, so it is created or upgraded before the ERP file.
    File files[] = {{programFile, kProgram, schema.program}, {erpFile, kErp, schema.erp}};
    // Both files are judged before either is touched.
    for (File& file : files) {
        file.found = inspect(file.path, file.component);
        // A newer file is refused here, before anything is written to either file.
        if (file.found > schema.version)
            refuse(
                QStringLiteral("%1 programın bu sürümünden yeni (dosyanın şema sürümü %2, programınki %3). "
                               "Lütfen programı güncelleyiniz.")
                    .arg(shown(file.path))
                    .arg(file.found)
                    .arg(schema.version));
    }
    Outcome outcome = Outcome::Current;
    for (const File& file : files) {
        if (file.found == 0) {
            createFile(file.path, file.component, file.script, schema.version);
            // Created wins over Upgraded: a created program file and an upgraded ERP file together
            // report Created.
            outcome = Outcome::Created;
        } else if (file.found < schema.version) {
            upgradeFile(file.path, file.component, file.found, schema);
            if (outcome == Outcome::Current)
                outcome = Outcome::Upgraded;
        }
    }
    return outcome;
}

int EmbeddedServer::fileVersion(const QString& file, const QString& component) {
    // Runs the same checks and refusals as create(), without writing anything.
    return inspect(file, component);
}

std::optional<int> EmbeddedServer::settingsRows(const QString& programFile) {
    try {
        Handle db(programFile, SQLITE_OPEN_READONLY);
        // count(*) always returns one row. A missing file, a file without tb_ayarlar, or any other
        // DbError gives nothing instead of an exception.
        return query(db, QStringLiteral("SELECT count(*) FROM tb_ayarlar")).at(0, 0).toInt();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void registerEmbeddedServer() {
    // The registry lives for the whole process, so this pointer stays valid for every later
    // connection.
    core::db::setEmbeddedProcedures(&ProcedureRegistry::builtIn());
}

} // namespace server
