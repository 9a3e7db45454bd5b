/*
 * Sets up a throwaway workstation for the error tests. It uses a temporary machine-settings store
 * with a program key and a temporary folder holding an INI file, a program folder and a data
 * folder. The INI file holds enciphered database and mail passwords and the mail account and
 * recipient. The tests read the log back through logLines and search the outputs for the known
 * plain passwords.
 */
#pragma once

#include "core/ciphers.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "testsupport/machinesettingsfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace errortest {

// Plain values the tests search for; only their enciphered forms are written to the INI file.
inline const QString kDbPassword = QStringLiteral("Db-Gizli-4711");
inline const QString kMailPassword = QStringLiteral("Posta-Şifre-93");
inline const QString kMailAccount = QStringLiteral("hata@pyx.test");
inline const QString kSupport = QStringLiteral("destek@pyx.test");

// A workstation in a temporary folder: a program key, an "Ayarlar.ini" with an enciphered database
// password and error-report mail password, and a program folder the log can be written to.
struct Workstation {
    testsupport::TemporaryMachineSettings machine;
    QTemporaryDir dir;
    std::unique_ptr<core::TProperties> properties;

    Workstation() {
        // The program key is written and the properties loaded first, so SettingsKey() is at hand
        // to encipher the passwords below.
        core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                     core::newProgramKey());
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        reload();
        const QString key = properties->SettingsKey();
        write(QStringLiteral("Connect"), QStringLiteral("Password"), core::EncipherSetting(kDbPassword, key));
        write(QStringLiteral("Mail"), QStringLiteral("Password"), core::EncipherSetting(kMailPassword, key));
        write(QStringLiteral("Mail"), QStringLiteral("User"), kMailAccount);
        write(QStringLiteral("Mail"), QStringLiteral("To"), kSupport);
        // Reloads so the properties see the passwords and mail values just written.
        reload();
    }
    void reload() {
        properties = std::make_unique<core::TProperties>(iniPath());
        // Company is set on every reload, so it survives the second load.
        properties->Company = QStringLiteral("Velmar");
    }
    void write(const QString& section, const QString& key, const QString& value) {
        core::WriteIniValue(iniPath(), section, key, value);
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("Ayarlar.ini")); }
    QString programFile() const { return dir.filePath(QStringLiteral("program/siparis.exe")); }
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString logFile() const { return dir.filePath(QStringLiteral("program/siparis.log")); }
    QStringList logLines() const {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline, so n logged errors give n
        // lines.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace errortest
