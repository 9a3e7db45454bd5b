/*
 * Widget tests for the login window, the mandatory password change, the port-check dialog and the
 * remote-support start. Each test builds a Station: a test server with its ini file, an in-memory
 * credential store, and the data module with the user and state it refers to. Tests type into
 * fields found by object name, click buttons, then check the login state, the [Giris] keys written
 * to the ini, the stored secrets and the prompts shown. Prompts are recorded by ScriptedPrompts
 * rather than shown.
 */
#include "core/ciphers.h"
#include "core/credentialstore.h"
#include "core/utilities.h"
#include "login/ui/girisekrani.h"
#include "login/ui/passwordchangewindow.h"
#include "login/ui/preloader.h"
#include "login/ui/transfer.h"
#include "login/workstation.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace login;
using login::ui::TfrmGirisEkrani;

namespace {

// A credential store that keeps secrets in memory, as the system's store would.
class MemoryCredentials final : public core::CredentialStore {
public:
    // Installs itself as the process-wide store on construction and restores the previous one on
    // destruction. Lifetimes must therefore nest: a store installed later must be removed first.
    MemoryCredentials() { m_previous = install(this); }
    ~MemoryCredentials() override { install(m_previous); }
    bool store(const QString& account, const QString& secret) override {
        secrets.insert(account, secret);
        return true;
    }
    std::optional<QString> read(const QString& account) override {
        return secrets.contains(account) ? std::optional<QString>(secrets.value(account)) : std::nullopt;
    }
    void remove(const QString& account) override { secrets.remove(account); }
    // Public so that tests can inspect the secrets directly.
    QMap<QString, QString> secrets;

private:
    core::CredentialStore* m_previous = nullptr;
};

// Saves a PNG only when SIPARIS_SCREENSHOTS names a folder. Otherwise it does nothing, so normal
// runs write no files.
void keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Members are built in declaration order. The credential store is installed before anything runs,
// and data receives references to properties, user and state, which are declared earlier and live
// as long as it does.
struct Station {
    testsupport::TestServer server;
    MemoryCredentials credentials;
    core::TProperties properties{server.iniPath()};
    TProgramUser user;
    LoginState state;
    TDataListeModul data{properties, user, state};
    login::ui::TfrmPreloader preloader;

    explicit Station(int mode = TDataListeModul::PlasiyerGirisi) {
        properties.PublicIpUrl.clear();
        // Writes a valid station setup with the given mode, terminal 1 and no dealer code.
        // Terminal 1 is what the "Terminal : 1" label and the loader's "/1" later expect.
        WorkstationSetup{mode, 1, QString()}.write(server.iniPath());
        // Two salesmen with MD5-hex passwords: PLS01/1234 for ordinary logins and YENI/zuv for the
        // login that must change its password.
        server.exec(
            QStringLiteral("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, sifre, KULLANICITIPI) VALUES "
                           "('PLS01', :a, 1), ('YENI', :b, 1)"),
            {{"a", core::Md5Hex(QStringLiteral("1234"))}, {"b", core::Md5Hex(QStringLiteral("zuv"))}});
    }
    // Returns "<yok>" for a missing key, so a test can tell an absent key from an empty value.
    QString giris(const char* key) {
        return core::ReadIniValue(server.iniPath(), "Giris", QLatin1String(key), "<yok>");
    }
};

void type(TfrmGirisEkrani& window, const QString& code, const QString& password) {
    window.findChild<QLineEdit*>("edtKullaniciKodu")->setText(code);
    window.findChild<QLineEdit*>("edtKullaniciSifre")->setText(password);
}

} // namespace

class tst_LoginWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrongPasswordKeepsTheWindowOpenThenLoginCloses() {
        Station station;
        testsupport::ScriptedPrompts prompts;
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        window.show();
        QVERIFY(window.findChild<QCheckBox*>("chkLocal")->isVisible()); // a salesman workstation
        QCOMPARE(window.findChild<QLabel*>("lblTerminal")->text(), QStringLiteral("Terminal : 1"));
        // A wrong password first. The window must stay open, the wait window must be hidden again,
        // and the typed code must be kept.
        type(window, "PLS01", "yanlış");
        window.findChild<QPushButton*>("btnEvet")->click();
        QVERIFY(window.isVisible());
        QVERIFY(!station.preloader.isVisible());
        QCOMPARE(prompts.lastMessage(), QStringLiteral("Şifreniz yanlış tekrar deneyiniz..."));
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(window.findChild<QLineEdit*>("edtKullaniciKodu")->text(), QStringLiteral("PLS01"));
        keepScreenshot(&window, "giris");

        window.findChild<QLineEdit*>("edtKullaniciSifre")->setText("1234");
        window.findChild<QCheckBox*>("chkLocal")->setChecked(true);
        window.findChild<QPushButton*>("btnEvet")->click();
        // Success closes with Accepted and writes the boxes. A ticked box is stored as -1 and a
        // clear one as 0, and Pass stays empty because chkSifre was not ticked.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(station.state.loginSucceeded);
        QVERIFY(!station.state.passwordChangeRequired);
        QVERIFY(station.properties.LocalConnection());
        QCOMPARE(station.giris("bayi_kodu"), QStringLiteral("PLS01"));
        QCOMPARE(station.giris("Terminal"), QStringLiteral("1"));
        QCOMPARE(station.giris("local"), QStringLiteral("-1"));
        QCOMPARE(station.giris("PassChk"), QStringLiteral("0"));
        QCOMPARE(station.giris("Pass"), QString());
    }

    void cancelRemembersTheBoxesWithoutTheServer() {
        Station station;
        // A stale Pass value is planted so that the test can show the cancel path erases it.
        core::WriteIniValue(station.server.iniPath(), "Giris", "Pass", "eski-değer");
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        window.show();
        type(window, "PLS01", "1234");
        window.findChild<QCheckBox*>("chkSifre")->setChecked(false);
        window.findChild<QPushButton*>("btnHayir")->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!station.state.loginSucceeded);
        // Cancel writes the boxes but opens no program connection and records no bayi_kodu.
        QVERIFY(!station.data.isProgramConnectionOpen());
        QCOMPARE(station.giris("local"), QStringLiteral("0"));
        QCOMPARE(station.giris("PassChk"), QStringLiteral("0"));
        QCOMPARE(station.giris("Pass"), QString()); // the old value does not survive
        QCOMPARE(station.giris("bayi_kodu"), QStringLiteral("<yok>"));
    }

    // The disk is full when the window closes: the remembered choices cannot be written, and the user
    // is told so (once), not left to find them forgotten at the next start.
    void unsavedLoginMemoryIsTold() {
#ifndef Q_OS_UNIX
        QSKIP("the file size limit is set with setrlimit");
#else
        Station station;
        testsupport::ScriptedPrompts prompts;
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        window.show();
        type(window, "PLS01", "1234");
        {
            // While the limit is alive, writing the ini fails, and that is when the closing click
            // happens. The limit ends with the block, so later reads of the ini work.
            testsupport::FileSizeLimit limit(16);
            QVERIFY(limit.active());
            window.findChild<QPushButton*>("btnHayir")->click();
        }
        QVERIFY(!window.isVisible());
        // Exactly one message is shown, naming the ini path with native separators. local then
        // reads "<yok>" because nothing reached the file.
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("Giriş bilgileri kaydedilemedi: %1 dosyasına yazılamıyor.")
                                 .arg(QDir::toNativeSeparators(station.properties.iniPath()))});
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(station.giris("local"), QStringLiteral("<yok>"));
#endif
    }

    void newerVersionRunsTheUpdateInsteadOfTheLogin() {
        Station station;
        int asked = 0;
        int updates = 0;
        bool newer = true;
        bool waitWindowHidden = false;
        // The first callback counts how often a newer version is asked for. The second counts
        // updates and records whether the wait window was already hidden when the update started.
        const TfrmGirisEkrani::UpdateCheck check{[&] {
                                                     ++asked;
                                                     return newer;
                                                 },
                                                 [&] {
                                                     ++updates;
                                                     waitWindowHidden = !station.preloader.isVisible();
                                                 }};
        {
            // A window that is only cancelled, destroyed at the end of its block before the real
            // one is built.
            TfrmGirisEkrani cancelled(station.data, station.properties, station.user, station.state,
                                      &station.preloader);
            cancelled.setUpdateCheck(check);
            cancelled.show();
            cancelled.findChild<QPushButton*>("btnHayir")->click();
            QCOMPARE(asked, 0); // only "Giriş" looks for a new version
        }
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        window.setUpdateCheck(check);
        window.show();
        type(window, "PLS01", "1234");
        window.findChild<QPushButton*>("btnEvet")->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(updates, 1);
        QVERIFY(waitWindowHidden); // the wait window never covers the update wizard
        QVERIFY(!station.state.loginSucceeded);
        QVERIFY(!station.data.isProgramConnectionOpen()); // the login never reached the server
        QCOMPARE(station.giris("bayi_kodu"), QStringLiteral("<yok>"));
        QCOMPARE(station.giris("local"), QStringLiteral("0")); // closing still writes the boxes

        // With no newer version, the same check lets the login go ahead. asked reaches 2, one per
        // Giriş click, and updates stays at 1.
        newer = false;
        TfrmGirisEkrani again(station.data, station.properties, station.user, station.state,
                              &station.preloader);
        again.setUpdateCheck(check);
        again.show();
        type(again, "PLS01", "1234");
        again.findChild<QPushButton*>("btnEvet")->click();
        QVERIFY(station.state.loginSucceeded);
        QCOMPARE(updates, 1);
        QCOMPARE(asked, 2);
    }

    void rememberedPasswordLivesInTheCredentialStoreOnly() {
        Station station;
        {
            TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                                   &station.preloader);
            window.show();
            type(window, "PLS01", "1234");
            window.findChild<QCheckBox*>("chkSifre")->setChecked(true);
            window.findChild<QPushButton*>("btnEvet")->click();
            QVERIFY(station.state.loginSucceeded);
        }
        // Ticking chkSifre sets PassChk to -1, yet Pass stays empty. The password exists only as
        // the one secret in the memory store.
        QCOMPARE(station.giris("PassChk"), QStringLiteral("-1"));
        QCOMPARE(station.giris("Pass"), QString());
        QCOMPARE(station.credentials.secrets.values(), QStringList{"1234"});

        TfrmGirisEkrani again(station.data, station.properties, station.user, station.state,
                              &station.preloader);
        again.show();
        // A new window fills the password field from the store.
        QCOMPARE(again.findChild<QLineEdit*>("edtKullaniciSifre")->text(), QStringLiteral("1234"));
        again.findChild<QCheckBox*>("chkSifre")->setChecked(false);
        again.findChild<QPushButton*>("btnHayir")->click();
        // Unticking chkSifre and cancelling removes the secret.
        QVERIFY(station.credentials.secrets.isEmpty());
    }

    void withoutACredentialStoreItSaysSoOnce() {
        Station station;
        // A store that refuses every write and never has anything to read.
        struct NoStore final : core::CredentialStore {
            bool store(const QString&, const QString&) override { return false; }
            std::optional<QString> read(const QString&) override { return std::nullopt; }
            void remove(const QString&) override {}
        } none;
        core::CredentialStore* previous = core::CredentialStore::install(&none);
        testsupport::ScriptedPrompts prompts;
        // Two windows in a row each try to remember the password, and the warning must appear only
        // on the first.
        for (int attempt = 0; attempt < 2; ++attempt) {
            TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                                   &station.preloader);
            window.show();
            type(window, "PLS01", "1234");
            window.findChild<QCheckBox*>("chkSifre")->setChecked(true);
            window.findChild<QPushButton*>("btnHayir")->click();
        }
        // Restored by hand because none does not install itself. This hands the store back to
        // station's MemoryCredentials before both go out of scope.
        core::CredentialStore::install(previous);
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.lastMessage().contains(QStringLiteral("hatırlanmayacak")));
        QCOMPARE(station.giris("Pass"), QString());
    }

    void initialPasswordAsksForAChangeThatCannotBeSkipped() {
        Station station;
        testsupport::ScriptedPrompts prompts;
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        window.show();
        type(window, "YENI", "zuv");
        window.findChild<QPushButton*>("btnEvet")->click();
        QVERIFY(station.state.loginSucceeded);
        QVERIFY(station.state.passwordChangeRequired);
        QCOMPARE(station.user.KullaniciKodu, QStringLiteral("YENI"));

        // The dialog is built with zorunlu true, as passwordChangeRequired asks. station.user
        // outlives it, as the dialog's reference needs.
        login::ui::TfrmUserPasswordChange change(station.data.dbSirket(), station.user, true);
        change.show();
        // İptal is refused: the dialog stays visible with the mandatory warning, and close() then
        // returns false as well.
        change.findChild<QPushButton*>("btnIptal")->click();
        QVERIFY(change.isVisible());
        QCOMPARE(prompts.lastMessage(), QStringLiteral("İlk şifreyi kesinlikle değiştirmeniz gerekiyor..."));
        QVERIFY(!change.close());
        change.findChild<QLineEdit*>("edtOldPassword")->setText("zuv");
        change.findChild<QLineEdit*>("edtNewPassword")->setText("güçlü");
        change.findChild<QLineEdit*>("edtConfirmPassword")->setText("güçlü");
        // A valid change closes the dialog, clears zorunlu and reports success as a positive
        // message.
        change.findChild<QPushButton*>("btnTamam")->click();
        QVERIFY(!change.isVisible());
        QVERIFY(!change.zorunlu());
        QCOMPARE(prompts.lastMessage(), QStringLiteral("Şifreniz başarıyla değiştirildi...."));
        QCOMPARE(prompts.lastKind(), int(core::MessagePositive));
    }

    void dealerWorkstationHidesLocalAndLoadsTheCustomer() {
        // A dealer station. The customer and its MD5 password are added to TB_CARISABIT, and
        // chkLocal must then be hidden.
        Station station(TDataListeModul::MusteriGirisi);
        station.server.exec(QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, sifre1) VALUES "
                                           "('120.01.001', 'ŞAHİN OTO', :s)"),
                            {{"s", core::Md5Hex(QStringLiteral("1234"))}});
        TfrmGirisEkrani window(station.data, station.properties, station.user, station.state,
                               &station.preloader);
        QStringList loaded;
        // The loader records "code/terminal", so the expected "120.01.001/1" is the typed code
        // plus the station's terminal 1.
        window.setCustomerLoader([&loaded](const QString& code, int terminal) {
            loaded << QStringLiteral("%1/%2").arg(code).arg(terminal);
        });
        window.show();
        QVERIFY(!window.findChild<QCheckBox*>("chkLocal")->isVisible());
        type(window, "120.01.001", "1234");
        window.findChild<QPushButton*>("btnEvet")->click();
        QVERIFY(station.state.loginSucceeded);
        QCOMPARE(loaded, QStringList{"120.01.001/1"});
    }

    // The remote-support program is the one beside the program, started there, whatever folder the
    // program was started from; a program of that name in the working folder is not run.
    void remoteSupportStartsFromTheProgramFolder() {
#ifndef Q_OS_UNIX
        QSKIP("the stand-in program is a shell script");
#else
        QTemporaryDir programFolder;
        QTemporaryDir workingFolder;
        // Writes an executable script of the same name into a folder. The script records its
        // working directory in basladi through a temporary file and mv, so the marker appears only
        // once it is complete.
        const auto standIn = [](const QString& folder) {
            QFile script(QDir(folder).filePath(QStringLiteral("pyxyazilimCMXD")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\npwd > \"$(dirname \"$0\")/basladi.tmp\"\n"
                         "mv \"$(dirname \"$0\")/basladi.tmp\" \"$(dirname \"$0\")/basladi\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        standIn(programFolder.path());
        standIn(workingFolder.path());
        const QString previous = QDir::currentPath();
        // The working folder becomes current, so a lookup relative to it would find the wrong
        // script and leave its marker there.
        QVERIFY(QDir::setCurrent(workingFolder.path()));
        login::ui::startRemoteSupport(programFolder.path());
        QDir::setCurrent(previous);
        const QString marker = QDir(programFolder.path()).filePath(QStringLiteral("basladi"));
        // QTRY polls for up to 10000 ms while the started process runs.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // Paths are compared canonically because temporary folders may be reached through symbolic
        // links.
        QCOMPARE(QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath(),
                 QDir(programFolder.path()).canonicalPath());
        QVERIFY(!QFile::exists(QDir(workingFolder.path()).filePath(QStringLiteral("basladi"))));
#endif
    }

    void missingWorkstationSetupIsReported() {
        // No station setup is written here, so the window must report the setup missing. A null
        // preloader is passed.
        testsupport::TestServer server;
        core::TProperties properties(server.iniPath());
        TProgramUser user;
        LoginState state;
        TDataListeModul data(properties, user, state);
        TfrmGirisEkrani window(data, properties, user, state, nullptr);
        QVERIFY(!window.hasWorkstationSetup());
    }

    void portCheckShowsWhatAnswers() {
        Station station;
        // A socket listening on localhost. Its port goes into the settings, so the SQL row must
        // show open.
        QTcpServer database;
        QVERIFY(database.listen(QHostAddress::LocalHost));
        // Host and port are enciphered with the station's settings key before they are written, as
        // the properties read them.
        core::WriteIniValue(station.server.iniPath(), core::settingkeys::kConnect, core::settingkeys::kHost,
                            core::EncipherHostSetting("127.0.0.1", station.properties.SettingsKey()));
        core::WriteIniValue(station.server.iniPath(), core::settingkeys::kConnect, core::settingkeys::kPort,
                            core::EncipherHostSetting(QString::number(database.serverPort()),
                                                      station.properties.SettingsKey()));
        login::ui::TfrmTransfer dialog(station.properties);
        dialog.show();
        QVERIFY(dialog.databasePortOpen());
        QVERIFY(dialog.findChild<QLabel*>("imgSQLON")->isVisible());
        QVERIFY(!dialog.findChild<QLabel*>("imgSQLOFF")->isVisible());
        // The service port is not arranged by the test, so only agreement between its icon and
        // servicePortOpen() is checked.
        QCOMPARE(dialog.findChild<QLabel*>("imgPYXON")->isVisible(), dialog.servicePortOpen());
        keepScreenshot(&dialog, "portkontrol");
    }
};

QTEST_MAIN(tst_LoginWindow)
#include "tst_LoginWindow.moc"
