/*
 * Checks that a CompactResult built from a ResultSet reads every cell back exactly as the source
 * does, and that it stays within a byte budget per row. For each data row, a one-column ResultSet
 * of kRows values is built by oneColumn. A copy of it is compacted and then destroyed before
 * anything is read. firstDifference then walks the cells and compares at, text, number and isNull
 * against the source Field. Cost is what the values add over an all-NULL column of the same name
 * and length. Other slots cover case-insensitive column lookup, empty results and a 52-column,
 * 100000-row result shaped like a stock search.
 */
#include "core/db/compactresult.h"

#include <QDateTime>
#include <QTest>
#include <bit>
#include <functional>
#include <limits>

using namespace core::db;

// A compact result keeps each column in the narrowest form its values allow and must still read every
// cell back exactly as the ResultSet it came from: the same type, the same value to the bit, NULL kept
// apart from empty text.
class tst_CompactResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsReadBackAsStored_data();
    void columnsReadBackAsStored();
    void columnsFoundByAnySpelling();
    void emptyResults();
    void searchResultFitsItsBudget();
};

namespace {

// Row count of every single-column case; each measured per-row cost divides by it.
constexpr int kRows = 4000;
// Kept as constants for the special-value row, where they must come back bit for bit; plain ==
// would never let a NaN match itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Compares bit patterns, so -0.0 differs from 0.0 and a NaN matches a NaN with the same payload;
// == on doubles does the opposite in both cases.
bool sameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The type must match first, so a qint64 1 and a double 1.0 count as different and a bool read
// back as an integer fails; doubles then go through sameBits, everything else through QVariant
// equality.
bool sameVariant(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double)
        return sameBits(a.toDouble(), b.toDouble());
    return a == b;
}

// Type name with the text form in parentheses, so a failure shows both what kind of value came
// back and what it said.
QString describe(const QVariant& v) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString());
}

// The first cell that reads differently from the source, with what each side gave; empty when none.
QString firstDifference(const CompactResult& compact, const ResultSet& rows, int rowStep = 1) {
    // A mismatch in row count or column names ends the walk before any cell is read, so the
    // indexes below are in range for both sides.
    if (compact.rowCount() != rows.rowCount() || compact.columns() != rows.columns())
        return QStringLiteral("shape differs");
    // rowStep samples rows: with 97 only rows 0, 97, 194 and so on are checked, which keeps the
    // 100000-row case short while every column is still visited.
    for (int r = 0; r < rows.rowCount(); r += rowStep) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            const Field field = rows.field(r, c);
            const QString where = QStringLiteral("row %1 column %2: ").arg(r).arg(rows.columns()[c]);
            // The four views of a cell are checked in this order and only the first disagreement
            // is reported, so one fault gives one message.
            if (!sameVariant(compact.at(r, c), field.value()))
                return where + describe(compact.at(r, c)) + " for " + describe(field.value());
            if (compact.text(r, c) != field.asString())
                return where + "text " + compact.text(r, c) + " for " + field.asString();
            if (!sameBits(compact.number(r, c), field.asFloat()))
                return where +
                       QStringLiteral("number %1 for %2").arg(compact.number(r, c)).arg(field.asFloat());
            if (compact.isNull(r, c) != field.isNull())
                return where + "NULL differs";
        }
    }
    return QString();
}

// One column named DEGER; byte arrays go in through appendBlob from their raw bytes, every other
// value through append.
ResultSet oneColumn(const QVariantList& values) {
    ResultSet rows;
    rows.setColumns({"DEGER"});
    for (const QVariant& v : values) {
        if (v.typeId() == QMetaType::QByteArray) {
            // As the database hands pictures over.
            const QByteArray bytes = v.toByteArray();
            rows.appendBlob(bytes.constData(), bytes.size());
        } else {
            rows.append(v);
        }
    }
    return rows;
}

// Calls value for 0 to count-1 in order; reserving first avoids regrowing the list for 4000
// entries.
QVariantList generate(int count, const std::function<QVariant(int)>& value) {
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(value(i));
    return values;
}

// Every n-th value NULL.
QVariantList withNulls(QVariantList values, int every) {
    // Indexes 0, every, 2*every and so on become NULL, so index 0 is always NULL; every must be
    // positive or the loop does not advance.
    for (qsizetype i = 0; i < values.size(); i += every)
        values[i] = QVariant();
    return values;
}

// A price as the server writes it: two decimals, read from text.
double price(int i) {
    // Integer part i*13 mod 90000, then two zero-padded decimals i*7 mod 100, parsed from text: i
    // = 3 gives "39.21", so each value carries the rounding of a parsed decimal rather than being
    // an exact hundredth.
    return QStringLiteral("%1.%2").arg(i * 13 % 90000).arg(i * 7 % 100, 2, 10, QChar('0')).toDouble();
}

} // namespace

void tst_CompactResult::columnsReadBackAsStored_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<double>("maxBytesPerRow"); // what the column may cost; < 0: not bounded here

    const QStringList turkish = {"Işık", "İç", "şişe", "ÇAĞRI", "öğün", "Ümit", "", "ı", "1VAR", " 12.5 "};
    // i % 256 - 128 spans -128 to 127, the range of one byte, which matches the 1.0 byte budget
    // given below.
    const auto smallInts = generate(kRows, [](int i) { return QVariant(qint64(i % 256 - 128)); });
    const auto prices = generate(kRows, [](int i) { return QVariant(price(i)); });
    // Sums of tenths like 0.1 + 0.2 have no exact binary hundredth, which is why these rows are
    // allowed 8 bytes.
    const auto inexact = generate(kRows, [](int i) { return QVariant(0.1 * (i % 10) + 0.2 + i); });
    const auto words = generate(kRows, [&](int i) { return QVariant(turkish[i % turkish.size()]); });
    // i*7919 differs for each i, so none of the 4000 texts repeats and no value can be shared
    // between rows.
    const auto unique = generate(kRows, [](int i) {
        return QVariant(QStringLiteral("Ön fren balatası takımı %1 / ışıklı, çiftli, şaftlı").arg(i * 7919));
    });
    // Lengths 0 to 299 (i % 300), so rows 0, 300, 600 and so on are empty byte arrays; the content
    // depends on both position and row.
    const auto pictures = generate(kRows, [](int i) {
        QByteArray bytes(i % 300, '\0');
        for (qsizetype b = 0; b < bytes.size(); ++b)
            bytes[b] = char((b * 31 + i) % 256);
        return QVariant(bytes);
    });

    // QVariantList(kRows) holds kRows invalid QVariants, so every cell is NULL and the values may
    // cost nothing beyond the all-NULL reference.
    QTest::newRow("all NULL") << QVariantList(kRows) << 0.0;
    QTest::newRow("small integers") << smallInts << 1.0;
    // The budget is 0.2 above the plain case to leave room for marking NULLs; later NULL rows
    // follow the same pattern.
    QTest::newRow("small integers with NULL") << withNulls(smallInts, 7) << 1.2;
    // i*16 - 32768 runs from -32768 to 31216 at i = 3999, inside 16 bits.
    QTest::newRow("16-bit integers") << generate(kRows, [](int i) {
        return QVariant(qint64(i * 16 - 32768));
    }) << 2.0;
    // -i*500000 reaches -1999500000 at i = 3999, still above the 32-bit minimum.
    QTest::newRow("negative 32-bit integers")
        << generate(kRows, [](int i) { return QVariant(qint64(-i) * 500000); }) << 4.0;
    // 2^53+1 has no exact double, so together with the 64-bit extremes it keeps this column in
    // full 64-bit integers.
    QTest::newRow("64-bit extremes") << generate(kRows, [](int i) {
        const qint64 edges[] = {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, -1,
                                (qint64(1) << 53) + 1};
        return QVariant(edges[i % 5]);
    }) << 8.0;
    // Values -100 to 99 would fit one byte, yet they must still read back with type Double, not as
    // integers.
    QTest::newRow("whole doubles stay doubles")
        << generate(kRows, [](int i) { return QVariant(double(i % 200) - 100.0); }) << 1.0;
    // The largest price is below 90000 with two decimals, under 9000000 hundredths, which fits in
    // 4 bytes.
    QTest::newRow("prices in hundredths") << prices << 4.0;
    QTest::newRow("prices with NULL") << withNulls(prices, 5) << 4.2;
    // 30000000.25 is 3000000025 hundredths, above 2147483647, so 4 bytes cannot hold these.
    QTest::newRow("hundredths beyond 32 bits")
        << generate(kRows, [](int i) { return QVariant(30000000.25 + i); }) << 8.0;
    QTest::newRow("0.1 + 0.2 and friends") << inexact << 8.0;
    QTest::newRow("inexact doubles with NULL") << withNulls(inexact, 3) << 8.2;
    // i % 50 < 5 makes 5 rows in every 50 special: -0.0, NaN, both infinities and the smallest
    // subnormal, mixed among ordinary prices.
    QTest::newRow("minus zero, NaN and infinities among prices") << generate(kRows, [](int i) {
        const double specials[] = {-0.0, kNaN, kInf, -kInf, 5e-324};
        return QVariant(i % 50 < 5 ? specials[i % 5] : price(i));
    }) << 8.0;
    // Ten distinct words repeated over 4000 rows, so a row may cost well under the size of its
    // text.
    QTest::newRow("few words with Turkish letters") << words << 1.5;
    QTest::newRow("few words with NULL beside empty text") << withNulls(words, 11) << 1.7;
    // 300 distinct values repeating across 4000 rows.
    QTest::newRow("300 distinct words")
        << generate(kRows, [](int i) { return QVariant(QStringLiteral("Marka %1").arg(i % 300)); }) << 8.0;
    QTest::newRow("long unique text") << unique << 72.0;
    // Empty text every 13th row, then NULL every 9th row overwrites some of those, so NULL and
    // empty text sit side by side and must stay apart.
    QTest::newRow("long unique text with NULL and empty text")
        << withNulls(generate(kRows, [&](int i) { return i % 13 == 0 ? QVariant(QString("")) : unique[i]; }),
                     9)
        << 72.0;
    // A budget of -1 checks exact readback only, with no bound on size.
    QTest::newRow("pictures") << pictures << -1.0;
    QTest::newRow("pictures with NULL and empty ones") << withNulls(pictures, 4) << -1.0;
    // Six kinds in turn: an integer, a double, padded numeric text, a byte array (which oneColumn
    // adds by appendBlob), a bool and a date-time, with every 7th cell made NULL.
    QTest::newRow("mixed kinds") << withNulls(generate(kRows,
                                                       [](int i) {
                                                           switch (i % 6) {
                                                           case 0:
                                                               return QVariant(qint64(i));
                                                           case 1:
                                                               return QVariant(i + 0.25);
                                                           case 2:
                                                               return QVariant(QStringLiteral(" %1 ").arg(i));
                                                           case 3:
                                                               return QVariant(QByteArray("7.5"));
                                                           case 4:
                                                               return QVariant(i % 4 == 0);
                                                           default:
                                                               return QVariant(QDateTime(
                                                                   QDate(2024, 1, 1 + i % 28), QTime(8, 30)));
                                                           }
                                                       }),
                                              7)
                                 << -1.0;
    // The bools must keep their bool type, not come back as the integers 0 and 1.
    QTest::newRow("true/false from a driver")
        << generate(kRows, [](int i) { return QVariant(i % 3 == 0); }) << -1.0;
}

void tst_CompactResult::columnsReadBackAsStored() {
    QFETCH(QVariantList, values);
    QFETCH(double, maxBytesPerRow);
    const ResultSet source = oneColumn(values);
    CompactResult compact;
    {
        // The compact result owns all it needs once built.
        const ResultSet passing(source);
        // compact is assigned rather than built in place, so the assignment must carry the data
        // too; passing dies at the brace before any read.
        compact = CompactResult(passing);
    }
    QCOMPARE(compact.rowCount(), kRows);
    QCOMPARE(compact.columnCount(), 1);
    // source holds the same rows as the destroyed copy, so it serves as the reference.
    const QString difference = firstDifference(compact, source);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    if (maxBytesPerRow >= 0) {
        // What the values cost beyond a column of the same name holding nothing.
        const size_t nothing = CompactResult(oneColumn(QVariantList(kRows))).bytes();
        // Subtracting the all-NULL size removes the fixed cost of name and row count: 4000 extra
        // bytes over 4000 rows gives 1.0 per row, exactly the small-integer limit.
        const double perRow = double(compact.bytes() - nothing) / kRows;
        QVERIFY2(perRow <= maxBytesPerRow, qPrintable(QStringLiteral("%1 bytes per row").arg(perRow)));
    }
}

void tst_CompactResult::columnsFoundByAnySpelling() {
    ResultSet rows;
    // MARKA and Marka differ only in case, and Straße and İskonto carry letters whose case rules
    // differ from plain ASCII.
    rows.setColumns({"StokKodu", "MARKA", "fiyat", "Marka", "Straße", "İskonto"});
    rows.appendRow({QStringLiteral("W75/3"), QStringLiteral("BOSCH"), 12.5, QStringLiteral("x"), 1, 2});
    const CompactResult compact(rows);
    // A name spelled as a column is written wins; otherwise the first column of that name in any case.
    const QList<std::pair<QString, int>> probes = {
        {"StokKodu", 0}, {"stokkodu", 0}, {"STOKKODU", 0}, {"sToKkOdU", 0},   {"marka", 1},
        {"MARKA", 1},    {"Marka", 3},    {"FIYAT", 2},    {"straße", 4},     {"STRASSE", 4},
        {"İSKONTO", 5},  {"iskonto", -1}, {"STOK", -1},    {"StokKodu2", -1}, {"", -1}};
    // By the probes, ß matches SS, capital İ does not match a plain i, and a prefix, a longer name
    // or an empty name finds nothing.
    for (const auto& [name, expected] : probes) {
        QCOMPARE(compact.columnIndex(name), expected);
        // The compact lookup must agree with ResultSet's own lookup for each probe, spelling rules
        // included.
        QCOMPARE(compact.columnIndex(name), rows.columnIndex(name));
        QCOMPARE(compact.columnIndex(name), expected); // again, as a loop asks
    }
}

void tst_CompactResult::emptyResults() {
    // Default-constructed: no columns, so every lookup gives -1.
    const CompactResult none;
    QCOMPARE(none.rowCount(), 0);
    QCOMPARE(none.columnCount(), 0);
    QCOMPARE(none.columnIndex("STOKKODU"), -1);

    ResultSet rows;
    rows.setColumns({"STOKKODU", "FIYAT"});
    // Columns with no rows: the names and case-insensitive lookup survive even when there are no
    // values to store.
    const CompactResult noRows(rows);
    QCOMPARE(noRows.rowCount(), 0);
    QCOMPARE(noRows.columns(), rows.columns());
    QCOMPARE(noRows.columnIndex("fiyat"), 1);
}

void tst_CompactResult::searchResultFitsItsBudget() {
    // Shaped like the stock search: codes and names, a few brands and states, prices with two decimals,
    // quantities and 0/1 flags.
    const QStringList brands = {"BOSCH", "VALEO", "SACHS", "FEBİ", "MANN", "LEMFÖRDER", "TRW", "NGK"};
    const QStringList groups = {"FREN", "SÜSPANSİYON", "FİLTRE", "ATEŞLEME", "KAVRAMA", "AYDINLATMA"};
    using Make = std::function<QVariant(int)>;
    // Text columns with many distinct values, some mostly NULL, a few with little variety, and an
    // integer id.
    QList<std::pair<QString, Make>> shape = {
        {"STOKKODU",
         [](int i) { return QString("W%1/%2").arg(i * 37 % 100000, 5, 10, QChar('0')).arg(i % 9); }},
        {"STOKADI",
         [&](int i) { return QString("%1 TAKIMI ÖN SOL %2").arg(groups[i % groups.size()]).arg(i); }},
        {"URETICIKODU", [](int i) { return QString("0 986 %1").arg(i * 7 % 1000000); }},
        {"OEMNO", [](int i) { return QString("%1A%2").arg(i * 13).arg(i % 97); }},
        {"MUADILKODU", [](int i) { return i % 2 ? QVariant() : QVariant(QString("M-%1").arg(i)); }},
        {"ACIKLAMA", [](int i) { return i % 10 ? QVariant() : QVariant(QString("Not %1").arg(i)); }},
        {"MARKA", [&](int i) { return brands[i * 7 % brands.size()]; }},
        {"GRUP", [&](int i) { return groups[i % groups.size()]; }},
        {"DURUM", [](int i) { return QString(i % 3 ? "1VAR" : "5YOK"); }},
        {"BIRIM", [](int i) { return QString(i % 5 ? "ADET" : "TAKIM"); }},
        {"DOVIZ", [](int i) { return QString(i % 4 ? "TL" : "EUR"); }},
        {"RAF", [](int i) { return QString("R%1").arg(i % 150); }},
        {"STOKID", [](int i) { return qint64(i + 1); }},
    };
    // Ten price columns from the same generator, each a two-decimal value parsed from text.
    for (const char* name : {"LISTEFIYAT", "NETFIYAT", "KDVLIFIYAT", "DOVIZFIYAT", "KAMPANYAFIYAT",
                             "ISKONTO1", "ISKONTO2", "ISKONTO3", "MALIYET", "SONALIS"})
        shape.append({name, [](int i) { return price(i); }});
    // Quantities 0 to 499 from i*31 % 500.
    for (const char* name :
         {"STOK", "DEPO1", "DEPO2", "DEPO3", "DEPO4", "MINSIPARIS", "KOLIADET", "SIPARIS", "RESIMSAYI"})
        shape.append({name, [](int i) { return qint64(i * 31 % 500); }});
    // Fills up to 52 columns with 0/1 flags; f shifts which rows hold 1, so no two flag columns
    // are identical.
    for (int f = 0; shape.size() < 52; ++f)
        shape.append({QString("BAYRAK%1").arg(f), [f](int i) { return qint64((i + f) % 3 == 0); }});

    constexpr int rowCount = 100000;
    ResultSet source;
    QStringList names;
    for (const auto& column : shape)
        names.append(column.first);
    source.setColumns(names);
    // One append per cell in column order, row after row, the same way oneColumn adds its single
    // column.
    for (int r = 0; r < rowCount; ++r)
        for (const auto& column : shape)
            source.append(column.second(r));

    const CompactResult compact(source);
    const double perRow = double(compact.bytes()) / rowCount;
    qInfo("%d columns, %.1f bytes per row", compact.columnCount(), perRow);
    // The whole result, names included, must stay under 250 bytes per row, that is under 25000000
    // bytes for the 100000 rows.
    QVERIFY2(perRow < 250, qPrintable(QStringLiteral("%1 bytes per row").arg(perRow)));
    // Every 97th row, 1031 rows in all, is compared across all 52 columns.
    const QString difference = firstDifference(compact, source, 97);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(tst_CompactResult)
#include "tst_CompactResult.moc"
