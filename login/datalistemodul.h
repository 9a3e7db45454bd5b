#pragma once

#include "computerinfo.h"
#include "loginstate.h"
#include "programuser.h"
#include "supervisionlink.h"

#include "core/db/settings.h"
#include "core/properties.h"

#include <QObject>
#include <QSqlDatabase>

namespace core::db {
class Call;
}

namespace login {

// The data module: the program and ERP connections for the program's whole run, the login against
// the server, the customer's rights, the connection check and the supervision link.
class TDataListeModul : public QObject {
    Q_OBJECT
public:
    // Result codes of KullaniciGirisTest.
    enum LoginResult {
        GirisKabul = 0,          // accepted
        VeritabaniAcilamadi = 1, // the program database cannot be opened
        TanimHatasi = 2,         // the user's definitions are inconsistent
        AnaMakinaYok = 3,        // the main machine cannot be reached
        KullaniciReddedildi = 6, // this user code may not log in here
        SifreYanlis = 7,         // wrong password
        TerminalYok = 8,         // the server answered no row: terminal settings missing
    };

    // Login modes of a workstation.
    enum GirisSekli { PlasiyerGirisi = 0, MusteriGirisi = 1 };

    TDataListeModul(core::TProperties& properties, TProgramUser& user, LoginState& state,
                    QObject* parent = nullptr);
    ~TDataListeModul() override;

    const ComputerInfo& computerInfo() const { return m_computerInfo; }

    int KullaniciGirisTest(const QString& kullaniciKodu, const QString& kullaniciSifre, int girisSekli,
                           bool kontrol);

    // The customer's rights; the window applies the visibility flags it returns.
    struct Permissions {
        bool found = false;
        bool siparisGecme = true, aramaYapsin = true, hareketGorme = true, yaslandirmaGorme = true,
             posKullanim = true, beklemEvrakGorme = true, enCokSatanGorme = true, repxpertGorme = true,
             resimGoster = true, muadilGoster = true, miktarGosterme = false;
    };
    Permissions YetkiYukle(const QString& cariKod, int terminalNo);

    // Reopens the program connection; on failure tells the user, ends the login and answers false.
    bool BaglantiKontrol();

    // Settings for a background thread's own connection, named "banner" on the server.
    core::db::ConnectionSettings BannerConnection() const;

    // "exec ap_Logout :ID" for this run's connection id; nothing when the program connection is closed.
    void Logout(int connectionId);

    QSqlDatabase dbSirket() const;
    // The ERP company database, opened when it is not open: on the embedded server the program
    // connection (the ERP file is attached), on SQL Server its own connection with the ERP login of
    // the server settings (staff only). Raises DbError; its message never holds the password.
    QSqlDatabase dbNetsis();
    bool isProgramConnectionOpen() const;
    void closeConnections();

    SupervisionLink& supervisionLink() { return m_link; }
    // The application name of this run's connections: user code, terminal and version.
    QString applicationName() const { return m_applicationName; }

Q_SIGNALS:
    // The program connection is lost for good: the main window must close without questions.
    void connectionLost();

private:
    core::db::ConnectionSettings programSettings(const QString& applicationName) const;
    void readLoginRow(const core::db::Call& row, int girisSekli, const QString& kullaniciKodu);

    core::TProperties& m_properties;
    TProgramUser& m_user;
    LoginState& m_state;
    ComputerInfo m_computerInfo;
    SupervisionLink m_link;
    QString m_applicationName;
};

} // namespace login
