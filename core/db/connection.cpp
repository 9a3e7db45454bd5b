/*
 * Opens and closes named Qt SQL connections for the embedded SQLite backend and for SQL Server
 * over ODBC. openConnection picks the driver, reuses or replaces any connection already registered
 * under the name, then hands off to openEmbedded or openOdbc. Each failure is a DbError of kind
 * Connection. On the embedded path, a failure after the file opens closes the connection before
 * the error goes on. closeConnection and ScopedConnection undo the registration, calling
 * odbc::forgetConnection for the name before removing it.
 */
#include "connection.h"

#include "dberror.h"
#include "odbcsupport.h"
#include "procedures.h"
#include "sqlitebackend.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <sqlite3.h>

namespace core::db {

namespace {

const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kOdbcDriver = QStringLiteral("QODBC");

// Used for both the main file and the attached ERP file, so callers see connectionLost() either
// way.
[[noreturn]] void missingFile(const QString& file) {
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("Veritabanı dosyası bulunamadı: %1. Bağlantı başarısız oldu.").arg(file));
}

// The existence check comes first because SQLite's ATTACH creates a missing file instead of
// failing.
void attachErp(sqlite3* handle, const QString& erpFile) {
    if (!QFileInfo::exists(erpFile))
        missingFile(erpFile);
    // The path is bound as a named parameter, so quotes in a file name need no escaping.
    const QByteArray sql("ATTACH DATABASE :DOSYA AS erp");
    int offset = 0;
    sqlite::Statement attach(handle, sql, offset);
    attach.bindByName({{QStringLiteral("DOSYA"), erpFile}}, false, nullptr);
    attach.run(nullptr);
    // The attached schema gets its journal setting separately from the main one.
    sqlite::chooseJournal(handle, QStringLiteral("erp"));
}

void openEmbedded(QSqlDatabase& db, const ConnectionSettings& settings) {
    // The Erp role opens the ERP file alone; the Program role opens the program file and attaches
    // the ERP file below.
    const QString file = settings.role == ConnectionRole::Erp ? settings.erpFile : settings.programFile;
    if (file.isEmpty() || !QFileInfo::exists(file))
        missingFile(file);
    db.setDatabaseName(file);
    // The same busy time-out goes to the driver option here and to prepareHandle on the raw
    // handle.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.busyTimeoutMs));
    if (!db.open())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Veritabanı dosyası açılamadı: %1. Bağlantı başarısız oldu.").arg(file),
                      {}, db.lastError().text(), db.lastError().nativeErrorCode());
    // After a successful open, every failure closes the connection, which stays registered, and
    // rethrows.
    try {
        // The raw sqlite3 handle is used with this program's own sqlite3 calls below, so the
        // linked library and the driver's are compared first.
        sqlite::requireOneLibrary(sqlite::linkedLibrary(), sqlite::driverLibrary(db));
        sqlite3* handle = sqlite::handle(db);
        sqlite::prepareHandle(handle, settings.busyTimeoutMs, settings.applicationName);
        if (settings.role == ConnectionRole::Program && !settings.erpFile.isEmpty())
            attachErp(handle, settings.erpFile);
        // When embeddedProcedures() gives null, nothing is hooked onto the connection.
        if (EmbeddedProcedures* procedures = embeddedProcedures())
            procedures->connectionOpened(handle, settings.role);
    } catch (...) {
        db.close();
        throw;
    }
}

void openOdbc(QSqlDatabase& db, const ConnectionSettings& settings) {
    db.setDatabaseName(settings.odbcConnectionString());
    // Login and connection time-outs share one value, and zero or a negative setting becomes 1
    // second.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                             .arg(qMax(1, settings.loginTimeoutSeconds)));
    if (db.open())
        return;
    // The error is taken before the connection is closed and its connection string is cleared. The
    // string may carry the password, so it does not stay on the registered connection.
    const QSqlError error = db.lastError();
    db.close();
    db.setDatabaseName({});
    // Driver text and native code pass through maskSecret so the password never reaches the error.
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1). Bağlantı başarısız oldu.")
                      .arg(settings.describe()),
                  {}, maskSecret(error.text(), settings.password),
                  maskSecret(error.nativeErrorCode(), settings.password));
}

} // namespace

QSqlDatabase openConnection(const ConnectionSettings& settings, const QString& name) {
    const QString driver = settings.backend == Backend::Embedded ? kSqliteDriver : kOdbcDriver;
    QSqlDatabase db;
    // A registered name is always closed first. When the backend changed, the name is removed so
    // addDatabase can register it with the other driver.
    if (QSqlDatabase::contains(name)) {
        db = QSqlDatabase::database(name, false);
        db.close();
        if (db.driverName() != driver) {
            // The local copy is released before removeDatabase so this function holds no handle
            // that keeps the connection in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    }
    odbc::forgetConnection(name);
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(driver, name);
    // addDatabase yields an invalid object when the driver plugin cannot be loaded.
    if (!db.isValid())
        throw DbError(
            DbError::Kind::Connection,
            QStringLiteral("Veritabanı sürücüsü %1 yüklenemedi. Bağlantı başarısız oldu.").arg(driver));
    if (settings.backend == Backend::Embedded)
        openEmbedded(db, settings);
    else
        openOdbc(db, settings);
    return db;
}

void closeConnection(const QString& name) {
    {
        // The scope ends this copy before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    odbc::forgetConnection(name);
    QSqlDatabase::removeDatabase(name);
}

Backend backendOf(const QSqlDatabase& db) {
    // Any driver other than QSQLITE, including an invalid connection's empty name, counts as SQL
    // Server.
    return db.driverName() == kSqliteDriver ? Backend::Embedded : Backend::SqlServer;
}

ScopedConnection::ScopedConnection(const ConnectionSettings& settings, const QString& purpose) {
    static QAtomicInteger<quint64> serial;
    // For example, purpose "export", thread id 0x1a2b and serial 7 give "export_1a2b_7". The
    // process-wide serial alone keeps names distinct.
    m_name = QStringLiteral("%1_%2_%3")
                 .arg(purpose)
                 .arg(quintptr(QThread::currentThreadId()), 0, 16)
                 .arg(serial.fetchAndAddRelaxed(1));
    try {
        m_db = openConnection(settings, m_name);
    } catch (...) {
        // openConnection can leave the name registered but closed, so it is removed here before
        // rethrowing.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
}

ScopedConnection::~ScopedConnection() {
    // m_db is dropped first so this object holds no copy when closeConnection removes the name.
    m_db = QSqlDatabase();
    closeConnection(m_name);
}

} // namespace core::db
