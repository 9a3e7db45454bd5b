/*
 * Tests QuickOrderParser, which turns pasted order text into one QuickOrderLine per non-blank
 * line, each with its line number, trimmed source, part number, quantity, readable and header
 * flags, and a note. The lineForms table feeds single lines after a fixed first line, while the
 * other slots pass whole texts to check heading detection, column mapping, blank-line numbering
 * and countLines.
 */
#include "orders/quickorderparser.h"

#include <QTest>

using orders::QuickOrderLine;
using orders::QuickOrderParser;

class tst_QuickOrderParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One line alone: the part number and quantity it gives, or that it cannot be read.
    void lineForms_data() {
        // QFETCH reads these columns by name and type, so every row must give its values in this
        // order, with double literals such as 4.0 for quantity.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("partNo");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("assumed"); // no quantity written: 1 with a note

        QTest::newRow("tab") << "W75/3\t4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("semicolon") << "W75/3;4" << true << "W75/3" << 4.0 << false;
        // A comma between the cells splits them here, but row "Turkish decimal comma" shows that
        // "2,5" after a blank is read as 2.5.
        QTest::newRow("comma without blanks") << "W75/3,4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("comma and blank") << "W75/3, 4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("blank") << "W75/3 4" << true << "W75/3" << 4.0 << false;
        // The x marker may be either case, before or after the number, and joined to it or apart;
        // the part number may also follow it.
        QTest::newRow("x4 after") << "W75/3 x4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("X 4 apart") << "W75/3 X 4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("4x after") << "W75/3 4x" << true << "W75/3" << 4.0 << false;
        QTest::newRow("4 x before") << "4 x W75/3" << true << "W75/3" << 4.0 << false;
        QTest::newRow("adet after") << "W75/3 4 adet" << true << "W75/3" << 4.0 << false;
        QTest::newRow("adet joined") << "W75/3 4adet" << true << "W75/3" << 4.0 << false;
        QTest::newRow("adet before the number") << "4 adet W75/3" << true << "W75/3" << 4.0 << false;
        QTest::newRow("label before") << "W75/3 Adet: 6" << true << "W75/3" << 6.0 << false;
        QTest::newRow("dash between") << "W75/3 - 4 adet" << true << "W75/3" << 4.0 << false;
        QTest::newRow("quantity first") << "12 OC90" << true << "OC90" << 12.0 << false;
        QTest::newRow("marker in a cell") << "W75/3;x 3" << true << "W75/3" << 3.0 << false;
        QTest::newRow("unit in a cell") << "W75/3\t3 adet" << true << "W75/3" << 3.0 << false;
        // The part number's blank-separated digit groups stay together; only the last group, 2,
        // becomes the quantity.
        QTest::newRow("part number in blanks, quantity last")
            << "0 986 452 041 2" << true << "0 986 452 041" << 2.0 << false;
        // A long all-digit token is expected as the part number, and the other number as the
        // quantity.
        QTest::newRow("all-digit part number is no quantity")
            << "0986452041;5" << true << "0986452041" << 5.0 << false;
        QTest::newRow("long number is no quantity") << "1987432097 3" << true << "1987432097" << 3.0 << false;
        QTest::newRow("two numbers: part first") << "12345;6" << true << "12345" << 6.0 << false;
        // With four cells, the leading row number 1 and the name are passed over.
        QTest::newRow("row number, name, part, quantity")
            << "1;Yağ filtresi;W75/3;4" << true << "W75/3" << 4.0 << false;
        QTest::newRow("Turkish decimal comma") << "YAG-5W30 2,5" << true << "YAG-5W30" << 2.5 << false;
        QTest::newRow("decimal dot") << "YAG-5W30\t2.5" << true << "YAG-5W30" << 2.5 << false;
        // "1.000" gives 1000, while "2.5" in the row above gives 2.5.
        QTest::newRow("thousands dot") << "CIV-10 1.000" << true << "CIV-10" << 1000.0 << false;
        QTest::newRow("quoted CSV") << "\"W75/3\",\"4\"" << true << "W75/3" << 4.0 << false;
        QTest::newRow("words around the number")
            << "Lütfen W75/3 gönderin 2 adet" << true << "W75/3" << 2.0 << false;
        QTest::newRow("brand before the number") << "MANN W 712/80 3" << true << "W 712/80" << 3.0 << false;
        // With no quantity written, quantity becomes 1 and a note is set; the note is what assumed
        // checks.
        QTest::newRow("no quantity") << "W75/3" << true << "W75/3" << 1.0 << true;
        QTest::newRow("no quantity, cells") << "W75/3;" << true << "W75/3" << 1.0 << true;
        // A written zero stays 0 and carries no note.
        QTest::newRow("zero stays zero") << "W75/3 0" << true << "W75/3" << 0.0 << false;
        // The empty part number and 0.0 only fill the columns; lineForms returns before comparing
        // them.
        QTest::newRow("words only") << "Merhaba, siparişimiz aşağıdadır" << false << "" << 0.0 << false;
        QTest::newRow("a name beside, no quantity") << "W75/3;Yağ filtresi" << true << "W75/3" << 1.0 << true;
    }
    void lineForms() {
        QFETCH(QString, line);
        QFETCH(bool, readable);
        QFETCH(QString, partNo);
        QFETCH(double, quantity);
        QFETCH(bool, assumed);
        // After a first line, so that no line of the table is taken for a heading.
        const QList<QuickOrderLine> lines = QuickOrderParser::parseText(QStringLiteral("X1 1\n") + line);
        // The fixed "X1 1" line must come back as well, so there are two entries.
        QCOMPARE(lines.size(), 2);
        const QuickOrderLine& read = lines.at(1);
        // lineNo starts at 1 and counts the fixed line.
        QCOMPARE(read.lineNo, 2);
        QCOMPARE(read.source, line.trimmed());
        QCOMPARE(read.readable, readable);
        QCOMPARE(read.header, false);
        if (!readable) {
            QVERIFY(!read.note.isEmpty());
            return;
        }
        QCOMPARE(read.partNo, partNo);
        QCOMPARE(read.quantity, quantity);
        // A note is expected exactly when the quantity was assumed.
        QCOMPARE(!read.note.isEmpty(), assumed);
    }

    // A heading names the columns; blank lines are left out but keep the numbering.
    void headingAndColumns() {
        // The blank second line is dropped but still numbered, the \r\n ending must not reach the
        // part number, and "Filtre 2" in the description column must not become a quantity.
        const QString text = QStringLiteral("Sıra\tAçıklama\tMiktar\tParça No\n"
                                            "\n"
                                            "1\tFiltre 2\t4\tW75/3\r\n"
                                            "2\tBuji\t\t0242235666\n"
                                            "3\tKayış\t2\t\n"
                                            "4\tConta\tdört\tC-12\n");
        const QList<QuickOrderLine> lines = QuickOrderParser::parseText(text);
        // Six text lines minus the blank one gives five entries.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].header);
        QVERIFY(!lines[0].readable);
        QCOMPARE(lines[1].lineNo, 3);
        QCOMPARE(lines[1].partNo, QStringLiteral("W75/3"));
        QCOMPARE(lines[1].quantity, 4.0);
        QCOMPARE(lines[2].partNo, QStringLiteral("0242235666"));
        QCOMPARE(lines[2].quantity, 1.0); // the quantity cell is empty
        QVERIFY(!lines[2].note.isEmpty());
        // Its quantity cell holds 2, but the part number column is empty.
        QVERIFY(!lines[3].readable); // no part number in its column
        QVERIFY(!lines[4].readable); // the quantity column holds no number
        // The note quotes the cell text that could not be read as a number.
        QVERIFY(lines[4].note.contains(QStringLiteral("dört")));
    }

    // Words on the first line that name no column are not a heading: the line is unreadable.
    void firstLineOfWords() {
        // These words name columns, so this first line is taken as a heading.
        const QList<QuickOrderLine> heading =
            QuickOrderParser::parseText(QStringLiteral("Stok Kodu Adet\nW75/3 4"));
        QCOMPARE(heading.size(), 2);
        QVERIFY(heading[0].header);
        QCOMPARE(heading[1].quantity, 4.0);
        const QList<QuickOrderLine> greeting =
            QuickOrderParser::parseText(QStringLiteral("Merhaba\nW75/3 4"));
        QVERIFY(!greeting[0].header);
        QVERIFY(!greeting[0].readable);
        // Only the first line can be a heading.
        const QList<QuickOrderLine> later = QuickOrderParser::parseText(QStringLiteral("W75/3 4\nParça No"));
        QVERIFY(!later[1].header);
    }

    void countsLinesWithContent() {
        // Empty and blanks-only lines are not counted, and \r\n ends a line like \n, so a, b and c
        // give 3.
        QCOMPARE(QuickOrderParser::countLines(QStringLiteral("a\n\n  \r\nb\r\nc")), 3);
        QCOMPARE(QuickOrderParser::countLines(QString()), 0);
    }
};

// A Q_OBJECT class defined in a .cpp needs the generated .moc included below; the GUI-less main
// needs no display.
QTEST_GUILESS_MAIN(tst_QuickOrderParser)
#include "tst_QuickOrderParser.moc"
