/*
 * Checks that customer C1's movement list, printed statement, previous-year statement, monthly
 * open debt and balance history give the same figures. It also checks balance captions, account
 * password digests, pending cheques and notes, the access scope of each user kind, the PDF text,
 * and the stopping of a long print. init builds a new test server and the hand-worked fixture
 * before every test function; cleanup drops it afterwards, so no test sees another's rows. The
 * day, movement and customer helpers write raw rows into the server. pdfText paints a statement to
 * a PDF and reads it back through pdftotext.
 */
#include "core/db/call.h"
#include "finance/accountmovements.h"
#include "finance/accountpassword.h"
#include "finance/accountstatement.h"
#include "finance/pendingdocuments.h"
#include "finance/statementreport.h"
#include "login/programuser.h"
#include "testsupport/testserver.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace finance;

// The account's figures on a small fixture whose balances are worked out by hand: the movement list,
// the printed statements of this year and the last, and the monthly debt summary agree to the kuruş.
//
// C1 (years counted back from this one):
//   Y-2  10 Jun  invoice 1000,00                       → carried into Y-1
//   Y-1   5 Mar  invoice  500,00   20 Apr payment 1200,00   30 Nov invoice 250,50
//        previous year: 1000,00 carried + 750,50 debit, 1200,00 credit → balance 550,50
//   Y    15 Jan  invoice 2000,00 (due 14 Feb, e-document)   20 Jan return 300,25   5 Feb payment 1000,00
//        this year: 550,50 carried + 2000,00 debit, 1300,25 credit → balance 1250,25
// Credits close the oldest debits first: 2500,25 of credit leaves 1250,25 of the 2000,00 invoice open.
class tst_AccountStatement : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // Connection to the per-test server. cleanup clears it before the server is destroyed, so no
    // handle to the database outlives the server.
    QSqlDatabase m_db;
    // The current year, read once in init. Every fixture date is counted back from it, so the
    // expected balances hold in any year the test runs.
    int m_year = 0;

    // Builds a timestamp string at midnight. With m_year Y, day(1, 3, 5) gives 5 March of Y-1 as
    // "yyyy-03-05 00:00:00".
    QString day(int yearsBack, int month, int dayOfMonth) const {
        return QDate(m_year - yearsBack, month, dayOfMonth).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    }

    // Without a due date, the movement's own date is stored as its due date. The description
    // follows the kind: "B" writes a sales invoice, "C" a return invoice and anything else a
    // transfer.
    void movement(const QString& cari, const QString& tarih, const QString& belge, const QString& tur,
                  double borc, double alacak, const QString& vade = {}) {
        m_server->exec(
            "INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, "
            "BORC, ALACAK) VALUES (:C, :T, :V, :B, :A, :H, :BO, :AL)",
            {{"C", cari},
             {"T", tarih},
             {"V", vade.isEmpty() ? tarih : vade},
             {"B", belge},
             {"A", tur == "B" ? "Satış Faturası" : (tur == "C" ? "İade Faturası" : "Havale / EFT")},
             {"H", tur},
             {"BO", borc},
             {"AL", alacak}});
    }

    // Group and salesman default to empty strings. The scope test uses the shared group (AYNICARI)
    // to let a dealer reach a sibling account.
    void customer(const QString& code, const QString& name, const QString& group = {},
                  const QString& salesman = {}) {
        m_server->exec(
            "INSERT INTO TB_CARISABIT (cari_kod, cari_isim, AYNICARI, PLASIYER_KODU) VALUES (:K, :I, :G, :P)",
            {{"K", code}, {"I", name}, {"G", group}, {"P", salesman}});
    }

    // Reads the running balance of every row in row order. The BAKIYE column index is looked up
    // once for the whole loop.
    static QList<double> balances(const core::db::ResultSet& rows) {
        QList<double> result;
        const int column = rows.columnIndex(QStringLiteral("BAKIYE"));
        for (int r = 0; r < rows.rowCount(); ++r)
            result << core::db::Field(rows, r, column).asFloat();
        return result;
    }

    // The statement's text as a PDF reader finds it; with SIPARIS_SCREENSHOTS the PDF is kept there to look
    // at.
    static QString pdfText(const Statement& statement, int* pages = nullptr, const QString& keepAs = {}) {
        // The temporary folder and its PDF are removed when pdfText returns. Only the copy into
        // SIPARIS_SCREENSHOTS stays.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("d.pdf"));
        {
            // The writer lives only inside this block, so the PDF is finished before it is copied
            // or handed to pdftotext.
            QPdfWriter writer(file);
            writer.setResolution(150);
            const int n = paintStatement(statement, writer);
            if (pages)
                *pages = n;
        }
        const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
        // A copy is made only when both the folder and a name are given. QFile::copy leaves an
        // existing file of that name untouched.
        if (!folder.isEmpty() && !keepAs.isEmpty())
            QFile::copy(file, QDir(folder).filePath(keepAs + QStringLiteral(".pdf")));
        QProcess process;
        // "-layout" keeps the columns on one line each, and "-" sends the text to standard output.
        // If pdftotext is absent the result is empty, so callers check for it first.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private Q_SLOTS:
    // Runs before every test function. Each test gets a fresh server with C1's seven movements
    // across three years and its ERP address record.
    void init() {
        m_server = std::make_unique<testsupport::TestServer>();
        m_db = m_server->db();
        m_year = QDate::currentDate().year();
        customer("C1", "Yılmaz Oto Yedek Parça");
        // The ERP card carries the longer name and the address. The current statement prints
        // these, while the previous-year statement takes the name from the logged-in user.
        m_server->exec(
            "INSERT INTO erp.TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_ADRES, CARI_IL, CARI_ILCE, CARI_TEL) "
            "VALUES ('C1', 'Yılmaz Oto Yedek Parça Ltd.', 'Sanayi Sitesi 4. Blok No: 12', 'İzmir', "
            "'Bornova', '0 (232) 555 12 12')");
        movement("C1", day(2, 6, 10), "F0", "B", 1000, 0);
        movement("C1", day(1, 3, 5), "F1", "B", 500, 0);
        movement("C1", day(1, 4, 20), "TH1", "E", 0, 1200);
        movement("C1", day(1, 11, 30), "F2", "B", 250.50, 0);
        // F3 is the only movement with a due date of its own (14 February). It is also the only
        // invoice left partly open, so the monthly debt puts everything in February.
        movement("C1", day(0, 1, 15), "F3", "B", 2000, 0, day(0, 2, 14));
        movement("C1", day(0, 1, 20), "R1", "C", 0, 300.25);
        movement("C1", day(0, 2, 5), "TH2", "E", 0, 1000);
        // Marks F3 as an e-document, which the list shows on F3's row as "Getir" with UUID u-3.
        m_server->exec(
            "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('F3', 'C1', 'EFATURA', 'u-3')");
    }
    // Runs after every test function, so each test starts from the fixture alone.
    void cleanup() {
        m_db = {};
        m_server.reset();
    }

    // The movement list and the printed statement run on the same rows: the same running balance row
    // by row, ending at the totals' balance.
    void listAndStatementAgree() {
        // The rows are the carried-over line and this year's three movements. Balances run 550,50
        // → +2000,00 = 2550,50 → −300,25 = 2250,25 → −1000,00 = 1250,25.
        const MovementList list = loadMovements(m_db, "C1");
        const std::optional<Statement> statement = loadStatement(m_db, "C1", "Velmar");
        QVERIFY(statement);
        const QList<double> expected = {550.50, 2550.50, 2250.25, 1250.25};
        QCOMPARE(balances(list.rows), expected);
        QCOMPARE(balances(statement->rows), expected);
        QVERIFY(list.totals.read);
        // The carried 550,50 counts as debit: 550,50 + 2000,00 = 2550,50. Credit is 300,25 +
        // 1000,00 = 1300,25.
        QCOMPARE(list.totals.borc, 2550.50);
        QCOMPARE(list.totals.alacak, 1300.25);
        QCOMPARE(statement->totals.balance(), 1250.25);
        const QMap<QString, QString> v = statement->variables();
        // Printed amounts use a dot for thousands and a comma for decimals.
        QCOMPARE(v["ToplamBorc"], "2.550,50");
        QCOMPARE(v["ToplamAlacak"], "1.300,25");
        QCOMPARE(v["Bakiye"], "1.250,25");
        QCOMPARE(v["CariIsim"], "Yılmaz Oto Yedek Parça Ltd.");
        QCOMPARE(v["CariILCE"] + "/" + v["CariIL"], "Bornova/İzmir");
        QCOMPARE(v["CariTEL"], "0 (232) 555 12 12");

        // The carried-over row opens the year; the e-document and the invoice kind come with the rows.
        QCOMPARE(core::db::Field(list.rows, 0, list.rows.columnIndex("BELGE_NO")).asString(), "DEVİR");
        // Row 1 is F3 and row 2 is the return R1. Only F3 has an e-document.
        QCOMPARE(core::db::Field(list.rows, 1, list.rows.columnIndex("EBELGE")).asString(), "Getir");
        QCOMPARE(core::db::Field(list.rows, 1, list.rows.columnIndex("UUID")).asString(), "u-3");
        QCOMPARE(core::db::Field(list.rows, 2, list.rows.columnIndex("EBELGE")).asString(), "");
        QCOMPARE(core::db::Field(list.rows, 2, list.rows.columnIndex("HAREKET_TURU")).asString(), "C");

        // The open debt by due month adds up to the balance.
        const core::db::ResultSet monthly = loadMonthlyDebt(m_db, "C1");
        QCOMPARE(monthly.rowCount(), 1);
        // The last day of the month is found as the first of the next month minus one day, which
        // also holds for February in a leap year.
        const QDate february(m_year, 2, 1);
        QCOMPARE(core::db::Field(monthly, 0, monthly.columnIndex("SURE")).asString(),
                 february.toString("dd.MM.yyyy") + " - " +
                     february.addMonths(1).addDays(-1).toString("dd.MM.yyyy"));
        QCOMPARE(core::db::Field(monthly, 0, monthly.columnIndex("BORCT")).asFloat(), 1250.25);

        // The balance line ends at today's balance.
        const QList<BalancePoint> history = loadBalanceHistory(m_db, "C1");
        // Twelve monthly points, the last on the first day of the current month.
        QCOMPARE(history.size(), 12);
        QCOMPARE(history.last().balance, 1250.25);
        QCOMPARE(history.last().month, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    }

    // Last year's rows are carried 1000,00, then +500,00 = 1500,00, −1200,00 = 300,00, and +250,50
    // = 550,50. The debit total 1000,00 + 500,00 + 250,50 = 1750,50 includes the carried amount.
    void previousYear() {
        login::TProgramUser user;
        user.CariKodu = "C1";
        user.Cariisim = "Yılmaz Oto";
        const std::optional<Statement> statement = loadPreviousYearStatement(m_db, user, "Velmar");
        QVERIFY(statement);
        QCOMPARE(balances(statement->rows), (QList<double>{1000, 1500, 300, 550.50}));
        QCOMPARE(statement->variables()["ToplamBorc"], "1.750,50");
        QCOMPARE(statement->variables()["Bakiye"], "550,50");
        QCOMPARE(statement->variables()["CariIsim"], "Yılmaz Oto");
        // The PDF part runs only where pdftotext is installed. Without it the figures above are
        // still checked.
        if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            const QString text = pdfText(*statement, nullptr, QStringLiteral("onceki_sene_dokumu"));
            QVERIFY(text.contains("1.750,50"));
            QVERIFY(text.contains(QDate(m_year - 1, 1, 1).toString("dd.MM.yyyy")));
        }

        // An account without movements yields no statement, either for last year or this year.
        user.CariKodu = "C9"; // no movements at all
        QVERIFY(!loadPreviousYearStatement(m_db, user, "Velmar"));
        QVERIFY(!loadStatement(m_db, "C9", "Velmar"));
    }

    // The screen shows the balance without its sign under its caption; the print keeps the sign.
    void balanceSides_data() {
        // Row values: debt 300 − 100 = 200 shows "Borç Bakiye" and prints 200,00. Credit 0 − 150
        // shows 150 under "Alacak Bakiye" but prints −150,00. A zero balance takes the credit
        // caption.
        QTest::addColumn<double>("borc");
        QTest::addColumn<double>("alacak");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("printed");
        QTest::newRow("debt") << 300.0 << 100.0 << "Borç Bakiye" << 200.0 << "200,00";
        QTest::newRow("credit") << 0.0 << 150.0 << "Alacak Bakiye" << 150.0 << "-150,00";
        QTest::newRow("zero") << 100.0 << 100.0 << "Alacak Bakiye" << 0.0 << "0,00";
    }
    void balanceSides() {
        QFETCH(double, borc);
        QFETCH(double, alacak);
        QFETCH(QString, caption);
        QFETCH(double, shown);
        QFETCH(QString, printed);
        // C2 has movements but no customer card. That is enough for both the list and the
        // statement, which is dereferenced without a check.
        movement("C2", day(0, 1, 2), "X1", "B", borc, 0);
        movement("C2", day(0, 1, 3), "X2", "E", 0, alacak);
        const MovementList list = loadMovements(m_db, "C2");
        QCOMPARE(list.totals.balanceCaption(), caption);
        QCOMPARE(list.totals.shownBalance(), shown);
        QCOMPARE(loadStatement(m_db, "C2", "Velmar")->variables()["Bakiye"], printed);
    }

    // Stored digests are upper-case MD5 of the Windows-1254 text (worked out outside the program).
    void accountPassword_data() {
        // The typed text must match the digest kept for that terminal. Matching is case-sensitive,
        // a digest kept for another terminal does not count, and a terminal with no digest or
        // outside the kept range refuses even empty input.
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        const int right = int(AccountPasswordCheck::Right), wrong = int(AccountPasswordCheck::Wrong);
        QTest::newRow("right") << "D1" << 2 << "gizli" << right;
        QTest::newRow("Turkish letters") << "D1" << 3 << "şifreİ" << right;
        QTest::newRow("wrong") << "D1" << 2 << "GIZLI" << wrong;
        QTest::newRow("another terminal's") << "D1" << 3 << "gizli" << wrong;
        QTest::newRow("terminal without one") << "D1" << 1 << "" << wrong;
        QTest::newRow("terminal out of range") << "D1" << 13 << "gizli" << wrong;
        QTest::newRow("no such user") << "D9" << 2 << "gizli" << int(AccountPasswordCheck::NoAccount);
    }
    void accountPassword() {
        QFETCH(QString, user);
        QFETCH(int, terminal);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        // D1 has digests in sifre2 and sifre3 only. Terminal 1 has none and terminal 13 has no
        // column.
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, sifre2, sifre3) VALUES ('D1', 'Bayi', "
                       "'FF170E1B84B05183C67AE78519B35506', 'F975969072DCED7333DD653C64743583')");
        QCOMPARE(int(checkAccountPassword(m_db, user, terminal, typed)), expected);
    }

    void pendingAndDueToday() {
        // Dates are written as midnight timestamps, the same form the fixture uses.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd 00:00:00");
        const QString later = QDate::currentDate().addDays(20).toString("yyyy-MM-dd 00:00:00");
        const QString earlier = QDate::currentDate().addDays(-20).toString("yyyy-MM-dd 00:00:00");
        const auto paper = [&](const char* kind, const char* no, const QString& due, const char* state) {
            m_server->exec(
                "INSERT INTO erp.TBLCEKSENET (EVRAK_TIPI, EVRAK_NO, CARI_KOD, VADE_TARIHI, TUTAR, DURUM) "
                "VALUES (:T, :N, 'C1', :V, 100, :D)",
                {{"T", kind}, {"N", no}, {"V", due}, {"D", state}});
        };
        // Five papers of 100 each. From today's date on, only states P and C are pending. The past
        // one (C-PAST) and the paid one (state T) are left out.
        paper("S", "S-TODAY", today, "P");
        paper("C", "C-TODAY", today, "C");
        paper("C", "C-LATER", later, "P");
        paper("C", "C-PAST", earlier, "P");
        paper("C", "C-PAID", today, "T");
        const core::db::ResultSet pending = loadPendingDocuments(m_db, "C1");
        QStringList numbers;
        for (int r = 0; r < pending.rowCount(); ++r)
            numbers << core::db::Field(pending, r, pending.columnIndex("EVRAKNO")).asString();
        QCOMPARE(numbers, (QStringList{"S-TODAY", "C-TODAY", "C-LATER"}));
        // Due today are S-TODAY and C-TODAY, both dated today and not paid. C-PAID is also dated
        // today but is excluded.
        const core::db::ResultSet due = loadDueToday(m_db, "C1");
        QCOMPARE(due.rowCount(), 2);
        QCOMPARE(dueTodayMessage(due), "Ödemesi gelen Çek Bulunmaktadır. Senet-Çek bilgilerinize  Finans – "
                                       "Beklemedeki evrak listesi bölümünden ulaşabilirsiniz ");
        // A customer with nothing due gets an empty message, not a blank notice.
        QCOMPARE(dueTodayMessage(loadDueToday(m_db, "C2")), QString());
    }

    void scope_data() {
        // D1 and D2 share group G1 under salesman P2, and D3 belongs to P1. D4 has neither, so it
        // grants nothing as the non-dealers' own account.
        QTest::addColumn<int>("kind"); // 0 dealer, 1 salesman, 2 staff
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("dealer, current") << 0 << ""
                                         << "D1" << true;
        QTest::newRow("dealer, sibling") << 0 << ""
                                         << "D2" << true;
        QTest::newRow("dealer, stranger") << 0 << ""
                                          << "D3" << false;
        QTest::newRow("salesman, his customer") << 1 << "P1"
                                                << "D3" << true;
        QTest::newRow("salesman, another's customer") << 1 << "P1"
                                                      << "D2" << false;
        // A salesman with an empty code reaches no customer, not every customer.
        QTest::newRow("salesman without a code") << 1 << ""
                                                 << "D2" << false;
        QTest::newRow("staff") << 2 << "MERKEZ"
                               << "D2" << true;
    }
    void scope() {
        QFETCH(int, kind);
        QFETCH(QString, salesman);
        QFETCH(QString, asked);
        QFETCH(bool, allowed);
        customer("D1", "Bir", "G1", "P2");
        customer("D2", "İki", "G1", "P2");
        customer("D3", "Üç", "", "P1");
        customer("D4", "Dört", "", "");
        login::TProgramUser user;
        user.KullaniciTipi = kind;
        user.Plasiyermi = kind == 0 ? "H" : "E";
        user.PlasiyerKodu = salesman;
        // A dealer logs in as its own account, D1. Other users log in under their salesman code.
        user.KullaniciKodu = kind == 0 ? "D1" : salesman;
        user.CariKodu = kind == 0 ? "D1" : "D4";
        user.AyniCari = kind == 0 ? "G1" : "";
        QCOMPARE(mayReadAccount(m_db, user, asked), allowed);
    }

    // The printed page carries the header, the rows and the totals; one that lost its totals says so.
    void printedStatement() {
        // Skipped rather than failed where pdftotext is absent.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        std::optional<Statement> statement = loadStatement(m_db, "C1", "Velmar Otomotiv A.Ş.");
        QVERIFY(statement);
        int pages = 0;
        const QString text = pdfText(*statement, &pages, QStringLiteral("cari_hesap_dokumu"));
        QCOMPARE(pages, 1);
        for (const char* expected :
             {"Velmar Otomotiv A.Ş.", "Yılmaz Oto Yedek Parça Ltd.", "Bornova / İzmir", "0 (232) 555 12 12",
              "Fiş No", "Vade Tarihi", "DEVİR", "2.550,50", "1.300,25", "1.250,25", "Sayfa 1 / 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        // Clears the totals and leaves only a read error. 1.300,25 appears nowhere but in the
        // credit total, so its absence shows the totals were left out.
        statement->totals = MovementTotals{};
        statement->totals.error = "Bağlantı koptu.";
        const QString incomplete = pdfText(*statement);
        QVERIFY(incomplete.contains("Toplamlar okunamadı, bu döküm eksiktir: Bağlantı koptu."));
        QVERIFY(!incomplete.contains("1.300,25")); // the credit total, in no row
    }

    // Thousands of rows run over many pages, numbered as a whole; a stop raises PrintCancelled after
    // the page it was asked on.
    void longStatement() {
        // Takes C1's header and replaces the rows with 3000 generated ones, each with a running
        // balance equal to its number.
        Statement statement = *loadStatement(m_db, "C1", "Velmar");
        Statement big = statement;
        // Recursive CTE counting 1 to 3000. The columns are named as the statement's rows expect,
        // with a null due date on every row.
        core::db::Call call(
            m_db, "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
                  "SELECT '2026-01-01 00:00:00' AS TARIH, 'B' || I AS BELGE_NO, NULL AS VADE_TARIHI, "
                  "1.0 AS BORC, 0.0 AS ALACAK, I * 1.0 AS BAKIYE, 'Satır' AS ACIKLAMA FROM N");
        call.open();
        big.rows = call.takeResult();
        QTemporaryDir dir;
        int seen = 0;
        int total = 0;
        QPdfWriter writer(dir.filePath("uzun.pdf"));
        // A low resolution with 3000 rows still gives more than 50 pages, which the final check
        // requires.
        writer.setResolution(72);
        QVERIFY_THROWS_EXCEPTION(core::print::PrintCancelled,
                                 paintStatement(big, writer, [&](int page, int pages) {
                                     seen = page;
                                     total = pages;
                                     return page < 3;
                                 }));
        QCOMPARE(seen, 3);
        // The page count passed with each page is the whole document's, already known on the first
        // page.
        QVERIFY2(total > 50, qPrintable(QString::number(total)));
    }
};

QTEST_MAIN(tst_AccountStatement)
#include "tst_AccountStatement.moc"
