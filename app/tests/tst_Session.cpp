/*
 * Drives the whole order program end to end against an embedded demo server. DemoStation writes a
 * workstation settings file that points at freshly generated program and ERP databases. The
 * Demo*Program structs then build the main window and the session objects each test needs, in the
 * order they depend on one another. Login is done by a polling timer that fills the login dialog
 * once show opens it. Other modal dialogs are read and closed by single-shot or polling timers
 * that run inside the dialog's own event loop, so the call that opened it can return.
 * ScriptedPrompts records messages and answers queued questions, and most tests queue a yes just
 * before closing so the exit question is accepted.
 */
#include "app/agingsession.h"
#include "app/analysissession.h"
#include "app/catalogsession.h"
#include "app/contentsession.h"
#include "app/financesession.h"
#include "app/listemain.h"
#include "app/modalbackdrop.h"
#include "app/ordersession.h"
#include "app/possession.h"
#include "app/programsession.h"
#include "catalog/ui/resim.h"
#include "catalog/ui/stokhareket.h"
#include "catalog/ui/tabarama.h"
#include "content/bannerrotation.h"
#include "content/ui/bannerpicture.h"
#include "content/ui/banners.h"
#include "content/ui/bildirim.h"
#include "content/ui/newslinewidget.h"
#include "content/ui/notificationcenter.h"
#include "content/ui/webpages.h"
#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/resultmodel.h"
#include "core/machinesettings.h"
#include "core/ui/arkaplan.h"
#include "core/ui/desktopalert.h"
#include "core/utilities.h"
#include "finance/accountstatement.h"
#include "finance/aging.h"
#include "finance/invoicereport.h"
#include "finance/statementreport.h"
#include "finance/ui/analysischart.h"
#include "finance/ui/analysislist.h"
#include "finance/ui/bolgeyaslandirma.h"
#include "finance/ui/frmfaturadetay.h"
#include "finance/ui/tabcarihareket.h"
#include "finance/ui/tabfinans.h"
#include "finance/ui/tabplasiyerirsaliye.h"
#include "finance/ui/yaslandirmahesaplama.h"
#include "login/workstation.h"
#include "netsis/ui/siparisbirlestirme.h"
#include "orders/ui/sevkiyatlistesi.h"
#include "orders/ui/siparisdetay.h"
#include "orders/ui/siparisekle.h"
#include "orders/ui/siparisonay.h"
#include "orders/ui/tabsepet.h"
#include "server/demodata/demodata.h"
#include "server/demodata/demologins.h"
#include "server/embeddedserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using app::TfrmListeMain;
namespace logins = server::demodata::logins;

namespace {

// A workstation on a small demo server, set up for the given login mode.
struct DemoStation {
    // Members are built in declaration order, so machine and dir exist before ini is derived from
    // dir and before the constructor body writes settings and databases.
    testsupport::TemporaryMachineSettings machine;
    QTemporaryDir dir;
    // Depends on dir being declared above it; the path is only valid while dir lives, which is as
    // long as the station.
    QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));

    // The login mode is stored in the workstation setup; the data rows below use 1 for a dealer
    // workstation and 0 for a salesman workstation, which staff also use.
    explicit DemoStation(int loginMode) {
        // A new program key goes into the machine settings before the server is registered or any
        // database is created.
        core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                     core::newProgramKey());
        // The embedded server is registered before createDemoServer and before any connection is
        // opened on the two files.
        server::registerEmbeddedServer();
        server::demodata::Options options;
        options.itemCount = 300;
        server::demodata::createDemoServer(dir.filePath("siparis.db"), dir.filePath("siparis_erp.db"),
                                           options);
        // The Connect section selects the embedded kind and names the same two files
        // createDemoServer just made; execOn opens these same files by the same paths.
        core::WriteIniValue(ini, "Connect", "Tur", "Gomulu");
        core::WriteIniValue(ini, "Connect", "Dosya", dir.filePath("siparis.db"));
        core::WriteIniValue(ini, "Connect", "ErpDosya", dir.filePath("siparis_erp.db"));
        // The setup pairs the login mode with the terminal login and an empty string, and is
        // written into the same ini the window is built from.
        login::WorkstationSetup{loginMode, logins::kTerminal, QString()}.write(ini);
    }
};

// The whole program on a fresh demo station with every page; any customer lookup chooses the dealer.
struct DemoProgram {
    // Declaration order is construction order: the window needs station.ini, each session needs
    // the window and the sessions listed before it, so reordering these members would hand an
    // unbuilt object to a constructor.
    DemoStation station;
    // Built before the window and destroyed after it, so prompts are scripted for the window's
    // whole life, including its close.
    testsupport::ScriptedPrompts prompts;
    TfrmListeMain window{station.ini};
    app::ProgramSession session{window};
    app::CatalogSession catalog{window, session};
    app::OrderSession orders{window, session, catalog};
    app::AgingSession aging{window, session};
    // The finance session takes the aging session, so aging must be declared above it.
    app::FinanceSession finance{window, session, aging};

    // Mode 0 is the salesman workstation, the one most tests use.
    explicit DemoProgram(int loginMode = 0)
        : station(loginMode) {
        // Salesman and staff logins ask for a customer at start; answering with the dealer for
        // every lookup kind lets these logins reach the working screen without a dialog.
        session.setCustomerChooser(
            [](int, const QStringList&, const QVariantMap&) { return logins::kDealer; });
    }
};

// The program with the POS page, the order's payment wired onto it as the program does.
struct DemoPosProgram : DemoProgram {
    // Declared in the derived struct, so it is built after every DemoProgram member it takes, and
    // the fourth argument is left empty.
    app::PosSession pos{window, session, aging, {}};

    explicit DemoPosProgram(int loginMode = 0)
        : DemoProgram(loginMode) {
        // When an order is to be paid first, the order session hands the payment number to the POS
        // page; the dealerPaysOnThePosPage test exercises that target directly.
        orders.setPaymentPage([this](int odemeNo) { pos.openOrderPayment(odemeNo); });
    }
};

// The whole program with the analysis and stock activity lists.
struct DemoAnalysisProgram : DemoProgram {
    // No constructor of its own, so it always runs on the default mode 0 workstation.
    app::AnalysisSession analyses{window, session, catalog, orders, finance};
};

// Runs one statement on the station's server (the ERP tables as erp.…), before the program opens it.
void execOn(const DemoStation& station, const QString& statement) {
    {
        // Only the two database paths are set; everything else keeps the defaults of
        // ConnectionSettings.
        core::db::ConnectionSettings settings;
        settings.programFile = station.dir.filePath("siparis.db");
        settings.erpFile = station.dir.filePath("siparis_erp.db");
        // The connection is named "ayar", so a later open of the same name by this helper reuses
        // the name after it has been closed below.
        QSqlQuery query(core::db::openConnection(settings, "ayar"));
        // On failure QVERIFY2 records the SQL error text and returns from this helper, not from
        // the calling test.
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    // The inner block ends the query's life before the named connection is closed, so no query
    // still refers to it.
    core::db::closeConnection("ayar");
}

// The whole program with what the distributor shows: banners, notifications, news line, web pages.
struct DemoContentProgram : DemoProgram {
    // The content session takes the catalog as well, since a banner double-click runs a search on
    // the catalog's search page.
    app::ContentSession content{window, session, catalog, {}};
    QStringList notificationsSeen; // the text, or "resim" and the size, of each notification window

    // Takes the login mode, because the content shown depends on a dealer login in the one test
    // that uses it.
    explicit DemoContentProgram(int loginMode)
        : DemoProgram(loginMode) {
        // Each notification window is noted and closed by a click, as a user would.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            // Any other modal widget is left alone so other timers can handle it.
            auto* dialog = qobject_cast<content::ui::TfrmBildirim*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // A text notification has the lblMesaj label; a picture one has none and is recorded
            // as its size, for example "resim 400x300", which the test matches with
            // startsWith("resim ").
            const auto* text = dialog->findChild<QLabel*>("lblMesaj");
            notificationsSeen
                << (text ? text->text()
                         : QStringLiteral("resim %1x%2").arg(dialog->width()).arg(dialog->height()));
            // Screenshots are numbered by the count after appending, so the first notification is
            // saved as "oturum-bildirim-1".
            testsupport::screenshot(*dialog, "oturum-bildirim-" + QString::number(notificationsSeen.size()));
            QTest::mouseClick(dialog, Qt::LeftButton);
        });
        poll->start(10);
    }
};

// Logs in through the login window as soon as the first show opens it.
void loginWhenAsked(const QString& code, const QString& password) {
    // Has no parent; it deletes itself with deleteLater once it has acted, and until a login
    // dialog appears it keeps polling every 10 ms.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, code, password] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Waits through any other modal widget until the login dialog, named frmGirisEkrani, is
        // the active one.
        if (!dialog || dialog->objectName() != QStringLiteral("frmGirisEkrani"))
            return;
        // Stopped before the fields are filled, so a further tick during the click cannot fill and
        // click a second time.
        poll->stop();
        poll->deleteLater();
        // The findChild results are used without checks, so the login dialog must have these three
        // object names.
        dialog->findChild<QLineEdit*>("edtKullaniciKodu")->setText(code);
        dialog->findChild<QLineEdit*>("edtKullaniciSifre")->setText(password);
        dialog->findChild<QPushButton*>("btnEvet")->click();
    });
    poll->start(10);
}

} // namespace

// Private slots run in declaration order after initTestCase, each one building its own demo
// station and program, so no state carries between tests except top-level widgets such as alerts.
class tst_Session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at separate test locations, so whatever the program writes
    // there leaves the user's own folders untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a workstation mode, a login code and which of the two user-dependent tool
    // buttons must be visible.
    void eachKindOfUserReachesTheWorkingScreen_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("visibleButtons"); // of the buttons that depend on the kind of user
        // A dealer logs in on a dealer workstation (mode 1) and sees neither button.
        QTest::newRow("dealer") << 1 << logins::kDealer << QStringList{};
        QTest::newRow("salesman") << 0 << logins::kSalesman << QStringList{"btnPlasiyer"};
        // Staff log in on a salesman workstation: they see the salesman page too.
        QTest::newRow("staff") << 0 << logins::kStaff << QStringList{"btnPlasiyer", "btnSatisDestek"};
    }
    // Builds only the window and ProgramSession, so this checks login, the status bar, the
    // customer choice and the logout without any other page.
    void eachKindOfUserReachesTheWorkingScreen() {
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QStringList, visibleButtons);
        DemoStation station(mode);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        QList<QPair<int, QStringList>> lookups;
        // Every lookup the session makes is recorded with its kind and restriction list, so the
        // test can count lookups and check what restricted them.
        session.setCustomerChooser([&lookups](int kind, const QStringList& restrictions, const QVariantMap&) {
            lookups.append({kind, restrictions});
            return logins::kDealer;
        });
        // The poll is started before show so it is already running whenever the login dialog
        // becomes the active modal widget.
        loginWhenAsked(code, logins::kPassword);
        window.show();
        // ran() lists the start-up steps that ran; waiting for more than five of them, up to 15 s,
        // lets the start-up get past the customer choice before anything is checked.
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 5,
                                 15000);
        QVERIFY(window.isVisible());
        // Plasiyermi is "E" for a login on the salesman workstation (mode 0) and "H" on the dealer
        // one.
        QCOMPARE(session.user().Plasiyermi, QString(mode == 0 ? "E" : "H"));
        QVERIFY(window.loginState().fBaglantiID > 0);
        // The window title is the company name from the program's properties.
        QCOMPARE(window.windowTitle(), window.properties().Company);
        // Both buttons are checked in every row: the staff row expects both visible, the salesman
        // row only btnPlasiyer, the dealer row neither.
        for (const char* button : {"btnPlasiyer", "btnSatisDestek"})
            QCOMPARE(window.isToolButtonVisible(QLatin1String(button)),
                     visibleButtons.contains(QLatin1String(button)));
        // A dealer works for its own account; salesmen and staff choose one at start.
        const QString customer = mode == 1 ? code : logins::kDealer;
        // Traced: the dealer row has mode 1, so the customer is its own login code; the salesman
        // row has mode 0, so it is the dealer code the chooser returned.
        QCOMPARE(session.user().CariKodu, customer);
        // The first status panel reads "Kodu : " followed by that customer code.
        QCOMPARE(window.statusPanel(0)->text(), QStringLiteral("Kodu : ") + customer);
        QVERIFY(window.findChild<QLabel*>("lblMusteriAdi")->text().startsWith(session.user().Cariisim));
        QVERIFY(!session.user().Cariisim.isEmpty());
        // A dealer never triggers a lookup; salesmen and staff trigger exactly one at start.
        QCOMPARE(lookups.size(), mode == 1 ? 0 : 1);
        // The customer-switch action is enabled only on the salesman workstation.
        QCOMPARE(window.ackCariSecim()->isEnabled(), mode == 0);
        if (mode == 0) {
            // The start-up lookup is a customer (Cari) lookup restricted by the salesman's own
            // PlasiyerCariKisit list.
            QCOMPARE(lookups.first().first, int(app::ProgramSession::kLookupCari));
            QCOMPARE(lookups.first().second, session.user().PlasiyerCariKisit);
            // Ctrl+1 switches the customer; the bars follow.
            session.setCustomerChooser(
                [](int, const QStringList&, const QVariantMap&) { return logins::kSiblingMain; });
            // Triggering the action asks the chooser again, which now answers with the sibling
            // main code.
            window.ackCariSecim()->trigger();
            QCOMPARE(session.user().CariKodu, logins::kSiblingMain);
            QCOMPARE(window.statusPanel(0)->text(), QStringLiteral("Kodu : ") + logins::kSiblingMain);
        }

        // Closing asks, logs out and closes the session on the server.
        prompts.answerQuestion(true);
        // Taken before the close, so the session row of this connection can be looked up
        // afterwards.
        const int connectionId = window.loginState().fBaglantiID;
        QVERIFY(window.close());
        QVERIFY(!session.data().isProgramConnectionOpen()); // released at close
        // A separate SQLite connection, "denetim", opens the program file directly, so the check
        // does not depend on the program's own connections that the close has released.
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "denetim");
        check.setDatabaseName(station.dir.filePath("siparis.db"));
        QVERIFY(check.open());
        QSqlQuery query(check);
        // The session row of this connection must have its CIKIS_ZAMANI filled once the close has
        // logged out.
        QVERIFY(
            query.exec(QStringLiteral("SELECT CIKIS_ZAMANI IS NOT NULL FROM TB_OTURUM WHERE BAGLANTIID = %1")
                           .arg(connectionId)));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toBool());
        // The handle is closed and emptied before removeDatabase, since Qt warns about removing a
        // connection that a QSqlDatabase object still refers to.
        check.close();
        check = {};
        QSqlDatabase::removeDatabase("denetim");
    }

    // Staff reach the equivalence and complementary group maintenance and the word corrections from the
    // "İşlemler" sheet of the sales-support page.
    void staffOpensEquivalenceMaintenance() {
        // Default mode 0: staff log in on the salesman workstation.
        DemoProgram program;
        TfrmListeMain& window = program.window;
        testsupport::ScriptedPrompts& prompts = program.prompts;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        // The "İşlemler" sheet only exists once a staff login has built the sales-support page, so
        // its appearance marks the end of the start-up.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QWidget*>("tabIslemler"), 15000);
        auto* btnMuadil = window.findChild<QWidget*>("tabIslemler")->findChild<QPushButton*>("btnMuadil");
        QVERIFY(btnMuadil);
        QString opened;
        int rows = -1;
        // Queued before the click: the click opens a modal dialog, and the dialog's own event loop
        // runs this timer, so the lambda finds the dialog active, reads it and rejects it, letting
        // the click return.
        QTimer::singleShot(0, &window, [&opened, &rows] {
            QWidget* dialog = QApplication::activeModalWidget();
            opened = dialog ? dialog->windowTitle() : QString();
            // The grid is searched only when a dialog was found, so a missing dialog leaves rows
            // at -1 and fails the check below.
            if (auto* grid = dialog ? dialog->findChild<QTableView*>("grdMuadil") : nullptr)
                rows = grid->model()->rowCount();
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        btnMuadil->click();
        QCOMPARE(opened, QString("Muadil Stok Tanımlama"));
        QVERIFY(rows > 0); // the first search runs on show

        // The complementary groups beside it, over the demo groups.
        auto* btnTamamlayici =
            window.findChild<QWidget*>("tabIslemler")->findChild<QPushButton*>("btnTamamlayici");
        QVERIFY(btnTamamlayici);
        // Reset, so a count left over from the first dialog cannot satisfy the second check.
        rows = -1;
        QTimer::singleShot(0, &window, [&opened, &rows] {
            QWidget* dialog = QApplication::activeModalWidget();
            opened = dialog ? dialog->windowTitle() : QString();
            if (auto* grid = dialog ? dialog->findChild<QTableView*>("grdGrup") : nullptr) {
                rows = grid->model()->rowCount();
                // The screenshot is taken while the dialog is still open, inside its own event
                // loop.
                testsupport::screenshot(*dialog, "TfrmTamamlayici-demo");
            }
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        btnTamamlayici->click();
        QCOMPARE(opened, QString("Tamamlayıcı Grup Stok Tanımlama"));
        QVERIFY(rows > 0);

        // The word corrections open beside it, over the demo corrections.
        auto* btnRobot = window.findChild<QWidget*>("tabIslemler")->findChild<QPushButton*>("btnRobot");
        QVERIFY(btnRobot);
        // This dialog is not run modally from the click: the click returns while it is still open,
        // so it is read straight away and closed by hand.
        btnRobot->click();
        QWidget* robot = QApplication::activeModalWidget();
        QVERIFY(robot);
        QCOMPARE(robot->windowTitle(), QStringLiteral("Robot Kelime Kayıtları"));
        QVERIFY(robot->findChild<QTableView*>("grdRobot")->model()->rowCount() > 0);
        robot->close();
        // Answers the exit question that closing the logged-in window asks.
        prompts.answerQuestion(true);
        QVERIFY(window.close());
    }

    // "Sipariş Aç" and a double-click on the staff's approval list open the focused waiting order in the
    // order detail; the list is read again when the detail closes.
    void staffOpensAWaitingOrder() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        // The backdrop lives on the stack of this test, so it outlives the window's use of it only
        // until the test returns.
        core::ui::TFormArkaplan backdrop;
        window.setBackdrop(&backdrop);
        // The modal backdrop is installed before login, so every modal dialog after it can be put
        // over the backdrop.
        window.modalBackdrop()->install();
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        // Darkening is switched on only after login, so the login dialog and start-up prompts
        // never show the backdrop.
        window.setDarkenBehindModals(true);
        auto* page = window.findChild<orders::ui::SiparisOnayPage*>();
        QVERIFY(page);
        // actYenile reads the approval list again and reports success.
        QVERIFY(page->actYenile());
        int row = 0;
        // Takes the first row whose "kilitli" column is "H"; when no row qualifies, row ends equal
        // to rowCount and the next check fails.
        while (row < page->model().rowCount() && page->model().text(row, "kilitli") != "H")
            ++row;
        QVERIFY(row < page->model().rowCount());
        const QString siparisNo = page->model().text(row, "siparis_no");

        QStringList opened;
        // The maximized detail has no backdrop behind it.
        auto closeDetailWhenShown = [&opened, &backdrop] {
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, poll, [poll, &opened, &backdrop] {
                auto* dialog = qobject_cast<orders::ui::TFrmSiparisDetay*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                poll->stop();
                poll->deleteLater();
                // Each entry is "<order no> <has lines> <backdrop visible>", so "<no> 1 0" means
                // the detail had lines and no backdrop showed behind it.
                opened << dialog->findChild<QLineEdit*>("edtSiparisNo")->text() + " " +
                              QString::number(dialog->lines().rowCount() > 0) + " " +
                              QString::number(backdrop.isVisible());
                dialog->reject();
            });
            poll->start(10);
        };
        // Column 1 of the chosen row becomes current, which is the row both the action and the
        // double-click open.
        page->grid()->setCurrentIndex(page->model().index(row, 1));
        closeDetailWhenShown();
        // The poll started just above catches the detail this action opens and closes it, so the
        // call returns.
        page->actSiparisAc();
        closeDetailWhenShown();
        // The doubleClicked signal is emitted directly with the current index instead of sending a
        // mouse event.
        Q_EMIT page->grid()->doubleClicked(page->grid()->currentIndex());
        QCOMPARE(opened, QStringList({siparisNo + " 1 0", siparisNo + " 1 0"}));
        // The darken setting is still on after both details, so opening the maximized detail did
        // not switch it off for good.
        QVERIFY(window.darkenBehindModals());
        window.close();
    }

    // "Sipariş İrsaliyeleştirme" on the staff's approval page opens the order merge, which lists the open
    // ERP order lines of a demo customer.
    void staffOpensTheOrderMerge() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        auto* page = window.findChild<orders::ui::SiparisOnayPage*>();
        QVERIFY(page);
        // The button must exist and be enabled for a staff login.
        auto* button = page->findChild<QPushButton*>("btnSiparisIrsaliyelestir");
        QVERIFY(button && button->isEnabled());
        // A customer with an open ERP order line on the installation's branch.
        core::db::Call open(
            program.session.data().dbSirket(),
            "SELECT M.CARI_KODU FROM TBLSIPATRA T JOIN TBLSIPAMAS M ON M.FATIRS_NO = T.FISNO AND "
            "M.FTIRSIP = '6' WHERE T.STHAR_FTIRSIP = '6' AND T.STHAR_HTUR = 'H' AND T.STHAR_GCMIK > "
            "T.FIRMA_DOVTUT AND T.SUBE_KODU = (SELECT SUBE_KODU FROM TB_AYARLAR) LIMIT 1");
        open.open();
        // The demo data must hold at least one such line, or the merge would have nothing to list.
        QVERIFY(!open.isEof());
        const QString cari = open.value(0).toString();
        int listed = -1;
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &listed, cari] {
            auto* dialog =
                qobject_cast<netsis::ui::TfrmSiparisBirlestirme*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            // The customer is preset inside the dialog's own loop, so the line count read next is
            // that customer's.
            dialog->preset(cari);
            listed = dialog->lines().rowCount();
            dialog->reject();
        });
        poll->start(10);
        // The click runs the merge modally; the poll above closes it, so listed holds the count
        // when the click returns.
        button->click();
        QVERIFY(listed > 0);
        window.close();
    }

    // The new-order alert opens the page it speaks of: the waiting orders on the sales-support page,
    // whichever sheet of it was open.
    void newOrderAlertOpensTheWaitingOrders() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        // The sales-support tab widget and its approval sheet are looked up by name and by type.
        auto* pages = window.findChild<QTabWidget*>("pgcSatisDestek");
        auto* approval = window.findChild<orders::ui::SiparisOnayPage*>();
        // Moves to the last sheet and then to the search page, so both the page and the sheet
        // differ from where the alert must lead.
        pages->setCurrentIndex(pages->count() - 1);
        QVERIFY(pages->currentWidget() != approval);
        window.showPage(TfrmListeMain::Page::Arama);
        // Alerts of earlier programs of this test run may still be fading out; only the new one counts.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* earlier = qobject_cast<core::ui::DesktopAlert*>(widget))
                delete earlier;
        // Reading the approval list again is what raises the new-order alert.
        QVERIFY(approval->actYenile());
        core::ui::DesktopAlert* alert = nullptr;
        // The last alert in the list of top-level widgets is the one used.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<core::ui::DesktopAlert*>(widget))
                alert = candidate;
        QVERIFY(alert);
        QTest::mouseClick(alert, Qt::LeftButton);
        // The click must bring both the sales-support page and its approval sheet to the front.
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::SatisDestek);
        QCOMPARE(pages->currentWidget(), approval);
        program.prompts.answerQuestion(true);
        window.close();
    }

    // After a salesman's login the search page has its lists and profile; Enter on a found row puts the
    // item into the customer's basket through the add dialog, and the basket page shows who put it there.
    void searchAndBasketAfterLogin() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        testsupport::ScriptedPrompts& prompts = program.prompts;
        app::CatalogSession& catalog = program.catalog;
        app::OrderSession& orders = program.orders;
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        // The start-up step "Arama listeleri" must have run, filling the search page's lists.
        QVERIFY(window.firstShow().ran().contains("Arama listeleri"));

        catalog::ui::TabArama& search = catalog.searchPage();
        // Index 1 is the first entry after the one at index 0; the count check makes sure it
        // exists.
        auto* brands = search.findChild<QComboBox*>("cmbMarka");
        QVERIFY(brands->count() > 1);
        brands->setCurrentIndex(1);
        search.actBul();
        QVERIFY(search.model().rowCount() > 0);
        int row = 0;
        // Skips rows whose LISTE_FIAT is zero or below, so the chosen item has a list price.
        while (row < search.model().rowCount() && search.model().number(row, "LISTE_FIAT") <= 0)
            ++row;
        const QString code = search.model().text(row, "stok_kodu");
        search.grid()->setCurrentIndex(search.model().index(row, 1));

        // A reference into the basket entry, read inside the dialog's loop, so MinSiparis is that
        // of the item being added.
        catalog::TStokBilgi& item = orders.basketEntry().stokBilgi();
        // The hook receives the add dialog, and the single shot runs once the dialog's own loop is
        // running.
        orders.basketEntry().setDialogHook([&item](orders::ui::TfrmSiparisEkle& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog, &item] {
                // Three times the minimum: a quantity the item takes.
                dialog.findChild<QSpinBox*>("edtMiktar")->setValue(3 * qMax(1, item.MinSiparis));
                dialog.btnEkleClick();
                // If adding did not close the dialog, it is rejected so the Return key handler can
                // return.
                if (dialog.isVisible())
                    dialog.reject();
            });
        });
        prompts.answerQuestion(false); // a box question, if the item comes in boxes: keep the typed quantity
        // Return on the search grid adds the current row through the hooked add dialog.
        QTest::keyClick(search.grid(), Qt::Key_Return);

        window.showPage(TfrmListeMain::Page::Sepet);
        orders::ui::TabSepet& basket = orders.basketPage();
        // Opens the basket so its model holds the lines just stored.
        basket.actSepetOpen();
        int line = -1;
        // Scans all lines; when the item occurs more than once, the last line found is kept.
        for (int r = 0; r < basket.model().rowCount(); ++r)
            if (basket.model().text(r, "stok_kodu") == code)
                line = r;
        // On failure the last prompt message explains why the item did not reach the basket.
        QVERIFY2(line >= 0, qPrintable(prompts.lastMessage()));
        // The "sepet_kayit" column begins with the code of the salesman who added the line.
        QVERIFY(basket.model().text(line, "sepet_kayit").startsWith(logins::kSalesman));
        QVERIFY(basket.total("numGenelToplam") > 0);
        prompts.answerQuestion(true);
        window.close();
    }

    // Staff read a renamed item's movements in the live year and, under its previous code, in the
    // closed one; the picture cell steps through the search result.
    void staffReadsMovementsAndPictures() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        const QSqlDatabase db = program.session.data().dbSirket();
        // Returns the first column of the first row, or an empty string when the query has no
        // rows.
        const auto first = [&db](const char* sql) {
            core::db::Call call(db, QString::fromUtf8(sql));
            call.open();
            return call.isEof() ? QString() : call.value(0).toString();
        };
        // Picks, by lowest code, an active item that has a nonempty previous code and at least one
        // ERP movement under its current code.
        const QString renamed =
            first("SELECT S.STOK_KODU FROM TB_STOKSABIT S WHERE S.ONCEKI_KOD <> '' AND S.AKTIF = 1"
                  " AND EXISTS (SELECT 1 FROM erp.TBLSTHAR H WHERE H.STOK_KODU = S.STOK_KODU)"
                  " ORDER BY S.STOK_KODU");
        QVERIFY(!renamed.isEmpty());
        catalog::ui::TabArama& search = program.catalog.searchPage();
        search.findChild<QLineEdit*>("edtHizliArama")->setText(renamed);
        search.actBul();
        QVERIFY(search.model().rowCount() > 0);
        // The first found row becomes current, which the movement action reads.
        search.grid()->setCurrentIndex(search.model().index(0, 1));

        QList<int> rows; // newest year with the current code, the closed year with the previous one
        // Queued before the action's trigger, so it runs inside the modal movement list and closes
        // it.
        QTimer::singleShot(0, &window, [&rows] {
            auto* list = qobject_cast<catalog::ui::TfrmTumStokHareket*>(QApplication::activeModalWidget());
            if (!list)
                return;
            rows << list->list().rowCount();
            // Moves to the last entry of the years box before listing under the previous code.
            list->years()->setCurrentIndex(list->years()->count() - 1);
            list->btnOncekiKodClick();
            rows << list->list().rowCount();
            testsupport::screenshot(*list, "tst_Session-stokhareket");
            list->accept();
        });
        // The action opens the movement list modally; when it returns, both counts have been
        // taken.
        search.findChild<QAction*>("mnStokHareket")->trigger();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0] > 0);
        QVERIFY(rows[1] > 0);

        // Picks, by lowest code, an item with at least three rows in TBLEVRAK, the picture
        // window's source.
        const QString pictured =
            first("SELECT KOD FROM erp.TBLEVRAK GROUP BY KOD HAVING count(*) >= 3 ORDER BY KOD");
        search.findChild<QLineEdit*>("edtHizliArama")->clear();
        auto* brands = search.findChild<QComboBox*>("cmbMarka");
        // Sets the brand to the pictured item's own brand, so an unfiltered brand search lists it.
        brands->setCurrentText(first(qPrintable(
            QStringLiteral("SELECT MARKA FROM TB_STOKSABIT WHERE STOK_KODU = '%1'").arg(pictured))));
        search.actBul();
        int row = 0;
        while (row < search.model().rowCount() && search.model().text(row, "stok_kodu") != pictured)
            ++row;
        // The row must be found and must not be the last, because stepping forward needs a next
        // row.
        QVERIFY(row < search.model().rowCount() - 1);
        int tabs = 0;
        QString stepped;
        QTimer poll; // the double-click's own events run before the window opens
        // Stops itself on the first picture window it sees and reads it inside that window's loop.
        connect(&poll, &QTimer::timeout, &window, [&poll, &tabs, &stepped] {
            auto* pictures = qobject_cast<catalog::ui::TfrmResim*>(QApplication::activeModalWidget());
            if (!pictures)
                return;
            poll.stop();
            tabs = pictures->pages()->count();
            testsupport::screenshot(*pictures, "tst_Session-resim");
            // Stepping forward moves to the next row's item, whose code is read back.
            pictures->btnIleriClick();
            stepped = pictures->stockCode();
            pictures->accept();
        });
        poll.start(10);
        // The search page is shown so the grid has a real layout for visualRect and the clicks.
        window.showPage(TfrmListeMain::Page::Arama);
        // The picture cell lies in the column whose name is grdAramaViewResim.
        const QModelIndex cell = search.model().index(row, search.model().columnIndex("grdAramaViewResim"));
        search.grid()->scrollTo(cell);
        const QPoint at = search.grid()->visualRect(cell).center();
        QTest::mouseClick(search.grid()->viewport(), Qt::LeftButton, {},
                          at); // the view acts on a cell it saw pressed
        // The double-click on the picture cell opens the picture window, which the poll then
        // handles.
        QTest::mouseDClick(search.grid()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(tabs >= 3);
        QCOMPARE(stepped, search.model().text(row + 1, "stok_kodu"));
        // Stepping in the picture window moves the grid's current row along with it.
        QCOMPARE(search.grid()->currentIndex().row(), row + 1); // the grid's row moved along
        program.prompts.answerQuestion(true);
        window.close();
    }

    // With OzelYaslandirma on, the start-up takes the salesman to the special aging view of an overdue
    // customer; his regional aging list holds only his customers; "Müşteri Bilgileri" shows the customer's
    // card.
    void agingViewsAfterSalesmanLogin() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        // Turns on the special aging setting before the program reads its settings.
        execOn(program.station, "UPDATE tb_ayarlar SET OZELYASLANDIRMA = 'E'");
        // A large debt dated 200 days back and due 170 days back makes the dealer overdue.
        execOn(program.station,
               "INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC) VALUES ('" +
                   logins::kDealer +
                   "', date('now', '-200 days'), date('now', '-170 days'), 'GECIKEN', 'Satış faturası', "
                   "100000000)");
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        // The start-up must reach its "Özel yaşlandırma" step, which runs only with the setting
        // on.
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Özel yaşlandırma"), 15000);

        QCOMPARE(window.currentPage(), TfrmListeMain::Page::Finans);
        finance::ui::TabYaslandirma* special = program.aging.specialAgingTab();
        QVERIFY(special->isVisible());
        QVERIFY(special->model()->rowCount() > 0);
        // The first cell's background is the due colour of SpecialAgingModel.
        QCOMPARE(special->model()->data(special->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
                 finance::SpecialAgingModel::dueColor());
        testsupport::screenshot(window, "finans-ozel-yaslandirma");

        auto* regional = window.findChild<finance::ui::TabBolgeYaslandirma*>("tabBolgeYaslandirma");
        // The refresh button fills the regional aging grid.
        regional->findChild<QPushButton*>("btnYaslandirmaYenile")->click();
        const QAbstractItemModel* rows = regional->findChild<QTableView*>("grdYaslandirmaView")->model();
        QVERIFY(rows->rowCount() > 0);
        const QString salesman = program.session.pageServices().user->CariPlasiyerKodu;
        // Column 1 of every row must equal the logged-in salesman's CariPlasiyerKodu, so no other
        // salesman's customer is listed.
        for (int row = 0; row < rows->rowCount(); ++row)
            QCOMPARE(rows->index(row, 1).data().toString(), salesman);

        QString cardName;
        // Has no context object; inside the modal card's loop it reads the company name and
        // presses Escape, and its QVERIFY can only return from the lambda.
        QTimer::singleShot(0, [&cardName] {
            QWidget* card = QApplication::activeModalWidget();
            QVERIFY(card && card->objectName() == QStringLiteral("frmMusteriBilgi"));
            cardName = card->findChild<QTextEdit*>("memUnvan")->toPlainText();
            QTest::keyClick(card, Qt::Key_Escape);
        });
        auto* action = window.findChild<QAction*>("actMusteriBilgileri");
        // The action behind this button is bound to Ctrl+X.
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
        window.toolButton("btnMusteriBilgi")->click();
        QCOMPARE(cardName, program.session.pageServices().user->Cariisim);
        program.prompts.answerQuestion(true);
        window.close();
    }

    // An overdue customer is warned at start-up, again when the salesman turns to another overdue
    // customer (not when the same one is reloaded), and before an order, which still goes on to its
    // next check.
    void overdueCustomerIsWarned() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        // Same overdue debt as above with HAREKET_TURU 'B', filled in per customer through arg.
        const QString overdueDebt =
            "INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC) "
            "VALUES ('%1', date('now', '-200 days'), date('now', '-170 days'), 'GECIKEN', 'Satış faturası', "
            "'B', 100000000)";
        execOn(program.station, overdueDebt.arg(logins::kDealer));
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        // The start-up must reach its "Çek ve senet uyarısı" step, which comes after the overdue
        // warning.
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Çek ve senet uyarısı"), 15000);
        // Counts every overdue warning shown so far, so each check below is cumulative.
        const auto warnings = [&program] {
            return program.prompts.messages().filter("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ");
        };
        QCOMPARE(warnings().size(), 1);
        // The warning ends with "TL Dir." followed by the Vade_Mesaj text of the program's
        // properties.
        QVERIFY2(warnings()[0].endsWith("TL Dir." + window.properties().Vade_Mesaj),
                 qPrintable(warnings()[0]));

        const QSqlDatabase db = program.session.data().dbSirket();
        // Finds another customer with the same PLASIYER_KODU as the dealer, with :D bound to the
        // dealer code in both places.
        core::db::Call other(db, "SELECT cari_kod FROM TB_CARISABIT WHERE cari_kod <> :D AND PLASIYER_KODU = "
                                 "(SELECT PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :D) LIMIT 1");
        other.bind(":D", logins::kDealer).open();
        QVERIFY(!other.isEof());
        const QString otherCode = other.field("cari_kod").asString();
        // Inserted through the program's open connection, after login, so the next load sees the
        // new debt.
        core::db::Call(db, overdueDebt.arg(otherCode)).execute();
        // Loading the other overdue customer raises the second warning; loading the same customer
        // again must leave the count at 2.
        program.session.MusteriYukle(otherCode, 1);
        QCOMPARE(warnings().size(), 2);
        program.session.MusteriYukle(otherCode, 1);
        QCOMPARE(warnings().size(), 2);

        // Four yes answers are queued for the questions the order path may ask before its checks.
        for (int i = 0; i < 4; ++i)
            program.prompts.answerQuestion(true);
        window.showPage(TfrmListeMain::Page::Sepet);
        // Sending the order raises a third warning and then stops, since nothing in the basket is
        // marked.
        window.findChild<QPushButton*>("btnSiparisGonder")->click();
        QCOMPARE(warnings().size(), 3);
        QCOMPARE(program.prompts.lastMessage(),
                 "Sipariş geçmek için en az bir tane stok işaretlemelisiniz...");

        // The salesman's pending dispatch notes; a double-click opens one in the invoice window.
        auto* pending = window.findChild<finance::ui::TabPlasiyerIrsaliye*>("tabPlasiyerIrsaliye");
        QVERIFY(pending);
        // The number of prompts shown is noted before the refresh, so the refresh is checked to
        // show none.
        const int shown = int(program.prompts.shown().size());
        pending->btnPlasiyerIrsaliyeClick();
        QCOMPARE(int(program.prompts.shown().size()), shown);
        QVERIFY(pending->model().rowCount() > 0);
        QString opened;
        // Runs inside the modal invoice window, reads its number and closes it.
        QTimer::singleShot(0, [&opened] {
            auto* invoice = qobject_cast<finance::ui::TFrmFaturaDetay*>(QApplication::activeModalWidget());
            QVERIFY(invoice);
            QVERIFY(invoice->detail().lines.rowCount() > 0);
            opened = invoice->findChild<QLineEdit*>("edtNumara")->text();
            invoice->accept();
        });
        // The double-click on the first pending note opens it in the invoice window modally.
        pending->grdIrsaliyeViewDblClick(pending->model().index(0, 0));
        QCOMPARE(opened, pending->model().value(0, "FATIRS_NO").toString());
        program.prompts.answerQuestion(true);
        window.close();
    }

    // A salesman's pages: the salesman page opens on the order analysis; the stock page reads today's
    // arrivals when shown, and a double-click on one opens the add-to-basket dialog for it.
    void salesmanReadsAnalysesAndArrivals() {
        DemoAnalysisProgram program;
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        // A fixed size keeps the screenshots of this test comparable.
        window.resize(1366, 768);
        window.show();
        // The start-up step "Analiz sayfaları" builds the analysis lists before they are checked.
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Analiz sayfaları"), 15000);
        auto* salesmanPages =
            window.page(TfrmListeMain::Page::Plasiyer)->findChild<QTabWidget*>("pgcPlasiyer");
        QCOMPARE(salesmanPages->tabText(salesmanPages->currentIndex()),
                 QStringLiteral("Plasiyer Sipariş Analiz"));
        finance::ui::AnalysisListPage* orders = program.analyses.list(finance::AnalysisList::SiparisAnaliz);
        // Looks two months back, so the demo's orders fall into the range.
        orders->firstDate()->setDate(QDate::currentDate().addMonths(-2));
        QVERIFY(orders->btnGetirClick());
        QVERIFY(orders->model().rowCount() > 0);
        // Every listed order must carry the logged-in salesman's PlasiyerKodu.
        for (int row = 0; row < orders->model().rowCount(); ++row) // his customers only
            QCOMPARE(orders->model().value(row, "PLSKODU").toString(), program.session.user().PlasiyerKodu);
        window.showPage(TfrmListeMain::Page::Plasiyer);
        testsupport::screenshot(window, "plasiyer-siparis-analiz");

        finance::ui::AnalysisListPage* arrivals = program.analyses.list(finance::AnalysisList::BugunGiren);
        arrivals->firstDate()->setDate(QDate::currentDate().addDays(-1)); // the demo's latest arrivals
        // Showing the stock page reads the arrivals list, so no button is clicked.
        window.showPage(TfrmListeMain::Page::Stok);
        QVERIFY(arrivals->isVisible());
        QVERIFY(arrivals->model().rowCount() > 0);
        testsupport::screenshot(window, "stok-bugun-giren");
        QString offered;
        // Runs inside the modal add dialog and records which item it offers.
        QTimer::singleShot(0, [&offered] {
            auto* dialog = qobject_cast<orders::ui::TfrmSiparisEkle*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->findChild<QLineEdit*>("edtStokKodu")->text();
            dialog->reject();
        });
        // Activating cell (0, 2) of the arrivals opens the add dialog for the first row's item.
        arrivals->activateCell(0, 2);
        QCOMPARE(offered, arrivals->model().value(0, "stok_kodu").toString());
        program.prompts.answerQuestion(true);
        window.close();
    }

    // Staff: the support page opens on the waiting orders; brand purchases show their chart; a
    // double-click on a ready-to-ship row opens the merge for the row's customer without the balance
    // actions, and the list is read again.
    void staffSupportAnalysesAndReadyToShip() {
        DemoAnalysisProgram program;
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.resize(1366, 768);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Analiz sayfaları"), 15000);
        auto* support =
            window.page(TfrmListeMain::Page::SatisDestek)->findChild<QTabWidget*>("pgcSatisDestek");
        // The support page opens on the "Sipariş Onay" sheet for staff.
        QCOMPARE(support->tabText(support->currentIndex()), QStringLiteral("Sipariş Onay"));
        window.showPage(TfrmListeMain::Page::SatisDestek);
        finance::ui::AnalysisListPage* purchases = program.analyses.list(finance::AnalysisList::MarkaAlis);
        support->setCurrentWidget(purchases);
        // Reading the brand purchases fills the chart, so its labels are no longer empty.
        QVERIFY(purchases->btnGetirClick());
        QVERIFY(!purchases->chart()->labels().isEmpty());
        testsupport::screenshot(window, "satisdestek-marka-alis");

        auto* ready = window.findChild<orders::ui::SevkiyatListesiPage*>("tabSevkeHazir");
        support->setCurrentWidget(ready);
        // The refresh returns success and the ready-to-ship list must have rows.
        QVERIFY(ready->btnYenileClick());
        QVERIFY(ready->model().rowCount() > 0);
        ready->grid()->setCurrentIndex(ready->grid()->model()->index(0, 0));
        const QString cari = ready->model().value(0, "CARI_KOD").toString();
        QString opened;
        bool balanceActions = true;
        // The user's setting is kept so it can be restored after the merge.
        const bool darkenBefore = window.darkenBehindModals();
        window.setDarkenBehindModals(true);
        bool darkened = true;
        // Captures by reference; inside the merge's loop it reads the darken flag, the customer
        // code and the balance box, then closes the merge.
        QTimer::singleShot(0, [&] {
            darkened = window.darkenBehindModals();
            auto* dialog =
                qobject_cast<netsis::ui::TfrmSiparisBirlestirme*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            opened = dialog->findChild<QLineEdit*>("edtCariKodu")->text();
            balanceActions = dialog->findChild<QCheckBox*>("chkBakiye")->isChecked();
            dialog->reject();
        });
        // The double-click opens the merge for the current row's customer.
        ready->gridDoubleClick();
        QCOMPARE(opened, cari);
        QVERIFY(!balanceActions);
        QVERIFY(!darkened); // no backdrop behind the merge
        // The darken setting is on again once the merge has closed.
        QVERIFY(window.darkenBehindModals());
        window.setDarkenBehindModals(darkenBefore);
        program.prompts.answerQuestion(true);
        window.close();
    }

    // A dealer's own purchases of an item, through the session its login opened on the server.
    void dealerReadsItsMovementsOfAnItem() {
        // Builds only the pages a dealer's item search needs: the session and the catalog.
        DemoStation station(1);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        app::CatalogSession catalog(window, session);
        loginWhenAsked(logins::kDealer, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        // Per active item, counts ERP movements whose STHAR_ACIKLAMA is the dealer code; the first
        // item by code is used.
        core::db::Call bought(session.data().dbSirket(),
                              "SELECT H.STOK_KODU, count(*) FROM erp.TBLSTHAR H JOIN TB_STOKSABIT S ON"
                              " S.STOK_KODU = H.STOK_KODU AND S.AKTIF = 1 WHERE H.STHAR_ACIKLAMA = :C"
                              " GROUP BY H.STOK_KODU ORDER BY H.STOK_KODU");
        bought.bind("C", logins::kDealer).open();
        QVERIFY(!bought.isEof());
        const QString code = bought.value(0).toString();
        catalog::ui::TabArama& search = catalog.searchPage();
        search.findChild<QLineEdit*>("edtHizliArama")->setText(code);
        search.actBul();
        int row = 0;
        while (row < search.model().rowCount() && search.model().text(row, "stok_kodu") != code)
            ++row;
        QVERIFY(row < search.model().rowCount());
        // Column 1 of the found row becomes current, which the movement action reads.
        search.grid()->setCurrentIndex(search.model().index(row, 1));
        int rows = -1;
        // Inside the modal movement list it counts the rows and closes the list.
        QTimer::singleShot(0, &window, [&rows] {
            auto* list = qobject_cast<catalog::ui::TfrmStokHareket*>(QApplication::activeModalWidget());
            if (!list)
                return;
            rows = list->list().rowCount();
            testsupport::screenshot(*list, "tst_Session-caristokhareket");
            list->accept();
        });
        search.findChild<QAction*>("mnCariStokHareket")->trigger();
        // The list must hold exactly as many rows as the query counted for that item.
        QCOMPARE(rows, bought.value(1).toInt());
        QVERIFY(!search.findChild<QAction*>("mnStokHareket")->isVisible()); // all movements: staff only
        prompts.answerQuestion(true);
        window.close();
    }

    // A dealer after login: the login notification once, both banners and the footer rotating, a
    // double-click on a banner runs its search, the periodic notifications (a text and a picture)
    // appear once and are recorded, the news line scrolls, the campaign and catalogue pages open in
    // the window; closing while the banners load is clean.
    void dealerSeesTheDistributorsContent() {
        // Held on the heap so it can be destroyed before the end of the test, after which the
        // connection check runs.
        auto program = std::make_unique<DemoContentProgram>(1);
        TfrmListeMain& window = program->window;
        app::ContentSession& content = program->content;
        loginWhenAsked(logins::kDealer, logins::kPassword);
        window.resize(1366, 768);
        window.show();
        // The start-up step "Reklam zamanlayıcıları" starts the banners; the timeout is longer
        // than the other tests'.
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Reklam zamanlayıcıları"), 20000);
        QCOMPARE(program->notificationsSeen.size(), 1);
        // Exactly one notification, the login one, has been seen by the end of the start-up.
        QVERIFY(program->notificationsSeen.first().startsWith("Fren ürünlerinde kampanya başladı!"));
        // The representative's mobile number has a field of its own, which the chat button reads.
        const QString mobile = window.findChild<QLabel*>("lblTemsilciCep")->text();
        QVERIFY(!mobile.isEmpty());
        // The representative's name label does not repeat the mobile number.
        QVERIFY(!window.findChild<QLabel*>("lblTemsilciAdi")->text().contains(mobile));
        QVERIFY(window.findChild<QToolButton*>("btnTemsilciSohbet")->isVisible());

        content::ui::BannerSet& banners = content.banners();
        using content::BannerPosition;
        // Each of the three rotations is waited on until it is open.
        for (BannerPosition position : {BannerPosition::Left, BannerPosition::Right, BannerPosition::Footer})
            QTRY_VERIFY_WITH_TIMEOUT(banners.rotation(position)->isOpen(), 10000);
        content::BannerRotation& left = *banners.rotation(BannerPosition::Left);
        QCOMPARE(left.rowCount(), 2);
        QCOMPARE(banners.rotation(BannerPosition::Footer)->rowCount(), 2);
        QVERIFY(left.timer().isActive());
        // The rotation timer runs every BannerSure seconds, for example 5 seconds giving 5000 ms.
        QCOMPARE(left.timer().interval(), window.properties().BannerSure * 1000);
        auto* leftPicture = window.findChild<content::ui::BannerPicture*>("imgLeftBanner");
        QVERIFY(!leftPicture->picture().isNull());
        const QString first = left.current()->aramaText;
        // A single tick must move to a banner with a different search text.
        left.tick();
        QVERIFY(left.current()->aramaText != first);
        left.tick();
        left.tick(); // back to the first: "BALATA" of the brand "ARVENTA"
        QCOMPARE(left.current()->aramaText, QStringLiteral("BALATA"));

        catalog::ui::TabArama& search = program->catalog.searchPage();
        // A double-click on the left banner's picture runs the banner's search on the search page.
        QTest::mouseDClick(leftPicture, Qt::LeftButton);
        // On failure the prompt messages are shown joined by '|'.
        QVERIFY2(search.model().rowCount() > 0, qPrintable(program->prompts.messages().join('|')));
        QVERIFY2(search.model().text(0, "stok_adi").contains("BALATA"),
                 qPrintable(search.model().text(0, "stok_adi")));
        // The banner leaves the quick search and the brand empty after its search.
        QVERIFY(search.findChild<QLineEdit*>("edtHizliArama")->text().isEmpty());
        // An index of -1 means no brand is selected.
        QCOMPARE(search.findChild<QComboBox*>("cmbMarka")->currentIndex(), -1);
        auto* news = window.findChild<content::ui::TNewsLine*>("ledHaber");
        QVERIFY(news->isVisible());
        // The news line shows the distributor's welcome text and scrolls it.
        QCOMPARE(news->text(), QStringLiteral("Velmar Otomotiv bayi sipariş sistemine hoş geldiniz."));
        QVERIFY(news->isScrolling());
        testsupport::screenshot(window, "arama-sayfasi-banner");
        window.resize(1920, 1080);
        // Processing events lets the resized layout settle before the wide screenshot.
        QCoreApplication::processEvents();
        testsupport::screenshot(window, "arama-sayfasi-banner-genis");

        // The periodic channel: a text, then a picture, each once.
        content::NotificationTimers& timers = content.notifications().timers();
        // Three periodic ticks bring two new notifications, a text and then a picture: with the
        // login one that makes 3, so the third tick shows nothing new.
        for (int i = 0; i < 3; ++i)
            timers.tick(content::NotificationSource::Periodic);
        QCOMPARE(program->notificationsSeen.size(), 3);
        QCOMPARE(program->notificationsSeen.at(1),
                 QStringLiteral("Yeni ürünler listemize göz atmayı unutmayın."));
        QVERIFY(program->notificationsSeen.at(2).startsWith("resim "));
        {
            // Each periodic notification shown leaves one record: two rows with two distinct ids
            // for this customer and terminal 1.
            QSqlQuery records(program->session.data().dbSirket());
            QVERIFY(records.exec("SELECT count(*), count(DISTINCT reklam_id) FROM tb_reklamdetay "
                                 "WHERE musteri_id = '120.01.001' AND terminal_no = 1"));
            QVERIFY(records.next());
            QCOMPARE(records.value(0).toInt(), 2);
            QCOMPARE(records.value(1).toInt(), 2);
        }

        // The campaign button shows the campaign page with its local page.
        window.toolButton("btnKampanya")->click();
        auto* campaign = window.findChild<content::ui::TKampanyaPage*>();
        QVERIFY(campaign->isVisible());
        QCOMPARE(campaign->kampanya().url(), QUrl("qrc:/content/pages/kampanya.html"));
        testsupport::screenshot(window, "kampanya-sayfasi-program");
        window.toolButton("btnKatalog")->click();
        auto* catalogues = window.findChild<content::ui::TKatalogPage*>();
        QVERIFY(catalogues->isVisible());
        // The catalogue list has three rows, and opening the first loads its page into the
        // browser.
        QCOMPARE(catalogues->list().rowCount(), 3);
        catalogues->openRow(0);
        QCOMPARE(catalogues->browser().url(), QUrl("qrc:/content/pages/katalog-fren.html"));

        // Every position reloads at once; the program closes while they load.
        for (BannerPosition position :
             {BannerPosition::Left, BannerPosition::Right, BannerPosition::Footer}) {
            // Ticks each rotation until it is loading, so all three are loading at once when the
            // window closes.
            content::BannerRotation& rotation = *banners.rotation(position);
            while (!rotation.isLoading())
                rotation.tick();
        }
        program->prompts.answerQuestion(true);
        QVERIFY(window.close());
        // Destroying the program ends every session it owns; afterwards no connection name
        // containing "banner" may be left.
        program.reset();
        QVERIFY(!QSqlDatabase::connectionNames().join(',').contains("banner"));
    }

    // Builds only ProgramSession, with COKLUCARI set before the program reads its settings.
    void dealerWithSiblingsSwitchesWithinItsGroup() {
        DemoStation station(1);
        execOn(station, "UPDATE tb_ayarlar SET COKLUCARI = 1");
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        QVariantMap boundValues;
        QStringList lines;
        // Answers only customer (Musteri) lookups, with the second sibling; any other kind gets an
        // empty string.
        session.setCustomerChooser([&](int kind, const QStringList& restrictions, const QVariantMap& values) {
            if (kind != app::ProgramSession::kLookupMusteri)
                return QString();
            lines = restrictions;
            boundValues = values;
            return logins::kSibling2;
        });
        loginWhenAsked(logins::kSiblingMain, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 5,
                                 15000);
        QVERIFY(window.ackCariSecim()->isEnabled());
        // AyniCari is the group code of the logged-in dealer's siblings.
        const QString group = session.user().AyniCari;
        QVERIFY(!group.isEmpty());
        window.ackCariSecim()->trigger();
        QCOMPARE(session.user().CariKodu, logins::kSibling2);
        // The group reaches the lookup as the bound value AYNIKOD.
        QCOMPARE(boundValues.value("AYNIKOD").toString(), group);
        QVERIFY(!lines.join(' ').contains(group)); // bound, not written into the statement
        // No exit answer is queued here; the flag is cleared as after a failed login, which
        // salesmanWithoutACustomerEndsTheProgram shows closes without an exit question.
        window.loginState().loginSucceeded = false;
        window.close();
    }

    // A dealer on the demo server: the warning about a cheque due today at start, the account password
    // once on entering "Finans", the year's movements ending at the balance the totals show, and both
    // statements, this year's and the last, printable from two years of movements.
    void dealerSeesItsAccount() {
        // Builds the session, aging and finance only, with aging constructed before finance, which
        // takes it.
        DemoStation station(1);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        app::AgingSession aging(window, session);
        app::FinanceSession finance(window, session, aging);
        loginWhenAsked(logins::kDealer, logins::kPassword);
        window.resize(1366, 768);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded &&
                                     window.firstShow().ran().contains("Çek ve senet uyarısı"),
                                 15000);
        // The start-up shows a message beginning "Ödemesi gelen " about the cheque due.
        QVERIFY2(!prompts.messages().filter("Ödemesi gelen ").isEmpty(),
                 qPrintable(prompts.messages().join('|')));

        // Counts every account password dialog, frmNetsisSifre, and fills and confirms it;
        // parented to the test object and stopped before the test ends.
        int asked = 0;
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&asked] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QStringLiteral("frmNetsisSifre"))
                return;
            ++asked;
            dialog->findChild<QLineEdit*>("edtSifre")->setText(logins::kPassword);
            dialog->findChild<QPushButton*>("btnTamam")->click();
        });
        poll->start(10);
        // Entering "Finans" asks for the account password, which the poll answers.
        window.toolButton("btnFinans")->click();
        finance::ui::TabFinans& page = finance.page();
        QTRY_VERIFY_WITH_TIMEOUT(page.passwordGiven(), 5000);
        // The password is asked once only.
        QCOMPARE(asked, 1);
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::Finans);

        finance::ui::TabCariHareket& movements = page.movements();
        // Reads the year's account movements into the model.
        movements.btnCariHesapClick();
        const int rows = movements.model().rowCount();
        QVERIFY(rows > 3);
        const double last = movements.model().value(rows - 1, "BAKIYE").toDouble();
        const double shown = page.findChild<QDoubleSpinBox*>("numBakiye")->value();
        // Compared to the cent, sign dropped: for example, a last BAKIYE of -1234.567 gives 123457
        // and a shown 1234.57 gives 123457 as well.
        QCOMPARE(qRound64(std::abs(last) * 100), qRound64(shown * 100));
        QCoreApplication::processEvents();
        testsupport::screenshot(window, "finans_bayi");

        const QSqlDatabase db = session.data().dbSirket();
        const auto current = finance::loadStatement(db, logins::kDealer, window.properties().FirmaUnvan);
        const auto previous =
            finance::loadPreviousYearStatement(db, session.user(), window.properties().FirmaUnvan);
        QVERIFY(current && previous);
        QVERIFY(previous->rows.rowCount() > 5);
        // The statement's total balance equals the last row's BAKIYE.
        QCOMPARE(current->totals.balance(), last);
        QTemporaryDir dir;
        // When SIPARIS_SCREENSHOTS is set, the PDFs are kept in that folder; otherwise they go
        // into the temporary dir.
        const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
        for (const auto& [statement, name] :
             {std::pair{&*current, "cari_hesap_demo"}, std::pair{&*previous, "onceki_sene_demo"}}) {
            const QString file =
                QDir(folder.isEmpty() ? dir.path() : folder).filePath(QLatin1String(name) + ".pdf");
            QPdfWriter writer(file);
            // Painting each statement onto its own PDF writer must return at least 1.
            QVERIFY(finance::paintStatement(*statement, writer) >= 1);
        }

        // An invoice of its movements, printed with the amount in words.
        int invoiceRow = -1;
        // Scans from the last row back, so the newest movement of kind "B" whose number starts
        // with "VEL" is used.
        for (int r = rows - 1; r >= 0 && invoiceRow < 0; --r)
            if (movements.model().value(r, "HAREKET_TURU").toString() == "B" &&
                movements.model().value(r, "BELGE_NO").toString().startsWith("VEL"))
                invoiceRow = r;
        QVERIFY(invoiceRow >= 0);
        // The invoice is looked up by its number, the dealer code and the movement date.
        const finance::InvoiceDetail invoice = finance::loadInvoiceDetail(
            db, {movements.model().value(invoiceRow, "BELGE_NO").toString(), logins::kDealer,
                 movements.model().value(invoiceRow, "TARIH").toDate()});
        QVERIFY(invoice.found() && invoice.lines.rowCount() > 0);
        QPdfWriter invoicePdf(QDir(folder.isEmpty() ? dir.path() : folder).filePath("fatura_demo.pdf"));
        QVERIFY(finance::paintInvoice(invoice, invoicePdf) >= 1);
        // The password poll is stopped before closing, so it cannot react to the exit question.
        poll->stop();
        prompts.answerQuestion(true);
        window.close();
    }

    // Staff with payment messages are told of a new demo card payment; the alert opens the receipts.
    // The second payment system of the demo is found at start.
    void staffIsAlertedToCardPayments() {
        DemoPosProgram program;
        // Every existing payment is marked as notified, so only the row inserted next is new.
        execOn(program.station, "UPDATE TB_SANALPOSISLEM SET BILDIRILDI = 1");
        // A new payment of 1500 for the dealer with transaction number YENI1.
        execOn(program.station, "INSERT INTO TB_SANALPOSISLEM (CARI_KOD, ISLEMNO, TUTAR, KOMISYONLUTUTAR) "
                                "VALUES ('" +
                                    logins::kDealer + "', 'YENI1', 1500, 1500)");
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded &&
                                     window.firstShow().ran().contains("Sanal pos ödeme uyarısı"),
                                 15000);
        // Staff with payment messages have the payment alert timer running after start-up.
        QVERIFY(program.pos.alertTimer().isActive());
        QTabWidget* tabs = program.pos.page().tabs();
        // The tab of the second payment system is visible.
        QVERIFY(tabs->isTabVisible(tabs->indexOf(tabs->findChild<QWidget*>("tabPos2"))));
        // Any alert left from earlier steps is removed, so the alert found below is the new
        // payment's.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* earlier = qobject_cast<core::ui::DesktopAlert*>(widget))
                delete earlier;
        // Calls the timer's handler directly instead of waiting for the timer.
        program.pos.TimerPosTimer();
        core::ui::DesktopAlert* alert = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<core::ui::DesktopAlert*>(widget))
                alert = candidate;
        QVERIFY(alert);
        // The header shows the 1500 formatted as "1.500,00 TL".
        QCOMPARE(alert->header(), QString("Uyari (1.500,00 TL Ödeme)"));
        QTest::mouseClick(alert, Qt::LeftButton);
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::SanalPOS);
        // The alert opens the receipts tab of the POS page.
        QCOMPARE(tabs->currentWidget()->objectName(), QString("tabPosMakbuz"));
        program.prompts.answerQuestion(true);
        window.close();
    }

    // An order to be paid first shows its payment page on the POS page without a request of the page's
    // own; the next visit of the tab asks for a direct payment, whose page shows its number.
    void dealerPaysOnThePosPage() {
        DemoPosProgram program(1);
        TfrmListeMain& window = program.window;
        loginWhenAsked(logins::kDealer, logins::kPassword);
        window.resize(1366, 768);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        const QSqlDatabase db = program.session.data().dbSirket();
        // Returns the number of payment requests and the highest ODEMENO, read fresh on each call.
        const auto requests = [&db] {
            QSqlQuery query(db);
            query.exec("SELECT COUNT(*), MAX(ODEMENO) FROM TB_ODEMEISTEK");
            query.next();
            return std::pair{query.value(0).toInt(), query.value(1).toString()};
        };
        const int before = requests().first;
        auto* browser = program.pos.page().findChild<content::ui::WebView*>("WebBrowserPos");
        QVERIFY(browser);
        // Opening the payment of order 777 switches to the POS page on its first tab.
        program.pos.openOrderPayment(777);
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::SanalPOS);
        QCOMPARE(program.pos.page().tabs()->currentWidget()->objectName(), QString("tabPos"));
        // No request row is added, and the browser's address ends with the order number.
        QCOMPARE(requests().first, before);
        QVERIFY2(browser->url().toString().endsWith("SiparisOnNo=777"),
                 qPrintable(browser->url().toString()));

        // Leaving the POS page and coming back asks for a direct payment.
        window.showPage(TfrmListeMain::Page::Arama);
        window.showPage(TfrmListeMain::Page::SanalPOS);
        // One new request row is added, and its ODEMENO ends the browser's address.
        QCOMPARE(requests().first, before + 1);
        QCOMPARE(browser->url().toString(),
                 "qrc:/content/pages/sanalpos.html#Home/IndexNewLite?SiparisOnNo=" + requests().second);
        QCoreApplication::processEvents();
        testsupport::screenshot(window, "sanal-pos-bayi");
        program.prompts.answerQuestion(true);
        window.close();
    }

    // A salesman who picks no customer at start ends the program without finishing the login.
    void salesmanWithoutACustomerEndsTheProgram() {
        DemoStation station(0);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        // An empty code answers every lookup, as if the choice were cancelled.
        session.setCustomerChooser([](int, const QStringList&, const QVariantMap&) { return QString(); });
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        // The window hides by itself, without a close from the test.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 15000);
        QVERIFY(!window.loginState().loginSucceeded);
        QVERIFY(prompts.questions().isEmpty()); // no exit question
    }

    // A customer locked for all operations is still loaded, and the user is told so.
    void lockedCustomerIsTold() {
        DemoStation station(0);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        session.setCustomerChooser(
            [](int, const QStringList&, const QVariantMap&) { return logins::kLockedAll; });
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 5,
                                 15000);
        // The message "Müşteri Tüm işlemlere Kilitli" is among the prompts.
        QVERIFY(prompts.messages().contains(QStringLiteral("Müşteri Tüm işlemlere Kilitli")));
        window.loginState().loginSucceeded = false;
        window.close();
    }

    // Cancelling the login dialog ends the program with no questions and no open connection.
    void cancelledLoginEndsWithoutQuestions() {
        DemoStation station(0);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        auto* poll = new QTimer(this);
        // The first modal widget to appear is the login dialog, which gets its btnHayir clicked.
        connect(poll, &QTimer::timeout, this, [poll] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                poll->stop();
                dialog->findChild<QPushButton*>("btnHayir")->click();
            }
        });
        poll->start(10);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
        QVERIFY(prompts.questions().isEmpty());
        QVERIFY(!session.data().isProgramConnectionOpen());
    }
};

// QTEST_MAIN creates the application object and runs the slots; the moc include below supplies the
// Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(tst_Session)
#include "tst_Session.moc"
