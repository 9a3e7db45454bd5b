/*
 * Builds the workstation's settings object from the settings file and the machine-wide program
 * key. The key is read first, because every enciphered value and the host migration need the key
 * phrase derived from it. Connection values stay enciphered in the fields, and the Get* and plain*
 * methods decipher them again on each call.
 */
#include "properties.h"

#include "ciphers.h"
#include "machinesettings.h"
#include "prompts.h"
#include "utilities.h"

namespace core {

using namespace settingkeys;

TProperties::TProperties(QString iniPath)
    : m_iniPath(iniPath.isEmpty() ? resolveProgramFile(kIniFile) : std::move(iniPath)) {
    // Read before anything else: SettingsKey() is empty until ProgramKey is set, and with an empty
    // key nothing deciphers.
    ProgramKey = MachineSettings::read(kMachinePath, kProgramKey);
    migrateFormerHost();
    registerClientAlias();

    UserName = readConnect(kUser);
    Password = readConnect(kPassword);
    DataBase = readConnect(kDatabase);
    // EmailPass is left empty when the mail password is absent or does not decipher; otherwise it
    // holds the deciphered password in radix-64 form.
    const QString mailPassword =
        DecipherSetting(ReadIniValue(m_iniPath, kMail, kPassword, {}), SettingsKey());
    EmailPass = mailPassword.isEmpty() ? QString() : Encode64(mailPassword);
    PublicIpUrl = ReadIniValue(m_iniPath, kServis, kPublicIpUrl, installation::kPublicIpUrl);
    EBelgeUrl = ReadIniValue(m_iniPath, kServis, kEBelgeUrl, installation::kEBelgeUrl);
}

QString TProperties::SettingsKey() const {
    return ProgramKey.isEmpty() ? QString() : core::SettingsKey(ProgramKey);
}

QString TProperties::readConnect(const QString& key) const {
    return ReadIniValue(m_iniPath, kConnect, key, {});
}

void TProperties::migrateFormerHost() {
    if (ProgramKey.isEmpty())
        return;
    const QString key = SettingsKey();
    const QString host = DecipherHostSetting(readConnect(kHost), key);
    // The host is rewritten only when it deciphers to the former server name, compared without
    // case. Any other host, or a workstation without a program key, is left as it is, and a failed
    // write is reported in the platform's error box.
    if (host.compare(installation::kFormerServerHost, Qt::CaseInsensitive) == 0 &&
        !WriteIniValue(m_iniPath, kConnect, kHost, EncipherHostSetting(installation::kServerHost, key)))
        PromptService::current().systemError(
            QStringLiteral("Hata"),
            QStringLiteral("Sunucu adresi güncellenemedi: %1 dosyasına yazılamadı.").arg(m_iniPath));
}

void TProperties::registerClientAlias() const {
    // Lets database tools on the workstation reach the default server by its name alone; a
    // workstation without the right to write machine settings simply goes without.
    const QString address = installation::kServerHost + QStringLiteral(",%1").arg(installation::kDefaultPort);
    WriteRegistryString(QStringLiteral("\\Microsoft\\MSSQLServer\\Client\\ConnectTo"), address,
                        QStringLiteral("DBMSSOCN,") + address);
}

QString TProperties::GetHostName() const {
    // With a local connection the Host_Local value is used instead of Host; both decipher with the
    // same key.
    return DecipherHostSetting(readConnect(m_localConnection ? kHostLocal : kHost), SettingsKey());
}

QString TProperties::GetServisHost() const {
    // The supervision service runs on the database server's host.
    return GetHostName();
}

int TProperties::GetPort() const {
    const QString stored = readConnect(kPort);
    const QString key = SettingsKey();
    // A missing port falls back to the default 2500 as plain text; a stored one is deciphered and
    // then trimmed, so " 2500 " still reads as 2500.
    const QString text =
        stored.isEmpty() ? QString::number(installation::kDefaultPort) : DecipherHostSetting(stored, key);
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Ayarlar.ini içindeki port değeri bir sayı değil."));
    return port;
}

QString TProperties::plainUserName() const {
    return DecipherSetting(UserName, SettingsKey());
}

QString TProperties::plainPassword() const {
    return DecipherSetting(Password, SettingsKey());
}

QString TProperties::plainDatabase() const {
    return DecipherSetting(DataBase, SettingsKey());
}

} // namespace core
