/*
 * Checks core::formatNumber against display formats and core::formatDisplay across value types,
 * expecting Turkish separators: a dot between thousands and a comma before decimals.
 */
#include "core/displayformat.h"

#include <QDate>
#include <QTest>

class tst_DisplayFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The section after the semicolon is used for negative values; a comma before the first
        // zero asks for thousands grouping, and a point followed by no digits asks for no
        // decimals.
        QTest::newRow("quantity") << 1234.0 << ",0.;-,0."
                                  << "1.234";
        QTest::newRow("negative quantity") << -1234.0 << ",0.;-,0."
                                           << "-1.234";
        QTest::newRow("amount") << 1234567.456 << ",0.00;-,0.00"
                                << "1.234.567,46";
        QTest::newRow("lira") << 99.5 << ",0.00 TL;-,0.00 TL"
                              << "99,50 TL";
        QTest::newRow("negative lira") << -0.5 << ",0.00 TL;-,0.00 TL"
                                       << "-0,50 TL";
        // A leading # prints no zero before the decimal comma, so 0.125 becomes ,1250; # after the
        // point marks optional digits, which are dropped when they are zero.
        QTest::newRow("rate without leading zero") << 0.125 << "##.0000"
                                                   << ",1250";
        QTest::newRow("rate") << 35.2512 << "##.0000"
                              << "35,2512";
        QTest::newRow("optional decimals") << 1950.75 << "#,###.##"
                                           << "1.950,75";
        QTest::newRow("optional decimals, trailing zero dropped") << 1950.5 << "#,###.##"
                                                                  << "1.950,5";
        QTest::newRow("optional decimals, whole number") << 1950.0 << "#,###.##"
                                                         << "1.950";
        // With only one section, a negative value still gets its minus sign.
        QTest::newRow("single section negative") << -3.0 << ",0.00"
                                                 << "-3,00";
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, format);
        QTEST(core::formatNumber(value, format), "expected");
    }

    void valuesOfEveryKind() {
        // Empty variants give empty text; text that parses as a number is formatted and other text
        // passes through unchanged; dates print as day.month.year; isNumeric looks at the value's
        // type, not its text.
        QCOMPARE(core::formatDisplay(QVariant(), QStringLiteral(",0.00")), QString());
        QCOMPARE(core::formatDisplay(QStringLiteral("12.5"), QStringLiteral(",0.00")),
                 QStringLiteral("12,50"));
        QCOMPARE(core::formatDisplay(QStringLiteral("W75/3"), QStringLiteral(",0.00")),
                 QStringLiteral("W75/3"));
        QCOMPARE(core::formatDisplay(QDate(2026, 12, 1), QString()), QStringLiteral("01.12.2026"));
        QCOMPARE(core::formatDisplay(42, QString()), QStringLiteral("42"));
        QVERIFY(core::isNumeric(qint64(1)) && !core::isNumeric(QStringLiteral("1")));
    }
};

QTEST_GUILESS_MAIN(tst_DisplayFormat)
#include "tst_DisplayFormat.moc"
