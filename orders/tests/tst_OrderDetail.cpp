/*
 * Tests the order detail store, its pure calculations and its window against a fresh database
 * server for each test, seeded with customers, stock items, a customer line discount, a running
 * campaign and one stock balance. The totals, rounding and profit-grade functions are driven by
 * data tables and compared to the cent. Store tests place an order from basket rows through the
 * shared placement helper, call OrderDetail methods, and read columns back with SQL. Window tests
 * open TFrmSiparisDetay with a context that points at the test's user and settings, and drive its
 * controls by object name. Prompts go through a scripted service whose answers must be queued
 * before the action that asks.
 */
#include "core/db/call.h"
#include "orders/orderdetail.h"
#include "orders/ui/siparisdetay.h"
#include "testsupport/placedorder.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using core::db::Call;
using orders::LineChange;
using orders::OrderChangedError;
using orders::OrderDetail;
using orders::OrderTotals;
using orders::TotalsLine;
using orders::ui::TFrmSiparisDetay;

// Registers the list type with the meta-type system so QTest::addColumn and QFETCH can carry a
// whole set of lines as one data column.
Q_DECLARE_METATYPE(QList<TotalsLine>)

namespace {

using Rates = std::array<double, 3>;

// Builds one totals input line. isk holds six line discount rates, and std::array aggregate
// initialisation fills the unnamed ones with zero, so {12.5} means 12.5 then five zeros. VAT
// defaults to 20 %.
TotalsLine line(double liste, double brut, double miktar, std::array<double, 6> isk, Rates genel,
                double kdv = 20) {
    TotalsLine l;
    l.listeFiat = liste;
    l.brutFiyat = brut;
    l.miktar = miktar;
    l.isk = isk;
    l.genel = genel;
    l.kdvOrani = kdv;
    return l;
}

// Turns an amount into whole cents so comparisons hold to the cent. Without it, exact double
// equality would fail on sums such as 399.96 - 162.0 - 179.96. For example, 30.78 becomes 3078.
qint64 cents(double amount) {
    return std::llround(amount * 100);
}

} // namespace

using testsupport::screenshot;

// The order detail: its store (the totals and the profit grade as rules, every change of an order refused
// unless the order still waits, is not being transferred and is not another user's) and its window,
// driven by its controls' names.
class tst_OrderDetail : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // Installed as the global prompt service for the whole case in initTestCase. Each test queues
    // answers with answerQuestion before the action that asks, and reads questions and messages
    // afterwards.
    testsupport::ScriptedPrompts m_prompts;
    // Reset to a type-2 user with code PERSONEL before each test. That code is the one the store
    // tests pass to OrderDetail, so an order locked by PERSONEL counts as locked by the current
    // user.
    login::TProgramUser m_user;
    // The dialog context holds a pointer to these settings rather than a copy. A setting changed
    // after the window opens is therefore read at the next action, which changeAQuantity relies
    // on.
    core::TProperties m_settings;

    // Reads one header column of an order. The order number is bound, but the column name is
    // joined into the SQL text, so only fixed column names are passed.
    QVariant field(int siparisNo, const QString& column) {
        return m_server->scalar("SELECT " + column + " FROM tb_siparis WHERE siparis_no = :N",
                                {{"N", siparisNo}});
    }

    // C1: general discount 10 %, 20 % line discount on A, D on a net price campaign (60.00); C2: general
    // discounts 10, 5 and 2 %. Stock balances: A 7 in the main location.
    void addCatalogue() {
        // The table contents below are what every worked number in the tests rests on: A lists at
        // 100, B at 49.99, C at 200 and D at 80, and their purchase prices feed the profit grade.
        auto& s = *m_server;
        // C1 refers to term code K1 with 60 days; C2 has an empty term code.
        s.exec("INSERT INTO TB_KOSUL (KOSUL_KODU, VADE_GUNU) VALUES ('K1', 60)");
        // C1 has one general discount and books to account C1M, which customerDebt and the
        // window's debt fields read. C2 carries three general discounts, so its orders fill all
        // three general discount totals.
        s.exec(
            "INSERT INTO TB_CARISABIT (cari_kod, cari_isim, ADRES1, IL, ILCE, KOSUL_KODU, GENEL_ISK1, "
            "GENEL_ISK2, "
            "GENEL_ISK3, FATURA_CARIKODU, FIYAT_CARPANI) VALUES "
            "('C1', 'Birinci Oto', 'Sanayi Sitesi 4', 'İzmir', 'Bornova', 'K1', 10, NULL, NULL, 'C1M', 1), "
            "('C2', 'İkinci Oto', '', 'Ankara', 'Çankaya', '', 10, 5, 2, '', 1)");
        // A's BR1_PAYDA of 4 comes back as br1_payda in lines(). The last column, alis_fiat1, is
        // the purchase price that the profit grade compares against.
        s.exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, RAF_KODU, BR1_PAYDA, "
               "DOVIZ_FIAT, "
               "KDV_ORANI, alis_fiat1) VALUES "
               "('A', 'Fren Balatası', 'U-A', 'BOSCH', 'R1', 4, 100, 20, 60), "
               "('B', 'Yağ Filtresi', 'U-B', 'MANN', 'R2', 1, 49.99, 10, 30), "
               "('C', 'Hava Filtresi', 'U-C', 'MANN', 'R3', 1, 200, 20, 150), "
               "('D', 'Şanzıman Takozu', 'U-D', 'FEBI', 'R4', 1, 80, 20, 50)");
        // The 20 % discount on A that applies to C1 only. It is part of the worked net price 100 ×
        // 0.8 × 0.95 × 0.9 = 68.40 in lines().
        s.exec(
            "INSERT INTO TB_ISKONTO (HEDEF_TIPI, HEDEF_KODU, STOK_KODU, ORAN4) VALUES ('C', 'C1', 'A', 20)");
        // The campaign runs from a day before to a day after the current local time, so it is
        // active whenever the test runs.
        s.exec("INSERT INTO TB_KAMPANYA (KAMPANYA_ID, ACIKLAMA, BASLANGIC_ZAMANI, BITIS_ZAMANI) VALUES "
               "(1, 'Net', datetime('now', 'localtime', '-1 day'), datetime('now', 'localtime', '+1 day'))");
        // D sells at a net 60 under the campaign instead of its list price of 80.
        // recomputedEqualsPlaced puts D in its basket.
        s.exec("INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, KAMPANYA_TIPI, NET_FIAT) VALUES (1, "
               "'D', 1, 60)");
        // Location 0 maps to warehouse 1, where only A has a balance (7). B therefore reads 0 in
        // the grid and in the editor.
        s.exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)");
        s.exec("INSERT INTO erp.TBLSTOKBAKIYE (STOK_KODU, DEPO_KODU, BAKIYE) VALUES ('A', 1, 7)");
    }

    // Places C's ticked basket the way the basket page does; returns the new order.
    int place(const QString& cari) { return testsupport::placeDealerBasket(m_server->db(), cari); }

    // Adds one ticked basket row (sp_onay 1) for a customer, with kayit_id set to the customer
    // code. cepIsk and ozelFiyat default to 0.
    void basket(const QString& cari, const QString& stok, double miktar, double cepIsk = 0,
                double ozelFiyat = 0) {
        m_server->exec(
            "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
            "cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay) VALUES (:C, :S, :M, 'H', '', 1, :CEP, :C, '', "
            ":OZEL, 1)",
            {{"C", cari}, {"S", stok}, {"M", miktar}, {"CEP", cepIsk}, {"OZEL", ozelFiyat}});
    }

    // A waiting order of C1 with A 3 and B 4.
    int placedOrder() {
        // A carries a pocket discount of 5, which appears as isk4 and paints A's grid row red. B
        // has none.
        basket("C1", "A", 3, 5);
        basket("C1", "B", 4);
        return place("C1");
    }

    // Returns the line key of the given item in the order. Each item appears at most once in the
    // orders built here.
    qint64 lineOf(int siparisNo, const QString& stok) {
        return m_server
            ->scalar("SELECT inckeyno FROM tb_siparisdetay WHERE siparis_no = :N AND stok_kodu = :S",
                     {{"N", siparisNo}, {"S", stok}})
            .toLongLong();
    }

    // Records every request handed to the window's transfer callback and returns the preset
    // result. Tests may replace result before clicking to simulate a failure.
    struct Transfers {
        QList<orders::DetailTransferRequest> requests;
        orders::DetailTransferResult result{orders::DetailTransferResult::Transferred, "A00000000000042", {}};
    };

    // Builds the dialog context. The database handle is captured by value, and the user and
    // settings by address. The transfer callback is set only when a Transfers record is given.
    // FormShow loads the order; the dialog is never executed, so tests read result() after
    // clicking.
    std::unique_ptr<TFrmSiparisDetay> openDetail(int siparisNo, Transfers* transfers = nullptr) {
        orders::ui::OrderDetailContext context;
        const QSqlDatabase db = m_server->db();
        context.db = [db] { return db; };
        context.user = &m_user;
        context.properties = &m_settings;
        if (transfers)
            context.transfer = [transfers](const orders::DetailTransferRequest& request) {
                transfers->requests << request;
                return transfers->result;
            };
        auto dialog = std::make_unique<TFrmSiparisDetay>(std::move(context), siparisNo);
        dialog->FormShow();
        return dialog;
    }

    // Makes the row holding the item current, at column 1, which is the row that the line actions
    // and the double-click act on.
    static void focusLine(TFrmSiparisDetay& dialog, const QString& stok) {
        for (int row = 0; row < dialog.lines().rowCount(); ++row)
            if (dialog.lines().value(row, "stok_kodu").toString() == stok)
                return dialog.grid()->setCurrentIndex(dialog.lines().index(row, 1));
        QFAIL("no such line");
    }

    static QString text(QWidget& dialog, const char* name) {
        auto* edit = dialog.findChild<QLineEdit*>(name);
        return edit ? edit->text() : QStringLiteral("<none>");
    }

    // The order's lines and the header fields a change may touch, as one text to compare.
    QString orderSnapshot(int no) {
        const QVariantMap n{{"N", no}};
        return m_server
                   ->scalar("SELECT group_concat(stok_kodu || ':' || miktar || ':' || isk1, ',') FROM "
                            "tb_siparisdetay WHERE siparis_no = :N",
                            n)
                   .toString() +
               "|" +
               m_server
                   ->scalar("SELECT brut_toplam || muhasebe_onay || onaylanmis || plasiyer_kodu FROM "
                            "tb_siparis WHERE siparis_no = :N",
                            n)
                   .toString();
    }

private Q_SLOTS:
    // The prompt service is installed once for the case and removed in cleanupTestCase, so no test
    // shows a real dialog.
    void initTestCase() { core::PromptService::install(&m_prompts); }
    void cleanupTestCase() { core::PromptService::install(nullptr); }
    // A new server per test means orders, triggers and movements never leak between tests. The
    // prompts, user and settings are reset for the same reason.
    void init() {
        m_server = std::make_unique<testsupport::TestServer>();
        addCatalogue();
        m_prompts.clear();
        m_user = {};
        m_user.KullaniciTipi = 2;
        m_user.KullaniciKodu = "PERSONEL";
        m_settings = core::TProperties();
    }
    void cleanup() { m_server.reset(); }

    void totals_data() {
        QTest::addColumn<QList<TotalsLine>>("lines");
        QTest::addColumn<Rates>("rates");
        QTest::addColumn<double>("brut");
        QTest::addColumn<double>("satirIskonto");
        QTest::addColumn<Rates>("genelTutar");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("genelToplam");

        // 2 × 100 less 10 %: net of the line discount 180; 18 is 10 % of it, 8.1 is 5 % of the rest.
        // Net unit price 76.95, net 153.90, VAT 30.78.
        QTest::newRow("two general discounts")
            << QList<TotalsLine>{line(100, 100, 2, {10}, {10, 5, 0})} << Rates{10, 5, 0} << 200.0 << 20.0
            << Rates{18, 8.1, 0} << 30.78 << 184.68;
        // Three lines at awkward prices: the amounts of the general discounts add up to what the lines'
        // net prices left, the last rate in use taking the cents of rounding.
        QTest::newRow("three rates, rounding to the last")
            << QList<TotalsLine>{line(49.99, 49.99, 3, {}, {10, 5, 2}, 10),
                                 line(19.99, 19.99, 7, {}, {10, 5, 2}, 10),
                                 line(33.33, 33.33, 1, {12.5}, {10, 5, 2}, 10)}
            << Rates{10, 5, 2} << 323.23 << 4.17 << Rates{31.91, 14.36, 5.44} << 26.73 << 294.08;
        // A campaign line is gross at its list price: the campaign's reduction counts as discount.
        QTest::newRow("campaign line")
            << QList<TotalsLine>{line(80, 66.6667, 2, {}, {10, 0, 0})} << Rates{10, 0, 0} << 160.0 << 26.67
            << Rates{13.33, 0, 0} << 24.0 << 144.0;
        // With no lines every amount is zero. The rates of 10 and 5 must not produce any general
        // discount amount from nothing.
        QTest::newRow("no lines") << QList<TotalsLine>{} << Rates{10, 5, 0} << 0.0 << 0.0 << Rates{0, 0, 0}
                                  << 0.0 << 0.0;
    }
    void totals() {
        QFETCH(QList<TotalsLine>, lines);
        QFETCH(Rates, rates);
        QFETCH(double, brut);
        QFETCH(double, satirIskonto);
        QFETCH(Rates, genelTutar);
        QFETCH(double, kdv);
        QFETCH(double, genelToplam);
        // Campaign row traced: the gross is 2 × 80 = 160 and the price paid is 2 × 66.6667 =
        // 133.33. The 26.67 difference counts as line discount, the general 10 % is 13.33, VAT is
        // 20 % of 120 = 24, and the total is 144.
        const OrderTotals t = orders::computeOrderTotals(lines, rates);
        QCOMPARE(cents(t.brut), cents(brut));
        QCOMPARE(cents(t.satirIskonto), cents(satirIskonto));
        for (size_t i = 0; i < 3; ++i)
            QCOMPARE(cents(t.genelTutar[i]), cents(genelTutar[i]));
        QCOMPARE(cents(t.kdv), cents(kdv));
        QCOMPARE(cents(t.genelToplam), cents(genelToplam));
        // Whatever the rows, the total discount must be the line discount plus the three general
        // amounts, and the grand total must be gross less discount plus VAT. In the first row that
        // is 200 - 46.1 + 30.78 = 184.68.
        QCOMPARE(cents(t.iskonto),
                 cents(t.satirIskonto + t.genelTutar[0] + t.genelTutar[1] + t.genelTutar[2]));
        QCOMPARE(cents(t.genelToplam), cents(t.brut - t.iskonto + t.kdv));
    }

    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("rounded");
        // 2.675 and 1.005 are stored slightly below their decimal halves, so multiplying by 100
        // and rounding would give 2.67 and 1.00. The expected values require rounding them as
        // decimal halves, away from zero.
        QTest::newRow("2.675 lies below in binary") << 2.675 << 2 << 2.68;
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        // Negative halves round away from zero as well, mirroring the positive row.
        QTest::newRow("negative half") << -2.675 << 2 << -2.68;
        QTest::newRow("four places") << 41.88662 << 4 << 41.8866;
        QTest::newRow("half at four places") << 0.00005 << 4 << 0.0001;
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, rounded);
        // QCOMPARE on doubles is fuzzy, so this checks the decimal value reached, not its exact
        // bits.
        QCOMPARE(orders::roundAmount(value, places), rounded);
    }

    // The margin is taken as (net - purchase) / net, e.g. 1000 against 880 gives 12 %. The rows
    // pin the edges: exactly 5 grades G and just above grades F; exactly 30 grades B and above
    // grades A. A zero or negative margin, or sales of nothing against a purchase, grade H. Zero
    // against zero gives no grade at all.
    void profitGrade_data() {
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("alis");
        QTest::addColumn<QString>("grade"); // empty: no grade
        QTest::newRow("margin 12") << 1000.0 << 880.0 << "E";
        QTest::newRow("margin exactly 5") << 1000.0 << 950.0 << "G";
        QTest::newRow("just above 5") << 1000.0 << 949.9 << "F";
        QTest::newRow("margin exactly 30") << 1000.0 << 700.0 << "B";
        QTest::newRow("above 30") << 1000.0 << 690.0 << "A";
        QTest::newRow("no margin") << 1000.0 << 1000.0 << "H";
        QTest::newRow("loss") << 1000.0 << 1200.0 << "H";
        QTest::newRow("margin of 0.1") << 1000.0 << 999.0 << "G";
        QTest::newRow("nothing sold, something bought") << 0.0 << 50.0 << "H";
        QTest::newRow("empty") << 0.0 << 0.0 << "";
    }
    void profitGrade() {
        QFETCH(double, net);
        QFETCH(double, alis);
        QFETCH(QString, grade);
        // value_or turns the missing grade into an empty string, which is what the "empty" row
        // expects.
        QCOMPARE(orders::profitGrade(net, alis).value_or(QString()), grade);
    }

    // An order placed from a basket (line, pocket, campaign and special prices; one and three general
    // discounts) recomputed without a change keeps the header the placement wrote, to the cent.
    void recomputedEqualsPlaced_data() {
        QTest::addColumn<QString>("cari");
        QTest::newRow("C1: 10 %, line, pocket, campaign and special prices") << "C1";
        QTest::newRow("C2: 10, 5 and 2 %") << "C2";
    }
    // Covers the pocket discount (A), a plain line (B), a special price of 150 (C) and the
    // campaign price (D) in one order, so the recompute must handle every pricing route that
    // placement used.
    void recomputedEqualsPlaced() {
        QFETCH(QString, cari);
        basket(cari, "A", 3, 5);
        basket(cari, "B", 7);
        basket(cari, "C", 1, 0, 150);
        basket(cari, "D", 2);
        const int no = place(cari);
        QVERIFY(no > 0);
        const QStringList columns{"brut_toplam", "iskonto",     "kdv",        "genel_toplam",
                                  "genel_isk1t", "genel_isk2t", "genel_isk3t"};
        QVariantMap placed;
        for (const QString& c : columns)
            placed.insert(c, field(no, c));
        // A non-zero placed discount keeps the zeroing below from making the comparison pass
        // trivially.
        QVERIFY(placed.value("iskonto").toDouble() > 0);
        // Wipes the header totals, so only a real recompute from the lines can bring back the
        // placed values.
        m_server->exec("UPDATE tb_siparis SET brut_toplam = 0, iskonto = 0, kdv = 0, genel_toplam = 0, "
                       "genel_isk1t = 0, genel_isk2t = 0, genel_isk3t = 0 WHERE siparis_no = :N",
                       {{"N", no}});

        OrderDetail(m_server->db(), "PERSONEL").recomputeTotals(no);
        for (const QString& c : columns)
            QCOMPARE(cents(field(no, c).toDouble()), cents(placed.value(c).toDouble()));
    }

    // The lines as the grid and the transfer read them.
    void lines() {
        const int no = placedOrder();
        OrderDetail store(m_server->db(), "PERSONEL");
        const core::db::ResultSet rows = store.lines(no);
        QCOMPARE(rows.rowCount(), 2);
        // Columns are looked up by name, so the check does not depend on the result's column
        // order.
        auto at = [&](int row, const char* column) { return rows.at(row, rows.columnIndex(column)); };
        QCOMPARE(at(0, "STOK_KODU").toString(), "A");
        QCOMPARE(at(0, "stok_adi").toString(), "Fren Balatası");
        QCOMPARE(at(0, "marka").toString(), "BOSCH");
        QCOMPARE(at(0, "RAF_KODU").toString(), "R1");
        QCOMPARE(at(0, "br1_payda").toInt(), 4);
        QCOMPARE(at(0, "stok_bakiye").toDouble(), 7.0);
        QCOMPARE(at(1, "stok_bakiye").toDouble(), 0.0);
        // The pocket discount given in the basket lands in isk4.
        QCOMPARE(at(0, "isk4").toDouble(), 5.0); // the pocket discount
        // 100 less 20 % and 5 % and the general 10 %: 68.40 a unit, 205.20 for three.
        QCOMPARE(at(0, "netfiyat").toDouble(), 68.4);
        QCOMPARE(at(0, "nettoplam").toDouble(), 205.2);
        QCOMPARE(at(0, "genel_isk1").toDouble(), 10.0);
        QCOMPARE(at(0, "DEPO_KODU").toInt(), 1);
        QCOMPARE(at(0, "KDV_ORANI").toDouble(), 20.0);
        QVERIFY(at(0, "inckeyno").toLongLong() > 0);
        // Lines are numbered from 1 in placement order.
        QCOMPARE(at(0, "SIRA").toInt(), 1);
        QCOMPARE(at(1, "SIRA").toInt(), 2);

        // The header joins the customer's address, province and district onto the order.
        const core::db::ResultSet header = store.header(no);
        QCOMPARE(header.rowCount(), 1);
        QCOMPARE(header.at(0, header.columnIndex("ADRES1")).toString(), "Sanayi Sitesi 4");
        QCOMPARE(header.at(0, header.columnIndex("IL")).toString(), "İzmir");
        QCOMPARE(header.at(0, header.columnIndex("ILCE")).toString(), "Bornova");
    }

    // A new quantity and discounts change the line's net price and the header's totals at once; a deleted
    // line leaves the totals of the rest.
    void lineChangesRecomputeTheHeader() {
        const int no = placedOrder();
        OrderDetail store(m_server->db(), "PERSONEL");
        // Quantity 2 with isk1 10 and the other five discounts zero, so A loses both its customer
        // discount and its pocket discount: 100 × 0.9 × 0.9 = 81.
        store.updateLine(no, lineOf(no, "A"), LineChange{2, {10, 0, 0, 0, 0, 0}});
        QCOMPARE(
            m_server
                ->scalar("SELECT netfiyat FROM tb_siparisdetay WHERE inckeyno = :K", {{"K", lineOf(no, "A")}})
                .toDouble(),
            81.0);
        // A: 2 × 100 → 162.00 net; B: 4 × 49.99 → 179.96 net (44.991 a unit).
        QCOMPARE(cents(field(no, "brut_toplam").toDouble()), cents(399.96));
        QCOMPARE(cents(field(no, "iskonto").toDouble()), cents(399.96 - 162.0 - 179.96));
        QCOMPARE(cents(field(no, "kdv").toDouble()), cents(32.4 + 18.0));

        store.deleteLine(no, lineOf(no, "A"));
        QCOMPARE(m_server->scalar("SELECT COUNT(*) FROM tb_siparisdetay WHERE siparis_no = :N", {{"N", no}})
                     .toInt(),
                 1);
        // With only B left, the gross is 199.96, and its general 10 % of 199.96 = 19.996 is
        // written as 20.00.
        QCOMPARE(cents(field(no, "brut_toplam").toDouble()), cents(199.96));
        QCOMPARE(cents(field(no, "genel_toplam").toDouble()), cents(179.96 + 18.0));
        QCOMPARE(cents(field(no, "genel_isk1t").toDouble()), cents(20.0));
    }

    // Every change is refused, and changes nothing, when the order is no longer the user's to change;
    // the user holding the order's lock may change it.
    void changesOnlyWhatItMay_data() {
        // The SQL is joined into an UPDATE as a SET list. An empty state leaves the order waiting,
        // as placed.
        QTest::addColumn<QString>("state"); // SQL that sets the order's state
        QTest::addColumn<bool>("allowed");
        QTest::newRow("waiting") << "" << true;
        // Allowed because the lock holder is the same code the store is built with.
        QTest::newRow("locked by this user") << "kilitli = 'E', kilit_kullanici = 'PERSONEL'" << true;
        QTest::newRow("locked by another user") << "kilitli = 'E', kilit_kullanici = 'AHMET'" << false;
        QTest::newRow("transferred") << "onaylanmis = 'E', entegre_no = 'A00000000000001'" << false;
        QTest::newRow("deleted") << "onaylanmis = 'S'" << false;
        QTest::newRow("failed transfer") << "onaylanmis = 'X'" << false;
        QTest::newRow("being transferred")
            << "AKTARIM_SAHIBI = 'MERKEZ@pc:12', AKTARIM_ZAMANI = GETDATE()" << false;
    }
    void changesOnlyWhatItMay() {
        QFETCH(QString, state);
        QFETCH(bool, allowed);
        // Six changes, each applied to an order placed anew inside the loop. Deleting a line or
        // the order would otherwise alter what the later changes see. Every allowed change writes
        // something the snapshot holds: a quantity, a removed line, the stale total, the salesman,
        // the accounting flag or the order state.
        const std::function<void(OrderDetail&, int)> changes[] = {
            [this](OrderDetail& s, int no) {
                s.updateLine(no, lineOf(no, "A"), LineChange{1, {}});
            },
            [this](OrderDetail& s, int no) { s.deleteLine(no, lineOf(no, "B")); },
            [](OrderDetail& s, int no) { s.recomputeTotals(no); },
            [](OrderDetail& s, int no) { s.setSalesman(no, "PLS9"); },
            [](OrderDetail& s, int no) { s.approveForAccounting(no); },
            [](OrderDetail& s, int no) { s.deleteOrder(no); },
        };
        int index = 0;
        for (const auto& change : changes) {
            const int no = placedOrder();
            // A stale total shows whether the totals were written.
            m_server->exec("UPDATE tb_siparis SET brut_toplam = 1 WHERE siparis_no = :N", {{"N", no}});
            if (!state.isEmpty())
                m_server->exec("UPDATE tb_siparis SET " + state + " WHERE siparis_no = :N", {{"N", no}});
            const QString before = orderSnapshot(no);
            OrderDetail store(m_server->db(), "PERSONEL");
            bool refused = false;
            try {
                // Only OrderChangedError counts as a refusal, and it must carry the user-facing
                // message. Any other exception escapes and fails the test.
                change(store, no);
            } catch (const OrderChangedError& e) {
                refused = true;
                QCOMPARE(QString::fromStdString(e.what()),
                         "Sipariş başka bir kullanıcı tarafından değiştirildi.");
            }
            const QString after = orderSnapshot(no);
            // The index names which of the six changes broke the rule.
            QVERIFY2(refused == !allowed, qPrintable(QString::number(index)));
            // A refused change must leave the snapshot identical, and an allowed one must alter
            // it.
            QVERIFY2((before == after) == !allowed,
                     qPrintable(QString::number(index) + ": " + before + " → " + after));
            ++index;
        }
    }

    // Approval writes the approver; an order already approved is not approved again.
    void accountingApproval() {
        const int no = placedOrder();
        OrderDetail store(m_server->db(), "PERSONEL");
        store.approveForAccounting(no);
        QCOMPARE(field(no, "muhasebe_onay").toString(), "E");
        QCOMPARE(field(no, "onaylayan").toString(), "PERSONEL");
        // A second approval, here by another user, is refused, and the first approver stays
        // recorded.
        QVERIFY_THROWS_EXCEPTION(OrderChangedError,
                                 OrderDetail(m_server->db(), "AYSE").approveForAccounting(no));
        QCOMPARE(field(no, "onaylayan").toString(), "PERSONEL");

        // An approved order can still be deleted. Deleting moves it to state 'S' with a date,
        // after which it no longer counts as waiting.
        store.deleteOrder(no);
        QCOMPARE(field(no, "onaylanmis").toString(), "S");
        QVERIFY(!field(no, "onay_tarih").toString().isEmpty());
        QVERIFY(!store.isWaiting(no));
    }

    // Debt and credit of the booking account; the balance is shown positive either way.
    void customerDebt_data() {
        // Each movement is written as debt:credit, with movements separated by commas.
        QTest::addColumn<QString>("movements"); // borc:alacak,...
        QTest::addColumn<double>("borc");
        QTest::addColumn<double>("alacak");
        QTest::addColumn<double>("bakiye");
        QTest::newRow("owes") << "1000:0,0:250.5" << 1000.0 << 250.5 << 749.5;
        QTest::newRow("in credit") << "100:0,0:400" << 100.0 << 400.0 << 300.0;
        QTest::newRow("no movements") << "" << 0.0 << 0.0 << 0.0;
    }
    void customerDebt() {
        QFETCH(QString, movements);
        QFETCH(double, borc);
        QFETCH(double, alacak);
        QFETCH(double, bakiye);
        // SkipEmptyParts makes the empty row insert nothing.
        for (const QString& m : movements.split(',', Qt::SkipEmptyParts))
            m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES ('C1M', "
                           "'2026-01-01', :B, :A)",
                           {{"B", m.section(':', 0, 0).toDouble()}, {"A", m.section(':', 1, 1).toDouble()}});
        // A movement on another account, which must not reach C1M's sums.
        m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, BORC) VALUES ('C2', '2026-01-01', 999)");
        const orders::CustomerDebt debt = OrderDetail(m_server->db(), "PERSONEL").customerDebt("C1M");
        QCOMPARE(debt.borc, borc);
        QCOMPARE(debt.alacak, alacak);
        // The balance is the absolute difference, e.g. 100 debt against 400 credit gives 300, not
        // -300.
        QCOMPARE(debt.bakiye(), bakiye);
    }

    // The grade of a placed order from its net and purchase totals: A 3 × 68.40 against 3 × 60 and
    // B 4 × 44.991 against 4 × 30 give a margin of 22.1 %; A bought at 85 leaves 2.6 %.
    void gradeOfAnOrder() {
        const int no = placedOrder();
        OrderDetail store(m_server->db(), "PERSONEL");
        // The net is 205.20 + 179.964 = 385.164 against purchases of 180 + 120 = 300, a margin of
        // 22.1 %, which grades C.
        QCOMPARE(store.profitGrade(no).value_or(QString()), "C");
        m_server->exec("UPDATE TB_STOKSABIT SET alis_fiat1 = 85 WHERE STOK_KODU = 'A'");
        // The purchases become 255 + 120 = 375, a margin of 2.6 %. That lies in the band above 0
        // and up to 5, which grades G.
        QCOMPARE(store.profitGrade(no).value_or(QString()), "G");
        // An order number that does not exist gets no grade.
        QVERIFY(!store.profitGrade(no + 100).has_value());
    }

    // Each salesman code once, with its name.
    void salesmen() {
        // PLS1 appears twice and only its first name must show. The inactive PLS3 and the row with
        // an empty code must not be listed.
        m_server->exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, ACIKLAMA, PLASIYER_KODU, AKTIF) VALUES "
                       "('pls1', 'Ali Veli', 'PLS1', 'E'), ('pls1b', 'Ali Veli 2', 'PLS1', 'E'), "
                       "('pls2', 'Ayşe Kaya', 'PLS2', 'E'), ('eski', 'Eski', 'PLS3', 'H'), ('merkez', "
                       "'Merkez', '', 'E')");
        // A name in TB_PLSKAYIT takes the place of the salesman table's name for PLS2.
        m_server->exec("INSERT INTO TB_PLSKAYIT (KOD, ACIKLAMA) VALUES ('PLS2', 'Ayşe Kaya (Bölge 2)')");
        const core::db::ResultSet rows = OrderDetail(m_server->db(), "PERSONEL").salesmen();
        QStringList seen;
        for (int r = 0; r < rows.rowCount(); ++r)
            seen << rows.at(r, rows.columnIndex("PLASIYER_KODU")).toString() + "=" +
                        rows.at(r, rows.columnIndex("ACIKLAMA")).toString();
        QCOMPARE(seen, QStringList({"PLS1=Ali Veli", "PLS2=Ayşe Kaya (Bölge 2)"}));
    }

    // Opening shows the header, the customer's account, the grade and the lines with their sums; the
    // aging button waits for the aging report.
    void windowShowsTheOrder() {
        const int no = placedOrder();
        // The account owes 1500 and is credited 2000.25, which is shown as a positive balance of
        // 500.25.
        m_server->exec(
            "INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES ('C1M', '2026-01-01', 1500, 0), "
            "('C1M', '2026-01-02', 0, 2000.25)");
        // These settings must surface as the ticked print box and the series field.
        m_settings.IsPrintCheck = true;
        m_settings.SeriNo = "B";
        auto dialog = openDetail(no);
        QCOMPARE(dialog->windowTitle(), "Sipariş Detay");
        QVERIFY(dialog->windowState() & Qt::WindowMaximized);
        QCOMPARE(text(*dialog, "edtSiparisNo"), QString::number(no));
        QCOMPARE(text(*dialog, "edtCariKodu"), "C1");
        QCOMPARE(text(*dialog, "edtCariIsim"), "Birinci Oto");
        QCOMPARE(text(*dialog, "edtAdres"), "Sanayi Sitesi 4");
        QCOMPARE(text(*dialog, "edtIl"), "İzmir");
        QCOMPARE(text(*dialog, "edtSubeKodu"), "1");
        // Amounts are shown with a dot between thousands and a comma before the cents.
        QCOMPARE(text(*dialog, "edtBorc"), "1.500,00");
        QCOMPARE(text(*dialog, "edtAlacak"), "2.000,25");
        QCOMPARE(text(*dialog, "edtBakiye"), "500,25");
        QCOMPARE(text(*dialog, "edtPuan"), "C");
        QCOMPARE(text(*dialog, "edtSeri"), "B");
        QVERIFY(dialog->findChild<QCheckBox*>("chkBasim")->isChecked());
        QCOMPARE(dialog->findChild<QDateEdit*>("dtpTarih")->date(), QDate::currentDate());
        QCOMPARE(dialog->lines().rowCount(), 2);
        // A's pocket discount paints its row red; B's row has no background set.
        QCOMPARE(dialog->lines().data(dialog->lines().index(0, 0), Qt::BackgroundRole).value<QColor>(),
                 orders::SiparisKalemModel::redLine()); // A carries a pocket discount
        QVERIFY(!dialog->lines().data(dialog->lines().index(1, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!dialog->findChild<QPushButton*>("btnBorcYaslandirma")->isEnabled());
        // The approval button and the salesman list stay hidden while their settings are off.
        QVERIFY(dialog->findChild<QPushButton*>("actMuhasebeOnay")->isHidden());
        QVERIFY(dialog->findChild<QComboBox*>("cmbPlasiyerKodu")->isHidden());
        QVERIFY(!dialog->findChild<QPushButton*>("actTicari")->isEnabled());
        // A fixed size keeps the screenshot the same from run to run.
        dialog->resize(1366, 740);
        screenshot(*dialog, "siparisdetay");
    }

    // "Satir Sil" removes the line after the question and shows the recomputed totals; a "no" keeps it.
    void deleteALine() {
        const int no = placedOrder();
        auto dialog = openDetail(no);
        focusLine(*dialog, "A");
        QAction* satirSil = dialog->findChild<QAction*>("mnSatirSil");
        // The answer must be queued before the trigger. "No" leaves both rows in the grid.
        m_prompts.answerQuestion(false);
        satirSil->trigger();
        QCOMPARE(dialog->lines().rowCount(), 2);

        m_prompts.answerQuestion(true);
        satirSil->trigger();
        QCOMPARE(m_prompts.questions().last(), "Satır silinecek eminmisiniz...");
        QCOMPARE(dialog->lines().rowCount(), 1);
        QCOMPARE(
            m_server
                ->scalar("SELECT COUNT(*) FROM tb_siparisdetay WHERE siparis_no = :N AND stok_kodu = 'A'",
                         {{"N", no}})
                .toInt(),
            0);
        QCOMPARE(cents(field(no, "brut_toplam").toDouble()), cents(199.96));
        QCOMPARE(text(*dialog, "edtBrutToplam"), "199,96");
        // B alone: a general 10 % of 199.96 is 20.00, so the net is 179.96, VAT is 18.00, and the
        // total is 179.96 + 18.00 = 197.96.
        QCOMPARE(text(*dialog, "edtGenelToplam"), "197,96");
        QCOMPARE(text(*dialog, "edtPuan"), "A"); // B alone: bought at 30, sold at 44.991, a margin of 33 %
    }

    // A double-click opens "Stok Güncelleme" when the settings allow changes; a new quantity reaches the
    // line and the header; with discounts locked their boxes cannot be changed.
    void changeAQuantity() {
        const int no = placedOrder();
        m_settings.SiparisDegisim = true;
        m_settings.SiparisIskontoDegistiremesin = true;
        auto dialog = openDetail(no);
        focusLine(*dialog, "B");
        bool opened = false;
        bool discountsLocked = false;
        QString bakiye;
        // The hook receives the editor when it opens. The zero-delay timer, tied to the editor,
        // runs the checks only once the editor's event loop is turning. reject closes it if the
        // update did not, so the double-click call returns.
        dialog->setDialogHook([&](QDialog& editor) {
            opened = true;
            QTimer::singleShot(0, &editor, [&] {
                QCOMPARE(editor.windowTitle(), "Stok Güncelleme");
                QCOMPARE(editor.findChild<QLineEdit*>("edtStokKodu")->text(), "B");
                QCOMPARE(editor.findChild<QLineEdit*>("edtUrunAdi")->text(), "Yağ Filtresi");
                bakiye = editor.findChild<QLineEdit*>("edtStokBakiye")->text();
                discountsLocked = !editor.findChild<QSpinBox*>("edtIsk1")->isEnabled();
                editor.findChild<QSpinBox*>("edtMiktar")->setValue(10);
                screenshot(editor, "sepetstokguncel");
                editor.findChild<QPushButton*>("btnGuncelle")->click();
                if (editor.isVisible())
                    editor.reject();
            });
        });
        dialog->grdKalemDblClick();
        QVERIFY(opened);
        QVERIFY(discountsLocked);
        // B has no balance in the warehouse, so the editor shows "0".
        QCOMPARE(bakiye, "0");
        QCOMPARE(
            m_server
                ->scalar("SELECT miktar FROM tb_siparisdetay WHERE inckeyno = :K", {{"K", lineOf(no, "B")}})
                .toDouble(),
            10.0);
        // A 205.20 net and B 10 × 44.991 = 449.91: VAT 41.04 and 44.99.
        QCOMPARE(cents(field(no, "genel_toplam").toDouble()), cents(205.2 + 449.91 + 41.04 + 44.99));
        QCOMPARE(text(*dialog, "edtGenelToplam"), "741,14");
        QCOMPARE(dialog->lines().value(1, "miktar").toDouble(), 10.0);

        // Without the setting a double-click opens nothing.
        m_settings.SiparisDegisim = false;
        opened = false;
        dialog->grdKalemDblClick();
        QVERIFY(!opened);
    }

    // Discounts typed in the editor become the line's; a fractional discount left alone stays as it was.
    void changeDiscounts() {
        const int no = placedOrder();
        // A fractional discount that an integer spin box cannot show. The editor must write it
        // back unchanged when it is left alone.
        m_server->exec("UPDATE tb_siparisdetay SET isk2 = 2.5 WHERE siparis_no = :N", {{"N", no}});
        m_settings.SiparisDegisim = true;
        auto dialog = openDetail(no);
        focusLine(*dialog, "A");
        dialog->setDialogHook([&](QDialog& editor) {
            QTimer::singleShot(0, &editor, [&] {
                QVERIFY(editor.findChild<QSpinBox*>("edtIsk1")->isEnabled());
                editor.findChild<QSpinBox*>("edtIsk1")->setValue(15);
                editor.findChild<QSpinBox*>("edtIsk4")->setValue(0);
                editor.findChild<QPushButton*>("btnGuncelle")->click();
                if (editor.isVisible())
                    editor.reject();
            });
        });
        dialog->grdKalemDblClick();
        const QString line =
            m_server
                ->scalar("SELECT isk1 || '/' || isk2 || '/' || isk4 || '/' || netfiyat FROM tb_siparisdetay "
                         "WHERE inckeyno = :K",
                         {{"K", lineOf(no, "A")}})
                .toString();
        QCOMPARE(line, "15.0/2.5/0.0/74.5875"); // 100 × 0.85 × 0.975 × 0.9
        // Setting isk4 to 0 removes A's pocket discount, and with it the red row.
        QVERIFY(!dialog->lines().data(dialog->lines().index(0, 0), Qt::BackgroundRole).isValid());
    }

    // A line change whose totals cannot be written leaves the line as it was and says so.
    void changeFailsAsAWhole() {
        const int no = placedOrder();
        // Makes every write of the header's gross total fail. The line update and the totals must
        // then fail together: the quantity stays at 4, the editor stays open, and a message is
        // shown.
        m_server->exec("CREATE TRIGGER test_totals_fail BEFORE UPDATE OF brut_toplam ON tb_siparis "
                       "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
        m_settings.SiparisDegisim = true;
        auto dialog = openDetail(no);
        focusLine(*dialog, "B");
        bool stayedOpen = false;
        dialog->setDialogHook([&](QDialog& editor) {
            QTimer::singleShot(0, &editor, [&] {
                editor.findChild<QSpinBox*>("edtMiktar")->setValue(10);
                editor.findChild<QPushButton*>("btnGuncelle")->click();
                stayedOpen = editor.isVisible();
                if (editor.isVisible())
                    editor.reject();
            });
        });
        dialog->grdKalemDblClick();
        QCOMPARE(m_prompts.lastMessage(), "İşlem Tamamlanamadı..");
        QVERIFY(stayedOpen);
        QCOMPARE(
            m_server
                ->scalar("SELECT miktar FROM tb_siparisdetay WHERE inckeyno = :K", {{"K", lineOf(no, "B")}})
                .toDouble(),
            4.0);
    }

    // "Muhasebe Onay" approves after the question and closes; an approved order is not asked again.
    void approve() {
        const int no = placedOrder();
        m_settings.MuhasebeOnay = true;
        auto dialog = openDetail(no);
        auto* button = dialog->findChild<QPushButton*>("actMuhasebeOnay");
        QVERIFY(!button->isHidden());
        m_prompts.answerQuestion(true);
        button->click();
        // Exactly one question is asked before approving.
        QCOMPARE(m_prompts.questions(),
                 QStringList{"Sipariş Carinin Muhasebe problemi yoksa onaylanacak eminmisiniz..."});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(field(no, "muhasebe_onay").toString(), "E");
        QCOMPARE(field(no, "onaylayan").toString(), "PERSONEL");

        // A second window on the now-approved order must approve without asking anything.
        auto again = openDetail(no);
        m_prompts.clear();
        again->findChild<QPushButton*>("actMuhasebeOnay")->click();
        QVERIFY(m_prompts.questions().isEmpty());
    }

    // A change of an order that was transferred meanwhile is refused with a message and changes nothing.
    void changedMeanwhile() {
        const int no = placedOrder();
        auto dialog = openDetail(no);
        // The order is marked transferred after the window has loaded it. Each action must
        // therefore check the order's state again at the moment it changes anything, not rely on
        // what the window loaded.
        m_server->exec("UPDATE tb_siparis SET onaylanmis = 'E' WHERE siparis_no = :N", {{"N", no}});
        focusLine(*dialog, "A");
        m_prompts.answerQuestion(true);
        dialog->findChild<QAction*>("mnSatirSil")->trigger();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş başka bir kullanıcı tarafından değiştirildi.");
        // The refused line delete leaves both rows in the grid.
        QCOMPARE(dialog->lines().rowCount(), 2);
        m_prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("actSiparisSil")->click();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş başka bir kullanıcı tarafından değiştirildi.");
        QCOMPARE(field(no, "onaylanmis").toString(), "E");
        // The refused order delete keeps the window open, not accepted.
        QVERIFY(dialog->result() != QDialog::Accepted);
    }

    // "Siparişi Sil" leaves the order in state 'S' and closes.
    void deleteTheOrder() {
        const int no = placedOrder();
        auto dialog = openDetail(no);
        m_prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("actSiparisSil")->click();
        QCOMPARE(m_prompts.questions(), QStringList{"Sipariş Silinecek Eminmisiniz"});
        QCOMPARE(field(no, "onaylanmis").toString(), "S");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // The salesman list appears with the setting; a choice is written to the order.
    void changeTheSalesman() {
        m_server->exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, ACIKLAMA, PLASIYER_KODU) VALUES "
                       "('pls1', 'Ali Veli', 'PLS1'), ('pls2', 'Ayşe Kaya', 'PLS2')");
        const int no = placedOrder();
        m_settings.IsPlasiyerChange = true;
        auto dialog = openDetail(no);
        auto* combo = dialog->findChild<QComboBox*>("cmbPlasiyerKodu");
        QVERIFY(!combo->isHidden());
        QCOMPARE(combo->count(), 2);
        const int pls2 = combo->findData("PLS2");
        combo->setCurrentIndex(pls2);
        // setCurrentIndex does not emit activated, which Qt reserves for user choices, so the
        // signal is emitted here to stand for one.
        Q_EMIT combo->activated(pls2);
        QCOMPARE(field(no, "plasiyer_kodu").toString(), "PLS2");
        QCOMPARE(text(*dialog, "edtPlasiyerKodu"), "PLS2");
    }

    // "Netsis'e Aktar": the checks before the transfer, then the dialog's fields handed to it.
    void transfer() {
        const int no = placedOrder();
        Transfers transfers;
        m_settings.MuhasebeOnay = true;
        m_settings.SeriOtomatik = true;
        auto dialog = openDetail(no, &transfers);
        auto* aktar = dialog->findChild<QPushButton*>("actTicari");
        // With the approval setting on, a transfer before accounting approval is refused with a
        // message. FormShow then reloads the order once it has been approved.
        aktar->click();
        QCOMPARE(m_prompts.lastMessage(), "Muhasebe Onayından sonra netsise çevirebilirsiniz....");
        m_server->exec("UPDATE tb_siparis SET muhasebe_onay = 'E' WHERE siparis_no = :N", {{"N", no}});
        dialog->FormShow();

        m_prompts.clear();
        // A number of this length typed into the field makes the click stop silently: no prompt
        // and no request.
        dialog->findChild<QLineEdit*>("edtNetsisSiparisNo")->setText("A0000000000001"); // 14 characters
        aktar->click();
        QVERIFY(m_prompts.shown().isEmpty());
        QVERIFY(transfers.requests.isEmpty());

        dialog->findChild<QLineEdit*>("edtNetsisSiparisNo")->clear();
        dialog->findChild<QDateEdit*>("dtpTarih")->setDate(QDate(2026, 12, 1));
        dialog->findChild<QLineEdit*>("edtSeri")->setText("C");
        // The reply text is handed over cut to its first 280 characters.
        dialog->findChild<QPlainTextEdit*>("memCevap")->setPlainText(QString(300, 'x'));
        m_prompts.answerQuestion(true);
        aktar->click();
        QCOMPARE(transfers.requests.size(), 1);
        const orders::DetailTransferRequest& request = transfers.requests.first();
        QCOMPARE(request.siparisNo, no);
        QCOMPARE(request.tarih, QDate(2026, 12, 1));
        QCOMPARE(request.seri, "C");
        // With automatic numbering on, the request carries no document number and asks for one to
        // be assigned.
        QVERIFY(request.belgeNo.isEmpty());
        QVERIFY(request.otomatikNumara);
        QCOMPARE(request.yanit.size(), 280);
        QCOMPARE(m_prompts.lastMessage(), "Sipariş hatasız bir şekilde Netsis'e aktarıldı...");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // An order no longer waiting is not handed to the transfer; a failure is shown and the dialog stays.
    void transferRefusals() {
        const int no = placedOrder();
        Transfers transfers;
        auto dialog = openDetail(no, &transfers);
        // A failed transfer's message is shown as returned, and the window stays open.
        transfers.result = {orders::DetailTransferResult::Failed, {}, "Netsis Uyari Mesajı: bağlantı yok"};
        m_prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("actTicari")->click();
        QCOMPARE(m_prompts.lastMessage(), "Netsis Uyari Mesajı: bağlantı yok");
        QVERIFY(dialog->result() != QDialog::Accepted);

        // Once the order is marked transferred, the window refuses before calling the transfer, so
        // the request count stays at one.
        m_server->exec("UPDATE tb_siparis SET onaylanmis = 'E' WHERE siparis_no = :N", {{"N", no}});
        m_prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("actTicari")->click();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş sisteme aktarılmış tekrar aktaramazsınız..");
        QCOMPARE(transfers.requests.size(), 1);
    }
};

// QTEST_MAIN creates the application object the widgets need. The moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(tst_OrderDetail)
#include "tst_OrderDetail.moc"
