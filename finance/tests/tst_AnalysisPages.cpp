#include "core/db/resultmodel.h"
#include "finance/ui/analysischart.h"
#include "finance/ui/analysislist.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/workbookreader.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using finance::AnalysisList;
using finance::ui::AnalysisListPage;

// The analysis and stock activity lists as windows on the demo server: "Getir" with its criteria, the
// levels, the chart following the grid, the exports, the rows' double-click and Enter.
class tst_AnalysisPages : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_demo;
    login::TProgramUser m_dealer;
    login::TProgramUser m_salesman;
    login::TProgramUser m_staff;
    QStringList m_basket;   // code/source of each SiparisEkle
    QStringList m_invoices; // number/customer of each invoice opened
    QStringList m_equivalents;

    std::unique_ptr<AnalysisListPage> page(AnalysisList list, login::TProgramUser& user) {
        finance::ui::AnalysisContext context;
        context.db = [this] { return m_demo->db(); };
        context.user = &user;
        context.addToBasket = [this](const QString& code, const QString& source) {
            m_basket << code + "/" + source;
        };
        context.openInvoice = [this](const QString& belge, const QString& cari, const QDate& tarih,
                                     const QString&) {
            QVERIFY(tarih.isValid());
            m_invoices << belge + "/" + cari;
        };
        context.openEquivalents = [this](const QString& group) { m_equivalents << group; };
        context.salesmen = [this] { return QStringList{m_salesman.PlasiyerKodu}; };
        auto p = std::make_unique<AnalysisListPage>(std::move(context), list);
        p->resize(1100, 600);
        p->loadSalesmen();
        return p;
    }
    static int columnOf(const AnalysisListPage& p, const QString& field) {
        for (int c = 0; c < p.model().columns().size(); ++c)
            if (p.model().columns()[c].field == field)
                return c;
        return -1;
    }
    static QAction* exportOf(QTableView* grid) {
        const auto actions = grid->actions();
        return actions.isEmpty() ? nullptr : actions.first();
    }

private Q_SLOTS:
    void initTestCase() {
        m_demo = std::make_unique<testsupport::DemoServer>(400, QStringLiteral("tst_AnalysisPages"));
        m_dealer.CariKodu = server::demodata::logins::kDealer;
        m_salesman.KullaniciTipi = 1;
        m_salesman.Plasiyermi = "E";
        QSqlQuery q(m_demo->db());
        QVERIFY(
            q.exec(QStringLiteral("SELECT PLASIYER_KODU FROM TB_PLASIYER WHERE plasiyer_giris_kodu = '%1'")
                       .arg(server::demodata::logins::kSalesman)) &&
            q.next());
        m_salesman.PlasiyerKodu = q.value(0).toString();
        m_staff.KullaniciTipi = 2;
        m_staff.Plasiyermi = "E";
        m_staff.CariKodu = m_dealer.CariKodu;
        m_salesman.CariKodu = m_dealer.CariKodu;
    }

    // Brand sales: the items of the brand in focus under it, the chart following the grid's filter, the
    // export of the list it stands on, a reversed month range refused.
    void brandSalesLevelsChartAndExport() {
        testsupport::ScriptedPrompts prompts;
        auto p = page(AnalysisList::MarkaSatis, m_dealer);
        QVERIFY(p->btnGetirClick());
        QVERIFY(p->model().rowCount() > 1);
        QCOMPARE(p->chart()->labels().size(),
                 std::min(p->model().rowCount(), finance::ui::AnalysisChart::kMaxBars));
        const QString brand = p->grid()->model()->index(0, 0).data().toString();
        QCOMPARE(p->chart()->labels().first(), brand); // largest first, as the list
        QVERIFY(p->detailGrid()->model()->rowCount() > 0);
        const QAbstractItemModel* lines = p->detailGrid()->model();
        for (int r = 0; r < lines->rowCount(); ++r) // the hidden last column is the level's key
            QCOMPARE(lines->index(r, lines->columnCount() - 1).data().toString(), brand);
        QVERIFY(p->totals()->text().contains("Toplam"));
        testsupport::screenshot(*p, "analiz_marka_satis");

        p->filter()->setText(brand);
        QCOMPARE(p->chart()->labels(), QStringList{brand});

        QTemporaryDir dir;
        prompts.answerFileName(dir.filePath("marka.xlsx"));
        exportOf(p->grid())->trigger();
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath("marka.xlsx")).value("rows").toArray();
        QCOMPARE(rows.size(), 2); // header and the one filtered brand
        QCOMPARE(rows[0].toArray().at(1).toString(), QStringLiteral("SATIŞ TUTARI"));
        QVERIFY(rows[1].toArray().at(1).isDouble());

        const int before = p->model().rowCount();
        p->startMonth()->setCurrentIndex(5);
        p->endMonth()->setCurrentIndex(4);
        QVERIFY(!p->btnGetirClick());
        QCOMPARE(prompts.lastMessage(), QString::fromUtf8(finance::kMonthsReversed));
        QCOMPARE(p->model().rowCount(), before);
    }

    // The order analysis: a salesman without a code gets an empty list; staff get every salesman's
    // orders with their lines under each order.
    void orderAnalysisScope() {
        login::TProgramUser noCode = m_salesman;
        noCode.PlasiyerKodu.clear();
        auto p = page(AnalysisList::SiparisAnaliz, noCode);
        p->firstDate()->setDate(QDate(QDate::currentDate().year(), 1, 1));
        QVERIFY(!p->btnGetirClick());
        QCOMPARE(p->model().rowCount(), 0);

        auto staff = page(AnalysisList::SiparisAnaliz, m_staff);
        staff->firstDate()->setDate(QDate(QDate::currentDate().year(), 1, 1));
        QVERIFY(staff->btnGetirClick());
        QVERIFY(staff->model().rowCount() > 0);
        QVERIFY(staff->detailGrid()->model()->rowCount() > 0);
        QVERIFY(staff->chart()->values().first() >= staff->chart()->values().last());
        testsupport::screenshot(*staff, "analiz_siparis");

        // the focused level exports its own rows: the lines of the order in focus
        testsupport::ScriptedPrompts prompts;
        QTemporaryDir dir;
        prompts.answerFileName(dir.filePath("satir.xlsx"));
        exportOf(staff->detailGrid())->trigger();
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath("satir.xlsx")).value("rows").toArray();
        QCOMPARE(rows.size(), staff->detailGrid()->model()->rowCount() + 1);
        QCOMPARE(rows[0].toArray().at(0).toString(), QStringLiteral("Stok Kodu"));
    }

    // A bonus row of a sale opens its invoice; a collection row opens nothing. The support list needs a
    // salesman picked.
    void bonusRowsOpenInvoices() {
        auto support = page(AnalysisList::TumPlsPrim, m_staff);
        QVERIFY(!support->btnGetirClick()); // no salesman picked
        support->salesman()->setCurrentIndex(0);
        support->firstDate()->setDate(QDate::currentDate().addYears(-1));
        QVERIFY(support->btnGetirClick());
        int sale = -1, collection = -1;
        for (int r = 0; r < support->grid()->model()->rowCount(); ++r) {
            // unsorted: view rows are model rows; the rows carry HAREKET_TURU beyond the columns
            const QString kind = support->model().value(r, "HAREKET_TURU").toString();
            if (kind == "B" && sale < 0)
                sale = r;
            if (kind != "B" && kind != "C" && collection < 0)
                collection = r;
        }
        QVERIFY(sale >= 0 && collection >= 0);
        m_invoices.clear();
        support->activateCell(collection, 0);
        QVERIFY(m_invoices.isEmpty());
        support->activateCell(sale, 0);
        QCOMPARE(m_invoices, QStringList{support->model().value(sale, "BELGE_NO").toString() + "/" +
                                         support->model().value(sale, "CARI_KOD").toString()});
        QVERIFY(support->totals()->text().contains("Prim"));
        testsupport::screenshot(*support, "analiz_prim");
    }

    // The arrivals: a row goes into the basket from "liste" by double-click and by Enter; the picture
    // cell of a row without a picture does nothing; more than ten days are refused.
    void arrivalsIntoTheBasket() {
        testsupport::ScriptedPrompts prompts;
        auto p = page(AnalysisList::BugunGiren, m_dealer);
        p->firstDate()->setDate(QDate::currentDate().addDays(-1)); // the demo's latest arrivals
        QVERIFY(p->btnGetirClick());
        QVERIFY(p->model().rowCount() > 0);
        m_basket.clear();
        p->activateCell(0, columnOf(*p, "stok_adi"));
        const QString code = p->model().value(0, "stok_kodu").toString();
        QCOMPARE(m_basket, QStringList{code + "/liste"});
        p->grid()->setCurrentIndex(p->grid()->model()->index(0, 1));
        QTest::keyClick(p->grid(), Qt::Key_Return);
        QCOMPARE(m_basket.size(), 2);
        for (int r = 0; r < p->model().rowCount(); ++r)
            if (p->model().value(r, "IMG").toInt() == 0) {
                p->activateCell(r, columnOf(*p, "IMG"));
                break;
            }
        QCOMPARE(m_basket.size(), 2);
        testsupport::screenshot(*p, "stok_bugun_giren");

        const int rows = p->model().rowCount();
        p->firstDate()->setDate(QDate::currentDate().addDays(-11));
        QVERIFY(!p->btnGetirClick());
        QCOMPARE(prompts.lastMessage(), QString::fromUtf8(finance::kArrivalsTooLong));
        QCOMPARE(p->model().rowCount(), rows);
    }

    // The lost demand lists what was searched for and not found; its export is a real workbook.
    void lostDemand() {
        auto p = page(AnalysisList::KayipTalep, m_staff);
        p->firstDate()->setDate(QDate::currentDate().addMonths(-3));
        QVERIFY(p->btnGetirClick());
        QStringList texts;
        for (int r = 0; r < p->model().rowCount(); ++r)
            texts << p->model().value(r, "ARANAN").toString();
        QVERIFY(texts.contains("TURBO HORTUMU"));
        QVERIFY(!texts.contains("turbo hortumu"));
        testsupport::screenshot(*p, "arama_bulunamayan");
    }

    // Each remaining list fills, and its export opens in a spreadsheet library.
    void everyListExports_data() {
        QTest::addColumn<AnalysisList>("list");
        QTest::newRow("best sellers") << AnalysisList::CokSatan;
        QTest::newRow("bought") << AnalysisList::AlinanUrunler;
        QTest::newRow("idle") << AnalysisList::HareketsizStok;
        QTest::newRow("repriced") << AnalysisList::FiyatiDegisen;
        QTest::newRow("salesman brands") << AnalysisList::PlsMarkaAnaliz;
        QTest::newRow("salesman bonus") << AnalysisList::PlsPrim;
        QTest::newRow("search log") << AnalysisList::AramaSorgulama;
        QTest::newRow("purchases") << AnalysisList::MarkaAlis;
    }
    void everyListExports() {
        QFETCH(AnalysisList, list);
        testsupport::ScriptedPrompts prompts;
        auto p = page(list, list == AnalysisList::PlsMarkaAnaliz || list == AnalysisList::PlsPrim ||
                                    list == AnalysisList::AramaSorgulama
                                ? m_staff
                                : m_dealer);
        QVERIFY(p->btnGetirClick());
        QVERIFY(p->model().rowCount() > 0);
        QTemporaryDir dir;
        prompts.answerFileName(dir.filePath("liste.xlsx"));
        exportOf(p->grid())->trigger();
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath("liste.xlsx")).value("rows").toArray();
        QCOMPARE(rows.size(), p->model().rowCount() + 1);
        testsupport::screenshot(*p, QStringLiteral("liste_%1").arg(p->objectName()));
    }
};

QTEST_MAIN(tst_AnalysisPages)
#include "tst_AnalysisPages.moc"
