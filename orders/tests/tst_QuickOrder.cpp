/*
 * Exercises the quick-order path. QuickOrderParser turns pasted or file text into numbered lines.
 * QuickOrder matches them against the catalogue in one call and writes accepted quantities to
 * tb_sepet. QuickOrderRow::assess decides each row's state, QuickOrderFile reads text, .xlsx and
 * .xls files, and TfrmHizliSiparis ties these together behind its buttons. A TestServer shared by
 * the test functions is seeded once from kItems, and tests that write to the basket empty it
 * before and after. Workbooks are built in memory, by ExcelWriter or by a Python script, and read
 * back; the last tests run the window on a larger demo server.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/turkishtext.h"
#include "core/excelexport.h"
#include "orders/quickorder.h"
#include "orders/quickorderfile.h"
#include "orders/quickordermodel.h"
#include "orders/ui/hizlisiparis.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"
#include "testsupport/workbookreader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

using orders::QuickOrder;
using orders::QuickOrderFile;
using orders::QuickOrderLine;
using orders::QuickOrderModel;
using orders::QuickOrderParser;
using orders::QuickOrderRow;
using orders::QuickOrderState;
namespace tr = core::db::turkish;

// Registers the state enum so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(orders::QuickOrderState)

namespace {

// Must equal the literal 'C001' written into TB_CARISABIT and tb_sepet by the tests below.
const QString kCustomer = QStringLiteral("C001");

// One catalogue row for the seed in initTestCase; an empty string means no such number, and a
// balance of 0 writes no stock row at all.
struct Item {
    const char* code;
    const char* maker;    // original number
    const char* previous; // previous code
    double price;
    double balance; // main location
    // minimum is stored as BR1_PAYDA and box as BR2_PAYDA; items with the same non-zero
    // equivalents value stand in for each other, as FLT-100 and FLT-300 (7) and OLD-1 and NEW-1
    // (8) do in the tests.
    int minimum;
    int box;
    int equivalents; // MUADILID
    bool onSale;
    const char* warning;
};

// A small catalogue with one case of each kind of match.
const Item kItems[] = {
    {"FLT-100", "W75/3", "", 100, 10, 1, 1, 7, true, ""},
    {"FLT-200", "", "ESKI-200", 50, 5, 2, 10, 0, true, ""},
    {"FLT-300", "", "", 80, 0, 1, 1, 7, true, ""}, // out of stock, FLT-100 is its equivalent
    {"AMB-1", "", "", 20, 3, 1, 1, 0, true, ""},   // AMB-1 and AMB-2 share an OEM number
    {"AMB-2", "", "", 25, 3, 1, 1, 0, true, ""},
    {"OLD-1", "", "", 30, 0, 1, 1, 8, false, ""}, // no longer on sale, NEW-1 stands in
    {"NEW-1", "", "", 35, 0, 1, 1, 8, true, ""},
    {"GONE-1", "", "", 30, 0, 1, 1, 0, false, ""}, // no longer on sale, nothing stands in
    {"ZERO-1", "", "", 0, 4, 1, 1, 0, true, ""},
    {"WARN-1", "", "", 40, 4, 1, 1, 0, true, "Sadece takım halinde satılır."},
};

// Saves a picture of the window only when SIPARIS_SCREENSHOTS names a folder, creating the folder
// if needed; returns the file path, or an empty string when screenshots are off, and no check
// depends on it.
QString keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

// An Excel 97-2003 workbook of one sheet, as small as FreeXL reads it: a compound file whose "Workbook"
// stream holds the globals (code page, the sheet, the shared strings) and the sheet's cells.
QByteArray oldWorkbook(const QList<QVariantList>& rows) {
    // Appends value lowest byte first: le(out, 0x0102, 2) appends 0x02 then 0x01.
    const auto le = [](QByteArray& out, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
    };
    // Each record is a 2-byte type, a 2-byte data length and then the data.
    const auto record = [&le](int type, const QByteArray& data) -> QByteArray {
        QByteArray out;
        le(out, type, 2);
        le(out, quint64(data.size()), 2);
        return out + data;
    };
    // Only the kind varies between the two uses: 5 for the globals and 0x10 for the sheet.
    const auto bof = [&](int kind) -> QByteArray {
        QByteArray data;
        for (const auto& [value, bytes] :
             {std::pair{0x0600, 2}, {kind, 2}, {0x0DBB, 2}, {0x07CC, 2}, {0, 4}, {6, 4}})
            le(data, quint64(value), bytes);
        return record(0x0809, data);
    };
    // Each distinct text cell gets one shared-string slot in first-seen order; cells refer to it
    // later by indexOf, so a text used in several cells is stored once.
    QStringList strings;
    for (const QVariantList& row : rows)
        for (const QVariant& cell : row)
            if (cell.typeId() == QMetaType::QString && !strings.contains(cell.toString()))
                strings << cell.toString();
    // The count is written twice, then each string as a 2-byte length in characters, a flag byte
    // and its UTF-16 code units.
    QByteArray sst;
    le(sst, quint64(strings.size()), 4);
    le(sst, quint64(strings.size()), 4);
    for (const QString& text : std::as_const(strings)) {
        le(sst, quint64(text.size()), 2);
        sst.append(char(1)); // UTF-16
        for (const QChar c : text)
            le(sst, c.unicode(), 2);
    }
    // Takes the byte offset of the sheet's part of the stream, which starts right after the
    // globals.
    const auto globals = [&](int sheetAt) -> QByteArray {
        QByteArray sheet;
        le(sheet, quint64(sheetAt), 4);
        le(sheet, 0, 2);
        sheet.append(char(5)).append(char(0)).append("Liste");
        QByteArray codePage;
        le(codePage, 1200, 2);
        return bof(5) + record(0x0042, codePage) + record(0x0085, sheet) + record(0x00FC, sst) +
               record(0x000A, {});
    };
    // The globals are first built with offset 0 only to measure their length. The offset field is
    // a fixed 4 bytes, so the second build with that length has the same size, and its offset
    // points exactly at the sheet's first byte.
    const QByteArray head = globals(int(globals(0).size()));
    QByteArray dimensions;
    // The dimensions come from the number of rows and the width of the first row.
    for (const auto& [value, bytes] :
         {std::pair{0, 4}, {int(rows.size()), 4}, {0, 2}, {int(rows.value(0).size()), 2}, {0, 2}})
        le(dimensions, quint64(value), bytes);
    QByteArray sheet = bof(0x10) + record(0x0200, dimensions);
    // Cells are written row by row, with row and column as 2-byte indices and a zero 2-byte field.
    // A text cell carries its shared-string index; a number carries the 8 raw bytes of the double,
    // so 4.0 and 2.5 read back exactly.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            QByteArray cell;
            le(cell, quint64(r), 2);
            le(cell, quint64(c), 2);
            le(cell, 0, 2);
            if (rows[r][c].typeId() == QMetaType::QString) {
                le(cell, quint64(strings.indexOf(rows[r][c].toString())), 4);
                sheet += record(0x00FD, cell);
            } else {
                const double value = rows[r][c].toDouble();
                quint64 bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                le(cell, bits, 8);
                sheet += record(0x0203, cell);
            }
        }
    }
    QByteArray stream = head + sheet + record(0x000A, {});
    // Example: a 700-byte stream is padded to 4096, already a multiple of 512, so sectors is 8; a
    // 4100-byte stream would become 4608 bytes and 9 sectors.
    stream.append(QByteArray(qMax<qsizetype>(0, 4096 - stream.size()), '\0')); // no mini stream below 4096
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 sectors = quint32(stream.size() / 512);
    constexpr quint64 end = 0xFFFFFFFE, free = 0xFFFFFFFF;
    // The header is the signature, 16 zero bytes, the fixed fields and then free markers, making 8
    // + 16 + 10 + 6 + 40 + 432 = 512 bytes.
    QByteArray file = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0');
    for (const auto& [value, bytes] : {std::pair<quint64, int>{0x3E, 2}, {3, 2}, {0xFFFE, 2}, {9, 2}, {6, 2}})
        le(file, value, bytes);
    file.append(QByteArray(6, '\0'));
    for (quint64 value : {quint64(0), quint64(1), quint64(1), quint64(0), quint64(4096), end, quint64(0), end,
                          quint64(0), quint64(0)})
        le(file, value, 4);
    for (int i = 1; i < 109; ++i)
        le(file, free, 4);
    QByteArray fat;
    le(fat, 0xFFFFFFFD, 4); // the FAT itself
    le(fat, end, 4);        // the directory
    // The stream starts at sector 2, after the FAT (0) and the directory (1), so stream sector i
    // is file sector i + 2 and its entry points to i + 3. With 8 sectors, the entries after the
    // first two run 3 to 9 and then end.
    for (quint32 i = 0; i < sectors; ++i)
        le(fat, i + 1 < sectors ? i + 3 : end, 4);
    // Fills the rest of the 512-byte FAT sector with free markers; with 128 entries of 4 bytes,
    // 126 are left for the stream.
    while (fat.size() < 512)
        le(fat, free, 4);
    // Builds one 128-byte entry: the name in UTF-16 padded to 64 bytes, its byte length with a
    // 2-byte terminator (0 for an unused entry), the type, a flag byte, two free links, the child
    // link, 36 zero bytes, the start sector and the 8-byte size.
    const auto entry = [&](const QString& name, int type, quint64 child, quint64 start,
                           quint64 size) -> QByteArray {
        QByteArray out;
        for (const QChar c : name)
            le(out, c.unicode(), 2);
        const int nameBytes = name.isEmpty() ? 0 : int(out.size()) + 2;
        out.append(QByteArray(64 - out.size(), '\0'));
        le(out, quint64(nameBytes), 2);
        out.append(char(type)).append(char(name.isEmpty() ? 0 : 1));
        le(out, free, 4);
        le(out, free, 4);
        le(out, child, 4);
        out.append(QByteArray(36, '\0'));
        le(out, start, 4);
        le(out, size, 8);
        return out;
    };
    // Four entries fill the directory sector exactly (4 × 128 = 512). The root's child is entry 1,
    // the Workbook stream starting at sector 2, and the last two entries are empty.
    const QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, end, 0) +
                                 entry(QStringLiteral("Workbook"), 2, free, 2, quint64(stream.size())) +
                                 entry({}, 0, free, 0, 0) + entry({}, 0, free, 0, 0);
    // The file is laid out as header, FAT sector, directory sector, then the stream, matching the
    // sector numbers 0, 1 and 2 onward used above.
    return QByteArray(file + fat + directory + stream);
}

} // namespace

class tst_QuickOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // The dealer that each QuickOrder and window on the shared server acts for; its terminal
    // number 2 shows up in the basket rows it writes.
    login::TProgramUser m_dealer;

    // IFNULL over the subquery gives 0 when the item has no basket line, so a missing line and a
    // zero quantity compare the same.
    double basketQuantity(const QString& code) {
        return m_server
            ->scalar(
                "SELECT IFNULL((SELECT miktar FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S), 0)",
                {{"C", kCustomer}, {"S", code}})
            .toDouble();
    }
    int basketLines() {
        return m_server->scalar("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = :C", {{"C", kCustomer}})
            .toInt();
    }
    // Deletes all rows, for any customer.
    void emptyBasket() { m_server->exec("DELETE FROM tb_sepet"); }

    // Matches all lines in one call and builds the rows in line order; a line with no entry in the
    // result gets found.value's default.
    QList<QuickOrderRow> matched(const QString& text) {
        const QList<QuickOrderLine> lines = QuickOrderParser::parseText(text);
        const auto found = QuickOrder(m_server->db(), m_dealer).match(lines);
        QList<QuickOrderRow> rows;
        for (const QuickOrderLine& line : lines)
            rows << QuickOrderRow::of(line, found.value(line.lineNo));
        return rows;
    }

private Q_SLOTS:
    // The ARAMA_ columns hold the keys made by tr::searchKey and tr::searchWords; the matching
    // rows with lower case and other separators depend on them.
    void initTestCase() {
        m_server = std::make_unique<testsupport::TestServer>();
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C001', 'Bir Bayi')");
        // Location 0 maps to depot 1, the depot whose balances are inserted below.
        m_server->exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)");
        for (const Item& item : kItems) {
            const QString code = QString::fromLatin1(item.code);
            m_server->exec(
                "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, ONCEKI_KOD, ARAMA_KODU, "
                "ARAMA_URETICI, ARAMA_ONCEKI, ARAMA_ADI, DOVIZ_FIAT, BR1_PAYDA, BR2_PAYDA, MUADILID, "
                "AKTIF, UYARI) VALUES (:K, :A, :U, :O, :AK, :AU, :AO, :AA, :F, :M, :B, :E, :AKTIF, :W)",
                {{"K", code},
                 {"A", QString(QStringLiteral("PARÇA ") + code)},
                 {"U", QString::fromLatin1(item.maker)},
                 {"O", QString::fromLatin1(item.previous)},
                 {"AK", tr::searchKey(code)},
                 {"AU", tr::searchKey(QString::fromLatin1(item.maker))},
                 {"AO", tr::searchKey(QString::fromLatin1(item.previous))},
                 {"AA", tr::searchWords(QString(QStringLiteral("PARÇA ") + code))},
                 {"F", item.price},
                 {"M", item.minimum},
                 {"B", item.box},
                 {"E", item.equivalents},
                 {"AKTIF", item.onSale ? 1 : 0},
                 {"W", QString::fromUtf8(item.warning)}});
            // Items with balance 0 get no balance row, which is how FLT-300 and the others count
            // as out of stock.
            if (item.balance > 0)
                m_server->exec(
                    "INSERT INTO erp.TBLSTOKBAKIYE (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:K, 1, :B)",
                    {{"K", code}, {"B", item.balance}});
        }
        // AMB-1 and AMB-2 have OEM numbers that differ only by a hyphen or a space, so one search
        // finds both. FLT-200's OEM "AMB 1" competes with AMB-1's own code, and GONE-1's OEM leads
        // to an item no longer on sale.
        for (const auto& [code, oem] :
             {std::pair{"FLT-100", "15208-65F0A"}, std::pair{"AMB-1", "90915-YZZE1"},
              std::pair{"AMB-2", "90915 YZZE1"}, std::pair{"GONE-1", "GG-77"}, std::pair{"FLT-200", "AMB 1"}})
            m_server->exec("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAMA_OEM) VALUES (:K, :O, :A)",
                           {{"K", code}, {"O", oem}, {"A", tr::searchKey(QString::fromLatin1(oem))}});
        m_dealer.CariKodu = kCustomer;
        m_dealer.KullaniciKodu = kCustomer;
        m_dealer.Plasiyermi = QStringLiteral("H");
        m_dealer.TerninalNo = 2;
    }
    void cleanupTestCase() { m_server.reset(); }

    // What one line finds, and what the row makes of it.
    void matching_data() {
        // Each row is one pasted line. taken and eslesme are empty when no single item is chosen;
        // items counts what the row offers, including the replaced item next to its equivalent (2
        // in the MUADIL rows).
        QTest::addColumn<QString>("line");
        QTest::addColumn<QuickOrderState>("state");
        QTest::addColumn<QString>("taken");   // the chosen item, empty for none
        QTest::addColumn<QString>("eslesme"); // how it was found
        QTest::addColumn<int>("items");       // items offered
        using S = QuickOrderState;
        QTest::newRow("exact code") << "FLT-100 2" << S::Ready << "FLT-100"
                                    << "KOD" << 1;
        QTest::newRow("code, lower case, other separators") << "flt 100;2" << S::Ready << "FLT-100"
                                                            << "KOD" << 1;
        QTest::newRow("original number, other separators") << "w-75 3 x1" << S::Ready << "FLT-100"
                                                           << "URETICI" << 1;
        QTest::newRow("OEM number, other separators") << "15208 65f0a 3 adet" << S::Ready << "FLT-100"
                                                      << "OEM" << 1;
        QTest::newRow("previous code") << "eski200\t4" << S::Ready << "FLT-200"
                                       << "ONCEKI" << 1;
        // The same key matches AMB-1 by its code and FLT-200 by its OEM number; the code wins and
        // only one item is offered.
        QTest::newRow("a code before another item's OEM number") << "AMB-1 1" << S::Ready << "AMB-1"
                                                                 << "KOD" << 1;
        // FLT-10 is the start of FLT-100 and must not match it.
        QTest::newRow("a code's start is not the code") << "FLT-10 1" << S::NotFound << ""
                                                        << "" << 0;
        QTest::newRow("unknown") << "XYZ-999 1" << S::NotFound << ""
                                 << "" << 0;
        QTest::newRow("several items: none taken") << "90915YZZE1 1" << S::Choose << ""
                                                   << "" << 2;
        QTest::newRow("out of stock: the equivalent with stock") << "FLT-300 1" << S::Ready << "FLT-100"
                                                                 << "MUADIL" << 2;
        QTest::newRow("no longer on sale: the equivalent") << "OLD-1 1" << S::Ready << "NEW-1"
                                                           << "MUADIL" << 2;
        // GONE-1 is found through its OEM number but is off sale with nothing in its place, so one
        // item is offered and none is taken.
        QTest::newRow("no longer on sale, no equivalent") << "GG-77 1" << S::NotFound << ""
                                                          << "" << 1;
        QTest::newRow("price 0") << "ZERO-1 1" << S::Refused << "ZERO-1"
                                 << "KOD" << 1;
        // FLT-200's minimum is 2, so 3 is refused; the fraction 1,5 is also refused for FLT-100,
        // whose minimum is 1.
        QTest::newRow("not a multiple of the minimum") << "FLT-200 3" << S::Refused << "FLT-200"
                                                       << "KOD" << 1;
        QTest::newRow("warning: waits for the tick") << "WARN-1 1" << S::Skipped << "WARN-1"
                                                     << "KOD" << 1;
        QTest::newRow("a fraction") << "FLT-100 1,5" << S::Refused << "FLT-100"
                                    << "KOD" << 1;
    }
    void matching() {
        QFETCH(QString, line);
        QFETCH(QuickOrderState, state);
        QFETCH(QString, taken);
        QFETCH(QString, eslesme);
        QFETCH(int, items);
        const QList<QuickOrderRow> rows = matched(line);
        QCOMPARE(rows.size(), 1);
        const QuickOrderRow& row = rows.first();
        // assess(false) judges without completing boxes; only Ready rows may have an empty reason.
        const QuickOrderRow::Verdict verdict = row.assess(false);
        QCOMPARE(verdict.state, state);
        QVERIFY(!verdict.reason.isEmpty() || state == QuickOrderState::Ready);
        QCOMPARE(row.items.size(), items);
        QCOMPARE(row.item() ? row.item()->stokKodu : QString(), taken);
        QCOMPARE(row.item() ? row.item()->eslesme : QString(), eslesme);
        // For an equivalent, the reason names the item it stands in for (yerine).
        if (eslesme == u"MUADIL")
            QVERIFY(verdict.reason.contains(row.item()->yerine));
    }

    // One call matches the whole list, each line to its own items, prices for the customer.
    void matchesAWholeListInOneCall() {
        // FLT-100 already has 2 in the basket, so the match reports it as sepetMiktar and the
        // reason says "Sepette 2".
        m_server->exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar) VALUES ('C001', 'FLT-100', 2)");
        const QList<QuickOrderRow> rows = matched(QStringLiteral(
            "Parça No;Miktar\nFLT-100;2\nXYZ;1\nAMB-1;1\n15208-65F0A;1\nx'); DROP TABLE tb_sepet; --\t1"));
        // Emptied before the checks, since a failing QCOMPARE returns from the function and would
        // leave the line behind for later tests.
        emptyBasket();
        // Six lines, including the heading "Parça No;Miktar", which is judged Heading.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0].assess(false).state, QuickOrderState::Heading);
        QCOMPARE(rows[1].item()->stokKodu, QStringLiteral("FLT-100"));
        QCOMPARE(rows[1].item()->listeFiyat, 100.0);
        QCOMPARE(rows[1].item()->stokDurum, QStringLiteral("1VAR"));
        QCOMPARE(rows[1].item()->sepetMiktar, 2.0);
        QVERIFY(rows[1].assess(false).reason.contains(QStringLiteral("Sepette 2")));
        QCOMPARE(rows[2].assess(false).state, QuickOrderState::NotFound);
        QCOMPARE(rows[3].item()->stokKodu, QStringLiteral("AMB-1"));
        // The OEM number finds the same item as the code in the second line.
        QCOMPARE(rows[4].item()->stokKodu, QStringLiteral("FLT-100"));
        QCOMPARE(rows[5].assess(false).state, QuickOrderState::NotFound); // a value, never statement text
        QCOMPARE(m_server->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tb_sepet'").toInt(), 1);
    }

    // A choice takes the item; the box is completed only when asked.
    void choosingAndBoxes() {
        QList<QuickOrderRow> rows = matched(QStringLiteral("90915-YZZE1 1\nFLT-200 8"));
        // choose takes an index into row.items; index 1 is AMB-2 here.
        rows[0].choose(1);
        QCOMPARE(rows[0].item()->stokKodu, QStringLiteral("AMB-2"));
        QCOMPARE(rows[0].assess(false).state, QuickOrderState::Ready);
        const QuickOrderRow::Verdict loose = rows[1].assess(false);
        QCOMPARE(loose.state, QuickOrderState::Ready);
        QCOMPARE(loose.quantityToWrite, 8.0);
        // FLT-200 has minimum 2 and box 10: 8 is a multiple of 2 and stays 8 without completion,
        // and becomes 10 with it.
        QCOMPARE(rows[1].assess(true).quantityToWrite, 10.0); // a box of 10, 8 is more than half
    }

    // Every ready line goes into the basket; the same item twice, or an item already in the basket,
    // adds to its one line, which keeps its discount and note.
    void addsToTheBasket() {
        emptyBasket();
        // The existing FLT-100 line has a discount, a note and another kayit_id, to show which
        // fields a merge keeps and which it rewrites.
        m_server->exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, cep_isk, sp_not, kayit_id) "
                       "VALUES ('C001', 'FLT-100', 2, 5, 'eski not', 'PLS01')");
        const QList<orders::QuickOrderWritten> written =
            QuickOrder(m_server->db(), m_dealer)
                .addToBasket({{1, "FLT-100", 3}, {2, "FLT-200", 4}, {3, "flt-100", 1}});
        QCOMPARE(written.size(), 3);
        QCOMPARE(written[0].before, 2.0);
        QCOMPARE(written[0].after, 5.0);
        QCOMPARE(written[1].before, 0.0);
        QCOMPARE(written[1].after, 4.0);
        QCOMPARE(written[2].before, 5.0);
        QCOMPARE(written[2].after, 6.0);
        QCOMPARE(basketLines(), 2);
        QCOMPARE(basketQuantity("FLT-100"), 6.0);
        QCOMPARE(basketQuantity("FLT-200"), 4.0);
        // cep_isk and sp_not survive, while kayit_id and terminal_no become the dealer's code and
        // terminal 2; SQLite prints the real 5 as "5.0".
        QCOMPARE(m_server
                     ->scalar("SELECT cep_isk || '|' || sp_not || '|' || kayit_id || '|' || terminal_no "
                              "FROM tb_sepet WHERE stok_kodu = 'FLT-100'")
                     .toString(),
                 QStringLiteral("5.0|eski not|C001|2"));
        emptyBasket();
    }

    // A failure half-way leaves the basket as it was: the line changed before it is back too.
    void allOrNothing() {
        emptyBasket();
        m_server->exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar) VALUES ('C001', 'FLT-100', 2)");
        // A temporary trigger aborts only the FLT-200 insert, which comes after FLT-100 has
        // already been raised to 5.
        m_server->exec("CREATE TEMP TRIGGER tr_test_refuse BEFORE INSERT ON main.tb_sepet "
                       "WHEN NEW.stok_kodu = 'FLT-200' BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END");
        bool failed = false;
        try {
            QuickOrder(m_server->db(), m_dealer).addToBasket({{1, "FLT-100", 3}, {2, "FLT-200", 4}});
        } catch (const core::db::DbError&) {
            failed = true;
        }
        // Dropped before the checks, so a failed QVERIFY does not leave it behind to refuse later
        // inserts.
        m_server->exec("DROP TRIGGER temp.tr_test_refuse");
        QVERIFY(failed);
        // The FLT-100 line is back at 2 and FLT-200 never appears.
        QCOMPARE(basketLines(), 1);
        QCOMPARE(basketQuantity("FLT-100"), 2.0);
        emptyBasket();
    }

    // Files: what is read, and a clear message for what cannot be.
    void files_data() {
        // Each row writes some bytes under a name; the extension and the content together decide
        // whether the reader accepts the file.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // a piece of the message; empty: read
        QTest::addColumn<QString>("text");
        // Ten bytes used twice: as a CSV that is not text and as an .xlsx that cannot be opened.
        const QByteArray zip("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
        QTest::newRow("text, UTF-8") << "liste.txt" << QByteArray("W75/3 x4\nÇ-12;2\n") << ""
                                     << "W75/3 x4\nÇ-12;2\n";
        // Not valid UTF-8, so this byte must come out as Ç; the line ending is kept as written.
        QTest::newRow("CSV, Windows-1254") << "liste.csv" << QByteArray("\xc7-12;2\r\n") << ""
                                           << "Ç-12;2\r\n";
        // Bytes that start with a UTF-16 byte-order mark must come out as W;2.
        QTest::newRow("CSV, UTF-16") << "liste.csv"
                                     << QByteArray("\xff\xfeW\x00;\x00"
                                                   "2\x00",
                                                   8)
                                     << ""
                                     << "W;2";
        QTest::newRow("a workbook named .csv") << "liste.csv" << zip << "metin dosyası değil"
                                               << "";
        QTest::newRow("text named .xlsx")
            << "liste.xlsx" << QByteArray("W75/3;4\n") << "Excel (.xlsx) dosyası değil"
            << "";
        QTest::newRow("a broken workbook") << "liste.xlsx" << zip << "Excel (.xlsx) dosyası değil"
                                           << "";
        QTest::newRow("text named .xls") << "liste.xls" << QByteArray("W75/3;4\n") << "(.xls) dosyası değil"
                                         << "";
        QTest::newRow("empty") << "liste.csv" << QByteArray() << "boş"
                               << "";
        QTest::newRow("blank lines only") << "liste.txt" << QByteArray("\n \n") << "okunacak satır yok"
                                          << "";
        QTest::newRow("another kind") << "liste.pdf" << QByteArray("%PDF-1.4") << "okunamaz"
                                      << "";
        // One byte over kMaxFileBytes is enough to be refused.
        QTest::newRow("huge") << "liste.csv" << QByteArray(QuickOrderFile::kMaxFileBytes + 1, 'a')
                              << "çok büyük"
                              << "";
    }
    void files() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QString, text);
        // The file lives in a temporary folder that is removed when dir goes out of scope.
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QuickOrderFile::Result read = QuickOrderFile::read(file.fileName());
        if (error.isEmpty()) {
            QCOMPARE(read.error, QString());
            QCOMPARE(read.text, text);
        } else {
            // Every refusal names the file and returns no text.
            QVERIFY2(read.error.contains(error), qPrintable(read.error));
            QVERIFY(read.error.contains(name));
            QVERIFY(read.text.isEmpty());
        }
    }

    // A workbook's first sheet: shared and inline texts, numbers as written, empty cells keep columns.
    void readsAWorkbook() {
        // The sheet is written by core::ExcelWriter over all three columns and read back, so the
        // reader is checked against the exporter's own files.
        QStandardItemModel sheet(0, 3);
        sheet.setHorizontalHeaderLabels(
            {QStringLiteral("Parça No"), QStringLiteral("Açıklama"), QStringLiteral("Miktar")});
        const QList<QList<QVariant>> rows{{QStringLiteral("W75/3"), QStringLiteral("Yağ filtresi"), 4},
                                          {986452041.0, QVariant(), 2.5},
                                          {QStringLiteral("Ç-12"), QStringLiteral("Conta"), 10}};
        for (const QList<QVariant>& values : rows) {
            QList<QStandardItem*> cells;
            for (const QVariant& value : values) {
                auto* cell = new QStandardItem;
                cell->setData(value, Qt::EditRole);
                cells << cell;
            }
            sheet.appendRow(cells);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        QVERIFY(core::ExcelWriter(sheet, {0, 1, 2}).write(path));
        const QuickOrderFile::Result read = QuickOrderFile::read(path);
        QCOMPARE(read.error, QString());
        // Rows come back tab-separated, with a newline between them and none after the last;
        // 986452041.0 prints as a whole number, 2.5 as written, and the empty description keeps
        // both tabs.
        QCOMPARE(read.text,
                 QStringLiteral("Parça No\tAçıklama\tMiktar\nW75/3\tYağ filtresi\t4\n986452041\t\t2.5\n"
                                "Ç-12\tConta\t10"));
    }

    // A workbook as spreadsheet programs write it: texts in the shared strings (runs of rich text
    // joined, phonetic readings left out), the first sheet found through the workbook's relationships.
    void readsSharedStrings() {
        // Writes an .xlsx by hand: workbook.xml lists Liste first under rId7, and the
        // relationships map rId7 to liste.xml while sheet1.xml holds YANLIS, so a reader that went
        // by file name would return the wrong sheet.
        static const char* script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('[Content_Types].xml', '<Types/>')
z.writestr('xl/workbook.xml', '<workbook xmlns:r="urn:r"><sheets><sheet name="Liste" sheetId="1" r:id="rId7"/>'
           '<sheet name="Diger" sheetId="2" r:id="rId8"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id="rId8" Target="worksheets/sheet1.xml"/>'
           '<Relationship Id="rId7" Target="worksheets/liste.xml"/></Relationships>')
z.writestr('xl/sharedStrings.xml', '<sst><si><t>Parça No</t></si><si><r><t>Mik</t></r><r><t>tar</t></r></si>'
           '<si><t>W75/3</t><rPh><t>x</t></rPh></si></sst>')
z.writestr('xl/worksheets/liste.xml', '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>'
           '<c r="C1" t="s"><v>1</v></c></row><row r="3"><c r="A3" t="s"><v>2</v></c><c r="C3"><v>4</v></c></row>'
           '</sheetData></worksheet>')
z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>YANLIS</t>'
           '</is></c></row></sheetData></worksheet>')
z.close()
)";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), path});
        // Needs /usr/bin/python3; if it cannot run, the test fails here.
        QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);
        const QuickOrderFile::Result read = QuickOrderFile::read(path);
        QCOMPARE(read.error, QString());
        // Row 2 is absent, so an empty line is kept; column B is absent, so two tabs stand for it;
        // "Mik" and "tar" are joined, and the text inside rPh is left out.
        QCOMPARE(read.text, QStringLiteral("Parça No\t\tMiktar\n\nW75/3\t\t4"));
    }

    // An Excel 97-2003 workbook's first sheet: texts, whole and broken numbers.
    void readsAnOldWorkbook() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("liste.xls")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header, a whole 4 and a fraction 2.5, written as doubles by oldWorkbook; 4.0 must come
        // back as "4".
        file.write(oldWorkbook({{QStringLiteral("Parça No"), QStringLiteral("Miktar")},
                                {QStringLiteral("W75/3"), 4.0},
                                {QStringLiteral("Ç-12"), 2.5}}));
        file.close();
        const QuickOrderFile::Result read = QuickOrderFile::read(file.fileName());
        QCOMPARE(read.error, QString());
        QCOMPARE(read.text, QStringLiteral("Parça No\tMiktar\nW75/3\t4\nÇ-12\t2.5"));
    }

    // The window on a mixed list: a heading, separators of every kind, unknown and ambiguous numbers.
    // The user chooses, adds, and exports what was not taken.
    void windowWithAMixedList() {
        emptyBasket();
        testsupport::ScriptedPrompts prompts;
        int basketChanged = 0;
        orders::ui::QuickOrderContext context;
        context.db = [this] { return m_server->db(); };
        context.user = &m_dealer;
        context.basketChanged = [&basketChanged] { ++basketChanged; };
        orders::ui::TfrmHizliSiparis window(context);
        // Line by line: a heading; a tab; a semicolon with "adet"; the quantity first with "x"; an
        // unknown number; an ambiguous OEM; an item out of stock with an equivalent; FLT-200 with
        // a quantity that breaks its minimum of 2; an item with a warning; and a line of words.
        window.listEdit()->setPlainText(QStringLiteral("Parça No\tMiktar\n"
                                                       "FLT-100\t2\n"
                                                       "eski-200; 4 adet\n"
                                                       "3 x 15208 65F0A\n"
                                                       "XYZ-999 1\n"
                                                       "90915-YZZE1 x2\n"
                                                       "FLT-300 1\n"
                                                       "FLT-200 3\n"
                                                       "WARN-1 1\n"
                                                       "Teşekkürler\n"));
        window.show();
        // btnKontrol only matches and judges; the basket is checked to stay empty.
        window.findChild<QPushButton*>(QStringLiteral("btnKontrol"))->click();
        QuickOrderModel& model = window.model();
        QCOMPARE(model.rowCount(), 10);
        // The Ready rows are FLT-100, FLT-200 by its previous code, FLT-100 by its OEM number and
        // FLT-300's equivalent.
        QCOMPARE(model.count(QuickOrderState::Ready), 4);
        QCOMPARE(model.count(QuickOrderState::Choose), 1);
        QVERIFY(model.summary().startsWith(QStringLiteral("9 satır:")));
        QCOMPARE(basketLines(), 0); // nothing goes in before "Sepete Ekle"
        keepScreenshot(&window, QStringLiteral("hizli_siparis_kontrol"));

        // The ambiguous line: the user picks AMB-2; the quantity of FLT-200 is put right.
        const QModelIndex choice = model.index(5, QuickOrderModel::StokKodu);
        // Row 5 is the ambiguous line; editing its code cell opens the cmbSecim combo with one
        // entry per offered item.
        window.grid()->setCurrentIndex(choice);
        window.grid()->edit(choice);
        auto* box = window.grid()->findChild<QComboBox*>(QStringLiteral("cmbSecim"));
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QVERIFY(box->itemText(1).startsWith(QStringLiteral("AMB-2")));
        box->setCurrentIndex(1);
        keepScreenshot(&window, QStringLiteral("hizli_siparis_secim"));
        // Tab moves focus out of the editor, which is how the choice reaches the model here.
        QTest::keyClick(box, Qt::Key_Tab);
        // Row 7 is FLT-200 3; 4 is a multiple of its minimum, making six Ready rows.
        QVERIFY(model.setData(model.index(7, QuickOrderModel::Miktar), QStringLiteral("4"), Qt::EditRole));
        QCOMPARE(model.count(QuickOrderState::Ready), 6);
        window.findChild<QPushButton*>(QStringLiteral("btnSepeteEkle"))->click();
        // basketChanged fires once for the whole add, not once per line.
        QCOMPARE(basketChanged, 1);
        QCOMPARE(basketLines(), 3);
        QCOMPARE(basketQuantity("FLT-100"), 6.0); // 2 + 3 by its OEM number + 1 for FLT-300
        QCOMPARE(basketQuantity("FLT-200"), 8.0); // 4 by its previous code + 4
        QCOMPARE(basketQuantity("AMB-2"), 2.0);
        // WARN-1 stays Skipped until its warning is ticked, so nothing is written for it.
        QCOMPARE(basketQuantity("WARN-1"), 0.0); // not ticked
        QVERIFY(prompts.lastMessage().startsWith(QStringLiteral("6 satır sepete eklendi.")));
        QCOMPARE(model.count(QuickOrderState::Added), 6);
        keepScreenshot(&window, QStringLiteral("hizli_siparis_eklendi"));

        // The rows not taken, as a workbook that reads back as a list.
        QTemporaryDir dir;
        // The file name is queued as the answer to the save question before the export button asks
        // for it.
        prompts.answerFileName(dir.filePath(QStringLiteral("alinmayanlar.xlsx")));
        window.findChild<QPushButton*>(QStringLiteral("btnDisaAktar"))->click();
        const QJsonObject book = testsupport::readWorkbook(dir.filePath(QStringLiteral("alinmayanlar.xlsx")));
        const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
        // In the export, column 2 holds the part number and column 4 the state text; for the line
        // of words the text is in column 1.
        QCOMPARE(rows.size(), 4); // the heading row, then XYZ-999, WARN-1, the line of words
        QCOMPARE(rows[0].toArray()[2].toString(), QStringLiteral("Parça No"));
        QCOMPARE(rows[1].toArray()[2].toString(), QStringLiteral("XYZ-999"));
        QCOMPARE(rows[1].toArray()[4].toString(), QStringLiteral("Bulunamadı"));
        QCOMPARE(rows[2].toArray()[2].toString(), QStringLiteral("WARN-1"));
        QCOMPARE(rows[3].toArray()[1].toString(), QStringLiteral("Teşekkürler"));
        // The export is read back through QuickOrderFile and the parser, so a list of what was not
        // taken can be loaded again as a new list.
        const QuickOrderFile::Result again =
            QuickOrderFile::read(dir.filePath(QStringLiteral("alinmayanlar.xlsx")));
        const QList<QuickOrderLine> reread = QuickOrderParser::parseText(again.text);
        QVERIFY(reread[0].header);
        QCOMPARE(reread[1].partNo, QStringLiteral("XYZ-999"));
        QCOMPARE(reread[1].quantity, 1.0);
        emptyBasket();
    }

    // On the demo server a dealer pastes 200 lines copied from a spreadsheet: a heading, separators of
    // every kind, three unknown numbers and two that fit several items. After the two choices the
    // basket holds what it held plus exactly the accepted lines; the unknown ones are exported.
    void demoDealerPastesASpreadsheet() {
        testsupport::DemoServer demo(1500, QStringLiteral("tst_QuickOrder_demo"));
        const QSqlDatabase db = demo.db();
        login::TProgramUser dealer;
        dealer.CariKodu = server::demodata::logins::kDealer;
        dealer.KullaniciKodu = dealer.CariKodu;
        dealer.Plasiyermi = QStringLiteral("H");
        dealer.TerninalNo = 1;
        // Reads the dealer's basket as code → quantity, so the states before and after can be
        // compared whole.
        const auto basket = [&db, &dealer] {
            QMap<QString, double> lines;
            core::db::Call call(db, "SELECT stok_kodu, miktar FROM tb_sepet WHERE cari_kodu = :C");
            for (call.bind("C", dealer.CariKodu).open(); !call.isEof(); call.next())
                lines.insert(call.value(0).toString(), call.value(1).toDouble());
            return lines;
        };
        const QMap<QString, double> before = basket();

        // Items with a price, no warning and a code no other item shares as a key.
        core::db::Call items(db,
                             "SELECT S.STOK_KODU, S.BR1_PAYDA FROM TB_STOKSABIT S "
                             "WHERE S.AKTIF = 1 AND S.DOVIZ_FIAT > 0 AND S.UYARI = '' "
                             "AND instr(S.STOK_KODU, ' ') = 0 AND instr(S.STOK_KODU, ',') = 0 "
                             "AND NOT EXISTS (SELECT 1 FROM TB_STOKSABIT T WHERE T.ARAMA_KODU = S.ARAMA_KODU "
                             "AND T.rowid <> S.rowid) ORDER BY S.rowid LIMIT 195");
        QStringList lines{QStringLiteral("Stok Kodu\tMiktar")};
        int n = 0;
        for (items.open(); !items.isEof(); items.next(), ++n) {
            const QString code = items.value(0).toString();
            // Quantities are multiples of BR1_PAYDA, so no line is refused: for n = 4 and
            // BR1_PAYDA 2 the quantity is 2 × 2 = 4, written in form 4 % 5 = 4 as "4 adet CODE".
            const int quantity = qMax(1, items.value(1).toInt()) * (1 + n % 3);
            const QString forms[] = {code + u'\t' + QString::number(quantity),
                                     code + u';' + QString::number(quantity),
                                     code + u',' + QString::number(quantity),
                                     code.toLower() + QStringLiteral(" x") + QString::number(quantity),
                                     QString::number(quantity) + QStringLiteral(" adet ") + code};
            lines << forms[n % 5];
        }
        QCOMPARE(n, 195);
        // Two OEM numbers of several items on sale that no code or previous code has as its key.
        core::db::Call shared(db,
                              "SELECT MIN(O.OEM_NO) FROM TB_STOKOEM O JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                              "O.STOK_KODU AND S.AKTIF = 1 WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT T "
                              "WHERE T.ARAMA_KODU = O.ARAMA_OEM OR T.ARAMA_ONCEKI = O.ARAMA_OEM) "
                              "GROUP BY O.ARAMA_OEM HAVING COUNT(DISTINCT O.STOK_KODU) > 1 LIMIT 2");
        // Each shared OEM number has its hyphens turned into spaces and " x2" added, and is
        // inserted near the middle of the list: at 196/2 = 98, then at 197/2 = 98.
        for (shared.open(); !shared.isEof(); shared.next())
            lines.insert(lines.size() / 2,
                         shared.value(0).toString().replace(u'-', u' ') + QStringLiteral(" x2"));
        QCOMPARE(lines.size(), 198);
        // Three unknown numbers, at positions 20 and 90 and at the end; with them the list has 201
        // lines.
        lines.insert(20, QStringLiteral("YOK-000001\t4"));
        lines.insert(90, QStringLiteral("3 adet QQ 9/9/9"));
        lines << QStringLiteral("ZZ-42;1");

        testsupport::ScriptedPrompts prompts;
        orders::ui::QuickOrderContext context;
        context.db = [&db] { return db; };
        context.user = &dealer;
        orders::ui::TfrmHizliSiparis window(context);
        window.listEdit()->setPlainText(lines.join(u'\n'));
        window.btnKontrolClick();
        QuickOrderModel& model = window.model();
        QCOMPARE(model.rowCount(), 201);
        QCOMPARE(model.count(QuickOrderState::NotFound), 3);
        QCOMPARE(model.count(QuickOrderState::Choose), 2);
        QCOMPARE(model.count(QuickOrderState::Ready), 195);
        // Index 1 picks the second offered item in each of the two Choose rows.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.verdict(row).state == QuickOrderState::Choose)
                QVERIFY(model.setData(model.index(row, QuickOrderModel::StokKodu), 1, Qt::EditRole));
        QCOMPARE(model.count(QuickOrderState::Ready), 197);

        // The expected basket is what was there before plus each request's quantity, summed per
        // code.
        QMap<QString, double> expected = before;
        for (const orders::QuickOrderRequest& request : model.requests())
            expected[request.stokKodu] += request.miktar;
        window.btnSepeteEkleClick();
        QCOMPARE(basket(), expected);
        QCOMPARE(model.count(QuickOrderState::Added), 197);

        QTemporaryDir dir;
        prompts.answerFileName(dir.filePath(QStringLiteral("alinmayanlar.xlsx")));
        window.btnDisaAktarClick();
        const QJsonArray exported =
            testsupport::readWorkbook(dir.filePath(QStringLiteral("alinmayanlar.xlsx")))
                .value("rows")
                .toArray();
        QStringList unknown;
        // Skips the header row; the unknown lines come out in list order.
        for (int i = 1; i < exported.size(); ++i)
            unknown << exported[i].toArray()[2].toString();
        QCOMPARE(unknown, (QStringList{"YOK-000001", "QQ 9/9/9", "ZZ-42"}));
    }

    // A list too long, or a file that is not what its name says, changes nothing.
    void refusedListsChangeNothing() {
        // Starts from one checked row, so the test can show that a refused file or list leaves it
        // unchanged.
        testsupport::ScriptedPrompts prompts;
        orders::ui::QuickOrderContext context;
        context.db = [this] { return m_server->db(); };
        context.user = &m_dealer;
        orders::ui::TfrmHizliSiparis window(context);
        window.listEdit()->setPlainText(QStringLiteral("FLT-100 1"));
        window.btnKontrolClick();
        QCOMPARE(window.model().rowCount(), 1);

        QTemporaryDir dir;
        QFile fake(dir.filePath(QStringLiteral("liste.xlsx")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("FLT-200;4\n");
        fake.close();
        // A text file named .xlsx is refused with a message, and neither the list text nor the
        // grid changes.
        window.loadFile(fake.fileName());
        QVERIFY(prompts.lastMessage().contains(QStringLiteral("Excel (.xlsx) dosyası değil")));
        QCOMPARE(window.listEdit()->toPlainText(), QStringLiteral("FLT-100 1"));
        QCOMPARE(window.model().rowCount(), 1);

        QString tooLong;
        // kMaxLines + 1 lines, one over the limit; the refusal leaves the earlier single row in
        // place.
        for (int i = 0; i <= QuickOrderParser::kMaxLines; ++i)
            tooLong += QStringLiteral("FLT-100 1\n");
        window.listEdit()->setPlainText(tooLong);
        window.btnKontrolClick();
        QVERIFY(prompts.lastMessage().contains(QStringLiteral("en fazla 1000 satır")));
        QCOMPARE(window.model().rowCount(), 1);
    }
};

QTEST_MAIN(tst_QuickOrder)
#include "tst_QuickOrder.moc"
