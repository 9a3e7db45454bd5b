/*
 * Drives the catalogue search page through its edit box, buttons, menu actions and grid against a
 * demo server database, and checks the grid, the prompts, the layout and the rows the page writes
 * to TB_ARAMA. Each test builds a fresh page with makePage, which binds the page to the fixture's
 * database, user, properties, active-time counter and connection id, and records basket additions
 * in m_added. init resets the user, properties, prompts and m_added before every test, while the
 * demo server and its database live for the whole run. Several tests read TB_ARAMA's newest row by
 * rowid, so the search they just ran must be the last one logged.
 */
#include "catalog/columnprofile.h"
#include "catalog/ui/tabarama.h"
#include "catalog/ui/tamamlayiciurun.h"
#include "core/db/call.h"
#include "core/db/resultmodel.h"
#include "core/displayformat.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using catalog::ui::TabArama;

using testsupport::screenshot;

// The search page on the demo catalogue, driven through its controls as a user drives it.
class tst_SearchPage : public QObject {
    Q_OBJECT

    // First, so that no member (TProperties registers the client alias) reaches the workstation's own
    // machine store.
    testsupport::TemporaryMachineSettings m_machine;
    // Created once in initTestCase, so rows a test inserts or updates stay in the database for the
    // tests that follow unless the test removes them.
    std::unique_ptr<testsupport::DemoServer> m_demo;
    // Cleared in cleanupTestCase before the server is reset, so the connection is released while
    // its server still exists.
    QSqlDatabase m_db;
    // The page keeps a pointer to this user, so a field changed after makePage is seen the next
    // time the page rereads it, as the salesman test does before calling ApplyInstallationSetup.
    login::TProgramUser m_user;
    // Also passed to the page by pointer, so a test sets these fields before makePage to affect
    // how the page is built.
    core::TProperties m_properties;
    testsupport::ScriptedPrompts m_prompts;
    // Each entry is the hook's source and code joined by a colon, for example "liste:" followed by
    // the item code for an Enter in the grid.
    QStringList m_added; // what Enter and double-clicks sent to the basket
    // Read through context.activeSeconds when a search is logged. Given 7559 seconds, the log is
    // expected to hold 125, the whole minutes with the 59 leftover seconds dropped.
    qint64 m_activeSeconds = 0;

    // The context lambdas capture this, so they read m_db and m_activeSeconds when called rather
    // than when the page is built. The loads then run in a fixed order: supplier, brand and
    // main-category lists, display settings, grid values, and finally installation setup.
    std::unique_ptr<TabArama> makePage() {
        catalog::ui::SearchPageContext context;
        context.db = [this] { return m_db; };
        context.user = &m_user;
        context.properties = &m_properties;
        context.activeSeconds = [this] { return m_activeSeconds; };
        // A fixed connection id, which the search log test expects to find in LOGINID.
        context.connectionId = [] { return 77; };
        auto page = std::make_unique<TabArama>(std::move(context));
        catalog::ui::SearchPageHooks hooks;
        // Replaces the basket call with a recorder, so tests can check what Enter and
        // double-clicks would have added.
        hooks.siparisEkle = [this](const QString& code, const QString& source) {
            m_added << source + ":" + code;
        };
        page->setHooks(hooks);
        page->resize(1366, 640);
        page->actTedarikciLoad();
        page->actMarkaLoad();
        page->actAnaKategoriLoad();
        page->ApplyDisplaySettings({}, 0, 0);
        page->GetGridValues();
        page->ApplyInstallationSetup();
        return page;
    }

    // Finds a control by object name and aborts the whole run when it is missing, instead of
    // failing later on a null pointer.
    template <typename T> static T* child(TabArama& page, const char* name) {
        T* found = page.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Sends real key clicks into the focused box so the page's own edit handlers run as for
    // typing. The search test depends on this when it checks that typed lower case ends up upper
    // case.
    static void type(TabArama& page, const QString& text) {
        auto* box = child<QLineEdit>(page, "edtHizliArama");
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // rows. toString on that gives an empty string, which some tests guard against with isEmpty.
    QVariant scalar(const QString& query) {
        core::db::Call call(m_db, query);
        call.open();
        return call.isEof() ? QVariant() : call.value(0);
    }

    int columnOf(TabArama& page, const char* name) { return page.model().columnIndex(QLatin1String(name)); }

    // The width a control needs to show itself whole: a push button its caption and icon (some are
    // narrower than the style's usual button), a label or a check box its size hint; a box (edit,
    // drop-down) shows any width.
    static int neededWidth(const QWidget* control) {
        // For a push button the needed width is the text advance, plus icon width and 4 when an
        // icon is set, plus 8. For example, 60 pixels of text with a 16-pixel icon needs 60 + 20 +
        // 8 = 88.
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            return button->fontMetrics().horizontalAdvance(button->text()) + icon + 8;
        }
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control))
            return control->sizeHint().width();
        // Boxes return 0, so any width passes the width check for them.
        return 0;
    }

    // A double-click as a mouse makes it: the view acts only on a cell it saw pressed first.
    static void doubleClick(TabArama& page, const QModelIndex& cell) {
        // Unhidden first because a hidden column has no visual rect to click on.
        page.grid()->setColumnHidden(cell.column(), false); // whatever the user's profile shows
        page.grid()->scrollTo(cell);
        const QPoint at = page.grid()->visualRect(cell).center();
        QTest::mouseClick(page.grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(page.grid()->viewport(), Qt::LeftButton, {}, at);
    }

private Q_SLOTS:
    void initTestCase() {
        // One server for the whole run; every test shares its database.
        m_demo = std::make_unique<testsupport::DemoServer>(400, QStringLiteral("tst_SearchPage"));
        m_db = m_demo->db();
        // Messages go to the scripted prompts, where tests read lastMessage, instead of opening
        // dialogs.
        core::PromptService::install(&m_prompts);
    }
    void init() {
        m_user = {};
        // A dealer login whose user code equals its customer code; the search log is expected to
        // name this code as KULLID.
        m_user.CariKodu = server::demodata::logins::kDealer;
        m_user.KullaniciKodu = m_user.CariKodu;
        // Terminal 3 is what the log test expects in TERMINALNO.
        m_user.TerninalNo = 3;
        m_properties = core::TProperties();
        m_properties.StokDurum = 3;
        m_properties.StokDurumCaption = QStringLiteral("Merkez");
        // The column profile test expects the first stock-status column's header to be this
        // caption.
        m_properties.StokDurumCaption1 = QStringLiteral("Ankara");
        m_properties.StokDurumCaption2 = QStringLiteral("İzmir");
        m_prompts.clear();
        m_added.clear();
    }
    void cleanupTestCase() {
        // Uninstalled before the server goes, so no later prompt reaches the recorder of a
        // finished run.
        core::PromptService::install(nullptr);
        m_db = QSqlDatabase();
        m_demo.reset();
    }

    // A code search fills the grid with the customer's rows, logs the search and sends Enter's item
    // to the basket; the log names the criteria.
    void searchByCodeFillsTheGridAndLogs() {
        // OFFSET 5 picks the sixth active item with a picture in code order, a fixed item that
        // exists in the demo data.
        const QString code = scalar("SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF = 1 AND RESIM_VAR = 1 "
                                    "ORDER BY STOK_KODU LIMIT 1 OFFSET 5")
                                 .toString();
        auto page = makePage();
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // 2·3600 + 5·60 + 59 = 7559 seconds, which the log should record as 125.
        m_activeSeconds = 2 * 3600 + 5 * 60 + 59;
        type(*page, code.toLower());
        // Lower-case input is shown upper-cased by the box.
        QCOMPARE(child<QLineEdit>(*page, "edtHizliArama")->text(), code.toUpper());
        QTest::keyClick(child<QLineEdit>(*page, "edtHizliArama"), Qt::Key_Return);
        QVERIFY(page->model().rowCount() >= 1);
        QCOMPARE(page->model().text(0, "stok_kodu"), code);
        // Return in the box runs the search and moves focus to the grid, so the next Return goes
        // to the grid and adds the current row.
        QVERIFY(page->grid()->hasFocus());
        QTest::keyClick(page->grid(), Qt::Key_Return);
        QCOMPARE(m_added, QStringList{"liste:" + code});

        // Newest log row by rowid, that is, the search just run.
        core::db::Call log(m_db, "SELECT KULLID, TERMINALNO, KISIT1, SONUC, AKTIFSURE, LOGINID FROM TB_ARAMA "
                                 "ORDER BY rowid DESC LIMIT 1");
        log.open();
        QCOMPARE(log.value("KULLID").toString(), m_user.CariKodu);
        QCOMPARE(log.value("TERMINALNO").toInt(), 3);
        // The criterion is written as a label, an arrow and the upper-cased value in braces,
        // followed by a space.
        QCOMPARE(log.value("KISIT1").toString(), "[Hızlı Arama]->{" + code.toUpper() + "} ");
        // SONUC is expected to equal the number of rows the grid received.
        QCOMPARE(log.value("SONUC").toInt(), page->model().rowCount());
        QCOMPARE(log.value("AKTIFSURE").toDouble(), 125.0);
        QCOMPARE(log.value("LOGINID").toInt(), 77);
        screenshot(*page, "search-list");
    }

    // At the smallest screen the program must fit (the page is 1358 pixels wide in a 1366-pixel main
    // window) and at a wide one, every criterion, button and the exchange rates show whole and apart.
    void criteriaShowWhole_data() {
        QTest::addColumn<int>("width");
        // The row name is the screen width, and the value is that width less 8, as the page sits
        // in the main window.
        QTest::newRow("1366") << 1358;
        QTest::newRow("1920") << 1912;
    }
    void criteriaShowWhole() {
        QFETCH(int, width);
        m_properties.DovizVisible = true;
        auto page = makePage();
        catalog::ui::SearchPageHooks hooks = page->hooks();
        hooks.quickOrder = [] {}; // its button shows beside the others
        page->setHooks(hooks);
        page->ApplyDisplaySettings({}, 37.2, 34.35);
        page->resize(width, 640);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // A page that needs more would be squeezed by the main window (a window of its own grows).
        QVERIFY2(page->minimumSizeHint().width() <= width,
                 qPrintable(QString::number(page->minimumSizeHint().width())));
        QCOMPARE(page->width(), width);
        QList<QWidget*> controls;
        // Only the visible direct children of the criteria and exchange panels are checked.
        for (const char* panel : {"pnlKriter", "pnlDoviz"}) {
            QWidget* owner = child<QWidget>(*page, panel);
            for (QWidget* control : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->isVisible())
                    controls << control;
            }
        }
        // A lower bound, so a renamed or empty panel cannot pass with nothing to check.
        QVERIFY(controls.size() > 20);
        // Maps each control into page coordinates, so controls from the two panels can be compared
        // with each other.
        const auto placed = [&page](const QWidget* control) {
            return QRect(control->mapTo(page.get(), QPoint(0, 0)), control->size());
        };
        for (const QWidget* control : controls) {
            // Unnamed controls are reported by their text in failure messages.
            const QString name = control->objectName().isEmpty() ? control->property("text").toString()
                                                                 : control->objectName();
            QVERIFY2(control->width() >= neededWidth(control), qPrintable(name));
            QVERIFY2(page->rect().contains(placed(control)), qPrintable(name));
            // Every pair is compared in both orders; any overlap fails and names both controls.
            for (const QWidget* other : controls) {
                if (other != control)
                    QVERIFY2(!placed(control).intersects(placed(other)),
                             qPrintable(name + " / " + other->objectName()));
            }
        }
        screenshot(*page, QStringLiteral("search-criteria-%1").arg(width));
    }

    // "Hızlı Sipariş" shows only once the program wires the quick order, and runs it.
    void quickOrderButtonFollowsItsHook() {
        auto page = makePage();
        auto* button = child<QPushButton>(*page, "btnAramaHizliSiparis");
        // Hidden as long as no quickOrder hook is set.
        QVERIFY(button->isHidden());
        int opened = 0;
        // Copies the current hooks, so the basket recorder from makePage stays in place when
        // quickOrder is added.
        catalog::ui::SearchPageHooks hooks = page->hooks();
        hooks.quickOrder = [&opened] { ++opened; };
        page->setHooks(hooks);
        QVERIFY(!button->isHidden());
        button->click();
        QCOMPARE(opened, 1);
    }

    // Salesmen and office staff search for the chosen customer; the log names the salesman.
    void salesmanSearchesForTheCustomer() {
        m_user.Plasiyermi = "E";
        m_user.PlasiyerKodu = server::demodata::logins::kSalesman;
        m_user.KullaniciTipi = 1;
        // Search rights are turned off to show that they do not stop a salesman's search.
        m_user.Aramayapsin = false; // a dealer's right; salesmen always search
        auto page = makePage();
        const QString brand =
            scalar("SELECT MARKA FROM TB_STOKSABIT GROUP BY MARKA ORDER BY COUNT(*) DESC").toString();
        child<QComboBox>(*page, "cmbMarka")->setCurrentText(brand);
        page->actBul();
        QVERIFY(page->model().rowCount() > 0);
        core::db::Call log(m_db, "SELECT KULLID FROM TB_ARAMA ORDER BY rowid DESC LIMIT 1");
        log.open();
        // For a salesman the log names the salesman code rather than the customer.
        QCOMPARE(log.value(0).toString(), m_user.PlasiyerKodu);
        QVERIFY(!page->findChild<QAction*>("mnStokHareket")->isVisible()); // office staff only
        // The type is changed through the shared user, and ApplyInstallationSetup rereads it to
        // show the office-staff menu items.
        m_user.KullaniciTipi = 2;
        page->ApplyInstallationSetup();
        QVERIFY(page->findChild<QAction*>("mnStokHareket")->isVisible());
        QVERIFY(page->findChild<QAction*>("mnItemArama_Excel")->isVisible());
    }

    // Messages of refused and empty searches; a search without a named criterion says nothing.
    void refusalsAndEmptyResults_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kampanya");
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("message");
        // A status of -1 selects no status, so in these rows only the text can count as a
        // criterion. The exact messages include their leading and trailing spaces.
        QTest::newRow("no right") << false << "X" << false << -1 << "Arama yapma yetkiniz bulunmamaktadır";
        QTest::newRow("no criterion") << true << "" << false << -1 << "En az bir kriter seçmelisiniz...";
        QTest::newRow("unknown text")
            << true << "QQQZZZ999" << false << -1 << " QQQZZZ999 aramalı  ürün bulunamadı.. ";
        QTest::newRow("campaign only")
            << true << "QQQZZZ999" << true << -1 << " Kampanyalı  QQQZZZ999 aramalı  ürün bulunamadı.. ";
    }
    void refusalsAndEmptyResults() {
        QFETCH(bool, allowed);
        QFETCH(QString, text);
        QFETCH(bool, kampanya);
        QFETCH(int, durum);
        QFETCH(QString, message);
        m_user.Aramayapsin = allowed;
        auto page = makePage();
        page->show();
        child<QLineEdit>(*page, "edtHizliArama")->setText(text);
        child<QCheckBox>(*page, "chkKmp")->setChecked(kampanya);
        child<QComboBox>(*page, "cmbDurum")->setCurrentIndex(durum);
        const int logged = scalar("SELECT COUNT(*) FROM TB_ARAMA").toInt();
        page->actBul();
        QCOMPARE(m_prompts.lastMessage(), message);
        // A log row is expected only when the user has the right and there is either text or a
        // chosen status.
        const bool searched = allowed && (!text.isEmpty() || durum >= 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM TB_ARAMA").toInt(), logged + (searched ? 1 : 0));
        // The find button is enabled again after every outcome, whether refused, empty or found.
        QVERIFY(child<QPushButton>(*page, "btnBul")->isEnabled());
    }

    // "<" walks back through the searches and wraps after 21 presses; restoring does not search.
    void historyRestoresAndWraps() {
        auto page = makePage();
        page->show();
        auto* box = child<QLineEdit>(*page, "edtHizliArama");
        // Three searches put three entries in the history, with CCC3 as the newest.
        for (const QString text : {"AAA1", "BBB2", "CCC3"}) {
            box->setText(text);
            page->actBul();
        }
        const int logged = scalar("SELECT COUNT(*) FROM TB_ARAMA").toInt();
        auto* back = child<QPushButton>(*page, "btnOnceki");
        back->click();
        QCOMPARE(box->text(), QString("CCC3"));
        back->click();
        QCOMPARE(box->text(), QString("BBB2"));
        // Together with the two earlier presses this makes 22, which lands on CCC3 again, the same
        // as the first press.
        for (int i = 0; i < 20; ++i)
            back->click();
        QCOMPARE(box->text(), QString("CCC3"));
        // Unchanged count: walking the history restores criteria without searching or logging.
        QCOMPARE(scalar("SELECT COUNT(*) FROM TB_ARAMA").toInt(), logged);
    }

    // An equivalents search (double-click on the equivalent icon) lists the group, is logged and
    // stays out of the history.
    void equivalentDoubleClickListsTheGroup() {
        // The first active item whose equivalence group has at least two active members, so
        // listing the group gives more than one row.
        const QString code =
            scalar("SELECT S.STOK_KODU FROM TB_STOKSABIT S WHERE S.AKTIF = 1 AND S.MUADILID <> 0 AND "
                   "(SELECT COUNT(*) FROM TB_STOKSABIT M WHERE M.MUADILID = S.MUADILID AND M.AKTIF = 1) > 1 "
                   "ORDER BY S.STOK_KODU LIMIT 1")
                .toString();
        QVERIFY(!code.isEmpty());
        auto page = makePage();
        page->show();
        child<QLineEdit>(*page, "edtHizliArama")->setText(code);
        page->actBul();
        const int row = 0;
        // A positive muadil value marks a row that has equivalents, which the double-click relies
        // on.
        QVERIFY(page->model().number(row, "muadil") > 0);
        const QString group = page->model().text(row, "muadil_kod");
        const QModelIndex cell = page->model().index(row, columnOf(*page, "grdAramaViewmuadil"));
        doubleClick(*page, cell);
        QVERIFY(page->model().rowCount() > 1);
        for (int r = 0; r < page->model().rowCount(); ++r)
            QCOMPARE(page->model().text(r, "muadil_kod"), group);
        QVERIFY(m_added.isEmpty());
        // The equivalents search leaves no criterion in the equivalents box.
        QVERIFY(child<QLineEdit>(*page, "edtMuadil")->text().isEmpty());
        core::db::Call log(m_db, "SELECT KISIT1 FROM TB_ARAMA ORDER BY rowid DESC LIMIT 1");
        log.open();
        QCOMPARE(log.value(0).toString(), "[Muadil]->{" + group + "} ");
        // One back press restores the code search rather than the group search, because the group
        // search was not added to the history.
        child<QPushButton>(*page, "btnOnceki")->click();
        QCOMPARE(child<QLineEdit>(*page, "edtHizliArama")->text(), code); // the search before
        // A double-click on an ordinary cell adds the row's item.
        const QModelIndex name = page->model().index(1, columnOf(*page, "grdAramaViewStokAdi"));
        doubleClick(*page, name);
        QCOMPARE(m_added, QStringList{"liste:" + page->model().text(1, "stok_kodu")});
    }

    // With MUADIL_AYRIEKRAN on, "Muadillerini Göster" (Ctrl+D) and the cell open the equivalents
    // window for the row's group and leave the list as it is; a row without equivalents does neither.
    void equivalentWindowSettingOpensTheWindow() {
        // With this setting the equivalents are expected to open in the window hook instead of
        // replacing the list.
        m_properties.MuadilUygulama = true;
        auto page = makePage();
        QStringList opened;
        catalog::ui::SearchPageHooks hooks = page->hooks();
        hooks.showEquivalentWindow = [&opened](const QString& group) { opened << group; };
        page->setHooks(hooks);
        page->show();
        const QString code = scalar("SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF = 1 AND MUADILID <> 0 "
                                    "ORDER BY STOK_KODU LIMIT 1")
                                 .toString();
        const QString lone = scalar("SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF = 1 AND MUADILID = 0 "
                                    "ORDER BY STOK_KODU LIMIT 1")
                                 .toString();
        child<QLineEdit>(*page, "edtHizliArama")->setText(code);
        page->actBul();
        const int rows = page->model().rowCount();
        const int row = 0;
        QCOMPARE(page->model().text(row, "stok_kodu"), code);
        // The menu action works on the grid's current row, so a row is selected before it is
        // triggered.
        page->grid()->setCurrentIndex(page->model().index(row, 1));
        page->findChild<QAction*>("mnMuadil")->trigger();
        doubleClick(*page, page->model().index(row, columnOf(*page, "grdAramaViewmuadil")));
        const QString group = page->model().text(row, "muadil_kod");
        // Two entries: one from the menu action and one from the cell double-click, both for the
        // same group.
        QCOMPARE(opened, (QStringList{group, group}));
        QCOMPARE(page->model().rowCount(), rows);
        QVERIFY(child<QLineEdit>(*page, "edtMuadil")->text().isEmpty());

        child<QLineEdit>(*page, "edtHizliArama")->setText(lone);
        page->actBul();
        // An item outside every group shows 0 in muadil, and neither the action nor the cell is
        // expected to open anything for it.
        QCOMPARE(page->model().text(0, "muadil"), QString("0"));
        page->grid()->setCurrentIndex(page->model().index(0, 1));
        page->findChild<QAction*>("mnMuadil")->trigger();
        doubleClick(*page, page->model().index(0, columnOf(*page, "grdAramaViewmuadil")));
        QCOMPARE(opened.size(), 2);
        QVERIFY(m_added.isEmpty());
    }

    // The "T" cell of an item in a complementary group opens its groups; a double-click on one lists
    // exactly the group's members and leaves no criterion behind. A row outside every group opens
    // nothing.
    void complementaryCellSearchesTheGroup() {
        auto page = makePage();
        QStringList opened;
        catalog::ui::SearchPageHooks hooks = page->hooks();
        hooks.showComplementary = [&opened](const QString& code) { opened << code; };
        page->setHooks(hooks);
        page->show();
        // The lowest-coded active item in any complementary group; lone is the lowest active item
        // in none.
        const QString code = scalar("SELECT MIN(D.stok_kodu) FROM tb_tamamlayici_urundetay D "
                                    "JOIN TB_STOKSABIT S ON S.STOK_KODU = D.stok_kodu WHERE S.AKTIF = 1")
                                 .toString();
        const QString lone =
            scalar("SELECT MIN(STOK_KODU) FROM TB_STOKSABIT S WHERE AKTIF = 1 AND NOT EXISTS "
                   "(SELECT 1 FROM tb_tamamlayici_urundetay D WHERE D.stok_kodu = S.STOK_KODU)")
                .toString();
        QVERIFY(!code.isEmpty());
        // The lone item runs first, so any wrong open would appear in opened before the grouped
        // item's two entries.
        for (const QString& item : {lone, code}) {
            child<QLineEdit>(*page, "edtHizliArama")->setText(item);
            page->actBul();
            QCOMPARE(page->model().text(0, "stok_kodu"), item);
            doubleClick(*page, page->model().index(0, columnOf(*page, "grdAramaViewtamamlayici")));
            page->grid()->setCurrentIndex(page->model().index(0, 1));
            page->findChild<QAction*>("mnTamamlayici")->trigger();
        }
        QCOMPARE(opened, (QStringList{code, code}));

        // The window is given a callback into the page's complementary search, the path a
        // double-click in it takes.
        catalog::ui::TfrmTamamlayiciUrun window(
            m_db, code, [&page](const QString& criterion) { page->searchComplementary(criterion); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grid()->model()->rowCount() > 0);
        screenshot(window, "TfrmTamamlayiciUrun-demo");
        // The group id of the window's first row, used to list that group's active members
        // directly.
        const int group =
            static_cast<core::db::ResultModel*>(window.grid()->model())->value(0, "tamamlayici_id").toInt();
        // The stock list shows active items only.
        core::db::Call active(m_db,
                              "SELECT D.stok_kodu FROM tb_tamamlayici_urundetay D JOIN TB_STOKSABIT S "
                              "ON S.STOK_KODU = D.stok_kodu WHERE S.AKTIF = 1 AND D.tamamlayici_id = :G");
        active.bind("G", group).open();
        QStringList expected;
        for (; !active.isEof(); active.next())
            expected << active.value(0).toString();
        QVERIFY(expected.size() >= 2);
        // Calls the window's double-click handler directly for its first row, which should run the
        // callback.
        window.grdTamamlayiciDblClick(window.grid()->model()->index(0, 0));
        QStringList listed;
        for (int r = 0; r < page->model().rowCount(); ++r)
            listed << page->model().text(r, "stok_kodu");
        // Both lists are sorted because the grid's order need not match the query's order.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        QVERIFY(child<QLineEdit>(*page, "edtTamamlayici")->text().isEmpty());
        QVERIFY(child<QLineEdit>(*page, "edtHizliArama")->text().isEmpty());
    }

    // Vehicle make reloads the models; clearing empties every criterion and the grid.
    void vehicleModelsAndClear() {
        auto page = makePage();
        page->show();
        auto* make = child<QComboBox>(*page, "cmbAracMarka");
        auto* model = child<QComboBox>(*page, "cmbModel");
        // Index 0 is the empty entry, so at least two entries are needed to choose a make.
        QVERIFY(make->count() > 1);
        make->setCurrentIndex(1);
        QVERIFY(model->count() > 0);
        // Choosing the empty make clears the model list.
        make->setCurrentIndex(0); // the empty entry
        QCOMPARE(model->count(), 0);
        make->setCurrentIndex(1);
        model->setCurrentIndex(0);
        page->actBul();
        QVERIFY(page->model().rowCount() > 0);
        for (int r = 0; r < page->model().rowCount(); ++r)
            QVERIFY(page->model().text(r, "arac_marka").contains(make->currentText()));
        // A box is checked so that actTemizle has something to clear; vrtkontrol being false
        // afterwards means no criterion is left.
        child<QCheckBox>(*page, "chkYeni")->setChecked(true);
        page->actTemizle();
        QVERIFY(!page->vrtkontrol());
        QCOMPARE(page->model().rowCount(), 0);
        // The model is closed as well as empty.
        QVERIFY(!page->model().isOpen());
        QCOMPARE(model->count(), 0);
    }

    // Catalogue view: the pictures' procedure, wide picture column with the items' pictures; back to
    // the list with the second press. Without a criterion the switch refuses.
    void catalogueViewSwitch() {
        auto page = makePage();
        page->show();
        auto* button = child<QPushButton>(*page, "btnGorunum");
        QVERIFY(button->isVisible());
        button->click();
        // The first press is refused because no criterion is set, and the view stays the list.
        QCOMPARE(m_prompts.lastMessage(), QString("En az bir kriter seçmelisiniz..."));
        QVERIFY(!page->catalogueView());

        const QString brand =
            scalar("SELECT MARKA FROM TB_STOKSABIT WHERE RESIM_VAR = 1 GROUP BY MARKA ORDER BY COUNT(*) DESC")
                .toString();
        child<QComboBox>(*page, "cmbMarka")->setCurrentText(brand);
        button->click();
        QVERIFY(page->catalogueView());
        // The catalogue view loads through this procedure.
        QCOMPARE(page->procedureName(), QString("ap_ListeNew"));
        QCOMPARE(button->text(), QString("Liste Görünüm"));
        const int picture = columnOf(*page, "grdAramaViewResim");
        // The picture column is 200 pixels wide in catalogue view and 42 in list view.
        QCOMPARE(page->grid()->columnWidth(picture), 200);
        int withPicture = -1;
        // Finds the first row whose IMG is "1", meaning the item should have a picture to show.
        for (int r = 0; r < page->model().rowCount() && withPicture < 0; ++r)
            if (page->model().text(r, "IMG") == "1")
                withPicture = r;
        QVERIFY(withPicture >= 0);
        // The picture is delivered as the decoration of the cell, not as its text.
        const QVariant shown = page->model().index(withPicture, picture).data(Qt::DecorationRole);
        QVERIFY(shown.canConvert<QPixmap>() && !shown.value<QPixmap>().isNull());
        page->grid()->scrollTo(page->model().index(withPicture, picture));
        screenshot(*page, "search-catalogue");
        button->click();
        QVERIFY(!page->catalogueView());
        QCOMPARE(page->grid()->columnWidth(picture), 42);
        QCOMPARE(button->text(), QString("Katalog Görünüm"));
    }

    // The product panel follows the focused row; its memo refuses copying.
    void productPanelAndCopyRefusal() {
        auto page = makePage();
        page->show();
        auto* panel = child<QGroupBox>(*page, "pnlIskonto");
        QVERIFY(!panel->isVisible());
        const QString brand =
            scalar("SELECT MARKA FROM TB_STOKSABIT GROUP BY MARKA ORDER BY COUNT(*) DESC").toString();
        child<QComboBox>(*page, "cmbMarka")->setCurrentText(brand);
        page->actBul();
        // ackIskonto opens the panel, which stays hidden until then.
        page->ackIskonto();
        QVERIFY(panel->isVisible());
        page->grid()->setCurrentIndex(page->model().index(2, 1));
        // The label is expected to show row 2's list price in this grouped two-decimal format.
        const QString price =
            core::formatNumber(page->model().number(2, "LISTE_FIAT"), QStringLiteral(",0.00;-,0.00"));
        QCOMPARE(child<QLabel>(*page, "numListeFiyati")->text(), price);
        auto* memo = child<QPlainTextEdit>(*page, "mmBilgi");
        // The clipboard is preset to known text, so ending empty shows that Ctrl+C in the memo
        // cleared it rather than doing nothing.
        QApplication::clipboard()->setText("gizli");
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        screenshot(*page, "search-panel");

        // "Stok Kodu Kopyala" copies the focused cell of the grid.
        page->grid()->setFocus();
        page->grid()->setCurrentIndex(page->model().index(2, columnOf(*page, "grdAramaViewstokkodu")));
        page->stokKoduKopyala();
        QCOMPARE(QApplication::clipboard()->text(), page->model().text(2, "stok_kodu"));
    }

    // The column profile decides the grid's columns; a locked column stays hidden.
    void columnProfileHidesColumns() {
        // Sets this dealer's column profile in the database. The update stays in place for the
        // tests after this one.
        core::db::Call(m_db, "UPDATE TB_CARISABIT SET kl_marka = 0, kl_stok_durumu = 1, kl_bakiye = 2, "
                             "kl_baslik = 'Fiyatınız' WHERE CARI_KOD = :K")
            .bind("K", m_user.CariKodu)
            .execute();
        auto page = makePage();
        // With these values the brand and balance columns are expected hidden, the second
        // stock-status column shown and the third hidden.
        QVERIFY(page->grid()->isColumnHidden(columnOf(*page, "grdAramaViewMarka")));
        QVERIFY(page->grid()->isColumnHidden(columnOf(*page, "grdAramaViewBakiye")));
        QVERIFY(!page->grid()->isColumnHidden(columnOf(*page, "grdAramaViewStokDurumu2")));
        QVERIFY(page->grid()->isColumnHidden(columnOf(*page, "grdAramaViewStokDurumu3")));
        const int price = columnOf(*page, "grdAramaViewSizinFiat");
        QCOMPARE(page->model().headerData(price, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Fiyatınız"));
        QCOMPARE(page->model()
                     .headerData(columnOf(*page, "grdAramaViewStokDurumu1"), Qt::Horizontal, Qt::DisplayRole)
                     .toString(),
                 QString("Ankara"));
        // After these permissions the picture column is expected hidden whatever the profile says.
        page->applyPermissions(false, true, false);
        QVERIFY(page->grid()->isColumnHidden(columnOf(*page, "grdAramaViewResim")));
    }

    // A list cut off at the server's limit says so; a shorter one and a cleared page do not.
    void aListAtTheLimitSaysItIsCutOff() {
        // Inserts 1010 active items, ZKP-0001 to ZKP-1010, all named ZEKAPAK, so a search for the
        // name stops at catalog::kListLimit.
        core::db::Call(m_db,
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1010) "
                       "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ARAMA_KODU, ARAMA_ADI, AKTIF) "
                       "SELECT printf('ZKP-%04d', I), 'ZEKAPAK', 'ELRING', printf('ZKP%04d', I), "
                       "'ZEKAPAK', 1 FROM N")
            .execute();
        auto page = makePage();
        page->show();
        auto* note = child<QLabel>(*page, "lblListeSiniri");
        type(*page, "zekapak");
        page->actBul();
        // The row count equals the limit exactly, and the cut-off note shows.
        QCOMPARE(page->model().rowCount(), catalog::kListLimit);
        QVERIFY(note->isVisible());
        screenshot(*page, "search-limit");
        type(*page, "ZKP-000");
        page->actBul();
        // ZKP-000 matches ZKP-0001 to ZKP-0009, nine rows, below the limit, so the note hides.
        QCOMPARE(page->model().rowCount(), 9);
        QVERIFY(!note->isVisible());
        type(*page, "zekapak");
        page->actBul();
        QVERIFY(note->isVisible());
        // Clearing the page also hides the note.
        page->actTemizle();
        QVERIFY(!note->isVisible());
        // Removes the inserted items so later runs and tests do not see them.
        core::db::Call(m_db, "DELETE FROM TB_STOKSABIT WHERE STOK_KODU LIKE 'ZKP-%'").execute();
    }
};

// Creates the application object that the widgets need and runs every slot test in declaration
// order.
QTEST_MAIN(tst_SearchPage)
#include "tst_SearchPage.moc"
