/*
 * Prints ERP documents through EmbeddedPrintService into PDFs in a temporary folder and reads them
 * back with pdftotext and pdfinfo to check their text, the order of lines and the page counts.
 * initTestCase seeds one test server with a customer, four stock items with opening stock, a
 * two-line order, a header-only order, a wide order, a 75-line order and a dispatch that delivers
 * lines of two orders; every test reads that shared data. The helpers item, orderHeader, orderLine
 * and dispatchLine each insert one kind of row, and hasLineWith and lineIndexOf search the folded
 * text. The tests that need no PDF reading cover error messages, the preview, stopped prints and
 * printing through a company.
 */
#include "core/db/call.h"
#include "netsis/printservice.h"
#include "netsis/ui/printtargets.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace netsis::print;

namespace {

// Company name passed to every print service; the title line of each printed document must carry
// it.
const QString kCompany = QStringLiteral("Velmar Otomotiv Yedek Parça San. ve Tic. A.Ş.");
// Customer, order and dispatch numbers that initTestCase seeds and the tests print.
const QString kCustomer = QStringLiteral("120.01.007");
const QString kOrder = QStringLiteral("S00000000000042");
// The order that initTestCase fills with 75 lines.
const QString kLongOrder = QStringLiteral("S00000000000090");
const QString kDispatch = QStringLiteral("I00000000000007");
// Poppler's tools read the printed PDFs back; where they are missing the reading tests are skipped.
bool havePdfTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}
// A macro, not a function, so that QSKIP leaves the calling test slot itself; do/while(false)
// keeps it a single statement after an if.
#define SKIP_WITHOUT_PDF_TOOLS()                                                                             \
    do {                                                                                                     \
        if (!havePdfTools())                                                                                 \
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printed PDF");               \
    } while (false)
// Order holding the long stock name and the long unit, printed by longNamesWrapInsteadOfBeingCut.
const QString kWideOrder = QStringLiteral("S00000000000044");
const QString kLongName = QStringLiteral("DEBRİYAJ SETİ LUMEX BETA 1.6 16V BASKI BALATA RULMAN KOMPLE TAKIM");

// The text of a PDF as pdftotext lays it out, each line with its spaces folded to one.
QStringList pdfLines(const QString& path) {
    QProcess process;
    // Layout mode keeps each printed line on one text line and "-" sends the text to standard
    // output; a run that fails or does not finish within 30 seconds gives an empty list.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        lines << line.simplified();
    return lines;
}

// Reads the number after "Pages:" from pdfinfo; no match or a failed run gives 0, since an empty
// capture converts to 0.
int pageCount(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).toInt();
}

// Pictures of the pages to look at (not checked by the tests), when SIPARIS_SCREENSHOTS names a folder.
void keepPictures(const QString& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    const QString base = QDir(folder).filePath(name);
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(base + QStringLiteral(".pdf"));
    QFile::copy(pdf, base + QStringLiteral(".pdf"));
    // Pictures are made only when pdftoppm is found, as PNG files at 60 dpi named from base.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm,
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, base});
}

// The line holding all of the parts, in that order.
bool hasLineWith(const QStringList& lines, const QStringList& parts) {
    // Each part is searched from where the previous one ended, so the parts must appear left to
    // right without overlapping; they match as substrings, so a short part like "1" can match
    // inside "10". An empty parts list matches any line, and an empty lines list gives false.
    for (const QString& line : lines) {
        qsizetype at = 0;
        bool all = true;
        for (const QString& part : parts) {
            at = line.indexOf(part, at);
            if (at < 0) {
                all = false;
                break;
            }
            at += part.size();
        }
        if (all)
            return true;
    }
    return false;
}

// Index of the first line containing part, or -1; the order checks compare these indexes.
int lineIndexOf(const QStringList& lines, const QString& part) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(part))
            return i;
    return -1;
}

// A company whose only part in printing is handing out its print service.
class PrintingCompany final : public netsis::ISirket {
public:
    // The service is only pointed to, not owned; nullptr makes a company with no print service.
    explicit PrintingCompany(netsis::IPrintService* service)
        : m_service(service) {}
    // The other members return nullptr or empty strings.
    std::unique_ptr<netsis::IFatura> yeniFatura(int) override { return nullptr; }
    QString yeniNumara(int, const QString&) override { return {}; }
    QString referansBelgeNo(int, const QString&) override { return {}; }
    std::unique_ptr<netsis::IQuery> sorgu() override { return nullptr; }
    netsis::IPrintService* printService() override { return m_service; }
    void close() override {}

private:
    netsis::IPrintService* m_service;
};

} // namespace

// The embedded ERP's printed order and dispatch note, and the order control form of a dispatch, as PDF.
class tst_Printing : public QObject {
    Q_OBJECT

    testsupport::TestServer* m_server = nullptr;
    // pdf() builds every output path inside this folder.
    QTemporaryDir m_dir;

    QString pdf(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    // Adds a stock card with producer code "U-" plus the code, brand in GRUP_KODU, shelf in KULL1S
    // and unit ADET.
    void item(const QString& code, const QString& name, const QString& brand, const QString& shelf,
              double openingInWarehouse1) {
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLSTSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, GRUP_KODU, "
                           "KULL1S, OLCU_BR1) VALUES (:K, :A, :U, :G, :R, 'ADET')"),
            {{"K", code},
             {"A", name},
             {"U", QString(QStringLiteral("U-") + code)},
             {"G", brand},
             {"R", shelf}});
        // A positive opening becomes an incoming (G) movement into warehouse 1; zero or less adds
        // no movement.
        if (openingInWarehouse1 > 0)
            m_server->exec(
                QStringLiteral("INSERT INTO erp.TBLSTHAR (STOK_KODU, FISNO, STHAR_TARIH, STHAR_GCMIK, "
                               "STHAR_GCKOD, STHAR_HTUR, DEPO_KODU) "
                               "VALUES (:K, 'DEVIR', '2026-01-01 00:00:00', :M, 'G', 'A', 1)"),
                {{"K", code}, {"M", openingInWarehouse1}});
    }

    // Every line gets VAT 20, the given discounts in the two discount columns and kCustomer in
    // both customer fields.
    void orderLine(const QString& number, int line, const QString& code, double quantity, double gross,
                   double net, double d1, double d2) {
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLSIPATRA (FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                           "STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_BF, STHAR_NF, STHAR_KDV, "
                           "STHAR_SATISK, STHAR_SATISK2, STHAR_ACIKLAMA, STHAR_CARIKOD) "
                           "VALUES (:NO, '6', :S, :K, '2026-12-10 00:00:00', 'C', :M, :BF, :NF, 20, "
                           ":I1, :I2, :C, :C)"),
            {{"NO", number},
             {"S", line},
             {"K", code},
             {"M", quantity},
             {"BF", gross},
             {"NF", net},
             {"I1", d1},
             {"I2", d2},
             {"C", kCustomer}});
    }

    // The reference is "1" followed by the number's last three digits, so kOrder gets 1042, as the
    // customer order row expects.
    void orderHeader(const QString& number, const QString& date, double gross, double lineDiscount,
                     double vat, double total) {
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLSIPAMAS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, ACIKLAMA, "
                           "PLA_KODU, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM) "
                           "VALUES ('6', :NO, :C, :T, :A, 'P07', :B, :I, :K, :G)"),
            {{"NO", number},
             {"C", kCustomer},
             {"T", date},
             {"A", QStringLiteral("1%1").arg(number.right(3))},
             {"B", gross},
             {"I", lineDiscount},
             {"K", vat},
             {"G", total}});
    }

    // Adds a line to kDispatch with its order number in STHAR_SIPNUM and the note in EKALAN. The
    // first discount is stored divided by 100000, so 10 becomes 0.0001; the printed rate still
    // reads 10.
    void dispatchLine(int line, const QString& code, double quantity, double gross, double net, double d1,
                      const QString& order, const QString& note) {
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_GCMIK, "
                           "STHAR_GCKOD, STHAR_HTUR, STHAR_BGTIP, STHAR_FTIRSIP, STHAR_NF, STHAR_BF, "
                           "STHAR_KDV, STHAR_SATISK, STHAR_ACIKLAMA, STHAR_CARIKOD, STHAR_SIPNUM, "
                           "DEPO_KODU, EKALAN) "
                           "VALUES (:K, :NO, :S, '2026-12-11 00:00:00', :M, 'C', 'H', 'I', '3', :NF, :BF, "
                           "20, :I1, :C, :C, :SIP, 1, :N)"),
            {{"K", code},
             {"NO", kDispatch},
             {"S", line},
             {"M", quantity},
             {"NF", net},
             {"BF", gross},
             {"I1", d1 / 100000},
             {"C", kCustomer},
             {"SIP", order},
             {"N", note}});
    }

private Q_SLOTS:
    void initTestCase() {
        // Every PDF path comes from m_dir, so an unusable temporary folder stops the run here.
        QVERIFY(m_dir.isValid());
        // Deleted in cleanupTestCase.
        m_server = new testsupport::TestServer;
        m_server->exec(QStringLiteral(
            "INSERT INTO erp.TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_ADRES, CARI_IL, CARI_ILCE, CARI_TEL, "
            "VERGI_DAIRESI, VERGI_NUMARASI, PLASIYER_KODU) VALUES ('120.01.007', 'Yıldız Oto Yedek Parça "
            "Ltd. Şti.', "
            "'Sanayi Sitesi 4. Blok No: 18', 'İZMİR', 'Bornova', '0232 555 12 34', 'Bornova', '9870012345', "
            "'P07')"));
        // Openings of 40, 25 and 8 in warehouse 1 are the balances the control form later shows.
        item(QStringLiteral("FLT-1001"), QStringLiteral("Yağ Filtresi Çelik Gövde"), QStringLiteral("BOSCH"),
             QStringLiteral("C-04"), 40);
        item(QStringLiteral("BRK-2210"), QStringLiteral("Ön Fren Balatası Takım"), QStringLiteral("TRW"),
             QStringLiteral("A-12"), 25);
        item(QStringLiteral("AMR-0311"), QStringLiteral("Amortisör Arka Sağ"), QStringLiteral("SACHS"),
             QStringLiteral("A-03"), 8);

        // a customer order of two lines
        orderHeader(kOrder, QStringLiteral("2026-12-10 09:15:00"), 2150.0, 260.0, 378.0, 2268.0);
        orderLine(kOrder, 1, QStringLiteral("FLT-1001"), 10, 95.0, 85.5, 10, 0);
        orderLine(kOrder, 2, QStringLiteral("BRK-2210"), 2, 600.0, 517.5, 10, 4.5);
        // The order's ACIK8 and ACIK9 notes, which the customer order row expects below the lines.
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLFATUEK (FKOD, FATIRSNO, CKOD, ACIK8, ACIK9) "
                           "VALUES ('6', :NO, :C, 'Kargo ile gönderilsin.', 'Öğleden önce teslim.')"),
            {{"NO", kOrder}, {"C", kCustomer}});
        // Header-only order; the dispatch's second line points to it, and its date and time are
        // what the control form prints as the order date.
        orderHeader(QStringLiteral("S00000000000043"), QStringLiteral("2026-12-11 14:30:05"), 0, 0, 0, 0);

        // an order with a long stock name and a long unit
        item(QStringLiteral("DBR-5501"), kLongName, QStringLiteral("LUMEX"), QStringLiteral("B-07"), 5);
        // The long unit TAKIM replaces ADET for this stock only.
        m_server->exec(
            QStringLiteral("UPDATE erp.TBLSTSABIT SET OLCU_BR1 = 'TAKIM' WHERE STOK_KODU = 'DBR-5501'"));
        // Gross 2 × 1000 + 2 × 95 = 2190, VAT 20% of it is 438, total 2628.
        orderHeader(kWideOrder, QStringLiteral("2026-12-12 11:00:00"), 2190.0, 0, 438.0, 2628.0);
        orderLine(kWideOrder, 1, QStringLiteral("DBR-5501"), 2, 1000.0, 1000.0, 0, 0);
        orderLine(kWideOrder, 2, QStringLiteral("FLT-1001"), 2, 95.0, 95.0, 0, 0);

        // an order of 75 lines
        orderHeader(kLongOrder, QStringLiteral("2026-12-12 10:00:00"), 9999.0, 0, 0, 9999.0);
        // Odd lines order FLT-1001 and even lines BRK-2210; line i orders i units at 1.00, so
        // every row starts with its own number and holds ADET, the two things
        // longDocumentRunsOverPages counts.
        for (int i = 1; i <= 75; ++i)
            orderLine(kLongOrder, i, i % 2 ? QStringLiteral("FLT-1001") : QStringLiteral("BRK-2210"), i, 1.0,
                      1.0, 0, 0);

        // a dispatch delivering lines of both orders
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, ACIKLAMA, "
                           "PLA_KODU, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM) "
                           "VALUES ('3', :NO, :C, '2026-12-11 00:00:00', 'Sipariş S00000000000042', "
                           "'P07', 1550.0, 155.0, 279.0, 1674.0)"),
            {{"NO", kDispatch}, {"C", kCustomer}});
        // The dispatch's four notes, printed under NOTLAR: on the control form.
        m_server->exec(
            QStringLiteral("INSERT INTO erp.TBLFATUEK (FKOD, FATIRSNO, CKOD, ACIK4, ACIK8, ACIK9, ACIK10) "
                           "VALUES ('3', :NO, :C, 'Firma aracı ile', 'Koli sayısı: 3', "
                           "'Faturası ayrıca gönderilecek', 'Teslim alan imzalayacak')"),
            {{"NO", kDispatch}, {"C", kCustomer}});
        dispatchLine(1, QStringLiteral("FLT-1001"), 10, 95.0, 85.5, 10, kOrder, QString());
        dispatchLine(2, QStringLiteral("AMR-0311"), 1, 600.0, 540.0, 10, QStringLiteral("S00000000000043"),
                     QStringLiteral("Kutusu hasarlı, kontrol edin"));
        dispatchLine(3, QStringLiteral("BRK-2210"), 2, 175.0, 157.5, 10, kOrder, QString());
    }

    void cleanupTestCase() { delete m_server; }

    // Every field and line of a printed document reaches the page.
    void printsErpDocument_data() {
        // Kind 7 prints as the customer order and kind 2 as the dispatch note in the rows below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<QStringList>>("expected"); // each: parts of one printed line, in order

        QTest::newRow("customer order")
            << 7 << kOrder
            << QList<QStringList>{{kCompany, "MÜŞTERİ SİPARİŞİ"},
                                  {"Yıldız Oto Yedek Parça Ltd. Şti."},
                                  {"Sanayi Sitesi 4. Blok No: 18"},
                                  {"Bornova / İZMİR"},
                                  {"Tel: 0232 555 12 34"},
                                  {"Belge No : " + kOrder},
                                  {"Tarih : 10.12.2026"},
                                  {"Cari Kodu : " + kCustomer},
                                  {"Plasiyer : P07"},
                                  {"Referans : 1042"},
                                  {"Sıra", "Stok Kodu", "Stok Adı", "Miktar", "Birim", "Birim Fiyat",
                                   "İskonto %", "Net Fiyat", "KDV %", "Tutar"},
                                  {"1", "FLT-1001", "Yağ Filtresi Çelik Gövde", "10", "ADET", "95,00", "10",
                                   "85,50", "20", "855,00"},
                                  {"2", "BRK-2210", "Ön Fren Balatası Takım", "2", "ADET", "600,00",
                                   "10+4,50", "517,50", "20", "1.035,00"},
                                  {"Kalem sayısı: 2"},
                                  {"Kargo ile gönderilsin."},
                                  {"Öğleden önce teslim."},
                                  {"Brüt Toplam", "2.150,00 TL"},
                                  {"Satır İskontosu", "260,00 TL"},
                                  {"Ara Toplam", "1.890,00 TL"},
                                  {"KDV", "378,00 TL"},
                                  {"GENEL TOPLAM", "2.268,00 TL"},
                                  {"Sayfa 1 / 1"}};
        QTest::newRow("dispatch note")
            << 2 << kDispatch
            << QList<QStringList>{{kCompany, "SEVK İRSALİYESİ"},
                                  {"Yıldız Oto Yedek Parça Ltd. Şti."},
                                  {"Belge No : " + kDispatch},
                                  {"Tarih : 11.12.2026"},
                                  {"Referans : Sipariş S00000000000042"},
                                  // the dispatch lines keep the first discount rate divided by 100000
                                  {"1", "FLT-1001", "10", "95,00", "10", "85,50", "855,00"},
                                  {"2", "AMR-0311", "Amortisör Arka Sağ", "1", "600,00", "10", "540,00"},
                                  {"3", "BRK-2210", "2", "175,00", "10", "157,50", "315,00"},
                                  {"Kalem sayısı: 3"},
                                  {"Koli sayısı: 3"},
                                  {"Brüt Toplam", "1.550,00 TL"},
                                  {"Ara Toplam", "1.395,00 TL"},
                                  {"KDV", "279,00 TL"},
                                  {"GENEL TOPLAM", "1.674,00 TL"},
                                  {"Sayfa 1 / 1"}};
    }
    void printsErpDocument() {
        SKIP_WITHOUT_PDF_TOOLS();
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QList<QStringList>, expected);

        // The file name carries the kind, so the two rows write separate PDFs.
        const QString file = pdf(QStringLiteral("belge%1").arg(kind));
        EmbeddedPrintService service(m_server->db(), kCompany, pdfOutput(file));
        service.print(kind, kCustomer, number);
        // A print to PDF that ran to the end does not count as cancelled.
        QVERIFY(!service.cancelled());
        keepPictures(file, QStringLiteral("belge%1").arg(kind));

        const QStringList lines = pdfLines(file);
        QVERIFY2(!lines.isEmpty(), "pdftotext read nothing");
        // A failing expectation reports its parts followed by the whole printed text.
        for (const QStringList& parts : expected)
            QVERIFY2(hasLineWith(lines, parts),
                     qPrintable(parts.join(QStringLiteral(" … ")) + QStringLiteral("\n--- printed ---\n") +
                                lines.join('\n')));
        // Both documents fit on one page.
        QCOMPARE(pageCount(file), 1);
    }

    // A long order runs over pages: every page says which of how many it is, every line is printed once
    // and the totals close the last page.
    void longDocumentRunsOverPages() {
        SKIP_WITHOUT_PDF_TOOLS();
        const QString number = kLongOrder;
        const QString file = pdf(QStringLiteral("uzun"));
        EmbeddedPrintService service(m_server->db(), kCompany, pdfOutput(file));
        service.print(7, kCustomer, number);
        keepPictures(file, QStringLiteral("uzun"));

        const int pages = pageCount(file);
        // 75 lines must not fit on one page; the count is shown on failure.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QStringList lines = pdfLines(file);
        // Each page's footer must give its own number and the total, e.g. "Sayfa 2 / 3".
        for (int page = 1; page <= pages; ++page)
            QVERIFY(hasLineWith(lines, {QStringLiteral("Sayfa %1 / %2").arg(page).arg(pages)}));
        // Each line number followed by a space must begin exactly one printed line holding ADET,
        // so no line is lost or repeated at a page break; the space keeps 7 from matching 75.
        for (int i = 1; i <= 75; ++i) {
            const QString start = QStringLiteral("%1 ").arg(i);
            const auto printed = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
                return line.startsWith(start) && line.contains(QStringLiteral("ADET"));
            });
            QVERIFY2(printed == 1,
                     qPrintable(QStringLiteral("line %1 printed %2 times").arg(i).arg(printed)));
        }
        // The totals must stand below the first printed line that contains "75 ".
        QVERIFY(lineIndexOf(lines, QStringLiteral("GENEL TOPLAM")) >
                lineIndexOf(lines, QStringLiteral("75 ")));
    }

    // The columns take the width their texts need: a long stock name wraps within its column and the
    // unit is printed whole, where fixed widths cut them ("DEBRİYAJ SETİ LUMEX BET…", "TA…").
    void longNamesWrapInsteadOfBeingCut() {
        SKIP_WITHOUT_PDF_TOOLS();
        const QString file = pdf(QStringLiteral("genis"));
        EmbeddedPrintService service(m_server->db(), kCompany, pdfOutput(file));
        service.print(7, kCustomer, kWideOrder);
        QVERIFY(!service.cancelled());
        keepPictures(file, QStringLiteral("genis"));

        const QStringList lines = pdfLines(file);
        QVERIFY2(!lines.isEmpty(), "pdftotext read nothing");
        const QString printed = lines.join(QLatin1Char('\n'));
        // A cut text ends with the ellipsis character U+2026, so none may appear anywhere.
        QVERIFY2(!printed.contains(QChar(0x2026)), qPrintable(printed));
        // Each word of the long name must be printed somewhere, whichever line wrapping puts it
        // on.
        for (const QString& word : kLongName.split(QLatin1Char(' ')))
            QVERIFY2(printed.contains(word),
                     qPrintable(word + QStringLiteral("\n--- printed ---\n") + printed));
        // the wrapped name's lines stand above and below the row's other cells
        QVERIFY2(
            hasLineWith(lines, {"1", "DBR-5501", "2", "TAKIM", "1.000,00", "1.000,00", "20", "2.000,00"}),
            qPrintable(printed));
        QVERIFY2(hasLineWith(lines, {"2", "FLT-1001", "Yağ Filtresi Çelik Gövde", "2", "ADET", "95,00"}),
                 qPrintable(printed));
        // Wrapping the name still leaves the document on one page.
        QCOMPARE(pageCount(file), 1);
    }

    // SiparisBas reports every failure as an attention message and returns; the dispatch print lets it go.
    void printErrors() {
        // SiparisBas shows its errors as prompts, so the scripted prompts must exist before the
        // calls to catch them.
        testsupport::ScriptedPrompts prompts;
        const QString file = pdf(QStringLiteral("yok"));
        EmbeddedPrintService service(m_server->db(), kCompany, pdfOutput(file));

        // An unknown order number gives one attention message that starts with "Hata: " and names
        // the number, and no file is written.
        SiparisBas(service, kCustomer, QStringLiteral("S99999999999999"));
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.lastMessage().startsWith(QStringLiteral("Hata: ")),
                 qPrintable(prompts.lastMessage()));
        QVERIFY(prompts.lastMessage().contains(QStringLiteral("S99999999999999")));
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
        QVERIFY(!QFile::exists(file));

        // a customer's order is not printed for another customer
        prompts.clear();
        SiparisBas(service, QStringLiteral("120.01.999"), kOrder);
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(!QFile::exists(file));

        // an output that cannot be written is an error of the print, shown the same way
        prompts.clear();
        // A folder that does not exist makes the PDF output fail, and the message starts with
        // "Hata: PDF".
        service.setOutput(pdfOutput(QStringLiteral("/nonexistent-folder/x.pdf")));
        SiparisBas(service, kCustomer, kOrder);
        QVERIFY2(prompts.lastMessage().startsWith(QStringLiteral("Hata: PDF")),
                 qPrintable(prompts.lastMessage()));

        service.setOutput(pdfOutput(file));
        // Calling print directly throws ErpError instead of showing a message: for an unknown
        // dispatch number, and for kind 5 with the dispatch's number.
        QVERIFY_THROWS_EXCEPTION(netsis::ErpError, service.print(2, kCustomer, QStringLiteral("I99")));
        QVERIFY_THROWS_EXCEPTION(netsis::ErpError, service.print(5, kCustomer, kDispatch));
    }

    // The preview shows every page of the document on an A4 printer; closing it prints nothing.
    void previewShowsThePages() {
        // The timer fires while print() is waiting on the preview; it reads the preview's page
        // count, page size and window geometry, then rejects the dialog so print() can return.
        EmbeddedPrintService service(m_server->db(), kCompany, outputFor(PrintTarget::Preview));
        int pages = -1;
        QPageSize::PageSizeId size = QPageSize::Custom;
        QRect shown;
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(window)) {
                    pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                    size = preview->printer()->pageLayout().pageSize().id();
                    shown = preview->geometry();
                    preview->reject();
                }
        });
        service.print(7, kCustomer, kLongOrder);
        // The 75-line order comes out as three pages in the preview.
        QCOMPARE(pages, 3);
        QCOMPARE(size, QPageSize::A4);
        // The preview fits the screen's free area, whatever the screen's size.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1×%2 at %3,%4 on a %5×%6 screen")
                                                        .arg(shown.width())
                                                        .arg(shown.height())
                                                        .arg(shown.x())
                                                        .arg(shown.y())
                                                        .arg(screen.width())
                                                        .arg(screen.height())));
        // A rejected preview leaves the service reporting cancelled.
        QVERIFY(service.cancelled());
    }

    // A print its user stops leaves nothing behind: the PDF file keeps what it held (or is not made),
    // the preview closes by itself and reports that nothing was printed.
    void stoppedPrintLeavesNothing() {
        core::print::PagedReport report;
        // 200 body rows of height 10, each drawing its own number.
        for (int i = 0; i < 200; ++i)
            report.body.push_back(
                {10, [i](core::print::Canvas& c) { c.text(0, 0, 50, 10, QString::number(i)); }});
        const PaintJob stopAtTwo = [&report](QPagedPaintDevice& device) {
            // The page callback returns false once page reaches 2, which stops the report partway
            // with the pages still to come.
            core::print::paintReport(report, device, [](int page, int) { return page < 2; });
        };
        QTemporaryDir dir;
        // A file holding "eski" must keep exactly that after a stopped print into it.
        const QString kept = dir.filePath(QStringLiteral("eski.pdf"));
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("eski");
        }
        QVERIFY_THROWS_EXCEPTION(core::print::PrintCancelled,
                                 pdfOutput(kept)(QStringLiteral("x"), stopAtTwo));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("eski"));
        const QString fresh = dir.filePath(QStringLiteral("yeni.pdf"));
        QVERIFY_THROWS_EXCEPTION(core::print::PrintCancelled,
                                 pdfOutput(fresh)(QStringLiteral("x"), stopAtTwo));
        // A stopped print to a new path must leave no file behind.
        QVERIFY(!QFile::exists(fresh));

        // The preview output reports a stopped job by returning false instead of throwing.
        QVERIFY(!outputFor(PrintTarget::Preview)(QStringLiteral("x"), stopAtTwo));
    }

    // Through the company: SiparisBas prints kind 7, IrsaliyeBas kind 2 and lets its errors go to the
    // caller; a company without a print service prints nothing.
    void printsThroughTheCompany() {
        SKIP_WITHOUT_PDF_TOOLS();
        testsupport::ScriptedPrompts prompts;
        const QString order = pdf(QStringLiteral("sirket7"));
        EmbeddedPrintService service(m_server->db(), kCompany, pdfOutput(order));
        PrintingCompany company(&service);
        // With a print service present, SiparisBas prints kind 7 into the PDF and shows no
        // message.
        SiparisBas(company, kCustomer, kOrder);
        QVERIFY(prompts.messages().isEmpty());
        QVERIFY(hasLineWith(pdfLines(order), {kCompany, QStringLiteral("MÜŞTERİ SİPARİŞİ")}));

        const QString dispatch = pdf(QStringLiteral("sirket2"));
        service.setOutput(pdfOutput(dispatch));
        IrsaliyeBas(company, kCustomer, kDispatch);
        QVERIFY(hasLineWith(pdfLines(dispatch), {kCompany, QStringLiteral("SEVK İRSALİYESİ")}));
        // IrsaliyeBas given an order number lets ErpError reach the caller instead of showing a
        // message.
        QVERIFY_THROWS_EXCEPTION(netsis::ErpError, IrsaliyeBas(company, kCustomer, kOrder));

        // With no print service both calls print nothing and show nothing.
        PrintingCompany silent(nullptr);
        SiparisBas(silent, kCustomer, kOrder);
        IrsaliyeBas(silent, kCustomer, kDispatch);
        QVERIFY(prompts.messages().isEmpty());
    }

    // The control form: header, a band per line by shelf then stock code, the notes and the page footer.
    void controlForm() {
        SKIP_WITHOUT_PDF_TOOLS();
        testsupport::ScriptedPrompts prompts;
        const QString file = pdf(QStringLiteral("kontrol"));
        // Returns true when the form was printed; DEPO01 is printed as the one who printed it.
        QVERIFY(SiparisKontrolFisiBas(m_server->db(), kDispatch, kCustomer, QStringLiteral("DEPO01"),
                                      pdfOutput(file)));
        QVERIFY(prompts.messages().isEmpty());
        keepPictures(file, QStringLiteral("kontrol"));

        const QStringList lines = pdfLines(file);
        const auto expect = [&](const QStringList& parts) {
            QVERIFY2(hasLineWith(lines, parts),
                     qPrintable(parts.join(QStringLiteral(" … ")) + QStringLiteral("\n--- printed ---\n") +
                                lines.join('\n')));
        };
        // the title's letters are spaced out; the text reader closes the gaps
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](QString line) {
            return line.remove(QLatin1Char(' ')) == QStringLiteral("SİPARİŞKONTROLFİŞİ");
        }));
        expect({"Yıldız Oto Yedek Parça Ltd. Şti."});
        expect({"Sanayi Sitesi 4. Blok No: 18"});
        expect({"Bornova / İZMİR"});
        expect({"Cari Kodu : " + kCustomer});
        expect({"İrsaliye No : " + kDispatch});
        expect({"Sevk Tarihi : 11.12.2026"});
        expect({"Baskı Zamanı : " + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))});
        expect({"PLASİYER : P07"});
        expect({"Yazdıran : DEPO01"});
        expect({"Sipariş No : S00000000000042 S00000000000043"});
        expect({"Sipariş Tarihi : 11.12.2026 14:30:05"});
        expect({"Stok Kodu", "Miktar", "Stok Adı", "Marka", "Bakiye", "Raf Kodu"});
        // balance: warehouse 1 after the dispatch, with the dispatched quantity added back
        expect({"AMR-0311", "1", "Amortisör Arka Sağ", "SACHS", "8", "A-03"});
        expect({"Not: Kutusu hasarlı, kontrol edin"});
        expect({"BRK-2210", "2", "Ön Fren Balatası Takım", "TRW", "25", "A-12"});
        expect({"FLT-1001", "10", "Yağ Filtresi Çelik Gövde", "BOSCH", "40", "C-04"});
        expect({"NOTLAR:"});
        for (const char* note :
             {"Firma aracı ile", "Koli sayısı: 3", "Faturası ayrıca gönderilecek", "Teslim alan imzalayacak"})
            expect({QString::fromUtf8(note)});
        expect({"Sayfa 1 / 1"});
        const int a03 = lineIndexOf(lines, QStringLiteral("AMR-0311"));
        const int a12 = lineIndexOf(lines, QStringLiteral("BRK-2210"));
        const int c04 = lineIndexOf(lines, QStringLiteral("FLT-1001"));
        QVERIFY2(a03 < a12 && a12 < c04, "lines go by shelf code");
        // The notes come after the last line.
        QVERIFY(lineIndexOf(lines, QStringLiteral("NOTLAR:")) > c04);
    }

    void controlFormWithoutHeader_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::newRow("unknown dispatch") << QStringLiteral("I00000000000999") << kCustomer;
        QTest::newRow("other customer") << kDispatch << QStringLiteral("120.01.999");
        // kOrder exists only as an order, not as a dispatch, so no header is found.
        QTest::newRow("an order number is not a dispatch") << kOrder << kCustomer;
    }
    void controlFormWithoutHeader() {
        QFETCH(QString, number);
        QFETCH(QString, customer);
        testsupport::ScriptedPrompts prompts;
        const QString file = pdf(QStringLiteral("bulunamadi"));
        // Each case returns false, shows the not-found message as an attention message and writes
        // no file.
        QVERIFY(!SiparisKontrolFisiBas(m_server->db(), number, customer, QStringLiteral("DEPO01"),
                                       pdfOutput(file)));
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("Sipariş bulunamadı tekrar kontrol ediniz...")});
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"
