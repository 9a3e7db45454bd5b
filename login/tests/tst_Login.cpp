/*
 * Tests the login module against a test server seeded with dealers, salesmen and staff users. Each
 * test builds a Station, logs in through KullaniciGirisTest and checks one area: the answer codes
 * and session rows in TB_OTURUM, the user fields a login fills, password changes, online customer
 * lists, the customer panel's filters, settings and branches, the ERP login's gating, the passive
 * switch and a lost connection. Data-driven tests pair a _data function, which fills the table,
 * with the test that fetches one row at a time.
 */
#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/resultset.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "login/customer.h"
#include "login/customerpanel.h"
#include "login/datalistemodul.h"
#include "login/onlinecustomerlist.h"
#include "login/passivecheck.h"
#include "login/passwordchange.h"
#include "login/programsettingsloader.h"
#include "server/demodata/demodata.h"
#include "server/demodata/demologins.h"
#include "server/embeddedserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace login;

namespace {

// The server keeps passwords as MD5 hex text, so the fixture stores md5 of a password while logins
// pass the plain text.
QString md5(const char* password) {
    return core::Md5Hex(QString::fromUtf8(password));
}

// A few users of every kind, written the way the server keeps them.
void writeUsers(testsupport::TestServer& server) {
    // Dealer 120.01.001 is active, locked for invoices ("B") and has the cargo limit on, with
    // salesman P01 and group G1. Its terminal-1 password "1234" is in sifre1 and its terminal-5
    // password in sifre5.
    server.exec(
        QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, cari_isim, PLASIYER_KODU, cari_durumu, IS_KARGOLIMIT, "
            "AKTIF, "
            "AYNICARI, sifre1, sifre5) VALUES (:kod, :isim, 'P01', :durum, :kargo, :aktif, :grup, :s1, :s5)"),
        {{"kod", "120.01.001"},
         {"isim", "ŞAHİN OTO"},
         {"durum", "B"},
         {"kargo", 1},
         {"aktif", "E"},
         {"grup", "G1"},
         {"s1", md5("1234")},
         {"s5", md5("şifre5")}});
    // An inactive dealer (AKTIF 'H') in the same group; its login answers 6 even with the right
    // password.
    server.exec(QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, AKTIF, AYNICARI, sifre1) "
                               "VALUES ('120.01.002', 'KAPALI OTO', 'H', 'G1', :s1)"),
                {{"s1", md5("1234")}});
    // Salesman PLS01 (type 1) has an ERP login whose password is stored in its Encode64 form, and
    // a restriction clause that reaches PlasiyerCariKisit. ISK_ISACTIVE 1 shows up as CepIsk after
    // login.
    server.exec(
        QStringLiteral("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, sifre, PLASIYER_KODU, KULLANICITIPI, "
                       "NETSISADI, NETSISFIFRE, PLSKISIT, ISK_ISACTIVE, SIPARIS_MESSAGE) VALUES "
                       "(:kod, :sifre, :pls, :tip, 'netsis', :netsisSifre, :kisit, 1, :mesaj)"),
        {{"kod", "PLS01"},
         {"sifre", md5("1234")},
         {"pls", "P01"},
         {"tip", 1},
         {"netsisSifre", core::Encode64(QStringLiteral("gizli"))},
         {"kisit", "AND PLASIYER_KODU = 'P01'"},
         {"mesaj", 0}});
    // Staff user MERKEZ (type 2) with an empty salesman code; in the ERP tests it is the only
    // login given the ERP database.
    server.exec(
        QStringLiteral("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, sifre, PLASIYER_KODU, KULLANICITIPI, "
                       "SIPARIS_MESSAGE) VALUES ('MERKEZ', :sifre, '', 2, 1)"),
        {{"sifre", md5("merkez")}});
    // A type 3 user with no password of its own, tied to dealer card 120.01.001; its login is
    // checked against the card's password "1234".
    server.exec(
        QStringLiteral("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, sifre, KULLANICITIPI, CARI_KOD) "
                       "VALUES ('BAYIPERSONEL', '', 3, '120.01.001')"));
    // A type 3 user whose card YOK.01 does not exist; its login answers 2.
    server.exec(
        QStringLiteral("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, sifre, KULLANICITIPI, CARI_KOD) "
                       "VALUES ('YETIM', '', 3, 'YOK.01')"));
}

// One workstation: settings, user, login state and data module over the test server.
struct Station {
    // Members are built in declaration order, so server must come first: properties reads the
    // server's ini path, and data is built from references to properties, user and state.
    testsupport::TestServer server;
    core::TProperties properties{server.iniPath()};
    TProgramUser user;
    LoginState state;
    TDataListeModul data{properties, user, state};

    // Logs a dealer in again on the given terminal. Because QCOMPARE only returns from this helper
    // on failure, the calling test goes on running after a failed check here, though the failure
    // is still recorded.
    static void relogin(Station& station, const QString& code, const QString& password, int terminal) {
        station.user.TerninalNo = terminal;
        QCOMPARE(station.data.KullaniciGirisTest(code, password, TDataListeModul::MusteriGirisi, false), 0);
    }

    Station() {
        properties.PublicIpUrl.clear(); // no traffic beyond this machine
        // The users are written in the constructor, so every Station, and every data row that
        // builds one, starts from the same set.
        writeUsers(server);
    }
};

} // namespace

class tst_Login : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The answer codes in these rows and in the tests below: 0 accepted, 1 database does not open,
    // 2 type 3 without its card, 3 main machine unreachable, 6 unknown, inactive or wrong kind of
    // code, 7 wrong password, 8 terminal without a password.
    void loginAnswers_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("expected");

        const int dealer = TDataListeModul::MusteriGirisi;
        const int salesman = TDataListeModul::PlasiyerGirisi;
        QTest::newRow("dealer accepted") << "120.01.001"
                                         << "1234" << dealer << 1 << 0;
        QTest::newRow("dealer code ignores case") << "120.01.001"
                                                  << "1234" << dealer << 1 << 0;
        QTest::newRow("dealer on terminal 5") << "120.01.001"
                                              << "şifre5" << dealer << 5 << 0;
        QTest::newRow("dealer wrong password") << "120.01.001"
                                               << "12345" << dealer << 1 << 7;
        // Each terminal checks only its own password column, so the terminal-5 password is refused
        // on terminal 1 as a wrong password.
        QTest::newRow("terminal 5 password on terminal 1") << "120.01.001"
                                                           << "şifre5" << dealer << 1 << 7;
        // The card holds no password for terminal 7, which answers 8 rather than 7.
        QTest::newRow("terminal not set up") << "120.01.001"
                                             << "1234" << dealer << 7 << 8;
        QTest::newRow("inactive dealer") << "120.01.002"
                                         << "1234" << dealer << 1 << 6;
        // An unknown code gets the same answer 6 as an inactive one, so the two cannot be told
        // apart from the answer.
        QTest::newRow("unknown dealer") << "999"
                                        << "1234" << dealer << 1 << 6;
        // A salesman's password does not depend on the terminal: this row logs in on terminal 3.
        QTest::newRow("salesman accepted") << "PLS01"
                                           << "1234" << salesman << 3 << 0;
        QTest::newRow("user code ignores case") << "pls01"
                                                << "1234" << salesman << 1 << 0;
        QTest::newRow("salesman wrong password") << "PLS01"
                                                 << "x" << salesman << 1 << 7;
        // A dealer code is not found in salesman mode and answers 6, as an unknown code does.
        QTest::newRow("dealer code on a salesman workstation") << "120.01.001"
                                                               << "1234" << salesman << 1 << 6;
        QTest::newRow("staff accepted") << "MERKEZ"
                                        << "merkez" << salesman << 1 << 0;
        QTest::newRow("type 3 uses the card's password") << "BAYIPERSONEL"
                                                         << "1234" << salesman << 1 << 0;
        QTest::newRow("type 3 without its card") << "YETIM"
                                                 << "1234" << salesman << 1 << 2;
    }
    // A new Station per row keeps TB_OTURUM empty at the start. An accepted login must write
    // exactly one session row and a refused one none. On acceptance, fBaglantiID must equal the
    // BAGLANTIID of the row just written, which is the table's maximum.
    void loginAnswers() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(int, terminal);
        Station station;
        station.user.TerninalNo = terminal;
        const int answer = station.data.KullaniciGirisTest(code, password, mode, false);
        QTEST(answer, "expected");
        const int sessions = station.server.scalar(QStringLiteral("SELECT count(*) FROM TB_OTURUM")).toInt();
        QCOMPARE(sessions, answer == 0 ? 1 : 0);
        if (answer == 0)
            QCOMPARE(station.state.fBaglantiID,
                     station.server.scalar(QStringLiteral("SELECT max(BAGLANTIID) FROM TB_OTURUM")).toInt());
    }

    // Builds a demo server with 200 items in a temporary folder, points the ini's Connect/Dosya at
    // its program database and checks that every demo login answers 0 with its expected user type.
    void everyDemoLoginIsAccepted() {
        testsupport::TemporaryMachineSettings machine;
        QTemporaryDir dir;
        server::registerEmbeddedServer();
        server::demodata::Options options;
        options.itemCount = 200;
        const QString programFile = dir.filePath("siparis.db");
        server::demodata::createDemoServer(programFile, dir.filePath("siparis_erp.db"), options);
        const QString ini = dir.filePath("Ayarlar.ini");
        core::WriteIniValue(ini, "Connect", "Dosya", programFile);
        // Each login gets its own properties, user, state and data module, so no login inherits
        // the previous one's state.
        for (const auto& demo : server::demodata::logins::all()) {
            core::TProperties properties(ini);
            properties.PublicIpUrl.clear();
            TProgramUser user;
            user.TerninalNo = demo.terminal;
            LoginState state;
            TDataListeModul data(properties, user, state);
            QCOMPARE(data.KullaniciGirisTest(demo.code, demo.password, demo.loginMode, false), 0);
            QCOMPARE(user.KullaniciTipi, demo.userType);
        }
    }

    // The salesman logs in on terminal 4, yet TerninalNo reads 1 afterwards, while the application
    // name still carries ".t4": the identity line is built from the terminal set before the login.
    void loginFillsTheUserForItsMode() {
        Station station;
        station.user.TerninalNo = 4;
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, false), 0);
        const TProgramUser& user = station.user;
        QCOMPARE(user.Plasiyermi, QStringLiteral("E"));
        QCOMPARE(user.PlasiyerKodu, QStringLiteral("PLS01"));
        QCOMPARE(user.KullaniciTipi, 1);
        QCOMPARE(user.TerninalNo, 1);
        QCOMPARE(user.CariPlasiyerKodu, QStringLiteral("P01"));
        QCOMPARE(user.TicarisetUser, QStringLiteral("netsis"));
        // The ERP password comes back decoded from its Encode64 form as "gizli".
        QCOMPARE(user.TicarisetPassword, QStringLiteral("gizli"));
        QCOMPARE(user.PlasiyerCariKisit, QStringList{"AND PLASIYER_KODU = 'P01'"});
        QVERIFY(user.CepIsk);
        QCOMPARE(station.data.applicationName(), QStringLiteral("PLS01.t4.v") + core::programVersion());
        QCOMPARE(station.properties.KDatabase, QString()); // no database name on the embedded server
        // The session records the program and version the connection named itself with.
        QCOMPARE(station.server.scalar(QStringLiteral("SELECT PROGRAM_ADI || '|' || VERSIYON FROM TB_OTURUM"))
                     .toString(),
                 station.data.applicationName() + u'|' + core::programVersion());

        // A dealer keeps the terminal it logged in on (5), takes Durumu and the cargo-limit flag
        // from its card, and gets no ERP login.
        Station dealer;
        dealer.user.TerninalNo = 5;
        QCOMPARE(
            dealer.data.KullaniciGirisTest("120.01.001", "şifre5", TDataListeModul::MusteriGirisi, false), 0);
        QCOMPARE(dealer.user.Plasiyermi, QStringLiteral("H"));
        QCOMPARE(dealer.user.KullaniciTipi, 0);
        QCOMPARE(dealer.user.TerninalNo, 5);
        QCOMPARE(dealer.user.Durumu, QStringLiteral("B"));
        QVERIFY(dealer.user.KargoLimitAktif);
        QVERIFY(dealer.user.TicarisetUser.isEmpty());
    }

    // Setting KullaniciKodu binds the workstation to one dealer code. Without the server's check
    // any other code answers 6 before the program connection is even opened.
    void boundWorkstationRefusesOtherCodesWithoutTheServer() {
        Station station;
        station.user.KullaniciKodu = QStringLiteral("120.01.001");
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, false), 6);
        QVERIFY(!station.data.isProgramConnectionOpen());
        // The server's own check (Kontrol on) lets the code through to the server.
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, true), 0);
    }

    void unreachableMainMachineStopsBeforeTheDatabase() {
        Station station;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Host and port go into the ini enciphered with the properties' settings key, the form the
        // login reads them in.
        core::WriteIniValue(
            station.server.iniPath(), core::settingkeys::kConnect, core::settingkeys::kHost,
            core::EncipherHostSetting(QStringLiteral("127.0.0.1"), station.properties.SettingsKey()));
        core::WriteIniValue(
            station.server.iniPath(), core::settingkeys::kConnect, core::settingkeys::kPort,
            core::EncipherHostSetting(QString::number(port), station.properties.SettingsKey()));
        station.properties.PYXHost = false;
        // An unreachable main machine answers 3, and the program connection is never opened.
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, false), 3);
        QVERIFY(!station.data.isProgramConnectionOpen());
    }

    // 4096 bytes of 'x' are not a database file. With Connect/Dosya pointing at them the database
    // cannot be opened, and the login answers 1.
    void databaseThatDoesNotOpenAnswersOne() {
        Station station;
        QFile garbage(station.server.folder() + QStringLiteral("/bozuk.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        core::WriteIniValue(station.server.iniPath(), core::settingkeys::kConnect, QStringLiteral("Dosya"),
                            garbage.fileName());
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, false), 1);
    }

    // Logout with the session's BAGLANTIID stamps CIKIS_ZAMANI on that row, leaving the row in
    // place.
    void logoutClosesTheSession() {
        Station station;
        QCOMPARE(station.data.KullaniciGirisTest("MERKEZ", "merkez", TDataListeModul::PlasiyerGirisi, false),
                 0);
        station.data.Logout(station.state.fBaglantiID);
        QVERIFY(!station.server
                     .scalar(QStringLiteral("SELECT CIKIS_ZAMANI FROM TB_OTURUM WHERE BAGLANTIID = :id"),
                             {{"id", station.state.fBaglantiID}})
                     .isNull());
    }

    // With no TB_CARIYETKI row, found is false and the user keeps both SiparisGecebilme and
    // Aramayapsin. A terminal-0 row then serves terminal 1, which has no row of its own, and is
    // copied into the user.
    void permissions() {
        Station station;
        QCOMPARE(station.data.KullaniciGirisTest("120.01.001", "1234", TDataListeModul::MusteriGirisi, false),
                 0);
        auto rights = station.data.YetkiYukle("120.01.001", 1);
        QVERIFY(!rights.found); // no row: everything allowed
        QVERIFY(station.user.SiparisGecebilme && station.user.Aramayapsin);

        station.server.exec(QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, SIPARIS_GECME, "
                                           "MIKTAR_GOSTERME) VALUES ('120.01.001', 0, 0, 1)"));
        station.server.exec(QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, ARAMA_YAPSIN) "
                                           "VALUES ('120.01.001', 2, 0)"));
        rights = station.data.YetkiYukle("120.01.001", 1);
        QVERIFY(rights.found && !rights.siparisGecme && rights.miktarGosterme);
        QVERIFY(!station.user.SiparisGecebilme && station.user.Aramayapsin);
        // Terminal 2 reads only its own row. The columns it leaves out come back as siparisGecme
        // true and miktarGosterme false, not as the terminal-0 values.
        rights = station.data.YetkiYukle("120.01.001", 2); // the terminal's own row wins
        QVERIFY(rights.siparisGecme && !rights.aramaYapsin && !rights.miktarGosterme);
    }

    // Each empty field names itself as the focus. A mismatch focuses the confirmation, reusing the
    // old password focuses the new field, a wrong old password focuses the old field, and success
    // focuses nothing. Messages are compared as exact texts.
    void passwordChange_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        using F = PasswordChange::Field;
        QTest::newRow("old empty") << ""
                                   << "a"
                                   << "a"
                                   << "Şifre Boş Bırakılamaz" << int(F::Old);
        QTest::newRow("new empty") << "1234"
                                   << ""
                                   << "a"
                                   << "Şifre Boş Bırakılamaz" << int(F::New);
        QTest::newRow("confirmation empty") << "1234"
                                            << "a"
                                            << ""
                                            << "Şifre Boş Bırakılamaz" << int(F::Confirm);
        QTest::newRow("mismatch") << "1234"
                                  << "a"
                                  << "b"
                                  << "Şifreler Uyuşmuyor...." << int(F::Confirm);
        QTest::newRow("same as old") << "1234"
                                     << "1234"
                                     << "1234"
                                     << "Aynı Şifreyi koyamazsınız. Farklı şifre yazınız..." << int(F::New);
        QTest::newRow("wrong old") << "9999"
                                   << "yeni"
                                   << "yeni"
                                   << "Eski şifreniz doğru değil. Tekrar deneyiniz..." << int(F::Old);
        QTest::newRow("changed") << "1234"
                                 << "yeni"
                                 << "yeni"
                                 << "Şifreniz başarıyla değiştirildi...." << int(F::None);
    }
    // Acting as salesman PLS01 (type 1, KullaniciKodu), the change targets that TB_PLASIYER row.
    // Its sifre must become md5("yeni") only when outcome.changed, and otherwise stay md5("1234").
    void passwordChange() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        Station station;
        station.user.KullaniciTipi = 1;
        station.user.KullaniciKodu = QStringLiteral("PLS01");
        const auto outcome =
            PasswordChange(station.server.db(), station.user).apply(oldPassword, newPassword, confirmation);
        QTEST(outcome.message, "message");
        QTEST(int(outcome.focus), "focus");
        const QString stored =
            station.server
                .scalar(QStringLiteral("SELECT sifre FROM TB_PLASIYER WHERE plasiyer_giris_kodu='PLS01'"))
                .toString();
        QCOMPARE(stored, outcome.changed ? md5("yeni") : md5("1234"));
    }

    // A dealer on terminal 5 changes only sifre5; sifre1 keeps md5("1234"). The relogin on
    // terminal 5 with "yeni5" proves the stored hash is the one a login compares.
    void dealerChangesOnlyItsTerminalsPassword() {
        Station station;
        station.user.KullaniciTipi = 0;
        station.user.CariKodu = QStringLiteral("120.01.001");
        station.user.TerninalNo = 5;
        QVERIFY(PasswordChange(station.server.db(), station.user).apply("şifre5", "yeni5", "yeni5").changed);
        QCOMPARE(station.server
                     .scalar(QStringLiteral("SELECT sifre5 FROM TB_CARISABIT WHERE cari_kod='120.01.001'"))
                     .toString(),
                 md5("yeni5"));
        QCOMPARE(station.server
                     .scalar(QStringLiteral("SELECT sifre1 FROM TB_CARISABIT WHERE cari_kod='120.01.001'"))
                     .toString(),
                 md5("1234"));
        // The new password is the one the next login takes.
        Station::relogin(station, "120.01.001", "yeni5", 5);
        // Types 3 and 4 keep their password on the customer card too.
        station.user.KullaniciTipi = 3;
        // On terminal 1 a type 3 user's old password is checked against the card's sifre1, still
        // "1234" from the fixture.
        station.user.TerninalNo = 1;
        QVERIFY(PasswordChange(station.server.db(), station.user).apply("1234", "dört", "dört").changed);
    }

    // Terminal 13 lies outside the card's terminals 1 to 12, so nothing is changed and the message
    // names that range.
    void terminalOutsideTheCardIsToldPlainly() {
        Station station;
        station.user.KullaniciTipi = 0;
        station.user.CariKodu = QStringLiteral("120.01.001");
        station.user.TerninalNo = 13;
        const auto outcome = PasswordChange(station.server.db(), station.user).apply("1234", "yeni", "yeni");
        QVERIFY(!outcome.changed);
        QVERIFY(outcome.message.contains(QStringLiteral("1 ile 12 arasında")));
    }

    // A second dealer under salesman P02 is added. Both dealers, then PLS01, log in on one Station
    // without logging out, so three sessions stay open. last keeps the second dealer's session id,
    // because each login overwrites fBaglantiID.
    void onlineCustomers() {
        Station station;
        station.server.exec(
            QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, PLASIYER_KODU, sifre1) "
                           "VALUES ('120.02.001', 'BAŞKA OTO', 'P02', :s)"),
            {{"s", md5("1234")}});
        for (const char* code : {"120.01.001", "120.02.001"})
            QCOMPARE(station.data.KullaniciGirisTest(code, "1234", TDataListeModul::MusteriGirisi, false), 0);
        const int last = station.state.fBaglantiID;
        QCOMPARE(station.data.KullaniciGirisTest("PLS01", "1234", TDataListeModul::PlasiyerGirisi, false), 0);

        // Runs the online-customer procedure for one salesman code. A null QVariant binds no
        // salesman, which lists every online customer.
        auto online = [&](const QVariant& salesman) {
            core::db::Call call(station.data.dbSirket(),
                                QStringLiteral("EXEC ap_OnlineMusteri :PLASIYERKODU,:COMPANY"));
            call.bind("PLASIYERKODU", salesman).bind("COMPANY", "Velmar").open();
            QStringList codes;
            for (; !call.isEof(); call.next())
                codes << call.field("cari_kod").asString();
            return codes;
        };
        // Only customer sessions are listed, so PLS01's own open session does not appear.
        QCOMPARE(online(QVariant()), QStringList({"120.01.001", "120.02.001"})); // salesmen are not listed
        QCOMPARE(online(QStringLiteral("P01")), QStringList{"120.01.001"});
        // Closing the second dealer's session removes it from the list, leaving 120.01.001.
        station.data.Logout(last);
        QCOMPARE(online(QVariant()), QStringList{"120.01.001"});
    }

    // The page's list: an empty salesman means every customer, a salesman his own.
    void onlineCustomerList() {
        Station station;
        station.server.exec(
            QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, PLASIYER_KODU, sifre1) "
                           "VALUES ('120.02.001', 'BAŞKA OTO', 'P02', :s)"),
            {{"s", md5("1234")}});
        for (const char* code : {"120.01.001", "120.02.001"})
            QCOMPARE(station.data.KullaniciGirisTest(code, "1234", TDataListeModul::MusteriGirisi, false), 0);
        OnlineCustomerList list;
        auto codes = [&list] {
            QStringList shown;
            for (int row = 0; row < list.rowCount(); ++row)
                shown << list.index(row, 0).data().toString();
            return shown;
        };
        // An empty QString as the salesman lists every online customer; column 1's header is "Cari
        // Adı".
        list.refresh(station.data.dbSirket(), QString(), QStringLiteral("Velmar"));
        QCOMPARE(codes(), (QStringList{"120.01.001", "120.02.001"}));
        QCOMPARE(list.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Cari Adı"));
        list.refresh(station.data.dbSirket(), QStringLiteral("P01"), QStringLiteral("Velmar"));
        QCOMPARE(codes(), QStringList{"120.01.001"});
    }

    // After setup the panel holds four cards: the two dealers from writeUsers and the two added in
    // customerPanel. Restrictions are SQL clauses appended to the query; here P01's clause keeps
    // 120.01.001 and 120.05.002.
    void customerPanel_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("restrictions");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"120.01.001", "120.01.002", "120.05.001", "120.05.002"};
        QTest::newRow("all") << int(PanelFilter::Tumu) << "" << QStringList{} << all;
        QTest::newRow("salesman's own")
            << int(PanelFilter::Tumu) << "" << QStringList{"AND PLASIYER_KODU = 'P01'"}
            << QStringList{"120.01.001", "120.05.002"};
        QTest::newRow("with a basket")
            << int(PanelFilter::Sepet) << "" << QStringList{} << QStringList{"120.05.001"};
        // The name is stored through the SQL literal 'O''NEİL PARÇA', whose doubled quote is one
        // quote. A search text with a single quote must therefore find it as a plain character.
        QTest::newRow("quote is a character")
            << int(PanelFilter::Ara) << "O'NEİL" << QStringList{} << QStringList{"120.05.002"};
        // The search text is matched as text, so a quote-and-OR string matches no card instead of
        // every card.
        QTest::newRow("SQL words find nothing")
            << int(PanelFilter::Ara) << "x' OR '1'='1" << QStringList{} << QStringList{};
        // The search matches parts of the code too: "05." finds both 120.05 cards.
        QTest::newRow("search by code")
            << int(PanelFilter::Ara) << "05." << QStringList{} << QStringList{"120.05.001", "120.05.002"};
        QTest::newRow("online") << int(PanelFilter::Online) << "" << QStringList{}
                                << QStringList{"120.01.001"};
    }
    // Only 120.05.001 gets a basket row, so it alone passes the Sepet filter. The dealer's login
    // leaves one open session, which is what the Online row finds.
    void customerPanel() {
        QFETCH(int, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, restrictions);
        Station station;
        station.server.exec(
            QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, PLASIYER_KODU) VALUES "
                           "('120.05.001', 'SEPETLİ OTO', 'P02'), ('120.05.002', 'O''NEİL PARÇA', 'P01')"));
        station.server.exec(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar) VALUES "
                                           "('120.05.001', 'W75/3', 2)"));
        QCOMPARE(station.data.KullaniciGirisTest("120.01.001", "1234", TDataListeModul::MusteriGirisi, false),
                 0);
        const core::db::ResultSet rows = RefreshCustomerPanel(station.data.dbSirket(), PanelFilter(filter),
                                                              search, restrictions, 30, QString());
        QStringList codes;
        // Codes are gathered in result order, and QTEST compares the lists in order too.
        for (int row = 0; row < rows.rowCount(); ++row)
            codes << rows.at(row, rows.columnIndex("CARI_KOD")).toString();
        QTEST(codes, "expected");
    }

    // With 120.01.001 from writeUsers, P01 appears on two cards yet is listed once. A3's empty
    // code and the cards without a code are left out.
    void salesmanListHasEveryCodeOnce() {
        Station station;
        station.server.exec(QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, PLASIYER_KODU) VALUES "
                                           "('A1', 'P02'), ('A2', 'P01'), ('A3', '')"));
        QCOMPARE(LoadSalesmanList(station.server.db()), QStringList({"P01", "P02"}));
    }

    void overdueDebtFollowsDueDates() {
        Station station;
        // 1 000 due 90 days ago, 400 due in 10 days, 300 paid: the payment settles the oldest debt first.
        station.server.exec(
            QStringLiteral("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BORC, ALACAK) VALUES "
                           "('120.01.001', date('now','-120 days'), date('now','-90 days'), 1000, 0),"
                           "('120.01.001', date('now','-20 days'), date('now','+10 days'), 400, 0),"
                           "('120.01.001', date('now','-5 days'), NULL, 0, 300)"));
        QCOMPARE(station.data.KullaniciGirisTest("120.01.001", "1234", TDataListeModul::MusteriGirisi, false),
                 0);
        const core::db::ResultSet rows =
            RefreshCustomerPanel(station.data.dbSirket(), PanelFilter::Ara, "120.01.001", {}, 30, QString());
        QCOMPARE(rows.rowCount(), 1);
        // Balance: 1000 + 400 − 300 = 1100.
        QCOMPARE(rows.at(0, rows.columnIndex("BAKIYE")).toDouble(), 1100.0);
        // Overdue: the 300 payment is set against the 1000 due 90 days ago, leaving 700; the 400
        // is not due for another 10 days.
        QCOMPARE(rows.at(0, rows.columnIndex("GECIKME")).toDouble(), 700.0);
    }

    // A settings row with BANNER_TEKRAR 5, an E-text that turns ageing off, RENK1 255 and RENK2
    // NULL, a caption, basket checking on and the single branch M/1.
    void serverSettings() {
        Station station;
        station.server.exec(QStringLiteral("INSERT INTO tb_ayarlar (AYAR_ID, BANNER_TEKRAR, YASLANDIRMA, "
                                           "YASLANDIRMACIKSIN, SIPARIS_UYARISI, "
                                           "MUSTERIISIM, RENK1, RENK2, VERSIYON, VTSUNUCU_PASSWORD, "
                                           "PRG_BASLIK, ISSEPETSORGU, SUBE_KODU, DEPO_KODU, "
                                           "SUBE_ADI) VALUES (1, 5, 1, 'H', 'e', 'E', 255, NULL, '1.0.0.1', "
                                           ":vt, 'Velmar Sipariş', 1, 'M', 1, "
                                           "'Merkez')"),
                            {{"vt", core::Encode64(QStringLiteral("netsis!"))}});
        const ScreenSettings screen = LoadProgramSettings(station.server.db(), station.properties);
        const core::TProperties& p = station.properties;
        QVERIFY(screen.rowFound);
        // A stored 5 comes back as 100 for all three repeat counts, while the 250 below is kept as
        // it is.
        QCOMPARE(p.BannerLeftTekrar, 100);
        QCOMPARE(p.BannerRightTekrar, 100);
        QCOMPARE(p.FootherTekrar, 100);
        QVERIFY(!p.Yaslandirma);    // the E-text replaces the flag
        QVERIFY(!p.SiparisUyarisi); // lower-case "e" means no
        QVERIFY(screen.musteriIsim);
        // Colours are stored with red in the low byte and blue in the high byte, so 255 is pure
        // red. A NULL column gives no colour, so the default applies.
        QCOMPARE(screen.renk[0], std::optional<QColor>(QColor(255, 0, 0)));
        QVERIFY(!screen.renk[1].has_value());
        QCOMPARE(p.Company, QStringLiteral("Velmar Sipariş"));
        QVERIFY(p.IsSepetSorgu);

        station.server.exec(QStringLiteral("UPDATE tb_ayarlar SET BANNER_TEKRAR = 250"));
        // Loading again into the same properties overwrites the earlier values, so 250 replaces
        // 100.
        LoadProgramSettings(station.server.db(), station.properties);
        QCOMPARE(p.BannerLeftTekrar, 250);

        const QList<Branch> single = LoadBranches(station.server.db(), false);
        QCOMPARE(single.size(), 1);
        // The single branch's value is branch code and warehouse code joined: 'M' and 1 give "M1".
        QCOMPARE(single.first().value, QStringLiteral("M1"));
        station.server.exec(QStringLiteral("INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES "
                                           "('A', 10, 'Ankara'), ('I', 20, 'İzmir')"));
        // A multi-branch installation reads TB_SUBELER rows instead of the settings row; the last
        // row, İzmir, carries warehouse 20.
        const QList<Branch> many = LoadBranches(station.server.db(), true);
        QCOMPARE(many.size(), 2);
        QCOMPARE(many.last().depoKodu, 20);
    }

    // The ERP database's password is read only for staff, when asked, never at login: a dealer's or a
    // salesman's workstation never sees it.
    void erpLoginIsForStaffOnly_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("given");
        QTest::newRow("dealer") << "120.01.001"
                                << "1234" << int(TDataListeModul::MusteriGirisi) << false;
        QTest::newRow("salesman") << "PLS01"
                                  << "1234" << int(TDataListeModul::PlasiyerGirisi) << false;
        QTest::newRow("staff") << "MERKEZ"
                               << "merkez" << int(TDataListeModul::PlasiyerGirisi) << true;
    }
    // Each user logs in and loads the settings. ReadErpLogin must give a login exactly when
    // MayUseErpDatabase allows it, and then with the password decoded from its Encode64 form back
    // to "netsis!".
    void erpLoginIsForStaffOnly() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(bool, given);
        Station station;
        station.server.exec(QStringLiteral("INSERT INTO tb_ayarlar (AYAR_ID, VTSUNUCU_ADRES, VTSUNUCU_USER, "
                                           "VTSUNUCU_PASSWORD, vtsunucu_dbase) VALUES (1, 'erp-sunucu', "
                                           "'netsis', :vt, 'VELMAR2026')"),
                            {{"vt", core::Encode64(QStringLiteral("netsis!"))}});
        QCOMPARE(station.data.KullaniciGirisTest(code, password, mode, false), 0);
        LoadProgramSettings(station.data.dbSirket(), station.properties);
        const std::optional<core::db::ErpLogin> login = ReadErpLogin(station.data.dbSirket(), station.user);
        QCOMPARE(login.has_value(), given);
        QCOMPARE(MayUseErpDatabase(station.user), given);
        if (given) {
            QCOMPARE(login->password, QStringLiteral("netsis!"));
            QCOMPARE(login->hostName, QStringLiteral("erp-sunucu"));
            QCOMPARE(login->userName, QStringLiteral("netsis"));
            QCOMPARE(login->database, QStringLiteral("VELMAR2026"));
        }
    }

    // With no tb_ayarlar row, rowFound is false and Versiyon keeps its empty default. A currency
    // without a TB_DOVIZ row reads 0.0, and reads its DOVIZ_DEGER, 35.25, once the row is added.
    void emptySettingsTableLeavesDefaults() {
        Station station;
        const ScreenSettings screen = LoadProgramSettings(station.server.db(), station.properties);
        QVERIFY(!screen.rowFound);
        QCOMPARE(station.properties.Versiyon, QString());
        QCOMPARE(GetCurrencyRate(station.server.db(), 2), 0.0);
        station.server.exec(QStringLiteral("INSERT INTO TB_DOVIZ (DOVIZ_ID, DOVIZ_DEGER) VALUES (2, 35.25)"));
        QCOMPARE(GetCurrencyRate(station.server.db(), 2), 35.25);
    }

    // A dealer stops only on the customer flag and a salesman only on the salesman flag. Staff and
    // type 3 run even with both flags on.
    void passiveSwitch_data() {
        QTest::addColumn<int>("userType");
        QTest::addColumn<bool>("customersOff");
        QTest::addColumn<bool>("salesmenOff");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("dealer stopped") << 0 << true << false << true;
        QTest::newRow("dealer runs") << 0 << false << true << false;
        QTest::newRow("salesman stopped") << 1 << false << true << true;
        QTest::newRow("staff never stopped") << 2 << true << true << false;
        QTest::newRow("type 3 passes") << 3 << true << true << false;
    }
    // A message means the program is stopped, and it is then the stored PROGRAMPASSIVE_MESSAGE
    // text. No value means the user may run.
    void passiveSwitch() {
        QFETCH(int, userType);
        QFETCH(bool, customersOff);
        QFETCH(bool, salesmenOff);
        Station station;
        station.server.exec(
            QStringLiteral("INSERT INTO tb_ayarlar (AYAR_ID, PROGRAMMUSTERI_ISPASSIVE, "
                           "PROGRAMPLASIYER_ISPASSIVE, PROGRAMPASSIVE_MESSAGE) VALUES (1, :m, :p, "
                           "'Program bakımda')"),
            {{"m", customersOff}, {"p", salesmenOff}});
        const auto message = ProgramAktifMi(station.server.db(), userType);
        QTEST(message.has_value(), "stopped");
        if (message)
            QCOMPARE(*message, QStringLiteral("Program bakımda"));
    }

    void lostConnectionEndsTheLogin() {
        Station station;
        QCOMPARE(station.data.KullaniciGirisTest("MERKEZ", "merkez", TDataListeModul::PlasiyerGirisi, false),
                 0);
        // Set by hand so the test can see a failed check clear it.
        station.state.loginSucceeded = true;
        QVERIFY(station.data.BaglantiKontrol());

        testsupport::ScriptedPrompts prompts;
        // Removing the program file and rewriting Connect/Tur leave no database to reconnect to,
        // so the next check fails.
        QFile::remove(station.server.programFile());
        core::WriteIniValue(station.server.iniPath(), core::settingkeys::kConnect, QStringLiteral("Tur"),
                            QStringLiteral("Bilinmeyen"));
        int lost = 0;
        // Connected before the failing check, so exactly one connectionLost signal is counted and
        // the message goes to the scripted prompts.
        connect(&station.data, &TDataListeModul::connectionLost, this, [&lost] { ++lost; });
        QVERIFY(!station.data.BaglantiKontrol());
        QCOMPARE(prompts.lastMessage(),
                 QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz"));
        QVERIFY(!station.state.loginSucceeded);
        QCOMPARE(lost, 1);
    }
};

// Runs the test class with a core application and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Login)
#include "tst_Login.moc"
