/*
 * Drives the finance page through its widgets, with a new test server for each test function. init
 * seeds customer C1 with three account movements and one e-document. buildPage wires a
 * FinancePageContext whose callbacks only record what happens: password answers, returns to
 * search, opened URLs, invoices and print jobs. The tests then compare those records and the
 * widget texts. The page sits in a QStackedWidget next to a blank search page, so changing the
 * current index is how a test leaves and re-enters it. cleanup tears down the page, the area, the
 * properties and the server in that order.
 */
#include "core/db/resultmodel.h"
#include "core/printlayout.h"
#include "core/properties.h"
#include "finance/ui/balancechart.h"
#include "finance/ui/netsissifre.h"
#include "finance/ui/tabcarihareket.h"
#include "finance/ui/tabevraklistesi.h"
#include "finance/ui/tabfinans.h"
#include "login/programuser.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using finance::ui::TabFinans;
using testsupport::screenshot;

// The finance page by its controls: the movement tab's password once per visit, the movements and
// totals, the double-click rules, the pending documents and the due-today warning, the tabs' rights.
class tst_FinancePage : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // Loaded from the server's ini file; init switches on the password, monthly debt and due-today
    // warning settings.
    std::unique_ptr<core::TProperties> m_properties;
    // Reset in every init to a user whose customer and user codes are both C1.
    login::TProgramUser m_user;
    // Collects the messages the page shows; the tests read them back with messages() and
    // lastKind().
    testsupport::ScriptedPrompts m_prompts;
    // Counts the password prompts; the prompt callback returns m_answer.
    int m_asked = 0;
    bool m_answer = true;
    // Counts returnToSearch calls; that callback also switches the area to the search page.
    int m_backToSearch = 0;
    QList<QUrl> m_opened;
    QStringList m_invoices;
    QStringList m_printed; // job names that reached the output, with their page count

    // The work area: the search page and the finance page, one shown at a time.
    std::unique_ptr<QStackedWidget> m_area;
    // Owned by m_area once added; cleanup clears the pointer before the area deletes the page.
    TabFinans* m_page = nullptr;

    // Date text N days before today in the form the inserts use; a negative N gives a future date.
    QString day(int daysBack) const {
        return QDate::currentDate().addDays(-daysBack).toString("yyyy-MM-dd 00:00:00");
    }

    void buildPage() {
        finance::ui::FinancePageContext context;
        // The database is fetched through a callback at each use, not captured once.
        context.db = [this] { return m_server->db(); };
        context.user = &m_user;
        context.properties = m_properties.get();
        context.askAccountPassword = [this] {
            ++m_asked;
            return m_answer;
        };
        context.returnToSearch = [this] {
            ++m_backToSearch;
            m_area->setCurrentIndex(0);
        };
        context.openUrl = [this](const QUrl& url) { m_opened << url; };
        context.openInvoice = [this](const QString& belge, const QString& cari, const QDate&,
                                     const QString& name) { m_invoices << belge + "/" + cari + "/" + name; };
        context.customerNameText = [] { return QStringLiteral("Yılmaz Oto"); };
        // Makes the job paint into a PDF inside a temporary directory, which is removed when the
        // callback returns. Only the job name is recorded, and it always reports success.
        context.printOutput = [this](const QString& jobName, const core::print::PaintJob& job) {
            QTemporaryDir dir;
            QPdfWriter writer(dir.filePath("d.pdf"));
            job(writer);
            m_printed << jobName;
            return true;
        };
        // Index 0 is the empty search page and index 1 is the finance page.
        m_area = std::make_unique<QStackedWidget>();
        m_area->addWidget(new QWidget);
        m_page = new TabFinans(std::move(context));
        m_area->addWidget(m_page);
        m_area->resize(1200, 760);
        m_area->show();
        // Waits until the window is exposed so that geometry and mouse events on the grid behave.
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }

    // "Finans" pressed: the page shows and the visit starts.
    void enterFinance() {
        // Shows the page first, then runs the button handler; processing events afterwards lets
        // work queued by the click finish before the test checks anything.
        m_area->setCurrentIndex(1);
        m_page->btnFinansClick();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    template <class T> T* child(const char* name) {
        // Looks a widget up by object name; qFatal stops the whole run when one is missing, so a
        // renamed control fails loudly.
        T* widget = m_page->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    // Double-clicks a cell of the movement grid.
    void doubleClick(int row, int column) {
        QTableView* grid = child<QTableView>("grdCarihareket");
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // The view reacts to a double-click on the cell it was pressed on.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The press comes before the double-click because of the rule stated above.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    void init() {
        // A fresh server per function keeps inserts from leaking between tests.
        m_server = std::make_unique<testsupport::TestServer>();
        m_properties = std::make_unique<core::TProperties>(m_server->iniPath());
        m_properties->IsHesapPassword = true;
        m_properties->AylikBorcGoster = true;
        m_properties->CekSenetBugunUyari = true;
        m_properties->EBelgeUrl = "https://ebelge.example/";
        m_properties->MusteriID = "12";
        m_user = {};
        m_user.CariKodu = m_user.KullaniciKodu = "C1";
        m_asked = m_backToSearch = 0;
        m_answer = true;
        m_opened.clear();
        m_invoices.clear();
        m_printed.clear();
        m_prompts.clear();
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C1', 'Yılmaz Oto')");
        const auto movement = [this](const QString& tarih, const char* belge, const char* tur, double borc,
                                     double alacak) {
            m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, "
                           "HAREKET_TURU, BORC, ALACAK) VALUES ('C1', :T, :T, :B, 'Hareket', :H, :BO, :AL)",
                           {{"T", tarih}, {"B", belge}, {"H", tur}, {"BO", borc}, {"AL", alacak}});
        };
        // Debit 1200 + 300,40 = 1500,40 and credit 500, so the balance is 1000,40. Only F1 has an
        // e-document.
        movement(day(3), "F1", "B", 1200, 0);
        movement(day(2), "TH1", "E", 0, 500);
        movement(day(1), "F2", "B", 300.40, 0);
        m_server->exec(
            "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('F1', 'C1', 'EARSIV', 'a-1')");
    }
    // Clearing the page pointer, then deleting the area (and the page with it), keeps the page
    // from outliving its properties and database.
    void cleanup() {
        m_page = nullptr;
        m_area.reset();
        m_properties.reset();
        m_server.reset();
    }

    // A dealer gives the password once per visit of the page, again after leaving and coming back.
    void passwordOncePerVisit() {
        buildPage();
        enterFinance();
        QCOMPARE(m_asked, 1);
        QVERIFY(m_page->passwordGiven());
        // Switching tabs within the same visit must not ask again.
        m_page->tabs()->setCurrentWidget(&m_page->documents());
        m_page->tabs()->setCurrentWidget(&m_page->movements());
        QCoreApplication::processEvents();
        QCOMPARE(m_asked, 1);
        m_area->setCurrentIndex(0); // to the search page
        // Leaving for the search page drops the password, so the next entry asks again.
        QVERIFY(!m_page->passwordGiven());
        enterFinance();
        QCOMPARE(m_asked, 2);
    }

    void passwordRefused() {
        buildPage();
        // A refused password sends the user back: one prompt, one return, search page shown.
        m_answer = false;
        enterFinance();
        QCOMPARE(m_asked, 1);
        QCOMPARE(m_backToSearch, 1);
        QCOMPARE(m_area->currentIndex(), 0);
    }

    // A salesman, or the setting turned off, means no prompt at all.
    void noPassword_data() {
        QTest::addColumn<bool>("salesman");
        QTest::addColumn<bool>("setting");
        QTest::newRow("salesman") << true << true;
        QTest::newRow("setting off") << false << false;
    }
    void noPassword() {
        QFETCH(bool, salesman);
        QFETCH(bool, setting);
        m_user.Plasiyermi = salesman ? "E" : "H";
        m_properties->IsHesapPassword = setting;
        buildPage();
        enterFinance();
        QCOMPARE(m_asked, 0);
    }

    void movementsAndTotals() {
        buildPage();
        enterFinance();
        // Pressing the button loads the movements; totals use Turkish grouping and decimal comma.
        QTest::mouseClick(child<QPushButton>("btnCariHesap"), Qt::LeftButton);
        finance::ui::TabCariHareket& tab = m_page->movements();
        QCOMPARE(tab.model().rowCount(), 3);
        QCOMPARE(child<QDoubleSpinBox>("numBorcToplami")->text(), "1.500,40");
        QCOMPARE(child<QDoubleSpinBox>("numAlacakToplami")->text(), "500,00");
        QCOMPARE(child<QDoubleSpinBox>("numBakiye")->text(), "1.000,40");
        // A positive balance is titled as a debit balance.
        QCOMPARE(child<QGroupBox>("grpBakiye")->title(), "Borç Bakiye");
        // The running balance on the last row equals the overall balance.
        QCOMPARE(tab.model().index(2, finance::kBalanceColumn).data().toString(), "1.000,40");
        QCOMPARE(
            child<QTableView>("grdCarihareket")->model()->index(0, finance::kEBelgeColumn).data().toString(),
            "Yazdır");
        QCOMPARE(child<QTableView>("grdAylikBorc")->model()->rowCount(), 1);
        // The chart has twelve points.
        QCOMPARE(child<finance::ui::BalanceChart>("chtBakiye")->pointCount(), 12);
        QCoreApplication::processEvents(); // the chart lays its axes out on the event loop
        screenshot(*m_area, "finans_cari_hareket");

        // E-Belge: the viewer with the installation's number, the document's id and kind, in order.
        doubleClick(0, finance::kEBelgeColumn);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].toString(),
                 "https://ebelge.example/home/index?MusteriId=12&uuid=a-1&Tip=EARSIV");
        doubleClick(2, finance::kEBelgeColumn); // no e-document
        QCOMPARE(m_opened.size(), 1);
        // An invoice's description opens its detail; a payment does nothing.
        doubleClick(0, 2);
        doubleClick(1, 2);
        QCOMPARE(m_invoices, QStringList{"F1/C1/Yılmaz Oto"});

        // A change of customer empties the list and zeroes the totals.
        m_page->CariHareketTemizle();
        QCOMPARE(tab.model().rowCount(), 0);
        QCOMPARE(child<QDoubleSpinBox>("numBakiye")->text(), "0,00");
        // At a zero balance the title becomes the credit balance.
        QCOMPARE(child<QGroupBox>("grpBakiye")->title(), "Alacak Bakiye");
    }

    void monthlyDebtOff() {
        m_properties->AylikBorcGoster = false;
        buildPage();
        enterFinance();
        QTest::mouseClick(child<QPushButton>("btnCariHesap"), Qt::LeftButton);
        // With the setting off, the monthly panel is hidden and its grid stays empty.
        QVERIFY(!child<QWidget>("pnlAylikCari")->isVisible());
        QCOMPARE(child<QTableView>("grdAylikBorc")->model()->rowCount(), 0);
    }

    // The warning fills the pending list with today's documents until "Getir" lists them all.
    void dueTodayWarning() {
        // A note due today (250) and a cheque due 30 days ahead (1000), both with status 'P'.
        m_server->exec(
            "INSERT INTO erp.TBLCEKSENET (EVRAK_TIPI, EVRAK_NO, CARI_KOD, VADE_TARIHI, TUTAR, DURUM) "
            "VALUES ('S', 'S1', 'C1', :T, 250, 'P'), ('C', 'C2', 'C1', :L, 1000, 'P')",
            {{"T", day(0)}, {"L", day(-30)}});
        buildPage();
        m_page->CekSenetUyari();
        QCOMPARE(
            m_prompts.messages(),
            QStringList{"Ödemesi gelen Senet Bulunmaktadır. Senet-Çek bilgilerinize  Finans – Beklemedeki "
                        "evrak listesi bölümünden ulaşabilirsiniz "});
        // The warning fills the pending list with only today's note; Getir then lists both,
        // totalling 1250.
        QCOMPARE(m_page->documents().model().rowCount(), 1);
        QTest::mouseClick(child<QPushButton>("btnEvrakGetir"), Qt::LeftButton);
        QCOMPARE(m_page->documents().model().rowCount(), 2);
        QCOMPARE(child<QLabel>("lblEvrakToplam")->text(), "Toplam: 1.250,00");

        // With the setting off, the check shows no message.
        m_properties->CekSenetBugunUyari = false;
        m_prompts.clear();
        m_page->CekSenetUyari();
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // The tabs in their order; the rights hide the movement and document tabs and the aging button,
    // and "Finans" then opens the bank accounts.
    void tabsAndRights() {
        buildPage();
        QTabWidget* tabs = m_page->tabs();
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->widget(i)->objectName();
        QCOMPARE(names, (QStringList{"tabCariHareket", "tabYaslandirma", "tabEvrakListesi", "tabBABS",
                                     "tabBankaHesaplari", "tabPuan"}));
        // Tabs 1 and 5 start hidden.
        QVERIFY(!tabs->isTabVisible(1));
        QVERIFY(!tabs->isTabVisible(5));
        // With the rights withheld, entering the page opens the bank accounts tab, the documents
        // tab is hidden and no password is asked.
        m_page->applyPermissions(false, false, false);
        enterFinance();
        QCOMPARE(tabs->currentWidget()->objectName(), "tabBankaHesaplari");
        QVERIFY(!tabs->isTabVisible(2));
        QCOMPARE(m_asked, 0);
    }

    // The statement buttons: this year's for the current customer, last year's or the word that there is
    // none; another dealer's statement is not printed for this one.
    void statements() {
        m_user.Cariisim = "Yılmaz Oto";
        buildPage();
        enterFinance();
        // Prints this year's statement for C1 under a job name that carries the code.
        QTest::mouseClick(child<QPushButton>("btnCariPrint"), Qt::LeftButton);
        QCOMPARE(m_printed, QStringList{"Cari Hesap Dökümü C1"});
        QTest::mouseClick(child<QPushButton>("btnOncekiSene"), Qt::LeftButton);
        QCOMPARE(m_prompts.messages(), QStringList{"Önceki seneden cari hareketi bulunmamaktadır."});
        // The "no movements last year" notice is shown as a positive message, not an error.
        QCOMPARE(m_prompts.lastKind(), int(core::MessagePositive));
        // A movement on the first of June last year gives the previous-year statement something to
        // print.
        m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, HAREKET_TURU, BORC) VALUES "
                       "('C1', :T, 'E1', 'B', 75)",
                       {{"T", QDate(QDate::currentDate().year() - 1, 6, 1).toString("yyyy-MM-dd 00:00:00")}});
        QTest::mouseClick(child<QPushButton>("btnOncekiSene"), Qt::LeftButton);
        QCOMPARE(m_printed.size(), 2);
        QCOMPARE(m_printed.last(), "Önceki Sene Cari Hesap Dökümü C1");

        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C7', 'Başka')");
        m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, HAREKET_TURU, BORC) VALUES "
                       "('C7', :T, 'Z1', 'B', 10)",
                       {{"T", day(1)}});
        // A report for C7 prints nothing while the current user is C1, so the count stays at two.
        m_page->CariHareketRaporu("C7");
        QCOMPARE(m_printed.size(), 2);
    }

    // The real password dialog: a wrong password is said and the dialog stays; the right one closes it.
    void passwordDialog() {
        // Stores the compared password value for C1; the dialog checks the entry against this
        // column.
        m_server->exec(
            "UPDATE TB_CARISABIT SET sifre2 = 'FF170E1B84B05183C67AE78519B35506' WHERE cari_kod = 'C1'");
        // The user name box starts filled with the customer code.
        finance::ui::TfrmNetsisSifre dialog(m_server->db(), "C1", 2);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), "Şifrenizi giriniz..");
        QCOMPARE(dialog.findChild<QLineEdit*>("edtKullaniciAdi")->text(), "C1");
        dialog.findChild<QLineEdit*>("edtSifre")->setText("yanlis");
        // A wrong entry shows the message and leaves the dialog open.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnTamam"), Qt::LeftButton);
        QCOMPARE(m_prompts.messages(), QStringList{"Gridiğiniz bilgiler yanlış tekrar deneyiniz.."});
        QVERIFY(dialog.isVisible());
        screenshot(dialog, "finans_hesap_sifresi");
        dialog.findChild<QLineEdit*>("edtSifre")->setText("gizli");
        // The second entry is accepted and closes the dialog.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnTamam"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// Needs a full application object, since the tests build and show widgets.
QTEST_MAIN(tst_FinancePage)
#include "tst_FinancePage.moc"
