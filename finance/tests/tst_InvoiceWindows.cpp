/*
 * Drives the finance windows through their controls against a TestServer database. invoice() seeds
 * one ERP document: a TBLFATUIRS header, three TBLSTHAR lines and a TBLFATUEK row. init() builds a
 * FinancePageContext whose callbacks do not open or print anything real. Instead they record URLs,
 * print job names and invoice-open requests in member lists, and the tests check those lists
 * together with the ScriptedPrompts messages. Modal windows are inspected through whileShown(),
 * which has to be scheduled before the call that blocks on the modal window.
 */
#include "core/db/resultmodel.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "finance/ui/frmfaturadetay.h"
#include "finance/ui/frmvade.h"
#include "finance/ui/tabbabs.h"
#include "finance/ui/tabfinans.h"
#include "finance/ui/tabplasiyerirsaliye.h"
#include "login/programuser.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using finance::ui::TFrmFaturaDetay;
using finance::ui::TFrmVade;
using testsupport::screenshot;

// The invoice window, the due date calculator, the BA/BS tab and the pending dispatch notes by their
// controls.
class tst_InvoiceWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    std::unique_ptr<core::TProperties> m_properties;
    login::TProgramUser m_user;
    testsupport::ScriptedPrompts m_prompts;
    finance::ui::FinancePageContext m_context;
    // URLs passed to the context's openUrl callback; the e-document button is expected to add
    // exactly one.
    QList<QUrl> m_opened;
    // Job names passed to printOutput, for example "Fatura F1" after "Basım Yap".
    QStringList m_printed;
    // Requests to openInvoice, each stored as "number/customer/ISO date/name" so one string
    // comparison checks all four parts.
    QStringList m_invoices;
    // Path of the last PDF written by printOutput.
    QString m_pdf;
    // Read once per test object; baBsTab's expected row count depends on whether this falls in
    // January.
    const QDate m_today = QDate::currentDate();

    // Renders a midnight timestamp for the TARIH-style columns, e.g. 1 March 2026 gives
    // "2026-03-01 00:00:00".
    static QString stamp(const QDate& date) { return date.toString("yyyy-MM-dd 00:00:00"); }

    // Seeds document `number` of FTIRSIP `kind` ("1" sales invoice, "3" dispatch note in these
    // tests) for customer C1 and salesman P1. The fixed amounts work out as 1500 gross, minus 100
    // line discount, minus 70 general discount (5 %), which gives the 1330 subtotal; adding 266
    // VAT gives the 1596 grand total the windows show. Payment is due 30 days after `date`.
    void invoice(const QString& kind, const QString& number, const QDate& date) {
        m_server->exec(
            "INSERT INTO erp.TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOD1, "
            "ACIKLAMA, KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, GEN_ISK1T, "
            "GEN_ISK1O, KDV, GENELTOPLAM, ODEMEGUNU, ODEMETARIHI) VALUES (1, :K, :N, 'C1', :T, 2, "
            "'BAYI', 'Sipariş 1042', 'K30', 'P1', 3, 1500, 100, 70, 5, 266, 1596, 30, :V)",
            {{"K", kind}, {"N", number}, {"T", stamp(date)}, {"V", stamp(date.addDays(30))}});
        // Every seeded line is an outgoing ("C") movement.
        const QString gc = "C";
        // "F" marks invoice lines and "I" dispatch-note lines, the same pairing that
        // documentLineKind gives for FTIRSIP 1 and 3.
        const QString bg = kind == "1" ? "F" : "I";
        int sira = 0;
        // Three lines: S1 ×4, S2 ×10, S1 ×2, each with net price 90 and gross price 100.
        // STHAR_SATISK 0.0001 appears as a first discount of "10,00" in the grid; row 1 (S2) nets
        // 10 × 90 = 900.
        for (const auto& [stok, quantity] :
             {std::pair{"S1", 4.0}, std::pair{"S2", 10.0}, std::pair{"S1", 2.0}})
            m_server->exec(
                "INSERT INTO erp.TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_GCMIK, "
                "STHAR_GCKOD, STHAR_BGTIP, STHAR_FTIRSIP, STHAR_NF, STHAR_BF, STHAR_SATISK, "
                "STHAR_SATISK2, STHAR_ACIKLAMA, SUBE_KODU) VALUES (:S, :N, :R, :T, :Q, :G, :B, :K, "
                "90, 100, 0.0001, 5, 'C1', 1)",
                {{"S", stok},
                 {"N", number},
                 {"R", ++sira},
                 {"T", stamp(date)},
                 {"Q", quantity},
                 {"G", gc},
                 {"B", bg},
                 {"K", kind}});
        // ACIK2 feeds the cargo box (edtKargo) and ACIK4 feeds the requested shipment box
        // (edtIstenenSevk).
        m_server->exec(
            "INSERT INTO erp.TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4) "
            "VALUES (1, :K, :N, 'C1', '3', 'Anlaşmalı Kargo', 'BVAR', 'KARGO')",
            {{"K", kind}, {"N", number}});
    }

    // Runs what the modal window does while it is shown, then closes it.
    template <class Window> void whileShown(std::function<void(Window&)> work) {
        // A zero-delay timer runs inside the modal window's own event loop, so the window already
        // exists when the lambda fires.
        QTimer::singleShot(0, [work] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            // Inside the lambda a failed QVERIFY only returns from the lambda; the failure is
            // still recorded for the running test.
            QVERIFY(window);
            work(*window);
            // Accepting ends the modal loop, so the blocking open() call in the test can return.
            window->accept();
        });
    }

private Q_SLOTS:
    // Rebuilds the server, properties, user, recorders and context before every test, so no test
    // sees another's rows or recordings.
    void init() {
        m_server = std::make_unique<testsupport::TestServer>();
        m_properties = std::make_unique<core::TProperties>(m_server->iniPath());
        // Base address for the e-document viewer; invoiceWindow expects the opened URL to have
        // path "/home/index" and a uuid query item.
        m_properties->EBelgeUrl = "https://ebelge.example/";
        m_properties->MusteriID = "12";
        m_user = {};
        // C1 is the customer that init and invoice() seed.
        m_user.CariKodu = m_user.KullaniciKodu = "C1";
        // P1 matches the PLA_KODU written by invoice(), so the salesman's pending dispatch notes
        // include the seeded ones.
        m_user.CariPlasiyerKodu = "P1";
        m_prompts.clear();
        m_opened.clear();
        m_printed.clear();
        m_invoices.clear();
        m_context = {};
        // A function rather than a handle, so each call asks the current server for its database.
        m_context.db = [this] { return m_server->db(); };
        m_context.user = &m_user;
        m_context.properties = m_properties.get();
        m_context.openUrl = [this](const QUrl& url) { m_opened << url; };
        m_context.openInvoice = [this](const QString& belge, const QString& cari, const QDate& tarih,
                                       const QString& name) {
            m_invoices << belge + "/" + cari + "/" + tarih.toString(Qt::ISODate) + "/" + name;
        };
        // When SIPARIS_SCREENSHOTS is set, the PDF stays in that folder as fatura_basim.pdf.
        // Otherwise it is written inside a QTemporaryDir, which is removed when this callback
        // returns. Either way the job really paints, and the callback reports success.
        m_context.printOutput = [this](const QString& jobName, const core::print::PaintJob& job) {
            const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
            QTemporaryDir dir;
            m_pdf = folder.isEmpty() ? dir.filePath("f.pdf") : QDir(folder).filePath("fatura_basim.pdf");
            QPdfWriter writer(m_pdf);
            job(writer);
            m_printed << jobName;
            return true;
        };
        // Customer C1, whose address and tax fields appear on the invoice window and the BA/BS
        // rows.
        m_server->exec(
            "INSERT INTO TB_CARISABIT (cari_kod, cari_isim, ADRES1, IL, ILCE, VERGI_DAIRESI, VERGI_NO) "
            "VALUES ('C1', 'Yılmaz Oto', 'Sanayi Sitesi 4. Blok No 12', 'Konya', 'Selçuklu', 'Meram', "
            "'1234567890')");
        // Stock items S1 and S2 referenced by the seeded lines.
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU) VALUES "
                       "('S1', 'Fren balatası ön', 'OE-1'), ('S2', 'Yağ filtresi', 'OE-2')");
    }
    // Clears the context first, because it holds a pointer to m_properties and a db callback that
    // reaches m_server.
    void cleanup() {
        m_context = {};
        m_properties.reset();
        m_server.reset();
    }

    // A sales invoice: the boxes, the lines with their first discount, the totals; "E-Belge Getir"
    // opens the viewer page; "Basım Yap" prints the invoice with the amount in words.
    void invoiceWindow() {
        // Sales invoice F1 dated today.
        invoice("1", "F1", m_today);
        // An e-document row with uuid u-1 is what makes the e-document button visible and gives
        // the viewer its uuid.
        m_server->exec(
            "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('F1', 'C1', 'EFATURA', 'u-1')");
        // Scheduled before open(), which blocks until the lambda accepts the window.
        whileShown<TFrmFaturaDetay>([this](TFrmFaturaDetay& w) {
            const auto text = [&w](const char* name) { return w.findChild<QLineEdit*>(name)->text(); };
            QCOMPARE(text("edtNumara"), "F1");
            // The name box shows the display name passed to open(), not the name stored for the
            // customer.
            QCOMPARE(text("edtCariIsim"), "Yılmaz Oto (panel)");
            QCOMPARE(text("edtTipi"), "Açık");
            QCOMPARE(text("edtKargo"), "Anlaşmalı Kargo");
            QCOMPARE(text("edtIstenenSevk"), "KARGO");
            // 1500 − 100 − 70 = 1330 in Turkish notation.
            QCOMPARE(text("edtAraToplam"), "1.330,00");
            QCOMPARE(text("edtGenIsk1Oran"), "5,00");
            QCOMPARE(w.findChild<QLabel*>("lblGenelToplam")->text(), "1.596,00");
            QTableView* lines = w.findChild<QTableView*>("grdFaturaSatir");
            QCOMPARE(lines->model()->rowCount(), 3);
            // Column 6 holds the first discount.
            QCOMPARE(lines->model()->index(0, 6).data().toString(), "10,00"); // 1.İsk.
            // Column 12 of row 1 is S2: 10 × 90 = 900.
            QCOMPARE(lines->model()->index(1, 12).data().toString(), "900,00");
            screenshot(w, "fatura_detay");
            QPushButton* eBelge = w.findChild<QPushButton*>("btnEBelgeGetir");
            QVERIFY(!eBelge->isHidden());
            QTest::mouseClick(eBelge, Qt::LeftButton);
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(QUrlQuery(m_opened[0]).queryItemValue("uuid"), "u-1");
            QCOMPARE(m_opened[0].path(), "/home/index");
            QTest::mouseClick(w.findChild<QPushButton*>("btnBasimYap"), Qt::LeftButton);
            QCOMPARE(m_printed, QStringList{"Fatura F1"});
        });
        // Returns only after the scheduled lambda has run its checks and accepted the window.
        TFrmFaturaDetay::open(m_context, {"F1", "C1", m_today}, "Yılmaz Oto (panel)", nullptr);
        // Checks after the window closed that exactly one print happened.
        QCOMPARE(m_printed.size(), 1);
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // A dispatch note shows its lines; its e-document button does nothing even when shown; without an
    // e-document the button is hidden.
    void dispatchNoteWindow() {
        // Dispatch note IRS1 (FTIRSIP 3) dated today.
        invoice("3", "IRS1", m_today);
        m_server->exec(
            "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('IRS1', 'C1', 'EIRS', 'u-9')");
        // Loads the detail directly and builds the window without showing it modally, so its slots
        // can be called in sequence.
        finance::InvoiceDetail detail = finance::loadInvoiceDetail(m_server->db(), {"IRS1", "C1", m_today});
        TFrmFaturaDetay window(m_context, detail, "Yılmaz Oto");
        QCOMPARE(window.findChild<QTableView*>("grdFaturaSatir")->model()->rowCount(), 3);
        // The button is shown because an e-document row exists for IRS1.
        QVERIFY(!window.findChild<QPushButton*>("btnEBelgeGetir")->isHidden());
        // For a dispatch note the click must not open any URL.
        window.btnEBelgeGetirClick();
        QVERIFY(m_opened.isEmpty());
        m_server->exec("DELETE FROM TB_EBELGE");
        // Same note after the e-document row was deleted; with no e-document the button stays
        // hidden.
        TFrmFaturaDetay plain(m_context, finance::loadInvoiceDetail(m_server->db(), {"IRS1", "C1", m_today}),
                              "");
        QVERIFY(plain.findChild<QPushButton*>("btnEBelgeGetir")->isHidden());
    }

    // A document the ERP does not hold: a message, and no window opens.
    void missingDocumentGivesMessage() {
        invoice("1", "F1", m_today);
        // The stored document is dated today, so a lookup for yesterday misses.
        TFrmFaturaDetay::open(m_context, {"F1", "C1", m_today.addDays(-1)}, "", nullptr);
        QCOMPARE(m_prompts.messages().size(), 1);
        // The message names the document number it looked for.
        QVERIFY(m_prompts.lastMessage().contains("F1"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Amounts typed and left: rows with the running average; a bad amount or date gives a message
    // and no row, an empty total leaves no average date.
    void calculatorWindow() {
        // Base date 1 March 2026, the date the day counts start from.
        const QDate today(2026, 3, 1);
        TFrmVade window(nullptr, today);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* due = window.findChild<QLineEdit*>("edtVadeTarihi");
        auto* amount = window.findChild<QLineEdit*>("edtTutar");
        // Types a due date, then an amount; Return in the amount box commits the row.
        const auto enter = [&](const QString& dueText, const QString& amountText) {
            due->setText(dueText);
            amount->setFocus();
            amount->setText(amountText);
            QTest::keyClick(amount, Qt::Key_Return);
        };
        // 31.03 is 30 days after the base, for 1000.
        enter("31.03.2026", "1.000,00");
        // 11.03 is 10 days after the base, for 3000.
        enter("11.03.2026", "3000");
        // (30 × 1000 + 10 × 3000) / 4000 = 15 days.
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtGun")->text(), "15");
        // 1 March + 15 days = 16 March.
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtVade")->text(), "16.03.2026");
        QCOMPARE(window.findChild<QLineEdit*>("edtToplam")->text(), "4.000,00");
        QVERIFY(!window.findChild<QLineEdit*>("edtBazTarihi")->isEnabled());
        // After each committed row the due date box goes back to the base date.
        QCOMPARE(due->text(), "01.03.2026");
        QVERIFY(m_prompts.messages().isEmpty());
        screenshot(window, "vade_hesaplama");

        // 31 February does not exist, so this entry is refused with a message.
        enter("31.02.2026", "50");
        // A non-numeric amount is refused too; neither bad entry adds a row.
        enter("15.03.2026", "on bin");
        QCOMPARE(m_prompts.messages().size(), 2);
        QVERIFY(m_prompts.messages()[0].contains("Vade Tarihi"));
        QVERIFY(m_prompts.messages()[1].startsWith("Tutar"));
        QCOMPARE(window.calculator().rows().size(), 2);

        // A new base date recomputes the rows: 20 days for 1.000, 0 for 3.000.
        auto* base = window.findChild<QLineEdit*>("edtBazTarihi");
        // The base date box is disabled until this button enables it.
        QTest::mouseClick(window.findChild<QPushButton*>("btnBazTarihDegistir"), Qt::LeftButton);
        QVERIFY(base->isEnabled());
        base->setText("11.03.2026");
        QTest::keyClick(base, Qt::Key_Return);
        // (20 × 1000 + 0 × 3000) / 4000 = 5 days, which still lands on 16 March.
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtGun")->text(), "5");
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtVade")->text(), "16.03.2026");
        // Committing a new base date disables the box again.
        QVERIFY(!base->isEnabled());

        QTableView* grid = window.findChild<QTableView*>("grdVade");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Removes the 1000 row; the remaining 3000 row is 0 days from the new base.
        window.mnSatirSilClick();
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtGun")->text(), "0");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        window.mnSatirSilClick();
        // With no rows the total is zero, so there is no average date.
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtVade")->text(), "");
        QCOMPARE(window.findChild<QLineEdit*>("edtToplam")->text(), "0,00");
    }

    // A base date typed before the first row is the one the rows count from.
    void calculatorBaseBeforeFirstRow() {
        TFrmVade window(nullptr, QDate(2026, 3, 1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* base = window.findChild<QLineEdit*>("edtBazTarihi");
        base->setFocus();
        // The base date is changed before any row exists.
        base->setText("01.02.2026");
        QTest::keyClick(base, Qt::Key_Return);
        // From 1 February to 3 March 2026 is 28 + 2 = 30 days.
        window.findChild<QLineEdit*>("edtVadeTarihi")->setText("03.03.2026");
        auto* amount = window.findChild<QLineEdit*>("edtTutar");
        amount->setFocus();
        amount->setText("100");
        QTest::keyClick(amount, Qt::Key_Return);
        // The single row counts from the typed base date, not from the window's starting date.
        QCOMPARE(window.findChild<QLineEdit*>("edtOrtGun")->text(), "30");
        QVERIFY(!base->isEnabled());
    }

    // The finance page's BA / BS tab shows the current customer's rows when it shows.
    void baBsTab() {
        // F1 falls on 20 January of this year and F2 on today.
        invoice("1", "F1", QDate(m_today.year(), 1, 20));
        invoice("1", "F2", m_today);
        finance::ui::TabFinans page(m_context);
        page.resize(1100, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* tab = page.findChild<finance::ui::TabBABS*>("tabBABS");
        page.tabs()->setCurrentWidget(tab);
        QCoreApplication::processEvents();
        // In January both invoices fall in the same month and form one row; otherwise there is one
        // row per month.
        const int rows = m_today.month() == 1 ? 1 : 2;
        QCOMPARE(tab->model().rowCount(), rows);
        QCOMPARE(tab->model().index(0, 6).data().toString(), "BS");
        // One month holds 2 × 1596 = 3192; in the two-month case the last row holds only F2's
        // 1596.
        QCOMPARE(tab->model().index(rows - 1, 7).data().toString(), rows == 1 ? "3.192,00" : "1.596,00");
        screenshot(page, "babs");
    }

    // The salesman's pending dispatch notes: "Yenile" lists them, a double-click opens the row's note.
    void pendingDispatchTab() {
        // A dispatch note three days old, for salesman P1.
        invoice("3", "IRS1", m_today.addDays(-3));
        finance::ui::TabPlasiyerIrsaliye tab(m_context);
        tab.resize(1100, 400);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // The "Yenile" button loads the list.
        QTest::mouseClick(tab.findChild<QPushButton*>("btnPlasiyerIrsaliye"), Qt::LeftButton);
        QCOMPARE(tab.model().rowCount(), 1);
        // The total is shown without decimals.
        QCOMPARE(tab.findChild<QLabel*>("lblIrsaliyeToplam")->text(), "Adet: 1    Toplam: 1.596");
        // Opens the note through openInvoice, with number, customer, date and the customer's name.
        tab.grdIrsaliyeViewDblClick(tab.model().index(0, 0));
        QCOMPARE(m_invoices,
                 QStringList{"IRS1/C1/" + m_today.addDays(-3).toString(Qt::ISODate) + "/Yılmaz Oto"});
        screenshot(tab, "bekleyen_irsaliyeler");
    }
};

QTEST_MAIN(tst_InvoiceWindows)
#include "tst_InvoiceWindows.moc"
