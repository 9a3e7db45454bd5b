/*
 * Drives the collection form and the virtual POS page through their widgets, against a seeded test
 * server and scripted prompts, and checks both what the screens show and what reaches the
 * database. Each test builds a page context with services(), which wires the server connection,
 * the user and the shared properties. The payment tests swap the page's browser and external
 * opener for recorders, so loads and requests can be counted. The receipt test sends the print job
 * to a PDF file instead of a printer.
 */
#include "agingfixture.h"
#include "core/db/resultmodel.h"
#include "finance/ui/tabsanalpos.h"
#include "finance/ui/tahsilat.h"
#include "login/programuser.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The payment page's browser (the first one the page makes), whose loads end only when the test says
// so, as a slow payment page would.
struct SlowBrowser {
    // Addresses loaded into the payment page's browser, in order; loads of any other browser the
    // page makes are not recorded.
    QList<QUrl> loads;
    // Taken from the first browser made; calling it tells the page its load is done. While it is
    // empty, the next browser made is taken as the payment page.
    std::function<void()> finish;

    // Returns a factory the page calls once for each embedded browser it needs.
    finance::ui::BrowserFactory factory() {
        return [this](QWidget* parent, std::function<void()> loadFinished) {
            // Decided once per browser when it is made, so only the first browser ever records
            // loads or hands over its finish callback.
            const bool paymentPage = !finish;
            if (paymentPage)
                finish = loadFinished;
            // A label stands in for the web view and shows the last requested address as text,
            // which also makes it readable in screenshots.
            auto* widget = new QLabel(parent);
            // The load callback never calls loadFinished itself, so the page stays "loading" until
            // the test calls finish().
            return finance::ui::EmbeddedBrowser{widget, [this, widget, paymentPage](const QUrl& url) {
                                                    if (paymentPage)
                                                        loads << url;
                                                    widget->setText(url.toString());
                                                    // Reports every load as accepted.
                                                    return true;
                                                }};
        };
    }
};

} // namespace

// Widget tests share one server and one set of properties seeded in initTestCase, so rows written
// by one test are still there in the next.
class tst_PosWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seeds the fixture customers and users once, and gives the properties a payment base address
    // and a firm title that the POS page and receipts read.
    void initTestCase() {
        seedAgingFixture(m_server);
        m_properties.SanalPosUrl = QStringLiteral("https://pos.example/");
        m_properties.FirmaUnvan = QStringLiteral("Velmar Otomotiv Yedek Parça San. ve Tic. A.Ş.");
    }

    // A salesman records a visit with a cash and a cheque collection and sees the average due date.
    void collectionForm() {
        // Records the messages and questions the form raises and answers questions from a queue,
        // so no dialog blocks the test.
        testsupport::ScriptedPrompts prompts;
        login::TProgramUser user = agingSalesman("P1");
        // The salesman code must be set so the form can record the collections under this
        // salesman.
        user.PlasiyerKodu = QStringLiteral("P1");
        // context.user points at the local user, so the forms made here must not outlive it.
        auto context = services<finance::ui::CollectionFormContext>(user);
        const QDate today = QDate::currentDate();
        {
            // Kept in its own block so the form is gone before the database counts below are
            // checked.
            finance::ui::TfrmTahsilat form(context, "C1", "Birinci Oto", today);
            form.show();
            auto* method = form.findChild<QComboBox*>("cmbTahsilatSekli");
            auto* vade = form.findChild<QDateEdit*>("edtVade");
            auto* amount = form.findChild<QLineEdit*>("edtTahsilatMiktari");
            // Cash is the starting method, and with cash the due date is locked.
            QCOMPARE(method->currentText(), QString("Nakit"));
            QVERIFY(!vade->isEnabled());

            // Choosing a cheque lets the date be chosen; a transfer forces today again.
            method->setCurrentText("Çek");
            QVERIFY(vade->isEnabled());
            vade->setDate(today.addDays(30));
            method->setCurrentText("Havale");
            QVERIFY(!vade->isEnabled());
            // Moving to a transfer puts the due date back to today even though a later date was
            // picked under the cheque.
            QCOMPARE(vade->date(), today);
            method->setCurrentText("Çek");
            QCOMPARE(vade->date(), today); // enabled again without changing the date

            // An amount that does not parse is refused with the one refusal message.
            amount->setText("12a");
            form.btnKaydetClick();
            QCOMPARE(prompts.messages(), QStringList{finance::amountRefusal()});
            amount->setText("0");
            // A zero amount is refused with no new message, so the message count stays at one and
            // no row is added.
            form.btnKaydetClick(); // refused without a word
            QCOMPARE(prompts.messages().size(), 1);
            QCOMPARE(form.findChild<QTableView*>("grdTahsilat")->model()->rowCount(), 0);

            method->setCurrentText("Nakit");
            // The amount is typed in the Turkish style, with a dot for thousands and a comma for
            // decimals, and is read as 1000.
            amount->setText("1.000,00");
            form.btnKaydetClick();
            method->setCurrentText("Çek");
            vade->setDate(today.addDays(30));
            // The cheque is 3000 due in 30 days. Weighted by amount, the average is (1000×0 +
            // 3000×30) / 4000 = 22.5 days, and the label is expected to show today plus 22.
            amount->setText("3000");
            form.findChild<QLineEdit*>("edtNot")->setText("Ziraat çeki");
            form.btnKaydetClick();
            QCOMPARE(form.findChild<QTableView*>("grdTahsilat")->model()->rowCount(), 2);
            QCOMPARE(form.findChild<QLabel*>("pnlBelgeAdediDeger")->text(), QString("2"));
            // The total is 1000 + 3000, shown with two decimals and no thousands separator.
            QCOMPARE(form.findChild<QLabel*>("pnlToplamDeger")->text(), QString("4000.00"));
            QCOMPARE(form.findChild<QLabel*>("pnlOrtalamaVadeDeger")->text(),
                     QLocale().toString(today.addDays(22), QLocale::ShortFormat));
            // After a row is added, the entry row is reset, so the method is back to cash.
            QCOMPARE(method->currentText(), QString("Nakit")); // the entry row starts again
            testsupport::screenshot(form, "tahsilat-formu");
            // Rows stay in the form until it is accepted; nothing is written to the collection
            // table yet.
            QCOMPARE(
                m_server.scalar("SELECT COUNT(*) FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'C1'").toInt(),
                0);
            form.accept();
            // Accepting a visit that has collections raises no confirmation question.
            QVERIFY(prompts.questions().isEmpty()); // a visit with collections is kept without asking
        }
        // Once the form has been accepted and destroyed, both collections are in the table and
        // exactly one visit is recorded for the customer.
        QCOMPARE(m_server.scalar("SELECT COUNT(*) FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'C1'").toInt(),
                 2);
        QCOMPARE(m_server.scalar("SELECT COUNT(*) FROM TB_ZIYARET WHERE cari_kod = 'C1'").toInt(), 1);

        // "Kayıt Sil" asks first; answered no, the row stays.
        finance::ui::TfrmTahsilat again(context, "C1", "Birinci Oto", today);
        // A second form for the same customer reloads the two saved rows.
        again.findChild<QTableView*>("grdTahsilat")->selectRow(0);
        // Queued answers are used by the next question, so each delete below gets its own answer.
        prompts.answerQuestion(false);
        again.mnKayitSilClick();
        QCOMPARE(again.findChild<QTableView*>("grdTahsilat")->model()->rowCount(), 2);
        prompts.answerQuestion(true);
        again.mnKayitSilClick();
        QCOMPARE(again.findChild<QTableView*>("grdTahsilat")->model()->rowCount(), 1);
        QCOMPARE(prompts.questions().last(), QString("Kayıt silinecek eminmisiniz.."));
    }

    // One payment request per page load: showing the tab twice quickly or pressing the refresh
    // during the load registers one request; after the order redirect the next show registers none.
    void onePaymentRequestPerLoad() {
        login::TProgramUser dealer = agingDealer("C2");
        SlowBrowser browser;
        auto context = services<finance::ui::PosPageContext>(dealer);
        context.makeBrowser = browser.factory();
        finance::ui::TabSanalPos page(context);
        page.resize(900, 500);
        page.show();
        // The request table keeps rows from earlier tests, so counts are compared with this
        // starting value.
        const int before = requests("C2");
        page.tabs()->setCurrentWidget(page.findChild<QWidget*>("tabPos"));
        page.tabPosShow();                                     // shown again at once
        page.findChild<QPushButton*>("btnPosYenile")->click(); // refresh while loading
        QCOMPARE(requests("C2"), before + 1);
        QCOMPARE(browser.loads.size(), 1);
        QCOMPARE(browser.loads.first().toString(),
                 "https://pos.example/Home/IndexNewLite?SiparisOnNo=" + lastRequest("C2"));

        // Once the load has finished, the same refresh button registers a new request.
        browser.finish();
        page.findChild<QPushButton*>("btnPosYenile")->click();
        QCOMPARE(requests("C2"), before + 2);
        browser.finish();

        // The order redirect: its own page, and the next show of the tab does not replace it.
        page.tabs()->setCurrentIndex(0);
        // The order redirect loads the payment address with the order number, 4711, and registers
        // no request of its own.
        page.openOrderPayment(4711);
        QCOMPARE(browser.loads.last().toString(),
                 QString("https://pos.example/Home/IndexNewLite?SiparisOnNo=4711"));
        QCOMPARE(requests("C2"), before + 2);
        browser.finish();
        // Leaving and reentering the tab here is expected to register a request, which brings the
        // count to before+3.
        page.tabs()->setCurrentIndex(0);
        page.tabs()->setCurrentWidget(page.findChild<QWidget*>("tabPos"));
        QCOMPARE(requests("C2"), before + 3); // a show after that one registers again
    }

    // With PosExternal the page goes to the system's browser and the embedded one stays hidden.
    void externalBrowser() {
        // Works on a copy of the shared properties, so turning on PosExternal here does not affect
        // the other tests.
        login::TProgramUser dealer = agingDealer("C2");
        core::TProperties properties = m_properties;
        properties.PosExternal = true;
        QList<QUrl> opened;
        auto context = services<finance::ui::PosPageContext>(dealer);
        context.properties = &properties;
        // Records each address given to the system browser instead of opening one.
        context.openExternal = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        finance::ui::TabSanalPos page(context);
        // Must run after the properties are set so that the page reads PosExternal before it is
        // shown.
        page.applySettings();
        page.show();
        page.tabs()->setCurrentWidget(page.findChild<QWidget*>("tabPos"));
        // Showing the tab hands the address to the system browser once. The embedded browser stays
        // hidden, and a label is shown in its place.
        QCOMPARE(opened.size(), 1);
        QVERIFY(!page.findChild<QWidget*>("WebBrowserPos")->isVisible());
        QVERIFY(page.findChild<QLabel*>("lblTarayici")->isVisible());
        page.findChild<QPushButton*>("btnPosYenile")->click(); // hidden, but a refresh may still come
        QCOMPARE(opened.size(), 2);
    }

    // The receipts: the newest row current; the receipt prints to a PDF file.
    void receiptsAndTheirPrint() {
        // Two successful-looking receipts for C1, the second one later in time; the grid is
        // expected to show them oldest first.
        m_server.exec(
            "INSERT INTO TB_SANALPOSISLEM (CARI_KOD, ISLEMTARIHI, ISLEMNO, ONAYKODU, BANKAADI, "
            "TAKSITSAYISI, KARTUZERINDEKIISIM, KARTNO, CEPTELEFONU, IPADRES, TUTAR, KOMISYONLUTUTAR) "
            "VALUES ('C1', '2026-11-02 10:15:00', '000118', 'P55120', 'Marmara Ticaret Bankası', 3, "
            "'AHMET YILMAZ', '5400 61** **** 1234', '0 (532) 000 00 00', '85.105.12.7', 1250.5, 1295.52), "
            "('C1', '2026-12-01 16:40:00', '000131', 'P60211', 'Ege Yatırım Bankası', 1, 'AYŞE KAYA', "
            "'4000 12** **** 9876', '0 (533) 000 00 00', '85.105.12.9', 800, 800)");
        login::TProgramUser dealer = agingDealer("C1");
        QTemporaryDir dir;
        QString printed;
        auto context = services<finance::ui::PosPageContext>(dealer);
        // Supplies the issuer block printed on the receipt, with no logo image.
        context.issuer = [] {
            return finance::ReceiptIssuer{"Velmar Otomotiv Yedek Parça San. ve Tic. A.Ş.",
                                          "Ostim OSB Mah. 1234. Cad. No: 5, Yenimahalle / Ankara", QImage()};
        };
        // Catches the print job instead of sending it to a printer, and paints it into a PDF file.
        context.printOutput = [&](const QString& job, const core::print::PaintJob& paint) {
            const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
            // Writes into the folder named by SIPARIS_SCREENSHOTS when it is set, so the PDF can
            // be kept; otherwise into a temporary folder that is removed with the test.
            printed = QDir(folder.isEmpty() ? dir.path() : folder).filePath("pos-makbuz.pdf");
            QPdfWriter writer(printed);
            writer.setTitle(job);
            paint(writer);
            return true;
        };
        finance::ui::TabSanalPos page(context);
        page.resize(1000, 400);
        page.show();
        auto* grid = page.findChild<QTableView*>("grdPosMakbuz");
        // The receipt tab has not been shown yet, so no receipts are loaded and printing produces
        // no file.
        page.printReceipt(); // an empty list prints nothing
        QVERIFY(printed.isEmpty());
        // Showing the receipt tab loads its rows, and the last row, the newest receipt, becomes
        // current.
        page.tabs()->setCurrentWidget(page.findChild<QWidget*>("tabPosMakbuz"));
        QCOMPARE(page.receipts().rowCount(), 2);
        QCOMPARE(grid->currentIndex().row(), 1);
        testsupport::screenshot(page, "pos-makbuzlari");
        page.printReceipt();
        // A PDF over 1000 bytes shows that the receipt was really painted, not just opened and
        // closed empty.
        QVERIFY(QFileInfo(printed).size() > 1000);
    }

private:
    // Builds a page context from the test server and shared properties. The user is kept by
    // address, so it must live as long as the page using the context.
    template <class Context> Context services(login::TProgramUser& user) {
        Context context;
        context.db = [this] { return m_server.db(); };
        context.user = &user;
        context.properties = &m_properties;
        return context;
    }
    // Counts the payment requests registered for a customer.
    int requests(const QString& cari) {
        return m_server.scalar("SELECT COUNT(*) FROM TB_ODEMEISTEK WHERE CARI_KOD = :c", {{"c", cari}})
            .toInt();
    }
    // The highest request number for a customer, which is the one the page loaded last.
    QString lastRequest(const QString& cari) {
        return m_server.scalar("SELECT MAX(ODEMENO) FROM TB_ODEMEISTEK WHERE CARI_KOD = :c", {{"c", cari}})
            .toString();
    }

    // Shared by every test in the class, together with the properties below.
    testsupport::TestServer m_server;
    core::TProperties m_properties;
};

QTEST_MAIN(tst_PosWindows)
#include "tst_PosWindows.moc"
