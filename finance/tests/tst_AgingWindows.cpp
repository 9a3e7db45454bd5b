/*
 * Drives the aging windows against a seeded test server: the special aging tab for one dealer, the
 * regional aging list with its row menu and filter, the customer card, and the printed aging
 * report written as PDF. Each test builds its window from a fixture user and, through context(), a
 * database getter bound to the one shared server, so all tests read the rows seeded once in
 * initTestCase. Screenshots and PDFs go to the folder named by SIPARIS_SCREENSHOTS.
 */
#include "agingfixture.h"
#include "finance/aging.h"
#include "finance/agingreport.h"
#include "finance/ui/bolgeyaslandirma.h"
#include "finance/ui/musteribilgi.h"
#include "finance/ui/yaslandirmahesaplama.h"
#include "testsupport/screenshot.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

// Test files keep their screenshots through testsupport::screenshot (SIPARIS_SCREENSHOTS).
class tst_AgingWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seeding runs once before the first test, so the counts and sums every later test expects
    // come from this one data set.
    void initTestCase() { seedAgingFixture(m_server); }

    // Showing the tab reads the current customer: the two due invoices are red, the one not yet due
    // is plain, and the customer counts as overdue.
    void specialViewPaintsDueRowsRed() {
        login::TProgramUser user = agingDealer("C1");
        finance::ui::TabYaslandirma tab(context(user));
        tab.resize(1100, 420);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        const auto* grid = tab.findChild<QTableView*>("grdYaslandirmaHesapView");
        // The colour check goes by row position, so it relies on the model listing C1's two due
        // invoices ahead of the one not yet due.
        QCOMPARE(grid->model()->rowCount(), 3);
        QList<bool> red;
        for (int row = 0; row < 3; ++row)
            red << (grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>() ==
                    finance::SpecialAgingModel::dueColor());
        QCOMPARE(red, QList<bool>({true, true, false}));
        QCOMPARE(tab.findChild<QLineEdit*>("edtUnvan")->text(), QStringLiteral("Birinci Oto"));
        QCOMPARE(tab.findChild<QLineEdit*>("edtVadeKontrolTutar")->text(), QStringLiteral("650,50"));
        QVERIFY(tab.YaslandirmaRaporu2("C1"));
        testsupport::screenshot(tab, "yaslandirma-hesaplama");
    }

    // "Yenile" lists the salesman's customers with the footer sums; the row menu hands the selected
    // customer to the statement and the aging report; the navigator's filter narrows the rows.
    void regionalListAndItsMenu() {
        login::TProgramUser user = agingSalesman("P1");
        QStringList statements, reports;
        finance::ui::AgingContext ctx = context(user);
        // The tab is declared after these lists, so it is destroyed first and the lambdas that
        // capture them by reference never outlive them.
        ctx.accountStatement = [&statements](const QString& code) { statements << code; };
        ctx.agingReport = [&reports](const QString& code) { reports << code; };
        finance::ui::TabBolgeYaslandirma tab(ctx);
        tab.resize(1500, 300);
        tab.show();
        tab.findChild<QPushButton*>("btnYaslandirmaYenile")->click();
        auto* grid = tab.findChild<QTableView*>("grdYaslandirmaView");
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(tab.findChild<QLabel*>("lblYaslandirmaToplam")->text().contains("Bakiye: 750,75"));
        // Row 1 is picked and its code read back through currentCustomer(), so both menu actions
        // are checked against the same customer whatever order the rows come in.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        const QString chosen = tab.currentCustomer();
        tab.findChild<QAction*>("mnCariHareketGoster")->trigger();
        tab.findChild<QAction*>("mnYaslandirmaGoster")->trigger();
        QCOMPARE(statements, QStringList{chosen});
        QCOMPARE(reports, QStringList{chosen});
        testsupport::screenshot(tab, "bolge-yaslandirma");
        // Typing into the filter narrows the grid with no button press; of the two customers only
        // C2 matches "konya", and it becomes the current customer.
        tab.findChild<QLineEdit*>("edtFiltre")->setText(QStringLiteral("konya"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(tab.currentCustomer(), QStringLiteral("C2"));
    }

    // A customer without a district shows the province followed by " / ".
    void customerCard() {
        login::TProgramUser user = agingSalesman("P1");
        user.Cariisim = QStringLiteral("Birinci Oto");
        user.CariAdres = QStringLiteral("Sanayi Sitesi 4");
        user.CariIl = QStringLiteral("Ankara");
        user.CariTel = QStringLiteral("0312 000 00 01");
        finance::ui::TfrmMusteriBilgi card(user);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.findChild<QTextEdit*>("memILILCE")->toPlainText(), QStringLiteral("Ankara / "));
        QCOMPARE(card.findChild<QTextEdit*>("memUnvan")->toPlainText(), QStringLiteral("Birinci Oto"));
        testsupport::screenshot(card, "musteri-bilgi");
        QTest::keyClick(&card, Qt::Key_Escape);
        QVERIFY(!card.isVisible());
    }

    // The printed report, complete and with its totals unread, as PDF files beside the screenshots.
    void printedReport() {
        login::TProgramUser user = agingSalesman("P1");
        const finance::AgingStore store(m_server.db(), user);
        const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("SIPARIS_SCREENSHOTS is not set");
        finance::AgingReport report = store.report("C1");
        // The first pass paints the complete report; the error text is set only after it, so the
        // second file, the "eksik" one, carries the unread totals.
        for (const char* name : {"yaslandirma-raporu", "yaslandirma-raporu-eksik"}) {
            QPdfWriter writer(QDir(folder).filePath(QLatin1String(name) + ".pdf"));
            core::print::prepareA4(writer);
            // Both the complete and the incomplete report are expected to make paintAgingReport
            // return 1.
            QCOMPARE(finance::paintAgingReport(report, {QStringLiteral("Velmar Otomotiv"), true}, writer), 1);
            report.totalsError = QStringLiteral("Gecikme günü ve ödeme tarihi okunamadı.");
        }
    }

private:
    // The context keeps a raw pointer to the caller's user, so that user must outlive every window
    // built from it; each test keeps it as a local declared before its window. The db getter asks
    // m_server on each call instead of holding a handle.
    finance::ui::AgingContext context(login::TProgramUser& user) {
        finance::ui::AgingContext ctx;
        ctx.db = [this] { return m_server.db(); };
        ctx.user = &user;
        return ctx;
    }

    testsupport::TestServer m_server;
};

QTEST_MAIN(tst_AgingWindows)
#include "tst_AgingWindows.moc"
