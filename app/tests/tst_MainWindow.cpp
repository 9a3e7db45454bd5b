/*
 * Tests the main window TfrmListeMain, its modal backdrop and WindowProperties, with one temporary
 * Ayarlar.ini path and one temporary machine-settings store shared by all test functions of the
 * object. The checks cover the default tool button layout and page switching, full captions and no
 * overflow at two common screen sizes, the question asked when closing with a filled basket,
 * darkening behind modal dialogs only when turned on, per-brand restoring of window state, and the
 * active-time clock. Windows are built on the stack inside each test, so each starts from the same
 * settings file path.
 */
#include "app/listemain.h"
#include "app/modalbackdrop.h"
#include "app/windowproperties.h"
#include "core/ui/arkaplan.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using app::TfrmListeMain;

namespace {

// Saves a PNG only when SIPARIS_SCREENSHOTS names a folder; without it nothing is written.
void keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Collects the object names of the widgets behind the visible actions of tbrMain, in toolbar
// order.
QStringList visibleMainButtons(TfrmListeMain& window) {
    QStringList names;
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbrMain"));
    for (QAction* action : bar->actions()) {
        if (action->isVisible())
            names << bar->widgetForAction(action)->objectName();
    }
    return names;
}

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private:
    // Live for the whole run, so every test function shares the same machine settings and settings
    // file path.
    testsupport::TemporaryMachineSettings m_machine;
    QTemporaryDir m_dir;
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }

private Q_SLOTS:
    void initTestCase() {
        // Qt's test mode sends QStandardPaths locations to test folders, so stored window
        // properties do not touch the user's own.
        QStandardPaths::setTestModeEnabled(true); // window properties go to a throw-away place
    }

    void frame() {
        TfrmListeMain window(settingsFile());
        // Seven buttons are shown by default in this order; the eight checked next stay hidden
        // until turned on.
        QCOMPARE(visibleMainButtons(window), QStringList({"btnSepet", "btnFinans", "btnStok", "btnSiparis",
                                                          "btnArama", "btnKatalog", "btnIstekSikayet"}));
        for (const char* button : {"btnKampanya", "btnTaccat", "btnPlasiyer", "btnSatisDestek", "btnOemFiyat",
                                   "btnSanalPos", "btnIade", "btnMusteriBilgi"})
            QVERIFY2(!window.isToolButtonVisible(QLatin1String(button)), button);
        window.setToolButtonVisible(QStringLiteral("btnPlasiyer"), true);
        // The shown button lands at position 6, ahead of btnIstekSikayet: the order is fixed, not
        // the order of showing.
        QCOMPARE(visibleMainButtons(window).at(6), QStringLiteral("btnPlasiyer"));

        auto* work = window.findChild<QStackedWidget*>(QStringLiteral("pgcWorkArea"));
        // Twelve pages, starting on Arama; clicking a button shows its page and checks that button
        // while unchecking the others.
        QCOMPARE(work->count(), 12);
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::Arama);
        window.toolButton(QStringLiteral("btnSepet"))->click();
        QCOMPARE(work->currentWidget()->objectName(), QStringLiteral("tabSepet"));
        QVERIFY(window.toolButton(QStringLiteral("btnSepet"))->isChecked());
        QVERIFY(!window.toolButton(QStringLiteral("btnArama"))->isChecked());

        // Status panels 0 to 5 exist and index 6 gives null.
        for (int i = 0; i < 6; ++i)
            QVERIFY(window.statusPanel(i));
        QVERIFY(!window.statusPanel(6));
        for (const char* bar : {"tbrKucuk1", "tbrKucuk2", "tbrKucuk3", "tbrKucuk4"})
            QCOMPARE(window.findChild<QToolBar*>(QLatin1String(bar))->actions().size(), 2);
        QCOMPARE(window.toolButton(QStringLiteral("btnHakkinda"))->toolTip(), QStringLiteral("Pyx Yazılım"));
    }

    void looksFinishedAtCommonSizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    // Fills the customer label and status panels with long texts and turns on every optional
    // button, the widest layout.
    void looksFinishedAtCommonSizes() {
        QFETCH(QSize, size);
        TfrmListeMain window(settingsFile());
        window.findChild<QLabel*>(QStringLiteral("lblMusteriAdi"))
            ->setText(QStringLiteral("120.01.003 - ŞAHİN OTO YEDEK PARÇA LTD. ŞTİ."));
        window.statusPanel(0)->setText(QStringLiteral("120.01.003"));
        window.statusPanel(1)->setText(QStringLiteral("ŞAHİN OTO YEDEK PARÇA LTD. ŞTİ."));
        window.statusPanel(2)->setText(QStringLiteral("1"));
        window.statusPanel(5)->setText(
            QStringLiteral("Siparişleriniz saat 16:00'ya kadar aynı gün sevk edilir."));
        // The widest case: every button a setting or a right can show.
        for (const char* button : {"btnKampanya", "btnTaccat", "btnPlasiyer", "btnSatisDestek", "btnSanalPos",
                                   "btnIade", "btnMusteriBilgi"})
            window.setToolButtonVisible(QLatin1String(button), true);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Every visible tool button shows its whole caption at this width.
        for (QToolButton* button :
             window.findChild<QToolBar*>(QStringLiteral("tbrMain"))->findChildren<QToolButton*>()) {
            // A caption is whole when the button is at least as wide as the text measured with its
            // own font.
            if (button->isVisible() && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->fontMetrics().size(0, button->text()).width(),
                         qPrintable(button->objectName()));
        }
        // No button of the small bars is pushed into an overflow menu.
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                // A visible action whose widget is hidden has been moved into the toolbar's
                // overflow menu.
                if (action->isVisible())
                    QVERIFY2(bar->widgetForAction(action)->isVisible(), qPrintable(bar->objectName()));
            }
        }
        // Named for example anaekran-1366x768.
        keepScreenshot(&window, QStringLiteral("anaekran-%1x%2").arg(size.width()).arg(size.height()));
        window.loginState().loginSucceeded = false;
        window.close();
    }

    // The first answer, no, keeps the window open, switches to the basket page and logs nothing
    // out; the second, yes, closes it and calls logout once with connection id 42; two questions
    // in all.
    void closingWithABasketGoesBackToIt() {
        testsupport::ScriptedPrompts prompts;
        TfrmListeMain window(settingsFile());
        int logouts = 0;
        window.setLogout([&](int id) {
            QCOMPARE(id, 42);
            ++logouts;
        });
        window.setBasketHasItems([] { return true; });
        window.setAskAboutBasket(true);
        window.loginState() = {.loginSucceeded = true, .fBaglantiID = 42};
        window.show();
        prompts.answerQuestion(false);
        QVERIFY(!window.close());
        QCOMPARE(window.currentPage(), TfrmListeMain::Page::Sepet);
        QCOMPARE(logouts, 0);
        prompts.answerQuestion(true);
        QVERIFY(window.close());
        QCOMPARE(logouts, 1);
        QCOMPARE(prompts.questions().size(), 2);
    }

    // By default a modal dialog leaves the backdrop hidden; once darkening is on, the backdrop
    // stays while any modal dialog, nested or not, is open, and the depth count returns to 0 when
    // the last one closes.
    void backdropOnlyWhenTheInstallationWantsIt() {
        TfrmListeMain window(settingsFile());
        core::ui::TFormArkaplan backdrop;
        window.setBackdrop(&backdrop);
        window.modalBackdrop()->install();
        window.show();
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(!backdrop.isVisible());
        dialog.hide();

        window.setDarkenBehindModals(true);
        dialog.show();
        QVERIFY(backdrop.isVisible());
        QDialog inner(&dialog);
        inner.setModal(true);
        inner.show();
        inner.hide();
        QVERIFY(backdrop.isVisible()); // the outer dialog is still open
        dialog.hide();
        QVERIFY(!backdrop.isVisible());
        QCOMPARE(window.modalBackdrop()->depth(), 0);
        window.loginState().loginSucceeded = false;
    }

    // Only the check box marked with kKeepStateProperty and the grid's column widths are stored;
    // the other check box is not restored, and a store under another brand name restores nothing.
    void windowPropertiesSurviveARun() {
        QWidget form;
        form.setObjectName(QStringLiteral("frmDeneme"));
        auto* box = new QCheckBox(&form);
        box->setObjectName(QStringLiteral("chkKilitliler"));
        box->setProperty(app::WindowProperties::kKeepStateProperty, true);
        auto* criterion = new QCheckBox(&form); // a check box that starts afresh every run
        criterion->setObjectName(QStringLiteral("chkKmp"));
        QStandardItemModel model(1, 3);
        auto* grid = new QTableView(&form);
        grid->setObjectName(QStringLiteral("grdOnay"));
        grid->setModel(&model);
        box->setChecked(true);
        criterion->setChecked(true);
        grid->horizontalHeader()->resizeSection(1, 217);
        app::WindowProperties(QStringLiteral("Deneme")).store(&form);

        box->setChecked(false);
        criterion->setChecked(false);
        grid->horizontalHeader()->resizeSection(1, 50);
        app::WindowProperties(QStringLiteral("BaskaMarka")).restore(&form);
        QVERIFY(!box->isChecked()); // another brand's store holds nothing for this window
        app::WindowProperties(QStringLiteral("Deneme")).restore(&form);
        QVERIFY(box->isChecked());
        QVERIFY(!criterion->isChecked());
        QCOMPARE(grid->horizontalHeader()->sectionSize(1), 217);
    }

    void activeClockFollowsTheApplication() {
        TfrmListeMain window(settingsFile());
        QVERIFY(!window.isApplicationActive());
        // Activating starts the active clock and deactivating stops it; a second deactivation adds
        // no time, and the time label holds eight characters.
        window.ActivePrg();
        QVERIFY(window.isApplicationActive());
        window.DeactivePrg();
        QVERIFY(!window.isApplicationActive());
        const qint64 kept = window.activeSeconds();
        window.DeactivePrg();
        QCOMPARE(window.activeSeconds(), kept);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblAktifSure"))->text().size(), 8);
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
