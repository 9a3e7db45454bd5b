/*
 * Checks ResultSet, the table of rows a query returns, and Field, which converts a stored value
 * when it is read. A data-driven test pins what each kind of value yields through asString,
 * asLargeInt, asFloat, asBoolean and isNull. It checks the value both as a cell of a result and as
 * a Field built directly from a QVariant. A second test fills results with the typed append calls
 * and checks copies, moves and reassignment. A last test checks column lookup that ignores case.
 */
#include "core/db/resultset.h"

#include <QTest>

using namespace core::db;

// Results keep cells compactly and convert them when read; these cases pin what each kind of cell
// reads as, and that results stay independent while their storage is passed on.
class tst_ResultSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsReadAsAsked_data();
    void cellsReadAsAsked();
    void resultsStayIndependent();
    void columnsFoundByAnySpelling();
};

// Each row gives a stored value and what each accessor must return for it.
void tst_ResultSet::cellsReadAsAsked_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<qint64>("asLargeInt");
    QTest::addColumn<double>("asFloat");
    QTest::addColumn<bool>("asBoolean");
    QTest::addColumn<bool>("isNull");
    QTest::newRow("NULL") << QVariant() << "" << qint64(0) << 0.0 << false << true;
    QTest::newRow("integer") << QVariant(qint64(42)) << "42" << qint64(42) << 42.0 << true << false;
    QTest::newRow("zero") << QVariant(0) << "0" << qint64(0) << 0.0 << false << false;
    QTest::newRow("float") << QVariant(2.75) << "2.75" << qint64(2) << 2.75 << true << false;
    // 2^53 + 1 is beyond the exact range of a double, so asFloat gives 9007199254740992.0 while
    // asLargeInt keeps the exact value.
    QTest::newRow("large integer") << QVariant(qint64(9007199254740993)) << "9007199254740993"
                                   << qint64(9007199254740993) << 9007199254740992.0 << true << false;
    QTest::newRow("Turkish text") << QVariant(QStringLiteral("Işık İç Şişe")) << "Işık İç Şişe" << qint64(0)
                                  << 0.0 << false << false;
    // Text with blanks around a number still reads as 12, and any nonzero value reads as true.
    QTest::newRow("number as text") << QVariant(QStringLiteral(" 12 ")) << " 12 " << qint64(12) << 12.0
                                    << true << false;
    // Text that is not a number reads as 0 and false, yet is not null.
    QTest::newRow("letter flag") << QVariant(QStringLiteral("E")) << "E" << qint64(0) << 0.0 << false
                                 << false;
    QTest::newRow("empty text is not NULL")
        << QVariant(QString("")) << "" << qint64(0) << 0.0 << false << false;
    QTest::newRow("bool from a driver") << QVariant(true) << "true" << qint64(1) << 1.0 << true << false;
}

void tst_ResultSet::cellsReadAsAsked() {
    QFETCH(QVariant, stored);
    QFETCH(QString, asString);
    QFETCH(qint64, asLargeInt);
    QFETCH(double, asFloat);
    QFETCH(bool, asBoolean);
    QFETCH(bool, isNull);
    ResultSet rows;
    rows.setColumns({"ONCE", "DEGER", "SONRA"});
    rows.appendRow({QStringLiteral("önce"), stored, qint64(7)});
    const Field cell = rows.field(0, 1);
    QCOMPARE(cell.asString(), asString);
    QCOMPARE(cell.asLargeInt(), asLargeInt);
    QCOMPARE(cell.asFloat(), asFloat);
    QCOMPARE(cell.asBoolean(), asBoolean);
    QCOMPARE(cell.isNull(), isNull);
    // The same through a value of its own, as output parameters are read.
    const Field own(stored);
    QCOMPARE(own.asString(), asString);
    QCOMPARE(own.asLargeInt(), asLargeInt);
    QCOMPARE(own.asBoolean(), asBoolean);
    // Neighbours are untouched.
    QCOMPARE(rows.field(0, 0).asString(), QStringLiteral("önce"));
    QCOMPARE(rows.field(0, 2).asInteger(), 7);
}

void tst_ResultSet::resultsStayIndependent() {
    // Every row gets a text, a date and a two-byte blob, appended in column order. The day cycles
    // through 1 to 28, so every date is valid.
    auto filled = [](const QString& prefix, int count) {
        ResultSet rows;
        rows.setColumns({"KOD", "TARIH", "RESIM"});
        for (int i = 0; i < count; ++i) {
            const QByteArray text = (prefix + QString::number(i)).toUtf8();
            rows.appendText(text.constData(), text.size());
            rows.append(QDateTime(QDate(2024, 1, 1 + i % 28), QTime(9, 30)));
            rows.appendBlob("\x01\x02", 2);
        }
        return rows;
    };
    ResultSet copy;
    {
        ResultSet first = filled("ilk-", 500);
        copy = first;
    } // its storage goes back for the next result on this thread
    ResultSet second = filled("ikinci-", 700);
    QCOMPARE(copy.rowCount(), 500);
    QCOMPARE(copy.field(499, 0).asString(), QStringLiteral("ilk-499"));
    // Row 3 has day 1 + 3 % 28 = 4.
    QCOMPARE(copy.field(3, 1).asDateTime(), QDateTime(QDate(2024, 1, 4), QTime(9, 30)));
    QCOMPARE(copy.at(0, 2), QVariant(QByteArray("\x01\x02", 2)));
    QCOMPARE(second.field(699, 0).asString(), QStringLiteral("ikinci-699"));

    // After a move the target holds all 700 rows, and assigning a fresh result replaces them
    // without touching copy.
    ResultSet moved = std::move(second);
    QCOMPARE(moved.rowCount(), 700);
    QCOMPARE(moved.field(0, 0).asString(), QStringLiteral("ikinci-0"));
    moved = filled("üçüncü-", 3);
    QCOMPARE(moved.rowCount(), 3);
    QCOMPARE(moved.field(2, 0).asString(), QStringLiteral("üçüncü-2"));
    QCOMPARE(copy.field(0, 0).asString(), QStringLiteral("ilk-0"));
}

void tst_ResultSet::columnsFoundByAnySpelling() {
    ResultSet rows;
    // CARI_KOD appears twice and cari_isim is lower case, so lookup is checked against both
    // duplicates and case.
    rows.setColumns({"CARI_KOD", "cari_isim", "BAKIYE", "CARI_KOD"});
    QCOMPARE(rows.columnIndex(QStringLiteral("CARI_KOD")), 0); // the first of two equal names
    QCOMPARE(rows.columnIndex(QStringLiteral("CARI_ISIM")), 1);
    QCOMPARE(rows.columnIndex(QStringLiteral("Bakiye")), 2);
    QCOMPARE(rows.columnIndex(QStringLiteral("YOK")), -1);
    // Names built at run time, one after another at whatever address they get.
    for (int round = 0; round < 50; ++round) {
        const char* names[] = {"bakiye", "CARI_ISIM", "cari_kod", "BORC"};
        const int expected[] = {2, 1, 0, -1};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rows.columnIndex(QString::fromLatin1(names[i])), expected[i]);
    }
}

QTEST_GUILESS_MAIN(tst_ResultSet)
#include "tst_ResultSet.moc"
