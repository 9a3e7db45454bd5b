/*
 * Tests the finance collection rules against one seeded test server: which payment methods keep
 * their own due date, the amount-weighted average due date, amount parsing, the visit form that
 * writes a visit and its collections together when saved, and the report queries limited by the
 * user's scope. The aging fixture is seeded once in initTestCase and the server is never reset, so
 * rows written for customers C2, C3 and C4 stay for the later test functions. The private count()
 * helper reads back what actually reached the tables.
 */
#include "agingfixture.h"
#include "core/db/dberror.h"
#include "finance/collections.h"
#include "finance/virtualpos.h"
#include "login/programuser.h"
#include "testsupport/testserver.h"

#include <QTest>

using finance::Collection;

// Registers the optional types so they can serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Builds an unsaved collection row due the given number of days from today; a negative count gives
// an overdue row. Only the due date and amount are set.
Collection due(int days, double amount) {
    Collection row;
    row.vade = QDate::currentDate().addDays(days);
    row.miktar = amount;
    return row;
}

// Sets the salesman code explicitly; the transaction test expects "P1" back in TL_KAYDEDEN of the
// rows it saves.
login::TProgramUser salesmanP1() {
    login::TProgramUser user = agingSalesman("P1");
    user.PlasiyerKodu = QStringLiteral("P1");
    return user;
}

} // namespace

class tst_Collections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { seedAgingFixture(m_server); }

    // Cheque, note and the row with no method keep the date the user chose; every other method
    // listed here falls back to today.
    void dueDateFollowsTheMethod_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("ownDate");
        QTest::newRow("cash") << "Nakit" << false;
        QTest::newRow("cheque") << "Çek" << true;
        QTest::newRow("note") << "Senet" << true;
        QTest::newRow("transfer") << "Havale" << false;
        QTest::newRow("instalment card") << "Taksitli K.Kartı" << false;
        QTest::newRow("offsetting") << "Virman" << false;
        QTest::newRow("no choice") << "" << true;
    }
    // Fixed dates keep the result independent of the clock: a method with its own date returns the
    // chosen day, any other returns today.
    void dueDateFollowsTheMethod() {
        QFETCH(QString, method);
        QFETCH(bool, ownDate);
        const QDate today(2026, 3, 10), chosen(2026, 5, 1);
        QCOMPARE(finance::methodHasDueDate(method), ownDate);
        QCOMPARE(finance::collectionDueDate(method, chosen, today), ownDate ? chosen : today);
    }

    // Expected averages are amount-weighted day offsets, rounded half to even: (10·1000 + 30·3000)
    // / 4000 = 25; (0+1)/2 = 0,5 gives 0; (1+2)/2 = 1,5 gives 2; (−10·300 + 10·100) / 400 = −5.
    // When the amounts add up to zero there is no average, so no division by zero occurs.
    void averageDueDate_data() {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<std::optional<int>>("averageDays");
        QTest::newRow("weighted") << QList<int>{10, 30} << QList<double>{1000, 3000}
                                  << std::optional<int>(25);
        QTest::newRow("due today") << QList<int>{0} << QList<double>{500} << std::optional<int>(0);
        QTest::newRow("half rounds to even, down")
            << QList<int>{0, 1} << QList<double>{1, 1} << std::optional<int>(0);
        QTest::newRow("half rounds to even, up")
            << QList<int>{1, 2} << QList<double>{1, 1} << std::optional<int>(2);
        QTest::newRow("overdue counts back")
            << QList<int>{-10, 10} << QList<double>{300, 100} << std::optional<int>(-5);
        QTest::newRow("zero total") << QList<int>{10, 20} << QList<double>{100, -100} << std::optional<int>();
    }
    // Rows are built relative to the current date and summarized against that same date, so the
    // expected average is today plus averageDays; count and total are checked from the same
    // inputs.
    void averageDueDate() {
        QFETCH(QList<int>, days);
        QFETCH(QList<double>, amounts);
        QFETCH(std::optional<int>, averageDays);
        std::vector<Collection> rows;
        double total = 0;
        for (int i = 0; i < days.size(); ++i) {
            rows.push_back(due(days[i], amounts[i]));
            total += amounts[i];
        }
        const finance::CollectionSummary summary = finance::summarize(rows, QDate::currentDate());
        QCOMPARE(summary.count, int(days.size()));
        QCOMPARE(summary.total, total);
        if (!averageDays)
            QVERIFY(!summary.averageDue);
        else
            QCOMPARE(summary.averageDue, std::optional<QDate>(QDate::currentDate().addDays(*averageDays)));
    }

    // Accepted forms: points as thousands separators with a comma decimal, a lone comma or point
    // as the decimal mark, and whole numbers. Letters, empty text, more than one comma, and a
    // point group of two digits before the comma all give no value.
    void amountBoxesTakeOnlyAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("amount");
        QTest::newRow("turkish") << "1.250,50" << std::optional<double>(1250.50);
        QTest::newRow("comma") << "1250,5" << std::optional<double>(1250.5);
        QTest::newRow("point") << "1250.50" << std::optional<double>(1250.50);
        QTest::newRow("whole") << "300" << std::optional<double>(300);
        QTest::newRow("letters") << "12a" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("two commas") << "1,2,3" << std::optional<double>();
        QTest::newRow("bad grouping") << "12.50,00" << std::optional<double>();
    }
    void amountBoxesTakeOnlyAmounts() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, amount);
        QCOMPARE(finance::parseAmount(text), amount);
    }

    // A cash and a cheque collection and the visit are written when the form closes, all or nothing.
    void visitAndCollectionsAreOneTransaction() {
        const login::TProgramUser user = salesmanP1();
        const QDate today = QDate::currentDate();
        {
            finance::VisitCollections form(m_server.db(), user, "C2", today);
            form.open(QDateTime::currentDateTime());
            QVERIFY(form.visitIsNew());
            // add returns false for a zero amount and keeps nothing, so the list below holds two
            // rows, not three.
            QVERIFY(!form.add("Nakit", today, 0, "", today)); // zero refused
            // The 40-day due date typed for cash is not kept; the row becomes due today.
            QVERIFY(form.add("Nakit", today.addDays(40), 1000, "peşin", today));
            QVERIFY(form.add("Çek", today.addDays(30), 3000, "", today));
            QCOMPARE(form.dayList().size(), size_t(2));
            QCOMPARE(form.dayList()[0].vade, today);        // cash is due today whatever the box said
            QCOMPARE(count("TB_TAHSILATLISTESI", "C2"), 0); // nothing written before the close
            // The second row fails to write: neither the visit nor the first row stays.
            m_server.exec("CREATE TEMP TRIGGER refuse_cheque BEFORE INSERT ON TB_TAHSILATLISTESI "
                          "WHEN NEW.TL_TAHSILATSEKLI = 'Çek' BEGIN SELECT RAISE(ABORT, 'refused'); END");
            // The temporary trigger aborts only the cheque insert. save must throw, and the counts
            // below show that the cash row and the visit written before it were rolled back as
            // well.
            QVERIFY_THROWS_EXCEPTION(core::db::DbError, form.save(true));
            // The trigger is dropped before the retry so that the second save can succeed.
            m_server.exec("DROP TRIGGER temp.refuse_cheque");
            QCOMPARE(count("TB_TAHSILATLISTESI", "C2"), 0);
            QCOMPARE(count("TB_ZIYARET", "C2"), 0);
            // The same form saves again after the failure, so it still holds its pending rows
            // after a failed save.
            form.save(true);
        }
        // Checked after the form's scope ends: both collections and exactly one visit row are
        // stored.
        QCOMPARE(count("TB_TAHSILATLISTESI", "C2"), 2);
        QCOMPARE(count("TB_ZIYARET", "C2"), 1);
        // The recorder column carries the user's salesman code.
        QCOMPARE(m_server.scalar("SELECT TL_KAYDEDEN FROM TB_TAHSILATLISTESI WHERE TL_TAHSILATSEKLI = 'Çek'")
                     .toString(),
                 QString("P1"));

        // Opened again: the stored visit and the two rows; deleting one is written on close too.
        finance::VisitCollections again(m_server.db(), user, "C2", today);
        // Reopening the same customer and day loads the stored visit and its rows instead of
        // starting a new visit.
        again.open(QDateTime::currentDateTime());
        QVERIFY(!again.visitIsNew());
        // The cash row was stored as due today, so the weights are 0·1000 and 30·3000.
        QCOMPARE(again.dayList().size(), size_t(2));
        QCOMPARE(finance::summarize(again.dayList(), today).averageDue,
                 std::optional<QDate>(today.addDays(22))); // 90000 / 4000 = 22,5: halves go to the even day
        // remove changes only the form's list; the table keeps both rows until save.
        again.remove(0);
        QCOMPARE(again.dayList().size(), size_t(1));
        QCOMPARE(count("TB_TAHSILATLISTESI", "C2"), 2);
        again.save(false); // an existing visit is kept whatever the answer
        // The deletion reaches the table only on save, and the visit row stays.
        QCOMPARE(count("TB_TAHSILATLISTESI", "C2"), 1);
        QCOMPARE(count("TB_ZIYARET", "C2"), 1);
    }

    // A new visit without collections is kept only when the user says so.
    void emptyVisitIsKeptOnlyOnYes() {
        const login::TProgramUser user = salesmanP1();
        finance::VisitCollections form(m_server.db(), user, "C4", QDate::currentDate());
        form.open(QDateTime::currentDateTime());
        // A new visit with no collections makes the form ask whether to keep it; answering no
        // stores no visit row.
        QVERIFY(form.asksToKeepVisit());
        form.save(false);
        QCOMPARE(count("TB_ZIYARET", "C4"), 0);
    }

    // A collection entered in a form opened for an earlier day is stored with today's date, so it is
    // not part of that day's list.
    void collectionOfAnEarlierDayIsDatedToday() {
        const login::TProgramUser user = salesmanP1();
        const QDate today = QDate::currentDate();
        // The form is opened for a day three days back, not for today.
        finance::VisitCollections form(m_server.db(), user, "C3", today.addDays(-3));
        form.open(QDateTime::currentDateTime());
        // add succeeds, but the row is dated today, so it does not appear in the earlier day's
        // list and the form still counts as empty.
        QVERIFY(form.add("Havale", today, 250, "", today));
        QVERIFY(form.dayList().empty());
        QVERIFY(form.asksToKeepVisit());
        // Declining drops the visit, yet the collection is still written with today's date, as the
        // two checks below show.
        form.save(false);
        QCOMPARE(m_server.scalar("SELECT TL_TARIH FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'C3'").toDate(),
                 today);
        QCOMPARE(count("TB_ZIYARET", "C3"), 0);
    }

    // Whose collections and card payments a user sees.
    void listsFollowTheUsersScope_data() {
        // Expected customers per user: salesman P1 sees only the rows recorded as P1, the staff
        // user sees both customers, and a salesman without a code or a dealer sees none.
        QTest::addColumn<login::TProgramUser>("user");
        QTest::addColumn<QStringList>("customers");
        QTest::newRow("salesman P1") << agingSalesman("P1") << QStringList{"C1"};
        QTest::newRow("staff") << agingSalesman("", 2) << QStringList{"C1", "C3"};
        QTest::newRow("salesman without code") << agingSalesman("") << QStringList{};
        QTest::newRow("dealer") << agingDealer("C1") << QStringList{};
    }
    void listsFollowTheUsersScope() {
        QFETCH(login::TProgramUser, user);
        QFETCH(QStringList, customers);
        // A day 20 days back keeps these rows apart from those the earlier tests wrote today. The
        // delete lets the test run again without doubling its rows.
        const QDate day = QDate::currentDate().addDays(-20);
        m_server.exec("DELETE FROM TB_TAHSILATLISTESI WHERE TL_TARIH = :d", {{"d", day}});
        // C1 gets two collections recorded by P1 (100 + 50,5 = 150,5) and C3 gets one recorded by
        // P2.
        m_server.exec("INSERT INTO TB_TAHSILATLISTESI (TL_CARIKOD, TL_TARIH, TL_TAHSILATSEKLI, TL_VADE, "
                      "TL_MIKTAR, TL_KAYDEDEN) VALUES ('C1', :d, 'Nakit', :d, 100, 'P1'), "
                      "('C1', :d, 'Çek', :d, 50.5, 'P1'), ('C3', :d, 'Nakit', :d, 70, 'P2')",
                      {{"d", day}});
        // The card-payment table is emptied first, so exactly one payment per customer exists on
        // the chosen day.
        m_server.exec("DELETE FROM TB_SANALPOSISLEM");
        m_server.exec("INSERT INTO TB_SANALPOSISLEM (CARI_KOD, ISLEMTARIHI, TUTAR) VALUES "
                      "('C1', :d, 10), ('C3', :d, 20)",
                      {{"d", QString(day.toString(Qt::ISODate) + " 10:00:00")}});
        const finance::CollectionReports reports(m_server.db(), user);
        const core::db::ResultSet visits = reports.visitList(day, day);
        QStringList seen;
        for (int row = 0; row < visits.rowCount(); ++row)
            seen << visits.field(row, visits.columnIndex("CARI_KOD")).asString();
        // Sorting makes the comparison independent of the query's row order.
        seen.sort();
        QCOMPARE(seen, customers);
        if (customers.contains("C1"))
            QCOMPARE(visits.field(customers.indexOf("C1"), visits.columnIndex("TAHSILAT")).asFloat(), 150.5);
        const core::db::ResultSet payments = reports.cardPayments(day, day);
        // One card payment is expected for each customer the user may see.
        QCOMPARE(payments.rowCount(), int(customers.size()));
    }

    // Returns and collections as a share of the sales of the chosen months.
    void analysisSharesOfSales() {
        const QDate today = QDate::currentDate();
        // Movements are dated on the first day of the current month so that they fall inside the
        // month being analysed.
        const QString day = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        // Only P9's C1 rows belong to the user below: 200 of the 2000 in sales gives a return
        // share of 10, and 500 gives a cheque share of 25. C3's 900 is P8's and adds nothing.
        m_server.exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, HAREKET_TURU, BORC, ALACAK, PLASIYER_KODU) "
                      "VALUES ('C1', :d, 'B', 2000, 0, 'P9'), ('C1', :d, 'C', 0, 200, 'P9'), "
                      "('C1', :d, 'G', 0, 500, 'P9'), ('C3', :d, 'D', 0, 900, 'P8')",
                      {{"d", day}});
        login::TProgramUser user = agingSalesman("P9");
        const core::db::ResultSet rows =
            finance::CollectionReports(m_server.db(), user).paymentAnalysis(today.month(), today.month());
        QMap<QString, double> shares;
        for (int row = 0; row < rows.rowCount(); ++row)
            shares[finance::analysisCaption(rows.field(row, 0).asString())] = rows.field(row, 1).asFloat();
        QCOMPARE(shares.value("İADE"), 10.0);
        QCOMPARE(shares.value("ÇEK TAHSİLATI"), 25.0);
        QCOMPARE(shares.value("NAKİT TAHSİLAT"), 0.0); // another salesman's
        // The analysis returns six captions even when some of the shares are zero.
        QCOMPARE(shares.size(), 6);
        // Months without sales give shares of 0, not a division by zero.
        const int other = today.month() == 1 ? 2 : 1;
        const core::db::ResultSet none =
            finance::CollectionReports(m_server.db(), user).paymentAnalysis(other, other);
        for (int row = 0; row < none.rowCount(); ++row)
            QCOMPARE(none.field(row, 1).asFloat(), 0.0);
    }

private:
    // The visit table names its customer column cari_kod; the collection table uses TL_CARIKOD.
    // The customer code is bound as a parameter.
    int count(const QString& table, const QString& cari) {
        const QString column = table == "TB_ZIYARET" ? "cari_kod" : "TL_CARIKOD";
        return m_server.scalar("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = :c", {{"c", cari}})
            .toInt();
    }

    // A single server serves the whole run; nothing resets it between test functions.
    testsupport::TestServer m_server;
};

// Runs without a GUI application, since no widgets are created here.
QTEST_GUILESS_MAIN(tst_Collections)
#include "tst_Collections.moc"
