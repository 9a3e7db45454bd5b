#pragma once

#include "programsettings.h"

#include <QColor>
#include <QString>

namespace core {

// Where a workstation's settings live. "Ayarlar.ini" sits in the program's folder:
//   [Connect]  Host, Host_Local, Port      enciphered with DecipherHostSetting (AES)
//              User, Password, Database    the database login, enciphered with DecipherSetting
//   [Mail]     Password                    the error-report mail account, enciphered the same way
//   [Servis]   PublicIpUrl                 the public IP echo service
//              EBelgeUrl                   the e-document viewer of the e-invoice service
//   [Giris]    the login window's remembered choices
// The program key, without which nothing deciphers, is in the machine-wide store (MachineSettings)
// under "SOFTWARE/Pyx/Siparis", value "ProgramKey".
namespace settingkeys {
inline const QString kIniFile = QStringLiteral("Ayarlar.ini");
inline const QString kMachinePath = QStringLiteral("Pyx\\Siparis");
inline const QString kProgramKey = QStringLiteral("ProgramKey");
inline const QString kConnect = QStringLiteral("Connect");
inline const QString kHost = QStringLiteral("Host");
inline const QString kHostLocal = QStringLiteral("Host_Local");
inline const QString kPort = QStringLiteral("Port");
inline const QString kUser = QStringLiteral("User");
inline const QString kPassword = QStringLiteral("Password");
inline const QString kDatabase = QStringLiteral("Database");
inline const QString kMail = QStringLiteral("Mail");
inline const QString kServis = QStringLiteral("Servis");
inline const QString kPublicIpUrl = QStringLiteral("PublicIpUrl");
inline const QString kEBelgeUrl = QStringLiteral("EBelgeUrl");
} // namespace settingkeys

// Values of this installation that are not secret.
namespace installation {
inline const QString kFormerServerHost = QStringLiteral("sql1.velmar.com.tr");
inline const QString kServerHost = QStringLiteral("sql.velmar.com.tr");
inline constexpr int kDefaultPort = 2500;
inline const QString kPublicIpUrl = QStringLiteral("https://api.ipify.org");
inline const QString kEBelgeUrl = QStringLiteral("https://ebelge.velmar.com.tr/");
} // namespace installation

// The program's one settings object: connection values (kept enciphered, deciphered on demand),
// appearance and installation defaults. The server-side settings (ProgramSettings) join it after login.
class TProperties : public ProgramSettings {
public:
    // Reads the settings file (default: "Ayarlar.ini" in the program's folder), moves a former server
    // host to the current one and registers the database client alias.
    explicit TProperties(QString iniPath = {});

    const QString& iniPath() const { return m_iniPath; }

    // The key phrase of every enciphered setting; empty when the workstation has no program key.
    QString SettingsKey() const;

    QString GetHostName() const;
    QString GetServisHost() const;
    // Raises ConversionError when the deciphered port is not a number.
    int GetPort() const;

    bool LocalConnection() const { return m_localConnection; }
    void SetLocalConnection(bool value) { m_localConnection = value; }

    // The database login and the mail password, deciphered (empty when they do not decipher).
    QString plainUserName() const;
    QString plainPassword() const;
    QString plainDatabase() const;

    // Enciphered connection values, as the settings file holds them.
    QString UserName;
    QString Password;
    QString DataBase;
    QString ProgramKey;
    // The mail account's password in the radix-64 form (Decode64 gives it back).
    QString EmailPass;
    QString CompanyWeb = QStringLiteral("https://www.velmar.com.tr/");
    QString CompanyBr = QStringLiteral("Velmar");
    bool AracMarka = true;
    bool GirisResmi = false;
    QString PublicIpUrl = installation::kPublicIpUrl;
    QString EBelgeUrl = installation::kEBelgeUrl;

    QString P_Skin = QStringLiteral("iMaginary");
    QColor P_FormColor = QColor(200, 208, 215);
    QColor P_TopBarColorStart = QColor(128, 128, 128);
    QColor P_TopBarColorStop = QColor(200, 208, 215);
    QColor P_NameBarColorStar = QColor(192, 192, 192);
    QColor P_NameBarColorStop = QColor(80, 80, 80);
    QColor P_HeaderTextColor = QColor(Qt::black);
    QColor P_GridFirstColor = QColor(Qt::white);
    QColor P_GridNextColor = QColor(255, 255, 185);
    QColor P_GridCostCoulmn = QColor(255, 169, 83);
    QColor P_GridKmpColor = QColor(198, 255, 198);
    QColor P_GridActiveColor = QColor(0, 120, 215); // the usual system highlight
    QColor P_GridActiveTextColor = QColor(Qt::white);
    QColor P_ComponentsFocusColor = QColor(Qt::white);
    QColor P_NameBarTextColor = QColor(Qt::white);
    QColor P_TopBarButtonColorStart = QColor(255, 237, 191);
    QColor P_TopBarButtonColorStop = QColor(255, 186, 82);
    QColor P_FormTextColor = QColor(Qt::black);
    QColor P_TopBarTextColor = QColor(Qt::black);

    int EuroID = 2;
    int DolarID = 1;
    QString YonetimReg = QStringLiteral("\\PYX\\VELMAR_YonetimModulu");
    QString YonetimKey = QStringLiteral("VELMAR");
    QString EkBilgi;
    int BannerHeight = 150;
    int BannerWidth = 345;
    int WebBannerHeight = 300;
    int WebBannerWidth = 1200;
    int FooterHeight = 60;
    int FooterWidth = 1280;
    bool PYXHost = true;
    QString FirmaUnvan = QStringLiteral("Velmar Otomotiv Yedek Parça San. ve Tic. A.Ş.");
    QString MesajBaslik = QStringLiteral("Velmar Otomotiv");
    QString MusteriID = QStringLiteral("12");
    QString KDatabase;
    bool EskiIconlar = true;

private:
    QString readConnect(const QString& key) const;
    void migrateFormerHost();
    void registerClientAlias() const;

    QString m_iniPath;
    bool m_localConnection = false;
};

} // namespace core
