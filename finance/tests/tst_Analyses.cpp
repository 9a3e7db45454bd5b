/*
 * Checks the finance analysis lists against a demo server: run() turns a list and its criteria
 * into a request and executes it, stopping the whole process if the request is refused, while
 * wholeYear(), cell() and column() build criteria and read results by field name. initTestCase
 * starts the server and looks up the demo salesman's code, which the scope tests need, so it must
 * run first. The refusal, bonus-row and stock-row checks are table driven and call only the
 * decision functions, without touching the database.
 */
#include "core/db/call.h"
#include "finance/analyses.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"

#include <QTest>

using finance::AnalysisList;
using finance::ListCriteria;

// These declarations let the enum types travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(finance::AnalysisList)
Q_DECLARE_METATYPE(finance::StockRowAction)

// The analysis and stock activity lists on the demo server: what runs with which values, whose rows a
// salesman sees, and that the brand sales add up to the account's invoice movements.
class tst_Analyses : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_demo;
    // Filled by initTestCase from the login code kSalesman; later tests use it both as a filter
    // value and as a user's PlasiyerKodu.
    QString m_salesman; // the demo salesman's code

    // qFatal ends the process instead of failing one test, so a refused request stops every
    // remaining test and prints its refusal text.
    core::db::ResultSet run(AnalysisList list, const ListCriteria& c) {
        const finance::ListRequest request = finance::listRequest(list, c);
        if (!request.runs())
            qFatal("refused: %s", qPrintable(request.refusal));
        return finance::runList(m_demo->db(), request);
    }
    // Spans the first of January to the thirty-first of December of the current year with days set
    // to 30; an empty customer and a null salesman leave those criteria unset.
    static ListCriteria wholeYear(const QString& customer = {}, const QVariant& salesman = {}) {
        ListCriteria c;
        c.customer = customer;
        c.salesman = salesman;
        const QDate today = QDate::currentDate();
        c.first = QDate(today.year(), 1, 1);
        c.last = QDate(today.year(), 12, 31);
        c.days = 30;
        return c;
    }
    static core::db::Field cell(const core::db::ResultSet& rows, int row, const QString& field) {
        return rows.field(row, rows.columnIndex(field));
    }
    // Collecting into a set collapses duplicates and drops row order, so callers compare which
    // values appear, not how often.
    static QSet<QString> column(const core::db::ResultSet& rows, const QString& field) {
        QSet<QString> values;
        for (int row = 0; row < rows.rowCount(); ++row)
            values << cell(rows, row, field).asString();
        return values;
    }

private Q_SLOTS:
    void initTestCase() {
        m_demo = std::make_unique<testsupport::DemoServer>(400, QStringLiteral("tst_Analyses"));
        core::db::Call c(m_demo->db(), QStringLiteral("SELECT PLASIYER_KODU FROM TB_PLASIYER WHERE "
                                                      "plasiyer_giris_kodu = :K"));
        c.bind(QStringLiteral(":K"), server::demodata::logins::kSalesman).open();
        m_salesman = c.field(QStringLiteral("PLASIYER_KODU")).asString();
        // Without a code the scope checks below would compare against an empty string.
        QVERIFY(!m_salesman.isEmpty());
    }

    // A customer's sales over every brand are its invoices less its returns, as the account shows them.
    void brandSalesAgreeWithAccountMovements() {
        const QDate today = QDate::currentDate();
        // the months whose invoices the demo writes line by line
        const int startMonth = std::max(1, today.month() - 5);
        // Picks the account named most often on lines with STHAR_FTIRSIP = '1', giving the brand
        // sum the most rows to add up.
        core::db::Call busiest(
            m_demo->db(), QStringLiteral("SELECT STHAR_ACIKLAMA FROM erp.TBLSTHAR WHERE STHAR_FTIRSIP = '1' "
                                         "GROUP BY STHAR_ACIKLAMA ORDER BY COUNT(*) DESC LIMIT 1"));
        busiest.open();
        const QString account = busiest.field(QStringLiteral("STHAR_ACIKLAMA")).asString();
        ListCriteria c = wholeYear(account);
        c.startMonth = startMonth;
        const core::db::ResultSet brands = run(AnalysisList::MarkaSatis, c);
        double byBrand = 0;
        for (int row = 0; row < brands.rowCount(); ++row)
            byBrand += cell(brands, row, QStringLiteral("satis_tutari")).asFloat();

        // Sums debits less credits of movement types B and C whose document numbers start with VEL
        // or IAD, from the first day of startMonth up to, but not including, the first of January
        // of next year.
        core::db::Call movements(
            m_demo->db(),
            QStringLiteral("SELECT COUNT(*) AS N, IFNULL(SUM(BORC), 0) - IFNULL(SUM(ALACAK), 0) AS T "
                           "FROM erp.TBLCAHAR WHERE CARI_KOD = :C AND HAREKET_TURU IN ('B', 'C') "
                           "AND (BELGE_NO LIKE 'VEL%' OR BELGE_NO LIKE 'IAD%') AND TARIH >= :F "
                           "AND TARIH < :L"));
        movements.bind(QStringLiteral(":C"), account)
            .bind(QStringLiteral(":F"), QDate(today.year(), startMonth, 1).toString(Qt::ISODate))
            .bind(QStringLiteral(":L"), QDate(today.year() + 1, 1, 1).toString(Qt::ISODate))
            .open();
        const int invoices = movements.field(QStringLiteral("N")).asInteger();
        const double invoiced = movements.field(QStringLiteral("T")).asFloat();
        // At least one invoice keeps the comparison from passing as zero against zero. The allowed
        // gap grows by a cent per invoice and per brand: 12 invoices and 5 brands allow 0.17.
        QVERIFY(invoices > 0);
        // each invoice rounds its total once, each brand once
        QVERIFY2(std::abs(byBrand - invoiced) <= 0.01 * (invoices + brands.rowCount()),
                 qPrintable(QStringLiteral("%1 / %2").arg(byBrand).arg(invoiced)));

        // the detail holds the same brands as the master
        const core::db::ResultSet items = run(AnalysisList::MarkaSatisDetay, c);
        // The detail names the brand column MARKA and the master marka; comparing sets checks that
        // neither holds a brand the other lacks.
        QCOMPARE(column(items, QStringLiteral("MARKA")), column(brands, QStringLiteral("marka")));
    }

    void refusals_data() {
        QTest::addColumn<AnalysisList>("list");
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<int>("endMonth");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("refusal");
        // A fixed date keeps these rows independent of today, since only the order and span of the
        // dates matter.
        const QDate d(2026, 3, 1);
        // An empty refusal text means the request runs; each other row names the message the
        // request must carry.
        QTest::newRow("months in order")
            << AnalysisList::PlsMarkaAnaliz << 3 << 3 << QDate() << QDate() << "";
        QTest::newRow("months reversed") << AnalysisList::MarkaSatis << 5 << 4 << QDate() << QDate()
                                         << QString::fromUtf8(finance::kMonthsReversed);
        QTest::newRow("no month") << AnalysisList::MarkaAlis << 0 << 12 << QDate() << QDate()
                                  << QString::fromUtf8(finance::kMonthsEmpty);
        QTest::newRow("dates reversed") << AnalysisList::SiparisAnaliz << 1 << 12 << d << d.addDays(-1)
                                        << QString::fromUtf8(finance::kDatesReversed);
        QTest::newRow("no date") << AnalysisList::AramaSorgulama << 1 << 12 << QDate() << d
                                 << QString::fromUtf8(finance::kDatesEmpty);
        QTest::newRow("same day") << AnalysisList::PlsPrim << 1 << 12 << d << d << "";
        // Ten days after the start is still accepted and eleven is refused, which pins the
        // arrivals limit between the two.
        QTest::newRow("arrivals 10 days") << AnalysisList::BugunGiren << 1 << 12 << d << d.addDays(10) << "";
        QTest::newRow("arrivals 11 days") << AnalysisList::BugunGiren << 1 << 12 << d << d.addDays(11)
                                          << QString::fromUtf8(finance::kArrivalsTooLong);
        QTest::newRow("arrivals reversed") << AnalysisList::BugunGiren << 1 << 12 << d << d.addDays(-1)
                                           << QString::fromUtf8(finance::kDatesReversed);
    }
    void refusals() {
        QFETCH(AnalysisList, list);
        ListCriteria c;
        QFETCH(int, startMonth);
        QFETCH(int, endMonth);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, refusal);
        c.startMonth = startMonth;
        c.endMonth = endMonth;
        c.first = first;
        c.last = last;
        const finance::ListRequest request = finance::listRequest(list, c);
        QCOMPARE(request.refusal, refusal);
        // runs() must agree with the refusal text: a request runs exactly when it carries none.
        QCOMPARE(request.runs(), refusal.isEmpty());
    }

    // As checked here, salesmanScope gives a null value for KullaniciTipi 2, nothing for
    // KullaniciTipi 1 until PlasiyerKodu is set and then that code, and nothing for a user whose
    // type and Plasiyermi stay at their defaults even with a code.
    void salesmanScope() {
        login::TProgramUser staff;
        staff.KullaniciTipi = 2;
        staff.Plasiyermi = "E";
        QVERIFY(finance::salesmanScope(staff).has_value());
        QVERIFY(finance::salesmanScope(staff)->isNull());
        login::TProgramUser salesman;
        salesman.KullaniciTipi = 1;
        salesman.Plasiyermi = "E";
        QVERIFY(!finance::salesmanScope(salesman)); // no code: nothing, not every salesman's rows
        salesman.PlasiyerKodu = m_salesman;
        QCOMPARE(finance::salesmanScope(salesman)->toString(), m_salesman);
        login::TProgramUser dealer;
        dealer.PlasiyerKodu = m_salesman;
        QVERIFY(!finance::salesmanScope(dealer));
    }

    // Every list has rows on the demo server; a salesman's lists hold only his customers.
    void listsFillForEachUser() {
        const QString dealer = server::demodata::logins::kDealer;
        ListCriteria today = wholeYear(dealer);
        today.first = QDate::currentDate().addDays(-1); // the demo's latest arrivals came yesterday
        today.last = QDate::currentDate();
        // Customer-bound lists get the dealer, salesman-bound lists the demo salesman, and the
        // rest no scope at all.
        const struct {
            AnalysisList list;
            ListCriteria criteria;
        } lists[] = {
            {AnalysisList::MarkaSatis, wholeYear(dealer)},
            {AnalysisList::Puan, wholeYear(dealer)},
            {AnalysisList::BugunGiren, today},
            {AnalysisList::CokSatan, wholeYear(dealer)},
            {AnalysisList::AlinanUrunler, wholeYear(dealer)},
            {AnalysisList::HareketsizStok, wholeYear(dealer)},
            {AnalysisList::FiyatiDegisen, wholeYear(dealer)},
            {AnalysisList::SiparisAnaliz, wholeYear({}, m_salesman)},
            {AnalysisList::SiparisAnalizDetay, wholeYear({}, m_salesman)},
            {AnalysisList::PlsMarkaAnaliz, wholeYear({}, m_salesman)},
            {AnalysisList::PlsPrim, wholeYear({}, m_salesman)},
            {AnalysisList::AramaSorgulama, wholeYear({}, m_salesman)},
            {AnalysisList::KayipTalep, wholeYear()},
            {AnalysisList::TumPlsPrim, wholeYear()},
            {AnalysisList::StdMarkaAnaliz, wholeYear()},
            {AnalysisList::MarkaAlis, wholeYear()},
        };
        // On failure the message prints the statement the request built, so an empty list shows
        // its SQL.
        for (const auto& [list, criteria] : lists)
            QVERIFY2(run(list, criteria).rowCount() > 0,
                     qPrintable(finance::listRequest(list, criteria).statement));

        // The salesman's own customers: every cari_kod of his order analysis and every CARI_KOD of
        // his bonus list must be among them, so subtracting leaves an empty set.
        core::db::Call own(m_demo->db(),
                           QStringLiteral("SELECT cari_kod FROM TB_CARISABIT WHERE PLASIYER_KODU = :P"));
        own.bind(QStringLiteral(":P"), m_salesman).open();
        const QSet<QString> customers = column(own.takeResult(), QStringLiteral("cari_kod"));
        QVERIFY(
            column(run(AnalysisList::SiparisAnaliz, wholeYear({}, m_salesman)), QStringLiteral("cari_kod"))
                .subtract(customers)
                .isEmpty());
        QVERIFY(column(run(AnalysisList::PlsPrim, wholeYear({}, m_salesman)), QStringLiteral("CARI_KOD"))
                    .subtract(customers)
                    .isEmpty());
        // staff see more orders than the one salesman
        QVERIFY(run(AnalysisList::SiparisAnaliz, wholeYear()).rowCount() >
                run(AnalysisList::SiparisAnaliz, wholeYear({}, m_salesman)).rowCount());
    }

    // Searches that found nothing are grouped by their text whatever the spelling.
    void lostDemandGroupsSpellings() {
        // Three log rows: two with SONUC 0, from two KULLID values, that differ only in case and a
        // doubled space, and one with SONUC 3. One group "YAN AYNA CAMI" with ADET 2 and
        // CARI_SAYISI 2 is expected, so the row that found results is left out.
        core::db::Call log(
            m_demo->db(), QStringLiteral("INSERT INTO TB_ARAMA (KULLID, KISIT1, SONUC, ZAMANI) VALUES "
                                         "('120.01.001', 'yan  ayna camı', 0, datetime('now', 'localtime')), "
                                         "('120.01.002', 'YAN AYNA CAMI', 0, datetime('now', 'localtime')), "
                                         "('120.01.002', 'yan ayna camı', 3, datetime('now', 'localtime'))"));
        log.execute();
        const core::db::ResultSet rows = run(AnalysisList::KayipTalep, wholeYear());
        bool found = false;
        for (int row = 0; row < rows.rowCount(); ++row)
            if (cell(rows, row, QStringLiteral("ARANAN")).asString() == QLatin1String("YAN AYNA CAMI")) {
                found = true;
                QCOMPARE(cell(rows, row, QStringLiteral("ADET")).asInteger(), 2);
                QCOMPARE(cell(rows, row, QStringLiteral("CARI_SAYISI")).asInteger(), 2);
            }
        // Without this flag a missing group would pass, since the loop checks only rows it finds.
        QVERIFY(found);
    }

    // For PlsPrim only the sale row with HAREKET_TURU X opens an invoice; for TumPlsPrim types B
    // and C open one whatever the tipi text, even an empty one, and E does not.
    void bonusRows_data() {
        QTest::addColumn<AnalysisList>("list");
        QTest::addColumn<QString>("tipi");
        QTest::addColumn<QString>("hareketTuru");
        QTest::addColumn<bool>("opens");
        QTest::newRow("salesman sale") << AnalysisList::PlsPrim << "Satis Prim"
                                       << "X" << true;
        QTest::newRow("salesman collection") << AnalysisList::PlsPrim << "Tahsilat Prim"
                                             << "B" << false;
        QTest::newRow("support invoice") << AnalysisList::TumPlsPrim << "Tahsilat Prim"
                                         << "B" << true;
        QTest::newRow("support return") << AnalysisList::TumPlsPrim << ""
                                        << "C" << true;
        QTest::newRow("support payment") << AnalysisList::TumPlsPrim << "Satis Prim"
                                         << "E" << false;
    }
    void bonusRows() {
        QFETCH(AnalysisList, list);
        QFETCH(QString, tipi);
        QFETCH(QString, hareketTuru);
        QFETCH(bool, opens);
        QCOMPARE(finance::bonusRowOpensInvoice(list, tipi, hareketTuru), opens);
    }

    // An IMG cell acts only when img is 1 and a muadil cell only when muadil is 1, otherwise both
    // do nothing instead of falling back to the basket; any other cell adds to the basket whatever
    // the flags.
    void stockRowActions_data() {
        QTest::addColumn<AnalysisList>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("img");
        QTest::addColumn<int>("muadil");
        QTest::addColumn<finance::StockRowAction>("action");
        using A = finance::StockRowAction;
        QTest::newRow("picture") << AnalysisList::CokSatan << "IMG" << 1 << 0 << A::Picture;
        QTest::newRow("no picture: not into the basket")
            << AnalysisList::BugunGiren << "IMG" << 0 << 1 << A::Nothing;
        QTest::newRow("equivalents") << AnalysisList::BugunGiren << "muadil" << 0 << 1 << A::Equivalents;
        QTest::newRow("no equivalents") << AnalysisList::BugunGiren << "muadil" << 0 << 0 << A::Nothing;
        QTest::newRow("other cell") << AnalysisList::FiyatiDegisen << "stok_adi" << 1 << 1 << A::AddToBasket;
    }
    void stockRowActions() {
        QFETCH(AnalysisList, list);
        QFETCH(QString, field);
        QFETCH(int, img);
        QFETCH(int, muadil);
        QFETCH(finance::StockRowAction, action);
        QCOMPARE(finance::stockRowAction(list, field, img, muadil), action);
    }
};

QTEST_GUILESS_MAIN(tst_Analyses)
#include "tst_Analyses.moc"
