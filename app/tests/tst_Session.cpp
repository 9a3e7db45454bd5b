#include "app/catalogsession.h"
#include "app/contentsession.h"
#include "app/listemain.h"
#include "app/modalbackdrop.h"
#include "app/ordersession.h"
#include "app/programsession.h"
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
#include "core/machinesettings.h"
#include "core/ui/arkaplan.h"
#include "core/ui/desktopalert.h"
#include "core/utilities.h"
#include "login/workstation.h"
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

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using app::TfrmListeMain;
namespace logins = server::demodata::logins;

namespace {

// A workstation on a small demo server, set up for the given login mode.
struct DemoStation {
    testsupport::TemporaryMachineSettings machine;
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));

    explicit DemoStation(int loginMode) {
        core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                     core::newProgramKey());
        server::registerEmbeddedServer();
        server::demodata::Options options;
        options.itemCount = 300;
        server::demodata::createDemoServer(dir.filePath("siparis.db"), dir.filePath("siparis_erp.db"),
                                           options);
        core::WriteIniValue(ini, "Connect", "Tur", "Gomulu");
        core::WriteIniValue(ini, "Connect", "Dosya", dir.filePath("siparis.db"));
        core::WriteIniValue(ini, "Connect", "ErpDosya", dir.filePath("siparis_erp.db"));
        login::WorkstationSetup{loginMode, logins::kTerminal, QString()}.write(ini);
    }
};

// The whole program on a fresh demo station with every page; any customer lookup chooses the dealer.
struct DemoProgram {
    DemoStation station;
    testsupport::ScriptedPrompts prompts;
    TfrmListeMain window{station.ini};
    app::ProgramSession session{window};
    app::CatalogSession catalog{window, session};
    app::OrderSession orders{window, session, catalog};

    explicit DemoProgram(int loginMode = 0)
        : station(loginMode) {
        session.setCustomerChooser(
            [](int, const QStringList&, const QVariantMap&) { return logins::kDealer; });
    }
};

// The whole program with what the distributor shows: banners, notifications, news line, web pages.
struct DemoContentProgram : DemoProgram {
    app::ContentSession content{window, session, catalog, {}};
    QStringList notificationsSeen; // the text, or "resim" and the size, of each notification window

    explicit DemoContentProgram(int loginMode)
        : DemoProgram(loginMode) {
        // Each notification window is noted and closed by a click, as a user would.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            auto* dialog = qobject_cast<content::ui::TfrmBildirim*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const auto* text = dialog->findChild<QLabel*>("lblMesaj");
            notificationsSeen
                << (text ? text->text()
                         : QStringLiteral("resim %1x%2").arg(dialog->width()).arg(dialog->height()));
            testsupport::screenshot(*dialog, "oturum-bildirim-" + QString::number(notificationsSeen.size()));
            QTest::mouseClick(dialog, Qt::LeftButton);
        });
        poll->start(10);
    }
};

// Logs in through the login window as soon as the first show opens it.
void loginWhenAsked(const QString& code, const QString& password) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, code, password] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QStringLiteral("frmGirisEkrani"))
            return;
        poll->stop();
        poll->deleteLater();
        dialog->findChild<QLineEdit*>("edtKullaniciKodu")->setText(code);
        dialog->findChild<QLineEdit*>("edtKullaniciSifre")->setText(password);
        dialog->findChild<QPushButton*>("btnEvet")->click();
    });
    poll->start(10);
}

} // namespace

class tst_Session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void eachKindOfUserReachesTheWorkingScreen_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("visibleButtons"); // of the buttons that depend on the kind of user
        QTest::newRow("dealer") << 1 << logins::kDealer << QStringList{};
        QTest::newRow("salesman") << 0 << logins::kSalesman << QStringList{"btnPlasiyer"};
        // Staff log in on a salesman workstation: they see the salesman page too.
        QTest::newRow("staff") << 0 << logins::kStaff << QStringList{"btnPlasiyer", "btnSatisDestek"};
    }
    void eachKindOfUserReachesTheWorkingScreen() {
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QStringList, visibleButtons);
        DemoStation station(mode);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        QList<QPair<int, QStringList>> lookups;
        session.setCustomerChooser([&lookups](int kind, const QStringList& restrictions, const QVariantMap&) {
            lookups.append({kind, restrictions});
            return logins::kDealer;
        });
        loginWhenAsked(code, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 5,
                                 15000);
        QVERIFY(window.isVisible());
        QCOMPARE(session.user().Plasiyermi, QString(mode == 0 ? "E" : "H"));
        QVERIFY(window.loginState().fBaglantiID > 0);
        QCOMPARE(window.windowTitle(), window.properties().Company);
        for (const char* button : {"btnPlasiyer", "btnSatisDestek"})
            QCOMPARE(window.isToolButtonVisible(QLatin1String(button)),
                     visibleButtons.contains(QLatin1String(button)));
        // A dealer works for its own account; salesmen and staff choose one at start.
        const QString customer = mode == 1 ? code : logins::kDealer;
        QCOMPARE(session.user().CariKodu, customer);
        QCOMPARE(window.statusPanel(0)->text(), QStringLiteral("Kodu : ") + customer);
        QVERIFY(window.findChild<QLabel*>("lblMusteriAdi")->text().startsWith(session.user().Cariisim));
        QVERIFY(!session.user().Cariisim.isEmpty());
        QCOMPARE(lookups.size(), mode == 1 ? 0 : 1);
        QCOMPARE(window.ackCariSecim()->isEnabled(), mode == 0);
        if (mode == 0) {
            QCOMPARE(lookups.first().first, int(app::ProgramSession::kLookupCari));
            QCOMPARE(lookups.first().second, session.user().PlasiyerCariKisit);
            // Ctrl+1 switches the customer; the bars follow.
            session.setCustomerChooser(
                [](int, const QStringList&, const QVariantMap&) { return logins::kSiblingMain; });
            window.ackCariSecim()->trigger();
            QCOMPARE(session.user().CariKodu, logins::kSiblingMain);
            QCOMPARE(window.statusPanel(0)->text(), QStringLiteral("Kodu : ") + logins::kSiblingMain);
        }

        // Closing asks, logs out and closes the session on the server.
        prompts.answerQuestion(true);
        const int connectionId = window.loginState().fBaglantiID;
        QVERIFY(window.close());
        QVERIFY(!session.data().isProgramConnectionOpen()); // released at close
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "denetim");
        check.setDatabaseName(station.dir.filePath("siparis.db"));
        QVERIFY(check.open());
        QSqlQuery query(check);
        QVERIFY(
            query.exec(QStringLiteral("SELECT CIKIS_ZAMANI IS NOT NULL FROM TB_OTURUM WHERE BAGLANTIID = %1")
                           .arg(connectionId)));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toBool());
        check.close();
        check = {};
        QSqlDatabase::removeDatabase("denetim");
    }

    // Staff reach the equivalence maintenance and the word corrections from the "İşlemler" sheet of the
    // sales-support page.
    void staffOpensEquivalenceMaintenance() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        testsupport::ScriptedPrompts& prompts = program.prompts;
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QWidget*>("tabIslemler"), 15000);
        auto* btnMuadil = window.findChild<QWidget*>("tabIslemler")->findChild<QPushButton*>("btnMuadil");
        QVERIFY(btnMuadil);
        QString opened;
        int rows = -1;
        QTimer::singleShot(0, &window, [&opened, &rows] {
            QWidget* dialog = QApplication::activeModalWidget();
            opened = dialog ? dialog->windowTitle() : QString();
            if (auto* grid = dialog ? dialog->findChild<QTableView*>("grdMuadil") : nullptr)
                rows = grid->model()->rowCount();
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        btnMuadil->click();
        QCOMPARE(opened, QString("Muadil Stok Tanımlama"));
        QVERIFY(rows > 0); // the first search runs on show

        // The word corrections open beside it, over the demo corrections.
        auto* btnRobot = window.findChild<QWidget*>("tabIslemler")->findChild<QPushButton*>("btnRobot");
        QVERIFY(btnRobot);
        btnRobot->click();
        QWidget* robot = QApplication::activeModalWidget();
        QVERIFY(robot);
        QCOMPARE(robot->windowTitle(), QStringLiteral("Robot Kelime Kayıtları"));
        QVERIFY(robot->findChild<QTableView*>("grdRobot")->model()->rowCount() > 0);
        robot->close();
        prompts.answerQuestion(true);
        QVERIFY(window.close());
    }

    // "Sipariş Aç" and a double-click on the staff's approval list open the focused waiting order in the
    // order detail; the list is read again when the detail closes.
    void staffOpensAWaitingOrder() {
        DemoProgram program;
        TfrmListeMain& window = program.window;
        core::ui::TFormArkaplan backdrop;
        window.setBackdrop(&backdrop);
        window.modalBackdrop()->install();
        loginWhenAsked(logins::kStaff, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.loginState().loginSucceeded && window.firstShow().ran().size() > 10,
                                 15000);
        window.setDarkenBehindModals(true);
        auto* page = window.findChild<orders::ui::SiparisOnayPage*>();
        QVERIFY(page);
        QVERIFY(page->actYenile());
        int row = 0;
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
                opened << dialog->findChild<QLineEdit*>("edtSiparisNo")->text() + " " +
                              QString::number(dialog->lines().rowCount() > 0) + " " +
                              QString::number(backdrop.isVisible());
                dialog->reject();
            });
            poll->start(10);
        };
        page->grid()->setCurrentIndex(page->model().index(row, 1));
        closeDetailWhenShown();
        page->actSiparisAc();
        closeDetailWhenShown();
        Q_EMIT page->grid()->doubleClicked(page->grid()->currentIndex());
        QCOMPARE(opened, QStringList({siparisNo + " 1 0", siparisNo + " 1 0"}));
        QVERIFY(window.darkenBehindModals());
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
        auto* pages = window.findChild<QTabWidget*>("pgcSatisDestek");
        auto* approval = window.findChild<orders::ui::SiparisOnayPage*>();
        pages->setCurrentIndex(pages->count() - 1);
        QVERIFY(pages->currentWidget() != approval);
        window.showPage(TfrmListeMain::Page::Arama);
        // Alerts of earlier programs of this test run may still be fading out; only the new one counts.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* earlier = qobject_cast<core::ui::DesktopAlert*>(widget))
                delete earlier;
        QVERIFY(approval->actYenile());
        core::ui::DesktopAlert* alert = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<core::ui::DesktopAlert*>(widget))
                alert = candidate;
        QVERIFY(alert);
        QTest::mouseClick(alert, Qt::LeftButton);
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
        QVERIFY(window.firstShow().ran().contains("Arama listeleri"));

        catalog::ui::TabArama& search = catalog.searchPage();
        auto* brands = search.findChild<QComboBox*>("cmbMarka");
        QVERIFY(brands->count() > 1);
        brands->setCurrentIndex(1);
        search.actBul();
        QVERIFY(search.model().rowCount() > 0);
        int row = 0;
        while (row < search.model().rowCount() && search.model().number(row, "LISTE_FIAT") <= 0)
            ++row;
        const QString code = search.model().text(row, "stok_kodu");
        search.grid()->setCurrentIndex(search.model().index(row, 1));

        catalog::TStokBilgi& item = orders.basketEntry().stokBilgi();
        orders.basketEntry().setDialogHook([&item](orders::ui::TfrmSiparisEkle& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog, &item] {
                // Three times the minimum: a quantity the item takes.
                dialog.findChild<QSpinBox*>("edtMiktar")->setValue(3 * qMax(1, item.MinSiparis));
                dialog.btnEkleClick();
                if (dialog.isVisible())
                    dialog.reject();
            });
        });
        prompts.answerQuestion(false); // a box question, if the item comes in boxes: keep the typed quantity
        QTest::keyClick(search.grid(), Qt::Key_Return);

        window.showPage(TfrmListeMain::Page::Sepet);
        orders::ui::TabSepet& basket = orders.basketPage();
        basket.actSepetOpen();
        int line = -1;
        for (int r = 0; r < basket.model().rowCount(); ++r)
            if (basket.model().text(r, "stok_kodu") == code)
                line = r;
        QVERIFY2(line >= 0, qPrintable(prompts.lastMessage()));
        QVERIFY(basket.model().text(line, "sepet_kayit").startsWith(logins::kSalesman));
        QVERIFY(basket.total("numGenelToplam") > 0);
        prompts.answerQuestion(true);
        window.close();
    }

    // A dealer after login: the login notification once, both banners and the footer rotating, a
    // double-click on a banner runs its search, the periodic notifications (a text and a picture)
    // appear once and are recorded, the news line scrolls, the campaign and catalogue pages open in
    // the window; closing while the banners load is clean.
    void dealerSeesTheDistributorsContent() {
        auto program = std::make_unique<DemoContentProgram>(1);
        TfrmListeMain& window = program->window;
        app::ContentSession& content = program->content;
        loginWhenAsked(logins::kDealer, logins::kPassword);
        window.resize(1366, 768);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.firstShow().ran().contains("Reklam zamanlayıcıları"), 20000);
        QCOMPARE(program->notificationsSeen.size(), 1);
        QVERIFY(program->notificationsSeen.first().startsWith("Fren ürünlerinde kampanya başladı!"));
        // The representative's mobile number has a field of its own, which the chat button reads.
        const QString mobile = window.findChild<QLabel*>("lblTemsilciCep")->text();
        QVERIFY(!mobile.isEmpty());
        QVERIFY(!window.findChild<QLabel*>("lblTemsilciAdi")->text().contains(mobile));
        QVERIFY(window.findChild<QToolButton*>("btnTemsilciSohbet")->isVisible());

        content::ui::BannerSet& banners = content.banners();
        using content::BannerPosition;
        for (BannerPosition position : {BannerPosition::Left, BannerPosition::Right, BannerPosition::Footer})
            QTRY_VERIFY_WITH_TIMEOUT(banners.rotation(position)->isOpen(), 10000);
        content::BannerRotation& left = *banners.rotation(BannerPosition::Left);
        QCOMPARE(left.rowCount(), 2);
        QCOMPARE(banners.rotation(BannerPosition::Footer)->rowCount(), 2);
        QVERIFY(left.timer().isActive());
        QCOMPARE(left.timer().interval(), window.properties().BannerSure * 1000);
        auto* leftPicture = window.findChild<content::ui::BannerPicture*>("imgLeftBanner");
        QVERIFY(!leftPicture->picture().isNull());
        const QString first = left.current()->aramaText;
        left.tick();
        QVERIFY(left.current()->aramaText != first);
        left.tick();
        left.tick(); // back to the first: "BALATA" of the brand "ARVENTA"
        QCOMPARE(left.current()->aramaText, QStringLiteral("BALATA"));

        catalog::ui::TabArama& search = program->catalog.searchPage();
        QTest::mouseDClick(leftPicture, Qt::LeftButton);
        QVERIFY2(search.model().rowCount() > 0, qPrintable(program->prompts.messages().join('|')));
        QVERIFY2(search.model().text(0, "stok_adi").contains("BALATA"),
                 qPrintable(search.model().text(0, "stok_adi")));
        // The banner leaves the quick search and the brand empty after its search.
        QVERIFY(search.findChild<QLineEdit*>("edtHizliArama")->text().isEmpty());
        QCOMPARE(search.findChild<QComboBox*>("cmbMarka")->currentIndex(), -1);
        auto* news = window.findChild<content::ui::TNewsLine*>("ledHaber");
        QVERIFY(news->isVisible());
        QCOMPARE(news->text(), QStringLiteral("Velmar Otomotiv bayi sipariş sistemine hoş geldiniz."));
        QVERIFY(news->isScrolling());
        testsupport::screenshot(window, "arama-sayfasi-banner");
        window.resize(1920, 1080);
        QCoreApplication::processEvents();
        testsupport::screenshot(window, "arama-sayfasi-banner-genis");

        // The periodic channel: a text, then a picture, each once.
        content::NotificationTimers& timers = content.notifications().timers();
        for (int i = 0; i < 3; ++i)
            timers.tick(content::NotificationSource::Periodic);
        QCOMPARE(program->notificationsSeen.size(), 3);
        QCOMPARE(program->notificationsSeen.at(1),
                 QStringLiteral("Yeni ürünler listemize göz atmayı unutmayın."));
        QVERIFY(program->notificationsSeen.at(2).startsWith("resim "));
        {
            QSqlQuery records(program->session.data().dbSirket());
            QVERIFY(records.exec("SELECT count(*), count(DISTINCT reklam_id) FROM tb_reklamdetay "
                                 "WHERE musteri_id = '120.01.001' AND terminal_no = 1"));
            QVERIFY(records.next());
            QCOMPARE(records.value(0).toInt(), 2);
            QCOMPARE(records.value(1).toInt(), 2);
        }

        window.toolButton("btnKampanya")->click();
        auto* campaign = window.findChild<content::ui::TKampanyaPage*>();
        QVERIFY(campaign->isVisible());
        QCOMPARE(campaign->kampanya().url(), QUrl("qrc:/content/pages/kampanya.html"));
        testsupport::screenshot(window, "kampanya-sayfasi-program");
        window.toolButton("btnKatalog")->click();
        auto* catalogues = window.findChild<content::ui::TKatalogPage*>();
        QVERIFY(catalogues->isVisible());
        QCOMPARE(catalogues->list().rowCount(), 3);
        catalogues->openRow(0);
        QCOMPARE(catalogues->browser().url(), QUrl("qrc:/content/pages/katalog-fren.html"));

        // Every position reloads at once; the program closes while they load.
        for (BannerPosition position :
             {BannerPosition::Left, BannerPosition::Right, BannerPosition::Footer}) {
            content::BannerRotation& rotation = *banners.rotation(position);
            while (!rotation.isLoading())
                rotation.tick();
        }
        program->prompts.answerQuestion(true);
        QVERIFY(window.close());
        program.reset();
        QVERIFY(!QSqlDatabase::connectionNames().join(',').contains("banner"));
    }

    void dealerWithSiblingsSwitchesWithinItsGroup() {
        DemoStation station(1);
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "ayar");
            raw.setDatabaseName(station.dir.filePath("siparis.db"));
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec("UPDATE tb_ayarlar SET COKLUCARI = 1"));
            raw.close();
        }
        QSqlDatabase::removeDatabase("ayar");
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        QVariantMap boundValues;
        QStringList lines;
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
        const QString group = session.user().AyniCari;
        QVERIFY(!group.isEmpty());
        window.ackCariSecim()->trigger();
        QCOMPARE(session.user().CariKodu, logins::kSibling2);
        QCOMPARE(boundValues.value("AYNIKOD").toString(), group);
        QVERIFY(!lines.join(' ').contains(group)); // bound, not written into the statement
        window.loginState().loginSucceeded = false;
        window.close();
    }

    void salesmanWithoutACustomerEndsTheProgram() {
        DemoStation station(0);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        session.setCustomerChooser([](int, const QStringList&, const QVariantMap&) { return QString(); });
        loginWhenAsked(logins::kSalesman, logins::kPassword);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 15000);
        QVERIFY(!window.loginState().loginSucceeded);
        QVERIFY(prompts.questions().isEmpty()); // no exit question
    }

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
        QVERIFY(prompts.messages().contains(QStringLiteral("Müşteri Tüm işlemlere Kilitli")));
        window.loginState().loginSucceeded = false;
        window.close();
    }

    void cancelledLoginEndsWithoutQuestions() {
        DemoStation station(0);
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(station.ini);
        app::ProgramSession session(window);
        auto* poll = new QTimer(this);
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

QTEST_MAIN(tst_Session)
#include "tst_Session.moc"
