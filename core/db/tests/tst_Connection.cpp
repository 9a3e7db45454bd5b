/*
 * Checks how connection settings are read from a workstation's Ayarlar.ini, how the SQL Server
 * ODBC string is built and masked, and how opening server and embedded SQLite connections fails.
 * Workstation sets up temporary machine settings holding a fresh program key, plus a temporary
 * folder whose ini the settings are read from; relative file paths resolve against that folder.
 * Each failure test opens under a connection name and expects a DbError marked as a lost
 * connection whose texts never show the password. It then closes that name. The embedded tests use
 * EmbeddedFiles, swap the network-file check through setNetworkFileSystemCheck and put the
 * previous check back before asserting.
 */
#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/networkfolder.h"
#include "core/db/sqlitebackend.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "embeddedfixture.h"
#include "testsupport/machinesettingsfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace core::db;

namespace {

// A workstation folder with its "Ayarlar.ini" and a program key of its own.
struct Workstation {
    testsupport::TemporaryMachineSettings machine;
    QTemporaryDir dir;
    // A new key for each station; the enciphered-ini test derives its phrase from this key through
    // SettingsKey.
    QString key = core::newProgramKey();
    Workstation() {
        // Runs after machine and dir are built, since members are set up in declaration order, so
        // the key lands in the temporary machine settings.
        core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey, key);
    }
    QString ini() const { return dir.filePath(QStringLiteral("Ayarlar.ini")); }
    void write(const QString& name, const QString& value) const {
        // Every value goes under the Connect section of this station's ini.
        QVERIFY(core::WriteIniValue(ini(), QStringLiteral("Connect"), name, value));
    }
    // cleanPath collapses ".." so expected paths compare equal to resolved ones;
    // "../erp/sirket.db" ends up beside the temporary folder, not inside it.
    QString folder(const QString& file) const { return QDir::cleanPath(dir.filePath(file)); }
};

// Contains ";" and "}", which an ODBC value must wrap in braces with "}" doubled, as the expected
// strings below show.
const QString kPassword = QStringLiteral("Gizli;Şifre}1");

// Server settings with a fixed database, user, password and application name; only host and port
// vary between tests.
ConnectionSettings sqlServer(const QString& host, int port) {
    ConnectionSettings s;
    s.backend = Backend::SqlServer;
    s.hostName = host;
    s.port = port;
    s.database = QStringLiteral("VELMAR");
    s.userName = QStringLiteral("siparis");
    s.password = kPassword;
    s.applicationName = QStringLiteral("120.01.t3.v1.0.0.1");
    return s;
}

} // namespace

class tst_Connection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void embeddedFilesFromIni_data();
    void embeddedFilesFromIni();
    void unknownKindIsRefused();
    void sqlServerLoginFromEncipheredIni();
    void odbcStringQuotesAndMasks_data();
    void odbcStringQuotesAndMasks();
    void erpLoginReplacesTheProgramLogin();

    void silentServerFailsWithinLoginTimeout();
    void refusedServerIsALostConnection();
    void missingEmbeddedFileIsNotCreated();
    void reopeningKeepsTheConnectionObject();
    void backgroundThreadUsesItsOwnConnection();
    void oneSqliteLibraryIsRequired_data();
    void oneSqliteLibraryIsRequired();
    void networkFileUsesRollbackJournal();
    void networkFileHeldInWalIsRefused();
};

// By these rows, Tur is accepted blank, as "Gomulu" or as "gömülü". With no Dosya the program file
// is siparis.db. With no ErpDosya the ERP file takes the program file's name with _erp before the
// extension. Relative paths resolve against the workstation folder.
void tst_Connection::embeddedFilesFromIni_data() {
    QTest::addColumn<QString>("tur");
    QTest::addColumn<QString>("dosya");
    QTest::addColumn<QString>("erpDosya");
    QTest::addColumn<QString>("programFile"); // relative to the workstation folder
    QTest::addColumn<QString>("erpFile");
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << ""
                                 << "siparis.db"
                                 << "siparis_erp.db";
    QTest::newRow("relative file") << "Gomulu"
                                   << "veri/ana.db"
                                   << ""
                                   << "veri/ana.db"
                                   << "veri/ana_erp.db";
    QTest::newRow("ERP file of its own") << "gömülü"
                                         << "ana.sqlite"
                                         << "../erp/sirket.db"
                                         << "ana.sqlite"
                                         << "../erp/sirket.db";
}

void tst_Connection::embeddedFilesFromIni() {
    QFETCH(QString, tur);
    QFETCH(QString, dosya);
    QFETCH(QString, erpDosya);
    QFETCH(QString, programFile);
    QFETCH(QString, erpFile);
    Workstation station;
    // Only non-empty data is written, so an empty cell leaves that key out of the ini altogether.
    if (!tur.isEmpty())
        station.write("Tur", tur);
    if (!dosya.isEmpty())
        station.write("Dosya", dosya);
    if (!erpDosya.isEmpty())
        station.write("ErpDosya", erpDosya);
    const core::TProperties properties(station.ini());
    const ConnectionSettings s = ConnectionSettings::fromProperties(properties, "120.01.t1.v1.0.0.1");
    QCOMPARE(s.backend, Backend::Embedded);
    QCOMPARE(s.programFile, station.folder(programFile));
    QCOMPARE(s.erpFile, station.folder(erpFile));
    // forErp() with no login switches the role but keeps the embedded file, and the ERP settings
    // describe themselves by that file's path.
    QCOMPARE(s.forErp().role, ConnectionRole::Erp);
    QCOMPARE(s.forErp().describe(), station.folder(erpFile));
}

// An unrecognised Tur is a settings error rather than a fall-back to embedded, and the message
// repeats the value given.
void tst_Connection::unknownKindIsRefused() {
    Workstation station;
    station.write("Tur", "SQLSrvr");
    const core::TProperties properties(station.ini());
    try {
        ConnectionSettings::fromProperties(properties, "x");
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Settings);
        QVERIFY(e.message().contains("SQLSrvr"));
    }
}

void tst_Connection::sqlServerLoginFromEncipheredIni() {
    Workstation station;
    const QString phrase = core::SettingsKey(station.key);
    station.write("Tur", "SQLServer");
    // Host and port go through EncipherHostSetting, the login fields through EncipherSetting, all
    // with this station's phrase; fromProperties must undo each one.
    station.write("Host", core::EncipherHostSetting("sql.velmar.com.tr", phrase));
    station.write("Port", core::EncipherHostSetting("2500", phrase));
    station.write("User", core::EncipherSetting("siparis", phrase));
    station.write("Password", core::EncipherSetting(kPassword, phrase));
    station.write("Database", core::EncipherSetting("VELMAR", phrase));
    const core::TProperties properties(station.ini());
    const ConnectionSettings s = ConnectionSettings::fromProperties(properties, "120.01.t3.v1.0.0.1");
    QCOMPARE(s.backend, Backend::SqlServer);
    QCOMPARE(s.hostName, QStringLiteral("sql.velmar.com.tr"));
    QCOMPARE(s.port, 2500);
    QCOMPARE(s.userName, QStringLiteral("siparis"));
    QCOMPARE(s.password, kPassword);
    QCOMPARE(s.database, QStringLiteral("VELMAR"));
    QCOMPARE(s.applicationName, QStringLiteral("120.01.t3.v1.0.0.1"));
    // No time-out is written to the ini, so 5 seconds is the default.
    QCOMPARE(s.loginTimeoutSeconds, 5);
}

void tst_Connection::odbcStringQuotesAndMasks_data() {
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("expected");
    // One driver takes the port as PORT= and adds protocol and charset options; the other puts it
    // after a comma in SERVER.
    QTest::newRow("FreeTDS") << "FreeTDS"
                             << "DRIVER={FreeTDS};SERVER=sql.velmar.com.tr;PORT=2500;DATABASE=VELMAR;UID="
                                "siparis;PWD={Gizli;Şifre}}1};"
                                "APP=120.01.t3.v1.0.0.1;TDS_Version=7.4;ClientCharset=UTF-8";
    QTest::newRow("Windows driver")
        << "ODBC Driver 17 for SQL Server"
        << "DRIVER={ODBC Driver 17 for SQL Server};SERVER=sql.velmar.com.tr,2500;DATABASE=VELMAR;UID=siparis;"
           "PWD={Gizli;Şifre}}1};APP=120.01.t3.v1.0.0.1";
}

void tst_Connection::odbcStringQuotesAndMasks() {
    QFETCH(QString, driver);
    QFETCH(QString, expected);
    ConnectionSettings s = sqlServer("sql.velmar.com.tr", 2500);
    s.odbcDriver = driver;
    // The password is wrapped in braces with its "}" doubled, so the ";" inside it does not end
    // the field.
    QCOMPARE(s.odbcConnectionString(), expected);
    const QString printable = s.printableOdbcConnectionString();
    // Only the printable form masks the password; the real string above carries it in full.
    QVERIFY(printable.contains("PWD=***;"));
    QVERIFY(!printable.contains("Gizli"));
    QVERIFY(!s.describe().contains("Gizli"));
}

void tst_Connection::erpLoginReplacesTheProgramLogin() {
    const ConnectionSettings program = sqlServer("sql.velmar.com.tr", 2500);
    const ConnectionSettings erp =
        program.forErp(ErpLogin{"netsis-sunucu", "VELMAR2024", "netsis", "n3ts1s"});
    QCOMPARE(erp.role, ConnectionRole::Erp);
    const QString text = erp.odbcConnectionString();
    // A password with no special characters goes in without braces.
    QVERIFY2(text.contains("SERVER=netsis-sunucu;DATABASE=VELMAR2024;UID=netsis;PWD=n3ts1s;APP=Z2A"),
             qPrintable(text));
    QVERIFY(!text.contains("PORT=")); // the ERP login names no port
    QVERIFY(!text.contains("Gizli"));
}

void tst_Connection::silentServerFailsWithinLoginTimeout() {
    // Accepts the TCP connection and never answers: only the login time-out ends the wait.
    QTcpServer silent;
    // Port 0 lets the system pick a free port.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    const ConnectionSettings s = sqlServer("127.0.0.1", silent.serverPort());
    QElapsedTimer clock;
    clock.start();
    try {
        openConnection(s, "sessiz");
        QFAIL("connected to a server that never answers");
    } catch (const DbError& e) {
        // With the default 5-second login time-out, 20 seconds leaves margin yet still fails a
        // connect attempt that keeps waiting on the silent server.
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(e.connectionLost());
        QVERIFY2(e.message().contains("Bağlantı başarısız oldu"), qPrintable(e.message()));
        // Neither the details nor what() may carry the password.
        QVERIFY2(!e.details().contains("Gizli") && !QString::fromUtf8(e.what()).contains("Gizli"),
                 qPrintable(e.details()));
    }
    // The name is closed after the failed open as well, so later tests do not find it registered.
    closeConnection("sessiz");
}

void tst_Connection::refusedServerIsALostConnection() {
    // A port nobody listens on: take a free one and close it again.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // The probe is destroyed at the brace, leaving the port free with nothing listening.
        port = probe.serverPort();
    }
    try {
        openConnection(sqlServer("127.0.0.1", port), "kapali-port");
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY(e.connectionLost());
        QVERIFY(!e.details().contains("Gizli"));
        // The message names the host that refused.
        QVERIFY(e.message().contains("127.0.0.1"));
    }
    closeConnection("kapali-port");
}

void tst_Connection::missingEmbeddedFileIsNotCreated() {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.programFile = dir.filePath("yok.db");
    s.erpFile = dir.filePath("yok_erp.db");
    try {
        openConnection(s, "eksik");
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY(e.connectionLost());
        QVERIFY(e.message().contains("yok.db"));
    }
    // The failed open leaves no file behind at the missing path.
    QVERIFY(!QFile::exists(s.programFile));
    closeConnection("eksik");

    // The ERP file missing is refused the same way, before anything is attached.
    EmbeddedFiles files;
    // Only the ERP file is removed, so the program file exists and the refusal comes from the ERP
    // file alone.
    QFile::remove(files.settings.erpFile);
    // The open must throw before attaching, and the ERP file must stay absent afterwards.
    QVERIFY_THROWS_EXCEPTION(DbError, files.open("erpsiz"));
    QVERIFY(!QFile::exists(files.settings.erpFile));
}

void tst_Connection::reopeningKeepsTheConnectionObject() {
    EmbeddedFiles files;
    QSqlDatabase held = files.open("yeniden");
    Call(held, "CREATE TABLE T (A)").execute();
    held.close();
    QSqlDatabase again = files.open("yeniden");
    // held is open again because the second open reused its connection name. The query below runs
    // on the reopened handle: SQLite's own UPPER changes only ASCII letters, so an "I" shows the
    // extra functions are back, and a count of 0 shows table T survived.
    QVERIFY(held.isOpen());
    // A fresh handle: the server's functions are there again.
    QCOMPARE(Call(held, "SELECT UPPER('ı') || COUNT(*) FROM T").open().field(0).asString(),
             QStringLiteral("I0"));
}

void tst_Connection::backgroundThreadUsesItsOwnConnection() {
    EmbeddedFiles files;
    QString name;
    int rows = -1;
    QString failure;
    // Results are written through references and read only after wait returns, so the thread's
    // writes are finished by then.
    QThread* thread = QThread::create([&] {
        try {
            ScopedConnection connection(files.settings, "banner");
            name = connection.name();
            rows =
                Call(connection.database(), "SELECT COUNT(*) FROM sqlite_master").open().field(0).asInteger();
        } catch (const DbError& e) {
            failure = e.details();
        }
    });
    thread->start();
    QVERIFY(thread->wait(30000));
    delete thread;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // A new embedded file has no schema entries, so the count is 0.
    QCOMPARE(rows, 0);
    QVERIFY(name.startsWith("banner_"));
    // Once the thread is done the name is no longer registered, so the scope removed its
    // connection.
    QVERIFY(!QSqlDatabase::contains(name));
}

void tst_Connection::oneSqliteLibraryIsRequired_data() {
    QTest::addColumn<QString>("driverVersion");
    QTest::addColumn<QString>("driverSource");
    QTest::addColumn<bool>("refused");
    const sqlite::SqliteLibrary linked = sqlite::linkedLibrary();
    QTest::newRow("one library") << linked.version << linked.sourceId << false;
    QTest::newRow("driver carries another version") << "3.0.0"
                                                    << "2004-06-18 eski" << true;
    // Version and source id must both match: this row keeps the linked version and changes only
    // the source.
    QTest::newRow("same version, another copy") << linked.version << "2099-01-01 başka" << true;
}

// The server's functions go onto the handle of Qt's driver: the driver must run the program's own SQLite.
void tst_Connection::oneSqliteLibraryIsRequired() {
    QFETCH(QString, driverVersion);
    QFETCH(QString, driverSource);
    QFETCH(bool, refused);
    const sqlite::SqliteLibrary linked = sqlite::linkedLibrary();
    try {
        sqlite::requireOneLibrary(linked, {driverVersion, driverSource});
        QVERIFY(!refused);
    } catch (const DbError& e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QVERIFY(e.connectionLost());
        // The message names both the driver's version and the linked one.
        QVERIFY2(e.message().contains(driverVersion) && e.message().contains(linked.version),
                 qPrintable(e.message()));
    }
}

// SQLite's WAL index lives in shared memory that other machines do not see: a file on a network share
// gets a rollback journal, the program file and the attached ERP file alike.
void tst_Connection::networkFileUsesRollbackJournal() {
    EmbeddedFiles files;
    // Journal modes of the main database and of the schema attached as erp, joined by a space.
    const auto journals = [](const QSqlDatabase& db) {
        return Call(db, "SELECT (SELECT journal_mode FROM pragma_journal_mode) || ' ' || "
                        "(SELECT journal_mode FROM erp.pragma_journal_mode)")
            .open()
            .field(0)
            .asString();
    };
    // A check that calls every path a network path; the previous check is returned so it can be
    // restored.
    const NetworkFileSystemCheck local = setNetworkFileSystemCheck([](const QString&) { return true; });
    QString onShare;
    try {
        onShare = journals(files.open("paylasim"));
    } catch (const DbError& e) {
        // Restored before QFAIL, which returns from the test at once.
        setNetworkFileSystemCheck(local);
        QFAIL(qPrintable(e.message()));
    }
    setNetworkFileSystemCheck(local);
    closeConnection("paylasim");
    QCOMPARE(onShare, QStringLiteral("delete delete"));
    // With the real check back, a new open of the same files gets WAL for both.
    QCOMPARE(journals(files.open("yerel")), QStringLiteral("wal wal"));
    QVERIFY(!onNetworkFileSystem(files.settings.programFile)); // a temporary folder is local here
}

// A program on the machine that holds the folder opened the file by its local path (WAL) and still has
// it open: a workstation reaching it over the share refuses rather than write beside the WAL index.
void tst_Connection::networkFileHeldInWalIsRefused() {
    EmbeddedFiles files;
    // A 100 ms busy time-out keeps any wait on the file the host holds short.
    files.settings.busyTimeoutMs = 100;
    const QSqlDatabase host = files.open("yerel");
    // The host connection writes through its local path, and the check at the end confirms it is
    // in WAL.
    Call(host, "CREATE TABLE T (A)").execute();
    const NetworkFileSystemCheck local = setNetworkFileSystemCheck([](const QString&) { return true; });
    QString message;
    try {
        // If this open succeeds, message stays empty and the check below fails.
        files.open("paylasim");
    } catch (const DbError& e) {
        message = e.message();
    }
    // Restored before the checks, since a failing QVERIFY returns at once.
    setNetworkFileSystemCheck(local);
    QVERIFY2(message.contains(QStringLiteral("ağ klasöründe")), qPrintable(message));
    // The refused open leaves the host connection in WAL.
    QCOMPARE(Call(host, "SELECT journal_mode FROM pragma_journal_mode").open().field(0).asString(),
             QStringLiteral("wal"));
}

QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_Connection.moc"
