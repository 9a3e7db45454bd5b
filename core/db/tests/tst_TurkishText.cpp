/*
 * Tests the Turkish comparison, LIKE matching, case change and search-key functions directly, and
 * then the same rules as the embedded server's SQL applies them. The SQL side covers the TURKCE
 * collation and the LIKE, UPPER, lower, LEN, CHARINDEX, GETDATE, DATEADD, DATEDIFF and DATEPART
 * functions. Most slots are data-driven: a _data slot lists rows, and the paired slot checks each
 * row against the C++ function, an SQL statement on the one connection initTestCase opens, or
 * both. The scalar helper runs a one-cell query and turns date cells into their stored text so
 * they compare with plain strings.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/turkishtext.h"
#include "embeddedfixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

using namespace core::db;

// The Turkish text rules, on their own and as the embedded server's SQL sees them.
class tst_TurkishText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_db = m_files.open(); }
    void compares_data();
    void compares();
    void likes_data();
    void likes();
    void changesCase_data();
    void changesCase();
    void searchKeysMeetAcrossSpellings();

    void collationOrdersTurkishAlphabet();
    void collatedKeyMatchesAnyCaseAndRefusesDuplicate();
    void sqlLikeUpperLowerFollowTurkish_data();
    void sqlLikeUpperLowerFollowTurkish();
    void getdateIsLocalTimeText();
    void dateArithmeticCountsBoundaries_data();
    void dateArithmeticCountsBoundaries();

private:
    QVariant scalar(const QString& sql);
    EmbeddedFiles m_files;
    QSqlDatabase m_db;
};

void tst_TurkishText::compares_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // sign is the expected sign of compare(a, b). The rows cover pairs where Turkish order differs
    // from plain code-point order or Latin case rules.
    QTest::newRow("ı and I") << "ışık"
                             << "IŞIK" << 0;
    QTest::newRow("i and İ") << "istanbul"
                             << "İSTANBUL" << 0;
    QTest::newRow("I before İ") << "ISPARTA"
                                << "İSPARTA" << -1;
    QTest::newRow("dotless i is not i") << "kılıç"
                                        << "KILIÇ" << 0;
    // With i after ı in the alphabet, kilic differs from KILIÇ at its second letter and sorts
    // after it.
    QTest::newRow("kilic is not kılıç") << "kilic"
                                        << "KILIÇ" << 1;
    QTest::newRow("Ş/ş") << "Şeker"
                         << "şEKER" << 0;
    QTest::newRow("C < Ç < D") << "Çay"
                               << "Cam" << 1;
    QTest::newRow("Ç < D") << "Çay"
                           << "Dal" << -1;
    QTest::newRow("O < Ö < P") << "Ödev"
                               << "Pul" << -1;
    // Per this row, Þ and þ compare as ş, Ý as İ, ý as ı and Ð as ğ, so text typed with those
    // look-alike letters equals the Turkish spelling.
    QTest::newRow("ERP look-alikes") << "ÞÝÞLÝ ýþýk ÐÜL"
                                     << "şişli ışık ğül" << 0;
    QTest::newRow("codes") << "w75/3"
                           << "W75/3" << 0;
    QTest::newRow("prefix first") << "AB"
                                  << "ABC" << -1;
    QTest::newRow("empty") << ""
                           << "a" << -1;
    // The circumflex counts only after the letters, as in Turkish dictionaries.
    QTest::newRow("â sorts with a, before u") << "kâr"
                                              << "kuzu" << -1;
    QTest::newRow("â after plain a of the same letters") << "kâr"
                                                         << "kar" << 1;
    QTest::newRow("â before the next word with a") << "kâr"
                                                   << "kara" << -1;
    QTest::newRow("Â and â fold alike") << "KÂR"
                                        << "kâr" << 0;
    // Accents only break ties. Here the letters differ at a against b in the fourth place, which
    // decides before the â in the second place counts.
    QTest::newRow("later letter beats earlier accent") << "kâra"
                                                       << "karb" << -1;
    QTest::newRow("î sorts with dotted i") << "hîç"
                                           << "hiç" << 1;
    QTest::newRow("î before the next letter") << "hîç"
                                              << "hiz" << -1;
    // î ranks with dotted i, which comes after ı, so hîç follows hız.
    QTest::newRow("î after dotless ı") << "hîç"
                                       << "hız" << 1;
    QTest::newRow("û sorts with u, not ü") << "mahkûm"
                                           << "mahküm" << -1;
    QTest::newRow("û after plain u") << "mahkûm"
                                     << "mahkum" << 1;
}

void tst_TurkishText::compares() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // Only the sign of compare is checked, so results are reduced to -1, 0 or 1 before comparing.
    auto signOf = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    QCOMPARE(signOf(turkish::compare(a, b)), sign);
    // Swapping the arguments must flip the sign, and the UTF-8 entry point below must agree with
    // the QString one on the same text.
    QCOMPARE(signOf(turkish::compare(b, a)), -sign);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    QCOMPARE(signOf(turkish::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))),
             sign);
}

void tst_TurkishText::likes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<bool>("matches");
    QTest::newRow("inner, Turkish case") << "İSTANBUL"
                                         << "%stan%"
                                         << "" << true;
    QTest::newRow("ı/I with _") << "ışık"
                                << "IŞI_"
                                << "" << true;
    QTest::newRow("I is not i") << "ISPARTA"
                                << "isp%"
                                << "" << false;
    QTest::newRow("Ş/ş") << "Şişli"
                         << "%ŞİŞ%"
                         << "" << true;
    QTest::newRow("code with slash") << "W75/3"
                                     << "w75/3"
                                     << "" << true;
    QTest::newRow("_ is one character") << "W75/3"
                                        << "W75_3"
                                        << "" << true;
    QTest::newRow("_ is not two") << "W75//3"
                                  << "W75_3"
                                  << "" << false;
    QTest::newRow("% then literal end") << "abc"
                                        << "a%c"
                                        << "" << true;
    QTest::newRow("% needs the end too") << "abcd"
                                         << "a%c"
                                         << "" << false;
    // The first b after a is followed by X, so the % has to give back characters until it reaches
    // the bc at the end.
    QTest::newRow("backtracking") << "aXbXbc"
                                  << "a%bc"
                                  << "" << true;
    QTest::newRow("% matches nothing") << ""
                                       << "%"
                                       << "" << true;
    QTest::newRow("empty pattern") << "a"
                                   << ""
                                   << "" << false;
    // With ! as escape, !% stands for a literal percent sign, so 100% matches and 1000 does not.
    QTest::newRow("escaped %") << "100%"
                               << "100!%"
                               << "!" << true;
    QTest::newRow("escaped % is literal") << "1000"
                                          << "100!%"
                                          << "!" << false;
    QTest::newRow("escaped _") << "a_b"
                               << "a!_b"
                               << "!" << true;
    QTest::newRow("escaped _ is literal") << "axb"
                                          << "a!_b"
                                          << "!" << false;
    QTest::newRow("look-alikes") << "ÞÝÞLÝ"
                                 << "şiş%"
                                 << "" << true;
}

void tst_TurkishText::likes() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, escape);
    QFETCH(bool, matches);
    // The escape is passed as its first code point, or 0 when the row gives none.
    const char32_t e = escape.isEmpty() ? 0 : escape.toUcs4().front();
    QCOMPARE(turkish::like(text, pattern, e), matches);

    // The same through the server's LIKE, with values bound.
    const QString sql = escape.isEmpty() ? QStringLiteral("SELECT :T LIKE :P")
                                         : QStringLiteral("SELECT :T LIKE :P ESCAPE :E");
    // The server's LIKE, fed the same values as bound parameters, must return 1 or 0 in line with
    // turkish::like.
    Call call(m_db, sql);
    call.bind(":T", text).bind(":P", pattern);
    if (!escape.isEmpty())
        call.bind(":E", escape);
    QCOMPARE(call.open().field(0).asInteger(), matches ? 1 : 0);
}

void tst_TurkishText::changesCase_data() {
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("i ı") << "istanbul ılık"
                         << "İSTANBUL ILIK";
    QTest::newRow("other Turkish letters") << "çğöşü"
                                           << "ÇĞÖŞÜ";
    QTest::newRow("codes unchanged") << "w75/3-x"
                                     << "W75/3-X";
}

void tst_TurkishText::changesCase() {
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(turkish::toUpper(lower), upper);
    QCOMPARE(turkish::toLower(upper), lower);
    // Only the UPPER column is checked here; lower gets its own statement next.
    QCOMPARE(Call(m_db, "SELECT UPPER(:X), lower(:Y)")
                 .bind(":X", lower)
                 .bind(":Y", upper)
                 .open()
                 .field(0)
                 .asString(),
             upper);
    QCOMPARE(Call(m_db, "SELECT lower(:Y)").bind(":Y", upper).open().field(0).asString(), lower);
}

void tst_TurkishText::searchKeysMeetAcrossSpellings() {
    // From these rows, searchKey drops the slash, blank and hyphen and upper-cases the letters, so
    // W75/3, w 75-3 and W753 share one key.
    QCOMPARE(turkish::searchKey(u"W75/3"), QStringLiteral("W753"));
    QCOMPARE(turkish::searchKey(u"w 75-3"), turkish::searchKey(u"W753"));
    // searchWords trims the ends, turns the slash and hyphen into single word breaks, and spells
    // Turkish letters in plain upper-case Latin: ş as S, ç as C, ı and i as I.
    QCOMPARE(turkish::searchWords(u"  Şişli / Çarşı-İç "), QStringLiteral("SISLI CARSI IC"));
    QCOMPARE(turkish::plainLatinKey(u"Þiþli ýðdýr"), QStringLiteral("SISLI IGDIR"));

    // af_EngChange on both sides lets a lookup filter meet text written either way.
    QCOMPARE(
        Call(m_db,
             "SELECT dbo.af_EngChange('Gümüşhane Çıkışı', '') LIKE dbo.af_EngChange('%gumushane cik%', '')")
            .open()
            .field(0)
            .asInteger(),
        1);
    // A NULL argument gives NULL back rather than an empty string.
    QVERIFY(Call(m_db, "SELECT dbo.af_EngChange(NULL, '')").open().field(0).isNull());
}

void tst_TurkishText::collationOrdersTurkishAlphabet() {
    // The column carries the TURKCE collation, so ORDER BY and = use the Turkish comparison. The
    // temporary table is dropped at the end so the shared connection is left as it was.
    Call(m_db, "CREATE TEMP TABLE siralama (AD TEXT COLLATE TURKCE)").execute();
    const QStringList names{"Zebra", "Ödev", "İnce", "Işık", "Çay", "ılık",
                            "Dal",   "Cam",  "Oda",  "kuzu", "kâr", "kar"};
    for (const QString& name : names)
        Call(m_db, "INSERT INTO siralama VALUES (:AD)").bind(":AD", name).execute();
    Call call(m_db, "SELECT AD FROM siralama ORDER BY AD");
    call.open();
    QStringList sorted;
    for (; !call.isEof(); call.next())
        sorted << call.field("AD").asString();
    QCOMPARE(sorted, (QStringList{"Cam", "Çay", "Dal", "ılık", "Işık", "İnce", "kar", "kâr", "kuzu", "Oda",
                                  "Ödev", "Zebra"}));
    Call(m_db, "DROP TABLE siralama").execute();
}

void tst_TurkishText::collatedKeyMatchesAnyCaseAndRefusesDuplicate() {
    Call(m_db, "CREATE TEMP TABLE cari (KOD TEXT COLLATE TURKCE PRIMARY KEY)").execute();
    Call(m_db, "INSERT INTO cari VALUES ('IŞIK-01')").execute();
    // The collated key lets ışık-01 find IŞIK-01, while isik-01, with dotted i and plain s, finds
    // nothing.
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM cari WHERE KOD = :K")
                 .bind(":K", "ışık-01")
                 .open()
                 .field(0)
                 .asInteger(),
             1);
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM cari WHERE KOD = :K")
                 .bind(":K", "isik-01")
                 .open()
                 .field(0)
                 .asInteger(),
             0);
    try {
        // The primary key compares under the same collation, so a value equal to IŞIK-01 in
        // Turkish case is a duplicate and must raise a Constraint error.
        Call(m_db, "INSERT INTO cari VALUES (:K)").bind(":K", "ışık-01").execute();
        QFAIL("a key differing only in case was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Constraint);
    }
    Call(m_db, "DROP TABLE cari").execute();
}

void tst_TurkishText::sqlLikeUpperLowerFollowTurkish_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("NULL LIKE") << "SELECT NULL LIKE 'a'" << QVariant();
    QTest::newRow("LEN drops trailing blanks") << "SELECT LEN('ab  ')" << QVariant(qint64(2));
    // LEN counts characters, not UTF-8 bytes: two blanks plus ş and ı give 4, where the bytes
    // would total 6.
    QTest::newRow("LEN keeps leading blanks") << "SELECT LEN('  şı')" << QVariant(qint64(4));
    // Positions are 1-based: ş matches Ş at position 4 of KARŞI regardless of case.
    QTest::newRow("CHARINDEX ignores case") << "SELECT CHARINDEX('ş', 'KARŞI')" << QVariant(qint64(4));
    // Searching from position 2 skips the first a of abca and finds the one at 4.
    QTest::newRow("CHARINDEX from a start") << "SELECT CHARINDEX('a', 'abca', 2)" << QVariant(qint64(4));
    QTest::newRow("CHARINDEX missing") << "SELECT CHARINDEX('x', 'abc')" << QVariant(qint64(0));
    // The slot turns any DbError into the string error, so this row expects the statement to fail.
    QTest::newRow("ESCAPE of two characters")
        << "SELECT 'a' LIKE 'a' ESCAPE '!!'" << QVariant(QStringLiteral("error"));
}

void tst_TurkishText::sqlLikeUpperLowerFollowTurkish() {
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    QVariant actual;
    try {
        actual = scalar(sql);
    } catch (const DbError& e) {
        actual = QStringLiteral("error");
    }
    QCOMPARE(actual, expected);
}

void tst_TurkishText::getdateIsLocalTimeText() {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString text = scalar("SELECT GETDATE()").toString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // The pattern demands a date, one blank and a time to the second, with no T separator,
    // fraction or zone.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(text).hasMatch(),
             qPrintable(text));
    const QDateTime value = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
    // The text carries no milliseconds, so before is cut down to its whole second: a before of
    // 10:00:00.700 becomes 10:00:00, which a GETDATE of 10:00:00 still meets.
    QVERIFY(value >= before.addMSecs(-before.time().msec()) && value <= after);
}

void tst_TurkishText::dateArithmeticCountsBoundaries_data() {
    QTest::addColumn<QString>("sqlServer");
    QTest::addColumn<QVariant>("expected");
    // DATEDIFF(dd, 0, ...) counts whole days since day 0, 1900-01-01, and adding them back to 0
    // drops the time of day.
    QTest::newRow("midnight of today") << "SELECT DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))"
                                       << QVariant(QDate::currentDate().toString(Qt::ISODate) + " 00:00:00");
    // DATEDIFF counts boundaries crossed, not time elapsed: January 31 to February 1 crosses one
    // month boundary, so the result is 1.
    QTest::newRow("month boundary, one day apart")
        << "SELECT DATEDIFF(mm, '2024-01-31', '2024-02-01')" << QVariant(qint64(1));
    QTest::newRow("day boundary, one second apart")
        << "SELECT DATEDIFF(day, '2024-03-01 23:59:59', '2024-03-02 00:00:00')" << QVariant(qint64(1));
    QTest::newRow("year boundary") << "SELECT DATEDIFF(yy, '2023-12-31', '2024-01-01')"
                                   << QVariant(qint64(1));
    QTest::newRow("backwards") << "SELECT DATEDIFF(dd, '2024-03-10', '2024-03-01')" << QVariant(qint64(-9));
    // 2024-06-01 is a Saturday and 06-02 a Sunday, so one week boundary lies between them; Sunday
    // 06-02 to Saturday 06-08 crosses none.
    QTest::newRow("week starts on Sunday")
        << "SELECT DATEDIFF(wk, '2024-06-01', '2024-06-02')" << QVariant(qint64(1));
    QTest::newRow("same week") << "SELECT DATEDIFF(wk, '2024-06-02', '2024-06-08')" << QVariant(qint64(0));
    // February 2024 has 29 days, so one month after January 31 clamps to its last day.
    QTest::newRow("month end clamps")
        << "SELECT DATEADD(mm, 1, '2024-01-31')" << QVariant("2024-02-29 00:00:00");
    QTest::newRow("hours back over a day")
        << "SELECT DATEADD(hh, -1, '2024-03-01')" << QVariant("2024-02-29 23:00:00");
    QTest::newRow("a number is days since 1900")
        << "SELECT DATEADD(dd, 1, 0)" << QVariant("1900-01-02 00:00:00");
    QTest::newRow("NULL date") << "SELECT DATEADD(dd, 1, NULL)" << QVariant();
    QTest::newRow("DATEPART") << "SELECT DATEPART(month, '2024-05-06 07:08:09')" << QVariant(qint64(5));
    // Extreme arguments stay inside the date range instead of overflowing.
    const QVariant latest("9999-12-31 23:59:59.999");
    // Results past the last representable moment clamp to 9999-12-31 23:59:59.999, and those
    // before the first clamp to 0001-01-01.
    QTest::newRow("huge day number") << "SELECT DATEADD(dd, 1, 1e300)" << latest;
    QTest::newRow("huge seconds") << "SELECT DATEADD(ss, 9e18, '2024-01-01')" << latest;
    QTest::newRow("huge years") << "SELECT DATEADD(yy, 5000000000, '2024-01-01')" << latest;
    QTest::newRow("huge quarters back")
        << "SELECT DATEADD(qq, -3000000000, '2024-01-01')" << QVariant("0001-01-01 00:00:00");
    QTest::newRow("huge hours back") << "SELECT DATEADD(hh, -9e18, '2024-01-01')"
                                     << QVariant("0001-01-01 00:00:00");
    // The 1e300 day number clamps to 9999-12-31 23:59:59.999. From 1900-01-01 that is 2958464 days
    // (8100 years with 1964 leap days), or 255611289600000 ms less one.
    QTest::newRow("milliseconds to a huge day number")
        << "SELECT DATEDIFF(ms, 0, 1e300)" << QVariant(qint64(255611289599999));
}

void tst_TurkishText::dateArithmeticCountsBoundaries() {
    QFETCH(QString, sqlServer);
    QFETCH(QVariant, expected);
    QCOMPARE(scalar(sqlServer), expected);
}

// The first cell; a date as the text the server stored, which is what these rules are about.
QVariant tst_TurkishText::scalar(const QString& sql) {
    Call call(m_db, sql);
    call.open();
    const QVariant value = call.field(0).value();
    // Typed date values would not compare equal to the string expectations in the data rows, so
    // they are returned as text.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return call.field(0).asString();
    return value;
}

QTEST_GUILESS_MAIN(tst_TurkishText)
#include "tst_TurkishText.moc"
