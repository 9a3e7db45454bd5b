/*
 * Tests the aging store's report, its special view, the regional list and its access rules against
 * one fixture seeded once for the whole class. All test functions share the single test server
 * member, so they read the same rows and do not reset them. The store is built from a connection
 * and a login user and checks the user's scope before reading. A second check runs on the server,
 * keyed to the caller named in the connection. One test swaps the built-in aging procedure and
 * restores the procedure folder on exit. The view's overdue test and the grid colours are checked
 * on hand-made result sets.
 */
#include "agingfixture.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "finance/aging.h"
#include "finance/agingreport.h"
#include "login/programuser.h"
#include "server/procedureregistry.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QColor>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using finance::AgingStore;

// Lets QTest data tables carry a login user as a column value.
Q_DECLARE_METATYPE(login::TProgramUser)

namespace {

// Values of the named column as strings, in row order.
QStringList column(const core::db::ResultSet& rows, const QString& name) {
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.field(row, rows.columnIndex(name)).asString();
    return values;
}

// Values of the named column as floats, in row order.
QList<double> amounts(const core::db::ResultSet& rows, const QString& name) {
    QList<double> values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.field(row, rows.columnIndex(name)).asFloat();
    return values;
}

} // namespace

class tst_Aging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. Dates are counted from today, so day counts such as 100, 20 and
    // −20 stay fixed.
    void initTestCase() { seedAgingFixture(m_server); }

    // The report, the special view and the account balance of the movement list agree to the kuruş.
    void reportAndBalanceAgree() {
        const login::TProgramUser user = agingSalesman("P1");
        const AgingStore store(m_server.db(), user);
        const finance::AgingReport report = store.report("C1");

        // The 600,00 payment closes 600,00 of F1 and leaves 400,00 open. F4, dated after today, is
        // not counted.
        QCOMPARE(column(report.rows, "FISNO"), QStringList({"F1", "F2", "F3"}));
        QCOMPARE(amounts(report.rows, "TUTAR"), QList<double>({400.00, 250.50, 300.25}));
        QCOMPARE(amounts(report.rows, "GUN"), QList<double>({100, 20, -20}));
        // ADAT is amount × days: 400 × 100 = 40000, 250,50 × 20 = 5010 and 300,25 × −20 = −6005.
        QCOMPARE(amounts(report.rows, "ADAT"), QList<double>({40000.00, 5010.00, -6005.00}));
        QCOMPARE(amounts(report.rows, "TOPLAM"), QList<double>({400.00, 650.50, 950.75}));
        QVERIFY2(report.totalsComplete(), qPrintable(report.totalsError));
        QCOMPARE(report.borcToplami, 950.75);
        // The balance of movements up to today: 1000,00 + 250,50 + 300,25 − 600,00 = 950,75.
        const double balance =
            m_server
                .scalar("SELECT ROUND(SUM(BORC) - SUM(ALACAK), 2) FROM erp.TBLCAHAR "
                        "WHERE CARI_KOD = 'C1' AND date(TARIH) <= date('now', 'localtime')")
                .toDouble();
        QCOMPARE(report.borcToplami, balance);
        // Weighted due date: (400 × -100 + 250,50 × -20 + 300,25 × 20) / 950,75 = -41,03 days.
        QCOMPARE(report.odemeVade, QDate::currentDate().addDays(-41));
        QCOMPARE(report.gecikmeGun, 41);
        QCOMPARE(report.cari.isim, QStringLiteral("Birinci Oto"));
        QCOMPARE(report.cari.kosulKodu, QStringLiteral("K30"));

        const finance::SpecialAging view = store.special("C1");
        QCOMPARE(amounts(view.rows, "tutar"), amounts(report.rows, "TUTAR"));
        QCOMPARE(amounts(view.rows, "TOPLAM").last(), balance);
        // F1 and F2 are past due and marked 1. F3, due in 20 days, is marked 0.
        QCOMPARE(amounts(view.rows, "Kirmizimi"), QList<double>({1, 1, 0}));
        // The past-due part only: 400,00 + 250,50 = 650,50.
        QCOMPARE(view.vadeKontrolTutar, 650.50);
        QCOMPARE(view.ops, QStringLiteral("P1"));
        QCOMPARE(view.gecikmeGun, 41);
    }

    // A customer in credit or settled exactly has no open debt: no rows, and the printed report is
    // refused with the positive message.
    void noDebtPrintsNothing() {
        // C2 is 100,00 − 300,00 = −200,00 and C4 is 75,10 − 75,10 = 0. Neither leaves an open row.
        const login::TProgramUser user = agingSalesman("P1");
        const AgingStore store(m_server.db(), user);
        testsupport::ScriptedPrompts prompts;
        bool printed = false;
        // Records whether the report ever reached output. It must not for a customer without debt.
        const auto output = [&printed](const QString&, const core::print::PaintJob&) {
            return printed = true;
        };
        for (const char* code : {"C2", "C4"}) {
            QVERIFY(!store.special(code).hasRows());
            QVERIFY(!finance::YaslandirmaRaporu(store, code, {}, output));
        }
        QVERIFY(!printed);
        // One positive message per refused customer.
        QCOMPARE(prompts.messages(), QStringList(2, "Müşterinin borcu bulunmamaktadır."));
        QCOMPARE(prompts.lastKind(), int(core::MessagePositive));
    }

    void regionalList_data() {
        QTest::addColumn<login::TProgramUser>("user");
        QTest::addColumn<QStringList>("customers");
        // C4, also P1's, is left out because its balance is zero. C2 stays in even though it is in
        // credit.
        QTest::newRow("salesman: his customers") << agingSalesman("P1") << QStringList{"C1", "C2"};
        QTest::newRow("salesman without a code: none") << agingSalesman("") << QStringList{};
        // Without a code, staff sees every salesman's customers. With a code, staff sees only that
        // salesman's customers.
        QTest::newRow("staff without a code: every salesman")
            << agingSalesman("", 2) << QStringList{"C3", "C1", "C2"};
        QTest::newRow("staff with a code: his own") << agingSalesman("P2", 2) << QStringList{"C3"};
        QTest::newRow("dealer: none") << agingDealer("C1") << QStringList{};
    }

    // The six ranges split the debt by days since due and add up to the balance.
    void regionalList() {
        QFETCH(login::TProgramUser, user);
        QFETCH(QStringList, customers);
        const core::db::ResultSet rows = AgingStore(m_server.db(), user).regional();
        QCOMPARE(column(rows, "CARI_KOD"), customers);
        // The else branch covers only C3, the sole other code any row lists.
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString code = rows.field(row, rows.columnIndex("CARI_KOD")).asString();
            QList<double> ranges;
            for (const char* s : {"S1", "S2", "S3", "S4", "S5", "S6"})
                ranges << rows.field(row, rows.columnIndex(s)).asFloat();
            const double bakiye = rows.field(row, rows.columnIndex("BAKIYE")).asFloat();
            if (code == "C1") {
                QCOMPARE(bakiye, 950.75);
                // C1's 300,25 is not yet due (range 1), 250,50 is 20 days past due (range 3) and
                // 400,00 is 100 days past due (range 6). Together 950,75.
                QCOMPARE(ranges, QList<double>({300.25, 0, 250.50, 0, 0, 400.00}));
            } else if (code == "C2") {
                QCOMPARE(bakiye, -200.00);
                QCOMPARE(ranges, QList<double>(6, 0.0));
                // The lock column carries C2's cari_durumu of 'B'.
                QCOMPARE(rows.field(row, rows.columnIndex("KILIT")).asString(), QStringLiteral("B"));
            } else {
                // C3's invoice has no due date, so its 50 days are counted from its date and fall
                // in range 5.
                QCOMPARE(ranges, QList<double>({0, 0, 0, 0, 50.00, 0}));
            }
        }
    }

    void scope_data() {
        QTest::addColumn<login::TProgramUser>("user");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("dealer, own account") << agingDealer("C1") << "C1" << true;
        QTest::newRow("dealer, another account") << agingDealer("C1") << "C3" << false;
        QTest::newRow("salesman, his customer") << agingSalesman("P1") << "C2" << true;
        QTest::newRow("salesman, another's customer") << agingSalesman("P1") << "C3" << false;
        QTest::newRow("salesman without a code, another") << agingSalesman("") << "C1" << false;
        QTest::newRow("staff, any customer") << agingSalesman("", 2) << "C3" << true;
    }

    // An account outside the user's scope is refused before the server reads it.
    void scope() {
        QFETCH(login::TProgramUser, user);
        QFETCH(QString, customer);
        QFETCH(bool, allowed);
        const AgingStore store(m_server.db(), user);
        bool refused = false;
        // The report is asked first. If it throws, the view is not asked, so an allowed user must
        // pass both calls.
        try {
            store.report(customer);
            store.special(customer);
        } catch (const finance::AgingScopeError&) {
            refused = true;
        }
        QCOMPARE(refused, !allowed);
    }

    // When the server leaves the totals out the report still prints, says "Hata : " first and is
    // marked incomplete rather than showing a zero total.
    void missingTotalsMarkTheReport() {
        // Replaces ap_GetYaslandirma in the shared built-in registry with one that returns a
        // single row and no totals. The guard reloads the procedure folder when the test ends, so
        // later tests get the real procedure back.
        server::ProcedureRegistry& registry = server::ProcedureRegistry::builtIn();
        const auto restore =
            qScopeGuard([&registry] { registry.addSqlFolder(QStringLiteral(":/sql/procedures")); });
        registry.addSql(
            "ap_GetYaslandirma",
            "-- @param CARIKOD\n-- @output GECIKMEGUN\n-- @output ODEMEVADE\n-- @output CARIISIM\n"
            "-- @output CARIADRES\n-- @output CARIL\n-- @output CARIILCE\n-- @output CARITEL\n"
            "-- @output CARIKOSULKOD\n"
            "SELECT 'F1' AS FISNO, '' AS ACIKLAMA, date('now') AS VADE, 10.0 AS TUTAR, 0 AS ADAT, "
            "0 AS GUN, 10.0 AS TOPLAM, date('now') AS TARIH WHERE :CARIKOD IS NOT NULL");
        const login::TProgramUser user = agingSalesman("P1");
        const AgingStore store(m_server.db(), user);
        testsupport::ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("yaslandirma.pdf");
        // Paints the job into an A4 PDF and reports success, so the test can see that the report
        // was printed.
        const auto output = [&pdf](const QString& name, const core::print::PaintJob& job) {
            QPdfWriter writer(pdf);
            writer.setTitle(name);
            core::print::prepareA4(writer);
            job(writer);
            return true;
        };
        const bool printed = finance::YaslandirmaRaporu(store, "C1", {}, output);
        QVERIFY(printed);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Exactly one notice is shown, an attention message starting "Hata : ", while the report
        // still prints.
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.lastMessage().startsWith("Hata : "));
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
    }

    void serverChecksTheCaller_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("refused");
        // A null argument asks for the list of every salesman.
        const QVariant all;
        QTest::newRow("dealer, own account") << "C1"
                                             << "ap_GetYaslandirma" << QVariant("C1") << false;
        QTest::newRow("dealer, another account") << "C1"
                                                 << "ap_GetYaslandirma" << QVariant("C3") << true;
        QTest::newRow("dealer, another account's view") << "C1"
                                                        << "ap_GetYaslandirmaRNK" << QVariant("C3") << true;
        QTest::newRow("dealer, a regional list") << "C1"
                                                 << "ap_BolgeYaslandirmaListesi" << QVariant("P1") << true;
        QTest::newRow("salesman, his list") << "PLS1"
                                            << "ap_BolgeYaslandirmaListesi" << QVariant("P1") << false;
        QTest::newRow("salesman, another's list") << "PLS1"
                                                  << "ap_BolgeYaslandirmaListesi" << QVariant("P2") << true;
        QTest::newRow("salesman, every salesman") << "PLS1"
                                                  << "ap_BolgeYaslandirmaListesi" << all << true;
        QTest::newRow("staff, every salesman") << "MRK"
                                               << "ap_BolgeYaslandirmaListesi" << all << false;
    }

    // The server checks the caller its connection names, so a changed parameter reveals nothing.
    void serverChecksTheCaller() {
        QFETCH(QString, login);
        QFETCH(QString, procedure);
        QFETCH(QVariant, argument);
        QFETCH(bool, refused);
        core::db::ConnectionSettings settings;
        settings.programFile = m_server.programFile();
        settings.erpFile = m_server.erpFile();
        // The server takes the caller's login from the connection's application name, here PLS1,
        // MRK or the dealer C1.
        settings.applicationName = login + ".t1.v1.0.0.1";
        QString error;
        {
            const QSqlDatabase db = core::db::openConnection(settings, "arayan");
            try {
                // The regional list is called as EXEC text with a named parameter. The others are
                // called by procedure name with @CARIKOD.
                if (procedure == "ap_BolgeYaslandirmaListesi")
                    core::db::Call(db, "EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU")
                        .bind("PLASIYERKODU", argument)
                        .open();
                else
                    core::db::Call::procedure(db, procedure).bind("@CARIKOD", argument).open();
            } catch (const core::db::DbError& e) {
                error = e.message();
            }
        }
        core::db::closeConnection("arayan");
        // A call counts as refused only if it raised a database error. That error must contain
        // "yetkiniz yok".
        QCOMPARE(!error.isEmpty(), refused);
        if (refused)
            QVERIFY2(error.contains("yetkiniz yok"), qPrintable(error));
    }

    void anyDue_data() {
        QTest::addColumn<QVariantList>("marks");
        QTest::addColumn<bool>("overdue");
        // An empty list is never overdue.
        QTest::newRow("none") << QVariantList{} << false;
        QTest::newRow("first due") << QVariantList{1, 0} << true;
        QTest::newRow("only a later one due") << QVariantList{0, 0, 1} << true;
        QTest::newRow("none due") << QVariantList{0, 0} << false;
    }

    // A customer is overdue when any of its items is due, wherever it stands in the list.
    void anyDue() {
        QFETCH(QVariantList, marks);
        QFETCH(bool, overdue);
        // The view is built by hand, with no store or server behind it.
        finance::SpecialAging view;
        view.rows.setColumns({"tutar", "Kirmizimi"});
        for (const QVariant& mark : marks)
            view.rows.appendRow({10.0, mark});
        QCOMPARE(view.anyDue(), overdue);
    }

    // Due rows are light red, the others plain; a mark that cannot be read leaves its row plain and
    // is logged once however often the grid paints.
    void rowColours() {
        // Rows with marks 1, 0, "?" and null. Only the first gets the due colour.
        finance::SpecialAgingModel model;
        QStringList logged;
        model.setErrorLog([&logged](const QString& message) { logged << message; });
        core::db::ResultSet rows;
        rows.setColumns({"tutar", "Kirmizimi"});
        rows.appendRow({10.0, 1});
        rows.appendRow({20.0, 0});
        rows.appendRow({30.0, QStringLiteral("?")});
        rows.appendRow({40.0, QVariant()});
        model.setResult(rows);
        const auto background = [&model](int row) {
            return model.data(model.index(row, 0), Qt::BackgroundRole);
        };
        QCOMPARE(background(0).value<QColor>(), finance::SpecialAgingModel::dueColor());
        // Three passes over the plain rows repeat every paint. The unreadable "?" must still be
        // logged only once.
        for (int pass = 0; pass < 3; ++pass)
            for (int row = 1; row < 4; ++row)
                QVERIFY(!background(row).isValid());
        QCOMPARE(logged.size(), 1);
        // Rows are counted from one in the log, so the third row, index 2, is "satır 3". The null
        // mark writes no log entry.
        QVERIFY(logged.first().contains("satır 3"));
    }

private:
    // One server for the whole class, built with the test object and seeded in initTestCase.
    testsupport::TestServer m_server;
};

QTEST_MAIN(tst_Aging)
#include "tst_Aging.moc"
