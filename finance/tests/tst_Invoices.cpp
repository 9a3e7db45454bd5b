/*
 * Checks the finance functions directly against a TestServer database, without any window.
 * document() seeds ERP headers, and for invoices also the matching TBLCAHAR account movement, so
 * BA/BS results can be checked against the movement list; line() seeds stock lines. Data-driven
 * pairs (name_data feeding name) cover line-kind codes, missing documents, overdue warning limits,
 * due-date calculator rounding and entry parsing. init() gives each test a fresh server with two
 * customers and two stock items.
 */
#include "core/db/dberror.h"
#include "core/programsettings.h"
#include "core/utilities.h"
#include "finance/accountmovements.h"
#include "finance/babs.h"
#include "finance/duedatecalculator.h"
#include "finance/invoicedetail.h"
#include "finance/invoicereport.h"
#include "finance/overduewarning.h"
#include "finance/pendingdispatches.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <map>

// Invoices and dispatch notes from the ERP, the overdue warning, the due date calculator, the BA/BS
// rows against the account movements and the pending dispatch notes, without a window.
class tst_Invoices : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // Collects the messages shown during a test; the overdue warning checks them and their kind.
    testsupport::ScriptedPrompts m_prompts;
    // Read once per test object; several documents are dated relative to it.
    const QDate m_today = QDate::currentDate();

    // Renders a midnight timestamp, e.g. 1 March 2026 gives "2026-03-01 00:00:00".
    static QString stamp(const QDate& date) { return date.toString("yyyy-MM-dd 00:00:00"); }

    // An ERP document with its account movement: sales invoices (1) debit, purchase and return
    // invoices (2) credit, dispatch notes (3) are not booked to the account.
    void document(const QString& kind, const QString& number, const QString& cari, const QDate& date,
                  double total, int branch = 0) {
        // Splits `total` into gross and VAT at a 1.2 ratio: a total of 120 gives 100 gross and 20
        // VAT, which is the ARATOPLAM that dispatchNoteDetail expects. `branch` defaults to 0.
        m_server->exec("INSERT INTO erp.TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, "
                       "FATKALEM_ADEDI, BRUTTUTAR, KDV, GENELTOPLAM, PLA_KODU, ACIKLAMA) "
                       "VALUES (:S, :K, :N, :C, :T, 2, 2, :B, :V, :G, 'P1', 'Sevk 7')",
                       {{"S", branch},
                        {"K", kind},
                        {"N", number},
                        {"C", cari},
                        {"T", stamp(date)},
                        {"B", total / 1.2},
                        {"V", total - total / 1.2},
                        {"G", total}});
        // Dispatch notes get a header only, so they never reach the movement list or BA/BS.
        if (kind == "3")
            return;
        // A sale is booked as kind "B" with the total as debit; any other invoice kind is booked
        // as "C" with the total as credit. Both rows use the document date as their due date.
        const bool sale = kind == "1";
        m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, "
                       "HAREKET_TURU, BORC, ALACAK) VALUES (:C, :T, :T, :N, 'Fatura', :H, :BO, :AL)",
                       {{"C", cari},
                        {"T", stamp(date)},
                        {"N", number},
                        {"H", sale ? "B" : "C"},
                        {"BO", sale ? total : 0.0},
                        {"AL", sale ? 0.0 : total}});
    }
    // Adds one stock line dated today with net price 8 and gross price 10, so net amounts are
    // quantity × 8 and gross amounts are quantity × 10. STHAR_ACIKLAMA carries the customer code.
    void line(const QString& number, const QString& kind, const QString& gc, const QString& bg, int sira,
              const QString& stok, double quantity, double satisk = 0, const QString& cari = "C1") {
        m_server->exec("INSERT INTO erp.TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_GCMIK, "
                       "STHAR_GCKOD, STHAR_BGTIP, STHAR_FTIRSIP, STHAR_NF, STHAR_BF, STHAR_SATISK, "
                       "STHAR_ACIKLAMA, SUBE_KODU) VALUES (:S, :N, :R, :T, :Q, :G, :B, :K, 8, 10, :I, :C, 0)",
                       {{"S", stok},
                        {"N", number},
                        {"R", sira},
                        {"T", stamp(m_today)},
                        {"Q", quantity},
                        {"G", gc},
                        {"B", bg},
                        {"K", kind},
                        {"I", satisk},
                        {"C", cari}});
    }

private Q_SLOTS:
    // Each test starts with a fresh server.
    void init() {
        m_server = std::make_unique<testsupport::TestServer>();
        m_prompts.clear();
        // C2 has empty address and tax fields and serves as the "other customer" in several tests.
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, ADRES1, IL, ILCE, VERGI_DAIRESI, "
                       "VERGI_NO) VALUES ('C1', 'Yılmaz Oto', 'Sanayi Sitesi 4', 'Konya', 'Selçuklu', "
                       "'Meram', '1234567890'), ('C2', 'Kaya Motor', '', '', '', '', '')");
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU) VALUES "
                       "('S1', 'Fren balatası', 'OE-1'), ('S2', 'Yağ filtresi', 'OE-2')");
    }
    void cleanup() { m_server.reset(); }

    // Expected movement code (gc) and document type (bg) per FTIRSIP: 1 gives C/F, 2 gives G/F, 3
    // gives C/I, 4 gives G/I. Order code 6 and an empty code give empty codes.
    void lineKinds_data() {
        QTest::addColumn<QString>("ftirsip");
        QTest::addColumn<QString>("gc");
        QTest::addColumn<QString>("bg");
        QTest::newRow("sales invoice") << "1"
                                       << "C"
                                       << "F";
        QTest::newRow("purchase invoice") << "2"
                                          << "G"
                                          << "F";
        QTest::newRow("sales dispatch") << "3"
                                        << "C"
                                        << "I";
        QTest::newRow("purchase dispatch") << "4"
                                           << "G"
                                           << "I";
        QTest::newRow("customer order") << "6"
                                        << ""
                                        << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void lineKinds() {
        QFETCH(QString, ftirsip);
        QFETCH(QString, gc);
        QFETCH(QString, bg);
        const finance::DocumentLineKind kind = finance::documentLineKind(ftirsip);
        QCOMPARE(kind.gcKod, gc);
        QCOMPARE(kind.bgTip, bg);
    }

    // A dispatch note reads the lines of its own kind only, in their order, with the first discount
    // scaled back, and its additional fields; another customer's note of the same number stays out.
    void dispatchNoteDetail() {
        // Both customers hold a dispatch note numbered IRS1; only C1's may be read.
        document("3", "IRS1", "C1", m_today, 120);
        document("3", "IRS1", "C2", m_today, 999);
        // SIRA 2: S2 × 4, gross 4 × 10 = 40.
        line("IRS1", "3", "C", "I", 2, "S2", 4);
        // SIRA 1: S1 × 2.5, net 2.5 × 8 = 20. The stored discount 0.00015 is expected back as 15.
        line("IRS1", "3", "C", "I", 1, "S1", 2.5, 0.00015);
        line("IRS1", "1", "C", "F", 3, "S1", 9);          // an invoice's line of the same number
        line("IRS1", "3", "C", "I", 4, "S1", 7, 0, "C2"); // the other customer's note
        // Two extra-field rows with the same number; only the row with kind 3 belongs to the note.
        m_server->exec(
            "INSERT INTO erp.TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4) "
            "VALUES (0, '3', 'IRS1', 'C1', '2', 'Anlaşmalı Kargo', 'BVAR', 'KARGO'), "
            "(0, '1', 'IRS1', 'C1', 'x', 'x', 'x', 'yanlış')");
        const finance::InvoiceDetail d = finance::loadInvoiceDetail(m_server->db(), {"IRS1", "C1", m_today});
        QVERIFY(d.found());
        QCOMPARE(d.head("CARI_ISIM").asString(), "Yılmaz Oto");
        QCOMPARE(d.head("ILCE").asString(), "Selçuklu");
        // 120 / 1.2 = 100.
        QCOMPARE(d.head("ARATOPLAM").asFloat(), 100.0);
        // Only the two kind-3 lines of C1 remain, ordered by SIRA, so S1 comes first.
        QCOMPARE(d.lines.rowCount(), 2);
        QCOMPARE(d.lines.field(0, d.lines.columnIndex("STOK_KODU")).asString(), "S1");
        QCOMPARE(d.lines.field(0, d.lines.columnIndex("ISK1")).asFloat(), 15.0);
        QCOMPARE(d.lines.field(0, d.lines.columnIndex("NETTUTAR")).asFloat(), 20.0);
        QCOMPARE(d.lines.field(1, d.lines.columnIndex("BRUT_TUTAR")).asFloat(), 40.0);
        QCOMPARE(d.extraText("ACIK4"), "KARGO");
        QCOMPARE(d.extraText("ACIK2"), "Anlaşmalı Kargo");
        // No TB_EBELGE row exists, so there is nothing to offer or open.
        QVERIFY(!d.hasEDocument());
        QVERIFY(!d.opensEDocument());
    }

    // A number, customer or date the ERP does not hold finds nothing, and says which document it was.
    void missingDocument_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<int>("daysBack");
        QTest::newRow("number") << "F9"
                                << "C1" << 0;
        QTest::newRow("customer") << "F1"
                                  << "C2" << 0;
        QTest::newRow("date") << "F1"
                              << "C1" << 1;
    }
    void missingDocument() {
        QFETCH(QString, number);
        QFETCH(QString, cari);
        QFETCH(int, daysBack);
        document("1", "F1", "C1", m_today, 120);
        const finance::DocumentKey key{number, cari, m_today.addDays(-daysBack)};
        const finance::InvoiceDetail d = finance::loadInvoiceDetail(m_server->db(), key);
        QVERIFY(!d.found());
        QCOMPARE(d.lines.rowCount(), 0);
        const QString message = finance::invoiceNotFoundMessage(key);
        // The message carries the number, the customer and the date in dd.MM.yyyy.
        QVERIFY(message.contains(number) && message.contains(cari));
        QVERIFY(message.contains(key.tarih.toString("dd.MM.yyyy")));
    }

    // A sales invoice with an e-document offers and opens it; ap_eBelgeBilgi gives its kind and id.
    void eDocument() {
        document("1", "F1", "C1", m_today, 120);
        // F1 has a uuid; F2 has an e-document row with an empty uuid.
        m_server->exec(
            "INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('F1', 'C1', 'EFATURA', 'u-1'),"
            " ('F2', 'C1', 'EARSIV', '')");
        const finance::InvoiceDetail d = finance::loadInvoiceDetail(m_server->db(), {"F1", "C1", m_today});
        QVERIFY(d.hasEDocument());
        QVERIFY(d.opensEDocument());
        const finance::EDocumentRef ref = finance::loadEDocumentRef(m_server->db(), "F1");
        QCOMPARE(ref.tip, "EFATURA");
        QCOMPARE(ref.uuid, "u-1");
        // F2's empty uuid is returned as empty.
        QVERIFY(finance::loadEDocumentRef(m_server->db(), "F2").uuid.isEmpty());
    }

    // The printed invoice fits one page for a few lines and carries the amount in words.
    void printedInvoice() {
        document("1", "F1", "C1", m_today, 1234.5);
        line("F1", "1", "C", "F", 1, "S1", 2);
        const finance::InvoiceDetail d = finance::loadInvoiceDetail(m_server->db(), {"F1", "C1", m_today});
        // The words line is "YALNIZ : " followed by AmountToWords with second argument 0.
        QCOMPARE(finance::amountInWordsLine(1234.5), "YALNIZ : " + core::AmountToWords(1234.5, 0));
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath("f.pdf"));
        // paintInvoice returns the number of pages painted.
        QCOMPARE(finance::paintInvoice(d, writer), 1);
    }

    // The warning comes strictly above the lower limit, with the amount in Turkish notation and the
    // installation's text right after it; off, or no customer, nothing is asked.
    void overdueWarning_data() {
        // 1000 exactly is not above the limit, so no message. With the warning off the amount is
        // still computed but nothing is shown.
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("overdue");
        QTest::addColumn<QString>("message");
        QTest::newRow("at the limit") << true << 1000.0 << "";
        QTest::newRow("above the limit")
            << true << 1000.01 << "Vadesi Geçmiş Ödenmeyen Borç Tutarınız 1.000,01 TL Dir.Lütfen ödeyiniz.";
        QTest::newRow("warning off") << false << 5000.0 << "";
    }
    void overdueWarning() {
        QFETCH(bool, on);
        QFETCH(double, overdue);
        QFETCH(QString, message);
        // overdue by 40 days, plus a debt within the 30 days of grace and a payment that closes the oldest
        const auto movement = [this](int daysBack, double borc, double alacak) {
            m_server->exec("INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, HAREKET_TURU, "
                           "BORC, ALACAK) VALUES ('C1', :T, :T, 'B', 'B', :BO, :AL)",
                           {{"T", stamp(m_today.addDays(-daysBack))}, {"BO", borc}, {"AL", alacak}});
        };
        movement(60, 500, 0);
        movement(40, overdue, 0);
        movement(10, 700, 0);
        movement(5, 0, 500);
        core::ProgramSettings settings;
        settings.Vade_UyariSistemi = on;
        settings.Vade_AltLimit = 1000;
        settings.Vade_GecmisGun = 30;
        settings.Vade_Mesaj = "Lütfen ödeyiniz.";
        // The amount is computed whatever Vade_UyariSistemi says; only the prompt depends on it.
        const finance::OverdueDebt debt = finance::VadeKontrolSorgu(m_server->db(), "C1", settings);
        QCOMPARE(debt.amount, overdue);
        // Shows the warning through the prompts when it applies.
        finance::VadeKontrol(m_server->db(), "C1", settings);
        // The text is the fixed sentence with the amount in Turkish notation, followed directly by
        // Vade_Mesaj.
        QCOMPARE(m_prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(m_prompts.lastKind(), int(core::MessageAttention));
    }

    // Rows computed by hand from the base date: each row's running total, its weighted average days
    // (halves to the even neighbour) and the average due date.
    void calculator_data() {
        // row.days is each row's running weighted average, not its own distance from the base. For
        // 30 then 10 with 1000 and 3000, row 1 gives (30000 + 30000) / 4000 = 15.
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<int>("removed"); // row removed afterwards, -1 none
        QTest::addColumn<QList<int>>("expectedDays");
        QTest::addColumn<double>("total");
        QTest::newRow("30 then 10") << QList<int>{30, 10} << QList<double>{1000, 3000} << -1
                                    << QList<int>{30, 15} << 4000.0;
        // Removing row 0 recomputes the remaining row alone: 10 days.
        QTest::newRow("first row deleted")
            << QList<int>{30, 10} << QList<double>{1000, 3000} << 0 << QList<int>{10} << 3000.0;
        // (0 × 100 + 5 × 100) / 200 = 2.5, rounded to the even 2.
        QTest::newRow("half down to even")
            << QList<int>{0, 5} << QList<double>{100, 100} << -1 << QList<int>{0, 2} << 200.0; // 2.5
        // 3.5 is rounded to the even 4.
        QTest::newRow("half up to even")
            << QList<int>{0, 7} << QList<double>{100, 100} << -1 << QList<int>{0, 4} << 200.0; // 3.5
        // (−10 × 300 + 20 × 100) / 400 = −2.5, rounded to −2.
        QTest::newRow("due before base") << QList<int>{-10, 20} << QList<double>{300, 100} << -1
                                         << QList<int>{-10, -2} << 400.0; // -2.5 → -2
        // Amounts of 0 and −50 are not added, leaving only the 12-day row of 10.
        QTest::newRow("zero and negative refused")
            << QList<int>{5, 9, 12} << QList<double>{0, -50, 10} << -1 << QList<int>{12} << 10.0;
        // Removing the only row leaves a zero total and no average date.
        QTest::newRow("last row deleted") << QList<int>{5} << QList<double>{10} << 0 << QList<int>{} << 0.0;
    }
    void calculator() {
        QFETCH(QList<int>, days);
        QFETCH(QList<double>, amounts);
        QFETCH(int, removed);
        QFETCH(QList<int>, expectedDays);
        QFETCH(double, total);
        const QDate base(2026, 3, 1);
        finance::DueDateCalculator calc(base);
        for (int i = 0; i < days.size(); ++i)
            calc.add(base.addDays(days[i]), amounts[i]);
        // removed is −1 in rows that remove nothing.
        calc.removeAt(removed);
        QList<int> got;
        for (const finance::DueDateRow& row : calc.rows()) {
            got << row.days;
            // Every row's average due date is the base date plus its running average days.
            QCOMPARE(row.averageDue, base.addDays(row.days));
        }
        QCOMPARE(got, expectedDays);
        QCOMPARE(calc.total(), total);
        if (expectedDays.isEmpty())
            QVERIFY(!calc.averageDue().has_value()); // a zero total has no average date
        else
            QCOMPARE(*calc.averageDue(), base.addDays(expectedDays.last()));
    }

    // A new base date recomputes every row; clearing keeps the row numbers counting.
    void calculatorBaseAndClear() {
        // Rows are 30 and 10 days from the base, for 1000 and 3000.
        finance::DueDateCalculator calc(QDate(2026, 3, 1));
        calc.add(QDate(2026, 3, 31), 1000);
        calc.add(QDate(2026, 3, 11), 3000);
        // From 11 March the rows become 20 and 0 days, so the running averages are 20 and (20000 +
        // 0) / 4000 = 5.
        calc.setBaseDate(QDate(2026, 3, 11));
        QCOMPARE(calc.rows()[0].days, 20);
        QCOMPARE(calc.rows()[1].days, 5);
        // 11 March + 5 days = 16 March.
        QCOMPARE(*calc.averageDue(), QDate(2026, 3, 16));
        calc.clear();
        QVERIFY(!calc.averageDue());
        calc.add(QDate(2026, 3, 12), 1);
        // Keys 1 and 2 were used before clear(), so the next row gets 3.
        QCOMPARE(calc.rows()[0].key, 3);
    }

    // Dates are accepted as dd.MM.yyyy or d/M/yyyy, and only if the day exists (2028 is a leap
    // year, 2027 is not). Amounts use Turkish notation ("1.234,50" gives 1234.5). A blank amount
    // parses to 0, while letters, a negative value and 10^12 are refused.
    void entryParsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("amount");
        QTest::newRow("date") << "29.02.2028" << true << true << 0.0;
        QTest::newRow("date with slashes") << "1/3/2026" << true << true << 0.0;
        QTest::newRow("no such day") << "29.02.2027" << true << false << 0.0;
        QTest::newRow("month 13") << "01.13.2026" << true << false << 0.0;
        QTest::newRow("empty date") << "" << true << false << 0.0;
        QTest::newRow("amount") << "1.234,50" << false << true << 1234.5;
        QTest::newRow("empty amount") << " " << false << true << 0.0;
        QTest::newRow("letters") << "12a" << false << false << 0.0;
        QTest::newRow("negative") << "-5" << false << false << 0.0;
        QTest::newRow("too large") << "1000000000000" << false << false << 0.0;
    }
    void entryParsing() {
        QFETCH(QString, text);
        QFETCH(bool, isDate);
        QFETCH(bool, ok);
        QFETCH(double, amount);
        const finance::ParsedEntry entry =
            isDate ? finance::parseEntryDate(text, "Vade Tarihi") : finance::parseEntryAmount(text);
        QCOMPARE(entry.ok, ok);
        // An error text is present exactly when parsing failed.
        QCOMPARE(entry.error.isEmpty(), ok);
        if (!isDate)
            QCOMPARE(entry.amount, amount);
    }

    // BA/BS beside the movement list: each month's BS total is the debit of that month's sales
    // invoices in the movements, each BA total the credit of its purchase and return invoices, and
    // the counts agree. Dispatch notes and other customers stay out.
    void baBsMatchesMovements() {
        // Dates in January of this year, plus one document in the previous year.
        const QDate jan(m_today.year(), 1, 15);
        const QDate now = m_today;
        document("1", "F1", "C1", jan, 1200);
        document("1", "F2", "C1", jan.addDays(3), 300.4);
        document("2", "I1", "C1", jan.addDays(5), 250);
        document("1", "F3", "C1", now, 99.99);
        document("3", "IRS1", "C1", now, 500);
        document("1", "F4", "C2", now, 70);
        document("1", "F0", "C1", jan.addYears(-1), 40); // last year
        // Builds (month, BS/BA) → (count, sum) from the movement list on one side and from
        // loadBaBs on the other, then compares the two maps cell by cell.
        const finance::MovementList movements = finance::loadMovements(m_server->db(), "C1");
        std::map<std::pair<int, QString>, std::pair<int, double>> fromMovements;
        const core::db::ResultSet& rows = movements.rows;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString kind = rows.field(r, rows.columnIndex("HAREKET_TURU")).asString();
            // Only invoice movements count; "B" rows are sales and "C" rows are purchases and
            // returns.
            if (kind != "B" && kind != "C")
                continue;
            const int month = rows.field(r, rows.columnIndex("TARIH")).asDate().month();
            auto& cell = fromMovements[{month, kind == "B" ? "BS" : "BA"}];
            cell.first += 1;
            // BS sums debit and BA sums credit, matching how document() books each kind.
            cell.second += rows.field(r, rows.columnIndex(kind == "B" ? "BORC" : "ALACAK")).asFloat();
        }
        const core::db::ResultSet babs = finance::loadBaBs(m_server->db(), "C1");
        std::map<std::pair<int, QString>, std::pair<int, double>> fromBaBs;
        for (int r = 0; r < babs.rowCount(); ++r) {
            // Every BA/BS row belongs to C1 and carries its tax number.
            QCOMPARE(babs.field(r, babs.columnIndex("CARI_KODU")).asString(), "C1");
            QCOMPARE(babs.field(r, babs.columnIndex("vergi_no")).asString(), "1234567890");
            fromBaBs[{babs.field(r, babs.columnIndex("AY")).asInteger(),
                      babs.field(r, babs.columnIndex("TIP")).asString()}] = {
                babs.field(r, babs.columnIndex("BELGE_ADEDI")).asInteger(),
                babs.field(r, babs.columnIndex("NETTOPLAM")).asFloat()};
        }
        // Both sides must produce the same set of month and type cells.
        QCOMPARE(fromBaBs.size(), fromMovements.size());
        for (const auto& [key, value] : fromMovements) {
            QVERIFY2(fromBaBs.count(key), qPrintable(key.second + QString::number(key.first)));
            QCOMPARE(fromBaBs[key].first, value.first);
            QCOMPARE(fromBaBs[key].second, value.second);
        }
        const std::pair<int, QString> january{1, "BS"};
        // January's BS is F1 1200 plus F2 300.4, so last year's F0 counts in neither list.
        QCOMPARE(fromBaBs[january].second, 1500.4);
    }

    // "All customers" is for staff: a connection without a staff session is refused.
    void baBsAllNeedsStaff() {
        document("1", "F1", "C1", m_today, 10);
        // An empty customer code asks for all customers, and the test connection has no staff
        // session.
        QVERIFY_THROWS_EXCEPTION(core::db::DbError, finance::loadBaBs(m_server->db(), QString()));
    }

    // Pending: the salesman's sales dispatch notes that no invoice line has taken over.
    void pendingDispatches() {
        // IRS1 and IRS2 belong to salesman P1; IRS3 is moved to P2 below.
        document("3", "IRS1", "C1", m_today.addDays(-2), 120);
        document("3", "IRS2", "C1", m_today, 60);
        document("3", "IRS3", "C2", m_today, 30);
        document("1", "F1", "C1", m_today, 120);
        m_server->exec("UPDATE erp.TBLFATUIRS SET PLA_KODU = 'P2' WHERE FATIRS_NO = 'IRS3'");
        line("F1", "1", "C", "F", 1, "S1", 1);
        // The invoice line that names IRS1 as its dispatch note takes IRS1 out of the pending
        // list.
        m_server->exec("UPDATE erp.TBLSTHAR SET IRSALIYE_NO = 'IRS1' WHERE FISNO = 'F1'");
        // IRS2's ACIK4 is expected back in its pending row.
        m_server->exec("INSERT INTO erp.TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK4) "
                       "VALUES (0, '3', 'IRS2', 'C1', 'KARGO')");
        const core::db::ResultSet rows = finance::loadPendingDispatches(m_server->db(), "P1");
        // Only IRS2 remains pending: IRS1 is invoiced and IRS3 belongs to another salesman.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.field(0, rows.columnIndex("FATIRS_NO")).asString(), "IRS2");
        QCOMPARE(rows.field(0, rows.columnIndex("ACIK4")).asString(), "KARGO");
        QCOMPARE(rows.field(0, rows.columnIndex("CARI_ISIM")).asString(), "Yılmaz Oto");
        // An empty salesman code is refused with a DbError.
        QVERIFY_THROWS_EXCEPTION(core::db::DbError,
                                 finance::loadPendingDispatches(m_server->db(), QString()));
    }
};

QTEST_MAIN(tst_Invoices)
#include "tst_Invoices.moc"
