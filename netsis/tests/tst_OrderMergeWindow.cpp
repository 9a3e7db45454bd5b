/*
 * Drives the order-merge dialog through its controls and slots against a demo server seeded with
 * ERP orders, checking the listed lines, the selected amount, the dispatch lines written, the
 * printed PDF and the messages shown. Each test builds a fresh dialog through open(), which wires
 * the dialog's context to the server's database, the shared user and settings, a new embedded ERP
 * kernel printing through m_erpPrint, and a PDF output in m_dir. erpOrder() must run before a test
 * looks up an order, because it inserts the header, three lines and the stock balances the dialog
 * reads. initTestCase fills m_user, m_settings, m_cari and m_erpPrint, which every later test and
 * every dialog shares.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/ui/siparisbirlestirme.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using core::db::Call;
using namespace netsis;
using netsis::ui::TfrmSiparisBirlestirme;
using testsupport::screenshot;

// "Sipariş Birleştirme" by its controls: the order's lines found by its number, the selected amount, the
// dispatch note made and printed, the dialog emptied for the next customer.
class tst_OrderMergeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    // Staff login whose ERP user name and password initTestCase reads from TB_PLASIYER; open()
    // hands the dialog its address, so later changes are seen by dialogs already open.
    login::TProgramUser m_user;
    // Passed by address to each dialog; makesAndPrintsTheDispatchNote sets IrsaliyeOzelBasim per
    // data row before it opens the dialog, and that choice stays set for the tests that follow.
    core::TProperties m_settings;
    // First customer code that has both a TB_CARISABIT and a TBLCASABIT row; every seeded order
    // and order line uses it.
    QString m_cari;
    // erpOrder pre-increments this, so the first order is S00000000000701 (701 padded to 14 digits
    // with zeros) with reference 701, and each later order gets the next number.
    int m_orders = 700;
    // Holds both PDFs: kontrol.pdf from the dialog's own output and netsis.pdf from the ERP print
    // service.
    QTemporaryDir m_dir;
    // The ERP's own print of a dispatch note.
    std::unique_ptr<print::EmbeddedPrintService> m_erpPrint;

    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }

    // erpDb stays empty unless a test supplies its own ERP connection factory. The kernel factory
    // captures this and uses m_erpPrint, so a dialog must not outlive the test object; each call
    // to the factory makes a new EmbeddedKernel.
    std::unique_ptr<TfrmSiparisBirlestirme> open(std::function<QSqlDatabase()> erpDb = {}) {
        const QSqlDatabase database = db();
        netsis::ui::OrderMergeContext context;
        // The handle is captured by value, so the dialog's database callback does not go back
        // through m_server.
        context.db = [database] { return database; };
        context.user = &m_user;
        context.properties = &m_settings;
        context.kernel = [this, database]() -> std::unique_ptr<IKernel> {
            auto kernel = std::make_unique<EmbeddedKernel>(database);
            kernel->setPrintService(m_erpPrint.get());
            return kernel;
        };
        // Every transfer the dialog makes goes to company DEMO.
        context.settings = [] {
            TransferSettings s;
            s.aktarimSirketi = QStringLiteral("DEMO");
            return s;
        };
        // The dialog's own control-form print lands in kontrol.pdf, the file the "order control
        // form" row checks.
        context.output = print::pdfOutput(m_dir.filePath(QStringLiteral("kontrol.pdf")));
        context.erpDb = std::move(erpDb);
        return std::make_unique<TfrmSiparisBirlestirme>(std::move(context));
    }

    // An ERP order of three open lines: 5 ordered with 3 in stock, 4 with 1 delivered, 2 with none.
    QString erpOrder() {
        const QString fisNo = QStringLiteral("S%1").arg(++m_orders, 14, 10, QLatin1Char('0'));
        Call(db(), "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA) "
                   "VALUES (0, '6', :NO, :C, '2026-12-01 00:00:00', 2, :REF)")
            .bind("NO", fisNo)
            .bind("REF", QString::number(m_orders))
            .bind("C", m_cari)
            .execute();
        // First three stock codes present in both stock tables, in code order; the loop's s.next()
        // moves to the next one after each line.
        Call s(db(), "SELECT E.STOK_KODU, E.STOK_ADI FROM TBLSTSABIT E JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                     "E.STOK_KODU ORDER BY E.STOK_KODU LIMIT 3");
        s.open();
        // Each row is ordered quantity, delivered quantity, warehouse 1 balance. Open amounts are
        // 5, 3 and 2; with balances 3, 10 and 0 the first line ships 3, the second its 3 and the
        // third nothing, which gives the two dispatch lines expected later.
        const double lines[3][3] = {{5, 0, 3}, {4, 1, 10}, {2, 0, 0}};
        for (int i = 0; i < 3; ++i, s.next()) {
            const QString stok = s.value(0).toString();
            Call(db(), "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                       "STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_BF, "
                       "STHAR_ACIKLAMA, STHAR_CARIKOD, DEPO_KODU) VALUES (0, :NO, '6', :K, :S, "
                       "'2026-12-01 00:00:00', 'C', 'H', :MIK, :TES, 80, 100, :C, :C, 1)")
                .bind("NO", fisNo)
                .bind("K", i + 1)
                .bind("S", stok)
                .bind("MIK", lines[i][0])
                .bind("TES", lines[i][1])
                .bind("C", m_cari)
                .execute();
            // Earlier orders use the same three stocks, so the old balance row is removed first
            // and each call leaves exactly the balance given here.
            Call(db(), "DELETE FROM TBLSTOKBAKIYE WHERE STOK_KODU = :S").bind("S", stok).execute();
            Call(db(), "INSERT INTO TBLSTOKBAKIYE (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:S, 1, :B)")
                .bind("S", stok)
                .bind("B", lines[i][2])
                .execute();
        }
        return fisNo;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("ordermergewindow"));
        m_cari = scalar("SELECT c.cari_kod FROM TB_CARISABIT c JOIN TBLCASABIT e ON e.CARI_KOD = c.cari_kod "
                        "ORDER BY c.cari_kod LIMIT 1")
                     .toString();
        m_user.KullaniciKodu = server::demodata::logins::kStaff;
        m_user.KullaniciTipi = 2;
        Call u(db(), "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
        u.bind("K", m_user.KullaniciKodu).open();
        m_user.TicarisetUser = u.value(0).toString();
        m_user.TicarisetPassword = core::Decode64(u.value(1).toString());
        m_settings.SeriNo = QStringLiteral("I");
        m_settings.SeriOtomatik = true;
        m_settings.IsPrintCheck = true;
        // One ERP print service for the whole run, writing netsis.pdf; the kernels from open()
        // only receive its pointer, so it has to outlive every dialog.
        m_erpPrint = std::make_unique<print::EmbeddedPrintService>(
            db(), QStringLiteral("Velmar"), print::pdfOutput(m_dir.filePath(QStringLiteral("netsis.pdf"))));
    }
    void cleanupTestCase() { m_server.reset(); }

    void makesAndPrintsTheDispatchNote_data() {
        QTest::addColumn<bool>("kontrolFisi");
        QTest::addColumn<QString>("pdf");
        // Both rows go through the same steps; only the PDF that must end up non-empty differs.
        QTest::newRow("order control form") << true << "kontrol.pdf";
        QTest::newRow("through the ERP") << false << "netsis.pdf";
    }
    void makesAndPrintsTheDispatchNote() {
        QFETCH(bool, kontrolFisi);
        QFETCH(QString, pdf);
        const QString fisNo = erpOrder();
        // Set before open() so that the new dialog works with this row's value.
        m_settings.IrsaliyeOzelBasim = kontrolFisi;
        auto dialog = open();
        dialog->resize(1300, 560);
        dialog->show();
        auto* siparisNo = dialog->findChild<QLineEdit*>("edtSiparisNo");
        siparisNo->setText(fisNo);
        // Called directly to run what leaving the order number field does; after it the customer
        // code and series must be filled.
        dialog->edtSiparisNoExit();
        QCOMPARE(dialog->findChild<QLineEdit*>("edtCariKodu")->text(), m_cari);
        QVERIFY(dialog->findChild<QCheckBox*>("chkBasim")->isChecked());
        QCOMPARE(dialog->findChild<QLineEdit*>("edtSeri")->text(), QStringLiteral("I"));
        dialog->findChild<QPushButton*>("btnStoklariGetir")->click();
        QCOMPARE(dialog->lines().rowCount(), 3);
        // Selecting every row sums the open quantities times net price 80: (5 + 3 + 2) × 80 =
        // 800.00.
        dialog->grid()->selectAll();
        QCOMPARE(dialog->amountLabel()->text(), QStringLiteral("Seçilenlerin Tutarı : 800.00"));
        if (kontrolFisi)
            screenshot(*dialog, QStringLiteral("siparis-birlestirme"));

        // Answers the confirmation with yes and records the messages shown, which the QCOMPARE
        // below reads.
        testsupport::ScriptedPrompts prompts;
        prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("btnIrsaliyeOlustur")->click();
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi...")});
        // Two lines delivered (one capped by its stock), printed as the control form.
        QCOMPARE(scalar("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_SIPNUM = :F AND STHAR_FTIRSIP = '3'",
                        {{"F", fisNo}})
                     .toInt(),
                 2);
        QVERIFY(QFileInfo(m_dir.filePath(pdf)).size() > 0);
        // Ready for the next customer.
        QVERIFY(siparisNo->text().isEmpty());
        QVERIFY(dialog->findChild<QLineEdit*>("edtCariKodu")->text().isEmpty());
        QCOMPARE(dialog->lines().rowCount(), 0);
    }

    // An ERP that cannot be reached is told and the list stays closed.
    void unreachableErpIsTold() {
        // ERP connection factory that throws a connection DbError; the expected message is the
        // dialog's text followed directly by the error's text.
        auto dialog = open([]() -> QSqlDatabase {
            throw core::db::DbError(core::db::DbError::Kind::Connection, QStringLiteral("sunucu yok"));
        });
        testsupport::ScriptedPrompts prompts;
        // No order number is given, so the customer code is filled by hand.
        dialog->findChild<QLineEdit*>("edtCariKodu")->setText(m_cari);
        dialog->btnStoklariGetirClick();
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("Netsis Server'e bağlanamadı !...sunucu yok")});
        QCOMPARE(dialog->lines().rowCount(), 0);
    }

    // A list that came back empty sends the focus to "Sipariş No" without a word; nothing selected is told.
    void refusesBeforeAsking() {
        auto dialog = open();
        dialog->show();
        // Waiting for the window to become active lets the focus check below see the dialog's
        // focused field.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        testsupport::ScriptedPrompts prompts;
        // A number no seeded order has, so the list stays empty.
        dialog->findChild<QLineEdit*>("edtSiparisNo")->setText(QStringLiteral("S00000000000999"));
        dialog->findChild<QLineEdit*>("edtCariKodu")->setText(m_cari);
        dialog->btnStoklariGetirClick();
        QCOMPARE(dialog->lines().rowCount(), 0);
        // With no rows, creating a dispatch shows nothing and puts focus on the order number
        // field.
        dialog->btnIrsaliyeOlusturClick();
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit*>("edtSiparisNo"));
        QVERIFY(prompts.messages().isEmpty());
        // With the number cleared the customer's lines are listed; none of them is selected.
        dialog->findChild<QLineEdit*>("edtSiparisNo")->clear();
        dialog->btnStoklariGetirClick();
        QVERIFY(dialog->lines().rowCount() > 0);
        // Rows exist but none is selected, so only the selection message appears and no question
        // is asked.
        dialog->btnIrsaliyeOlusturClick();
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...")});
        QVERIFY(prompts.questions().isEmpty());
    }
};

QTEST_MAIN(tst_OrderMergeWindow)
#include "tst_OrderMergeWindow.moc"
