/*
 * Prepares a workstation on its first start. If a settings file is present, it only checks that
 * the embedded server files the file names exist. Otherwise it makes sure a program key exists in
 * the machine settings. It then finds, reuses or creates the embedded server with demo data in the
 * server folder, and writes the settings file last with the enciphered database login. Every
 * failure returns a Refused result with a Turkish message, and files that cannot be read are never
 * deleted.
 */
#include "firststart.h"

#include "core/ciphers.h"
#include "core/db/dberror.h"
#include "core/db/settings.h"
#include "core/inifile.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "server/demodata/demologins.h"
#include "server/embeddedserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

const QString kTur = QStringLiteral("Tur");
const QString kDosya = QStringLiteral("Dosya");
const QString kErpDosya = QStringLiteral("ErpDosya");
const QString kEmbedded = QStringLiteral("Gomulu");
const QString kStation = QStringLiteral("Istasyon");
const QString kProgramFileName = QStringLiteral("siparis.db");

FirstStartResult refused(FirstStartResult result, const QString& message) {
    result.outcome = FirstStartResult::Outcome::Refused;
    result.message = message;
    return result;
}

// An empty connection kind counts as embedded, as do the ASCII and Turkish spellings in any letter
// case.
bool isEmbedded(const QString& kind) {
    return kind.isEmpty() || kind.compare(kEmbedded, Qt::CaseInsensitive) == 0 ||
           kind.compare(QStringLiteral("Gömülü"), Qt::CaseInsensitive) == 0;
}

// The settings file is there: check that the embedded server it names is there too.
FirstStartResult checkExisting(FirstStartResult result) {
    core::IniFile ini(result.iniFile);
    if (!ini.load())
        return refused(result, QStringLiteral("Ayarlar.ini okunamadı: %1").arg(result.iniFile));
    // A connection that is not embedded needs no local files, so it is accepted as it stands.
    if (!isEmbedded(ini.value(core::settingkeys::kConnect, kTur).value_or(QString()).trimmed()))
        return result;
    const QDir folder = QFileInfo(result.iniFile).absoluteDir();
    const QString file = ini.value(core::settingkeys::kConnect, kDosya).value_or(QString()).trimmed();
    // Relative names resolve against the settings file's folder. An empty Dosya means siparis.db
    // there; an empty ErpDosya means the default ERP file beside the program file.
    result.programFile = QDir::cleanPath(folder.absoluteFilePath(file.isEmpty() ? kProgramFileName : file));
    const QString erp = ini.value(core::settingkeys::kConnect, kErpDosya).value_or(QString()).trimmed();
    result.erpFile = erp.isEmpty() ? core::db::ConnectionSettings::defaultErpFile(result.programFile)
                                   : QDir::cleanPath(folder.absoluteFilePath(erp));
    // Both files must exist. A missing one refuses, so no empty database is made in its place.
    for (const QString& needed : {result.programFile, result.erpFile})
        if (!QFileInfo::exists(needed))
            return refused(
                result, QStringLiteral("Ayarlar.ini içinde belirtilen veritabanı dosyası bulunamadı:\n%1\n\n"
                                       "Yeni ve boş bir veritabanı oluşturulmadı. Dosyayı yedeğinden geri "
                                       "yükleyin ya da Ayarlar.ini içindeki Dosya ayarını düzeltin.")
                            .arg(QDir::toNativeSeparators(needed)));
    return result;
}

// What the first start finds of a server file left in its folder.
struct FoundFile {
    enum class State {
        Missing,    // not there
        Unfinished, // empty, or ours but without the settings row an interrupted set-up never wrote
        Finished,   // ours, with its settings row (the demo data writes it last)
        Unusable,   // there, but it could not be read as ours: it must be left alone
    };
    State state = State::Missing;
    QString reason; // why it is unusable, Turkish
};

FoundFile inspect(const QString& file, const QString& component) {
    if (!QFileInfo::exists(file))
        return {};
    int version = 0;
    try {
        // A read error makes the file Unusable, with the server's message as the reason.
        version = server::EmbeddedServer::fileVersion(file, component);
    } catch (const core::db::DbError& e) {
        return {FoundFile::State::Unusable, e.message()};
    }
    // Version 0 counts as an interrupted set-up. Only the program file carries the settings row,
    // so an ERP file with a version counts as finished.
    if (version == 0)
        return {FoundFile::State::Unfinished, {}};
    if (component != QLatin1String("program"))
        return {FoundFile::State::Finished, {}}; // the program file's settings row tells for both
    const std::optional<int> rows = server::EmbeddedServer::settingsRows(file);
    // A row count that cannot be read makes the file Unusable, never Unfinished, so the file is
    // not removed.
    if (!rows)
        return {FoundFile::State::Unusable, QStringLiteral("%1 okunamadı.").arg(QFileInfo(file).fileName())};
    return {*rows > 0 ? FoundFile::State::Finished : FoundFile::State::Unfinished, {}};
}

FirstStartResult refusedUnusable(FirstStartResult result, const QString& file, const QString& reason) {
    return refused(
        result,
        QStringLiteral("Sunucu klasöründeki veritabanı dosyası açılamadı:\n%1\n\n%2\n\nDosya "
                       "silinmedi ve yerine yeni bir veritabanı oluşturulmadı. Dosyanın okunabildiğini "
                       "denetleyin ya da yedeğinden geri yükleyin.")
            .arg(QDir::toNativeSeparators(file), reason));
}

// Removes the database together with its -wal, -shm and -journal side files, so nothing of the old
// database is left beside the new one.
void removeDatabase(const QString& file) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

} // namespace

// The Sunucu folder under the platform's per-user application data location.
QString defaultServerFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Sunucu");
}

FirstStartResult runFirstStart(const QString& programFolder, const QString& serverFolder,
                               const server::demodata::Progress& progress,
                               const server::demodata::Options& options) {
    FirstStartResult result;
    result.iniFile = QDir(programFolder).absoluteFilePath(core::settingkeys::kIniFile);
    // An existing settings file means set-up finished earlier; only the files it names are
    // checked.
    if (QFileInfo::exists(result.iniFile))
        return checkExisting(result);

    // 1. the machine's program key, without which no setting deciphers
    if (progress)
        progress(0, QStringLiteral("Program anahtarı hazırlanıyor"));
    QString programKey =
        core::MachineSettings::read(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey);
    // A key already in the machine settings is reused, so settings enciphered earlier still
    // decipher. A new key must be stored before anything is enciphered with it.
    if (programKey.isEmpty()) {
        programKey = core::newProgramKey();
        if (!core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                          programKey))
            return refused(result,
                           QStringLiteral("Program anahtarı makine ayarlarına yazılamadı (%1). Programı bir "
                                          "kez yönetici olarak başlatınız.")
                               .arg(QDir::toNativeSeparators(core::MachineSettings::location())));
    }
    // The settings key derives from the program key and enciphers the database login written at
    // the end.
    const QString settingsKey = core::SettingsKey(programKey);

    // 2. the embedded server with its demo data
    const QString folder = QDir::cleanPath(serverFolder.isEmpty() ? defaultServerFolder() : serverFolder);
    if (!QDir().mkpath(folder))
        return refused(
            result,
            QStringLiteral("Sunucu klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder)));
    result.programFile = QDir(folder).absoluteFilePath(kProgramFileName);
    result.erpFile = core::db::ConnectionSettings::defaultErpFile(result.programFile);
    const FoundFile program = inspect(result.programFile, QStringLiteral("program"));
    const FoundFile erp = inspect(result.erpFile, QStringLiteral("erp"));
    // A file that cannot be read is never taken for the remains of an interrupted set-up: it may be
    // every order of the workstation.
    if (program.state == FoundFile::State::Unusable)
        return refusedUnusable(result, result.programFile, program.reason);
    if (erp.state == FoundFile::State::Unusable)
        return refusedUnusable(result, result.erpFile, erp.reason);
    // Reuse needs a finished program file and an ERP file that is present. For example, program
    // Finished with ERP Unfinished is reused, while program Finished with ERP Missing is refused
    // just below.
    const bool reuse = program.state == FoundFile::State::Finished && erp.state != FoundFile::State::Missing;
    if (!reuse) {
        // A finished program file without its ERP file is refused rather than rebuilt, because the
        // rebuild below would remove the program file.
        if (program.state == FoundFile::State::Finished)
            return refused(result, QStringLiteral("Sunucu klasöründe ERP şirket dosyası eksik: %1")
                                       .arg(QDir::toNativeSeparators(result.erpFile)));
        // What an interrupted set-up left behind is thrown away; a finished server is never.
        removeDatabase(result.programFile);
        removeDatabase(result.erpFile);
        // Both database errors and any other std::exception from the demo build become a refusal.
        // The next start removes the remains again as long as they read as Unfinished.
        try {
            result.summary =
                server::demodata::createDemoServer(result.programFile, result.erpFile, options, progress);
        } catch (const core::db::DbError& e) {
            return refused(result, QStringLiteral("Örnek veritabanı oluşturulamadı: %1").arg(e.message()));
        } catch (const std::exception& e) {
            return refused(
                result,
                QStringLiteral("Örnek veritabanı oluşturulamadı: %1").arg(QString::fromUtf8(e.what())));
        }
    } else {
        // A reused server keeps its data; if it cannot be opened or updated, the result is refused
        // with the server's own message.
        try {
            server::EmbeddedServer::create(result.programFile,
                                           result.erpFile); // brings an older one up to date
        } catch (const core::db::DbError& e) {
            return refused(result, e.message());
        }
    }

    // 3. the settings file, last: without it the next start tries again
    if (progress)
        progress(100, QStringLiteral("Ayarlar.ini yazılıyor"));
    // The file records an embedded connection and the program file path but no ErpDosya, so a
    // later start derives the ERP file with defaultErpFile.
    core::IniFile ini(result.iniFile);
    ini.setValue(core::settingkeys::kConnect, kTur, kEmbedded);
    ini.setValue(core::settingkeys::kConnect, kDosya, QDir::toNativeSeparators(result.programFile));
    // User, password and database name are stored enciphered with the settings key, so reading
    // them back needs the same program key.
    ini.setValue(core::settingkeys::kConnect, core::settingkeys::kUser,
                 core::EncipherSetting(server::demodata::logins::kDatabaseUser, settingsKey));
    ini.setValue(core::settingkeys::kConnect, core::settingkeys::kPassword,
                 core::EncipherSetting(server::demodata::logins::kDatabasePassword, settingsKey));
    ini.setValue(core::settingkeys::kConnect, core::settingkeys::kDatabase,
                 core::EncipherSetting(server::demodata::logins::kDatabaseName, settingsKey));
    ini.setValue(kStation, QStringLiteral("GirisSekli"), QStringLiteral("0"));
    ini.setValue(kStation, QStringLiteral("TerminalNo"),
                 QString::number(server::demodata::logins::kTerminal));
    ini.setValue(kStation, QStringLiteral("BayiKodu"), QString());
    // If saving fails, the server files stay. With no settings file, the next start runs set-up
    // again and reuses a finished server.
    if (!ini.save())
        return refused(
            result,
            QStringLiteral("Ayarlar.ini yazılamadı: %1").arg(QDir::toNativeSeparators(result.iniFile)));
    // Created is reached only after every step has succeeded.
    result.outcome = FirstStartResult::Outcome::Created;
    return result;
}

} // namespace app
