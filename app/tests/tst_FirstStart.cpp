/*
 * Runs app::runFirstStart against a temporary program folder and a temporary machine-settings
 * store, both made anew in init and dropped in cleanup, so every test starts with no Ayarlar.ini,
 * no server folder and no program key. The start helper always asks for 300 demo items and uses
 * the default server folder unless given another. Each test judges a start by its outcome
 * (Created, Existing or Refused), by values read back from Ayarlar.ini and the machine settings,
 * and by SHA-256 digests of files taken before and after a start, which prove a file was left byte
 * for byte as it was.
 */
#include "app/firststart.h"
#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/inifile.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "server/demodata/demologins.h"
#include "server/embeddedserver.h"
#include "testsupport/machinesettingsfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using app::FirstStartResult;
using Outcome = app::FirstStartResult::Outcome;
namespace logins = server::demodata::logins;
namespace keys = core::settingkeys;

namespace {

// Hashes the whole file with SHA-256; a file that cannot be opened gives an empty array, so two
// missing files compare equal but a missing file never equals an existing one.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString iniValue(const QString& file, const QString& section, const QString& key) {
    core::IniFile ini(file);
    ini.load();
    // A missing key reads as "<yok>", so a comparison with an expected value fails rather than
    // quietly matching an empty string.
    return ini.value(section, key).value_or(QStringLiteral("<yok>"));
}

// The key lives in the machine settings, not in Ayarlar.ini; with TemporaryMachineSettings it is
// empty until a first start writes one.
QString programKey() {
    return core::MachineSettings::read(keys::kMachinePath, keys::kProgramKey);
}

} // namespace

// A workstation's first start: the embedded server with demo data and "Ayarlar.ini" made once, taken as
// it is on later starts, and a settings file naming a database that is gone reported rather than
// answered with a new empty database.
class tst_FirstStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartMakesServerAndSettingsOnce();
    void machinesProgramKeyIsKept();
    void missingDatabaseIsReported_data();
    void missingDatabaseIsReported();
    void interruptedSetUpStartsAgain();
    void unusableServerFileIsKept_data();
    void unusableServerFileIsKept();
    void serverUnderTurkishFolderIsTakenOver();

private:
    // Ayarlar.ini is written here; the default server folder sits beside it in the same temporary
    // directory, so both vanish with m_dir.
    QString programFolder() const { return m_dir->filePath(QStringLiteral("program")); }
    QString serverFolder() const { return m_dir->filePath(QStringLiteral("veri/Sunucu")); }
    // An empty folder means serverFolder(); a default Progress is passed when a test does not
    // watch the steps.
    FirstStartResult start(const server::demodata::Progress& progress = {}, const QString& folder = {});

    std::unique_ptr<testsupport::TemporaryMachineSettings> m_machine;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Only the program folder is created; the server folder stays absent so a test can check that a
// refused start never makes it.
void tst_FirstStart::init() {
    m_machine = std::make_unique<testsupport::TemporaryMachineSettings>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(programFolder()));
}

void tst_FirstStart::cleanup() {
    // Released in reverse order of creation: the temporary files go first, then the machine
    // settings are given back.
    m_dir.reset();
    m_machine.reset();
}

FirstStartResult tst_FirstStart::start(const server::demodata::Progress& progress, const QString& folder) {
    server::demodata::Options options;
    options.itemCount = 300;
    // itemCount is fixed at 300 so the item table's row count can be checked exactly.
    return app::runFirstStart(programFolder(), folder.isEmpty() ? serverFolder() : folder, progress, options);
}

void tst_FirstStart::firstStartMakesServerAndSettingsOnce() {
    QCOMPARE(programKey(), QString());
    std::vector<int> percents;
    // Every progress step carries a text, and the percents must never go down and must end at 100.
    const FirstStartResult first = start([&](int percent, const QString& step) {
        QVERIFY(!step.isEmpty());
        percents.push_back(percent);
    });
    QVERIFY2(first.outcome == Outcome::Created, qPrintable(first.message));
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.back(), 100);

    // the settings file names the server and carries the demo database login, enciphered
    const QString ini = programFolder() + QStringLiteral("/Ayarlar.ini");
    QCOMPARE(first.iniFile, ini);
    QCOMPARE(iniValue(ini, keys::kConnect, QStringLiteral("Tur")), QStringLiteral("Gomulu"));
    // The stored path may use native separators, so it is turned into a clean forward-slash path
    // before it is compared with serverFolder/siparis.db.
    QCOMPARE(
        QDir::cleanPath(QDir::fromNativeSeparators(iniValue(ini, keys::kConnect, QStringLiteral("Dosya")))),
        QDir(serverFolder()).filePath(QStringLiteral("siparis.db")));
    // The settings key is derived from the machine's program key; user, password and database name
    // are stored enciphered with it, so the stored user differs from the plain login while
    // deciphering gives the login back.
    const QString key = core::SettingsKey(programKey());
    QVERIFY(!programKey().isEmpty());
    const QString user = iniValue(ini, keys::kConnect, keys::kUser);
    QVERIFY(user != logins::kDatabaseUser);
    QCOMPARE(core::DecipherSetting(user, key), logins::kDatabaseUser);
    QCOMPARE(core::DecipherSetting(iniValue(ini, keys::kConnect, keys::kPassword), key),
             logins::kDatabasePassword);
    QCOMPARE(core::DecipherSetting(iniValue(ini, keys::kConnect, keys::kDatabase), key),
             logins::kDatabaseName);
    QCOMPARE(iniValue(ini, QStringLiteral("Istasyon"), QStringLiteral("GirisSekli")), QStringLiteral("0"));
    QCOMPARE(iniValue(ini, QStringLiteral("Istasyon"), QStringLiteral("TerminalNo")), QStringLiteral("1"));

    // the client's own reading of the settings file finds the server, with its demo data
    const core::db::ConnectionSettings settings =
        core::db::ConnectionSettings::fromProperties(core::TProperties(ini), QStringLiteral("test"));
    // Reading the file the way the client does must reach the same program and ERP files that the
    // first start reported.
    QCOMPARE(settings.programFile, first.programFile);
    QCOMPARE(settings.erpFile, first.erpFile);
    // The embedded server is registered before a connection is opened with these settings.
    server::registerEmbeddedServer();
    {
        core::db::ScopedConnection connection(settings, QStringLiteral("test"));
        core::db::Call call(connection.database(), "SELECT VERSIYON, FIRMAUNVAN FROM tb_ayarlar");
        call.open();
        // The settings table holds exactly one row, whose version is the running program's.
        QCOMPARE(call.recordCount(), 1);
        QCOMPARE(call.field("VERSIYON").asString(), core::programVersion());
        QVERIFY(call.field("FIRMAUNVAN").asString().startsWith(QStringLiteral("Velmar Otomotiv")));
        core::db::Call items(connection.database(), "SELECT count(*) FROM TB_STOKSABIT");
        QCOMPARE(items.open().field(0).asInteger(), 300);
    }
    // The result's summary agrees with the row count read from the database itself.
    QCOMPARE(first.summary.rows(QStringLiteral("TB_STOKSABIT")), 300);

    // a second start finds everything in place and changes nothing
    const QByteArray iniBefore = digest(ini);
    // Digests of the settings file and server file, and the key, are taken before the second
    // start; that start must report Existing, never call progress, and leave all three unchanged.
    const QByteArray serverBefore = digest(first.programFile);
    const QString keyBefore = programKey();
    bool reported = false;
    const FirstStartResult second = start([&](int, const QString&) { reported = true; });
    QCOMPARE(second.outcome, Outcome::Existing);
    QVERIFY(!reported);
    QCOMPARE(second.programFile, first.programFile);
    QCOMPARE(digest(ini), iniBefore);
    QCOMPARE(digest(first.programFile), serverBefore);
    QCOMPARE(programKey(), keyBefore);
}

void tst_FirstStart::machinesProgramKeyIsKept() {
    // A key already on the machine is reused rather than replaced, and the new settings file is
    // enciphered with it.
    const QString existing = core::newProgramKey();
    QVERIFY(core::MachineSettings::write(keys::kMachinePath, keys::kProgramKey, existing));
    const FirstStartResult result = start();
    QVERIFY2(result.outcome == Outcome::Created, qPrintable(result.message));
    QCOMPARE(programKey(), existing);
    QCOMPARE(core::DecipherSetting(iniValue(result.iniFile, keys::kConnect, keys::kUser),
                                   core::SettingsKey(existing)),
             logins::kDatabaseUser);
}

// With no Dosya the expected name is siparis.db, also when Tur is left out; with Dosya=ana.db and
// ana.db present, the missing file expected is ana_erp.db.
void tst_FirstStart::missingDatabaseIsReported_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("missing");       // relative to the program folder
    QTest::addColumn<bool>("programFileThere"); // the program file exists, its ERP file does not
    QTest::newRow("named file gone") << "[Connect]\r\nTur=Gomulu\r\nDosya=veri/eski.db\r\n"
                                     << "veri/eski.db" << false;
    QTest::newRow("default file gone") << "[Connect]\r\nTur=Gomulu\r\n"
                                       << "siparis.db" << false;
    QTest::newRow("kind left out") << "[Connect]\r\nDosya=siparis.db\r\n"
                                   << "siparis.db" << false;
    QTest::newRow("ERP file gone") << "[Connect]\r\nTur=Gomulu\r\nDosya=ana.db\r\n"
                                   << "ana_erp.db" << true;
}

void tst_FirstStart::missingDatabaseIsReported() {
    QFETCH(QString, settings);
    QFETCH(QString, missing);
    QFETCH(bool, programFileThere);
    const QDir folder(programFolder());
    const QString ini = folder.filePath(QStringLiteral("Ayarlar.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings.toUtf8());
    file.close();
    // The program file holds a few plain bytes, enough to exist, so only the ERP file is missing
    // in that row.
    if (programFileThere) {
        QFile program(folder.filePath(QStringLiteral("ana.db")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("program");
    }
    const QByteArray iniBefore = digest(ini);
    // The folder listing taken here must match afterwards: a refused start creates no file or
    // folder.
    const QStringList before = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

    const FirstStartResult result = start();
    // The refusal must name the missing path in native separators and contain "bulunamadı", create
    // nothing in its place, leave the settings file as it was, make no server folder and write no
    // program key.
    QCOMPARE(result.outcome, Outcome::Refused);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(folder.filePath(missing))),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral("bulunamadı")));
    QVERIFY(!QFileInfo::exists(folder.filePath(missing)));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
    QCOMPARE(digest(ini), iniBefore);
    QVERIFY(!QFileInfo::exists(serverFolder()));
    QCOMPARE(programKey(), QString());
}

void tst_FirstStart::interruptedSetUpStartsAgain() {
    // a set-up stopped before its settings row: the schema is there, the data is not finished
    QVERIFY(QDir().mkpath(serverFolder()));
    const QString program = QDir(serverFolder()).filePath(QStringLiteral("siparis.db"));
    // Creating only the schema, with no settings row, leaves the state of a set-up stopped half
    // way.
    server::EmbeddedServer::create(program, QDir(serverFolder()).filePath(QStringLiteral("siparis_erp.db")));

    // The start finishes that set-up in place: Created, the same program file, and one settings
    // row.
    const FirstStartResult result = start();
    QVERIFY2(result.outcome == Outcome::Created, qPrintable(result.message));
    QCOMPARE(result.programFile, program);
    QCOMPARE(result.summary.rows(QStringLiteral("tb_ayarlar")), 1);

    // a finished server whose settings file was deleted is taken over as it is
    QVERIFY(QFile::remove(result.iniFile));
    const QByteArray serverBefore = digest(program);
    const FirstStartResult again = start();
    QVERIFY2(again.outcome == Outcome::Created, qPrintable(again.message));
    // Adopting a finished server writes no data, so the summary has no tables, the server file
    // keeps its digest, and only Ayarlar.ini is written again.
    QVERIFY(again.summary.tables.empty());
    QVERIFY(QFileInfo::exists(again.iniFile));
    QCOMPARE(digest(program), serverBefore);
}

void tst_FirstStart::unusableServerFileIsKept_data() {
    // Each row names which file gets damaged and the bytes written into it.
    QTest::addColumn<bool>("erpFile"); // the ERP file is the one damaged, else the program file
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("program file not a database") << false << QByteArray("siparişler ve sepetler");
    QTest::newRow("program file damaged") << false << QByteArray(4000, '\xA5');
    QTest::newRow("ERP file not a database") << true << QByteArray("cari hareketler");
}

// A finished server the first start cannot read (its settings file was lost) is the workstation's
// orders and baskets: it is reported and left in place, never removed as an unfinished set-up.
void tst_FirstStart::unusableServerFileIsKept() {
    QFETCH(bool, erpFile);
    QFETCH(QByteArray, damage);
    const FirstStartResult first = start();
    QVERIFY2(first.outcome == Outcome::Created, qPrintable(first.message));
    QVERIFY(QFile::remove(first.iniFile));
    const QString damaged = erpFile ? first.erpFile : first.programFile;
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // past the header of a database, so that it is still a database but a damaged one
        if (damage.size() > 100)
            file.seek(100);
        else
            QVERIFY(file.resize(0));
        file.write(damage);
    }
    // Both digests are taken after damaging, so the refused start must leave the damaged file and
    // its partner exactly as they are.
    const QByteArray programBefore = digest(first.programFile);
    const QByteArray erpBefore = digest(first.erpFile);

    const FirstStartResult result = start();
    QCOMPARE(result.outcome, Outcome::Refused);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(damaged)), qPrintable(result.message));
    // The message names the damaged file and says the file was not deleted, and no settings file
    // is written.
    QVERIFY2(result.message.contains(QStringLiteral("Dosya silinmedi")), qPrintable(result.message));
    QCOMPARE(digest(first.programFile), programBefore);
    QCOMPARE(digest(first.erpFile), erpBefore);
    QVERIFY(!QFileInfo::exists(first.iniFile));
}

// SQLite is given the file names in UTF-8; a profile folder with Turkish letters holds a server that
// a later start takes over as it is.
void tst_FirstStart::serverUnderTurkishFolderIsTakenOver() {
    // The server folder path holds Turkish letters and spaces, under the temporary directory.
    const QString folder = m_dir->filePath(QStringLiteral("Kullanıcılar/Şükrü Öğütçü/Sunucu"));
    const FirstStartResult first = start({}, folder);
    QVERIFY2(first.outcome == Outcome::Created, qPrintable(first.message));
    QCOMPARE(first.programFile, QDir(folder).filePath(QStringLiteral("siparis.db")));
    QVERIFY(QFile::remove(first.iniFile));
    const QByteArray serverBefore = digest(first.programFile);
    // After the settings file is removed, the second start must take over the server found there
    // without writing to it.
    const FirstStartResult again = start({}, folder);
    QVERIFY2(again.outcome == Outcome::Created, qPrintable(again.message));
    QVERIFY(again.summary.tables.empty());
    QCOMPARE(digest(first.programFile), serverBefore);
}

QTEST_GUILESS_MAIN(tst_FirstStart)
#include "tst_FirstStart.moc"
