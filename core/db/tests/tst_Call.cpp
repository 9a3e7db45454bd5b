/*
 * Tests Call and Transaction on an embedded connection over temporary files, with
 * RecordingProcedures installed in place of the server's procedures for the whole run.
 * initTestCase installs them and opens one connection that every test shares, creating TB_CARI in
 * the program file and a one-row table in the attached erp schema. init restores the same three
 * TB_CARI rows before each test, so counts start from known values. cleanupTestCase drops the
 * test's connection copy and reinstates the previous procedures. Many tests end with count() to
 * show that a failed call changed nothing.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "core/db/transaction.h"
#include "embeddedfixture.h"

#include <QTest>

using namespace core::db;

namespace {

// Procedures of a pretend server: they record what reached them and answer with fixed rows.
class RecordingProcedures : public EmbeddedProcedures {
public:
    // These procedures set nothing up on a connection when it opens.
    void connectionOpened(sqlite3*, ConnectionRole) override {}
    // Only ap_Deneme exists, matched without regard to case. Positional EXEC arguments fill its
    // parameters in the order CARIKOD, ADET, NOT, MESAJ, and MESAJ, named in the second list, is
    // what the tests read back as an output.
    std::optional<ProcedureSignature> signature(const QString& procedure) const override {
        if (procedure.compare(u"ap_Deneme", Qt::CaseInsensitive) == 0)
            return ProcedureSignature{"ap_Deneme", {"CARIKOD", "ADET", "NOT", "MESAJ"}, {"MESAJ"}};
        return std::nullopt;
    }
    // Keeps the last arguments in received for the tests to inspect and answers with the same two
    // rows, the output MESAJ and a rowsAffected of 3, whatever it was given.
    ProcedureOutcome run(const QSqlDatabase&, const ProcedureSignature&,
                         const NamedValues& arguments) override {
        received = arguments;
        ProcedureOutcome outcome;
        outcome.rows.setColumns({"SIRA", "AD"});
        outcome.rows.appendRow({qint64(1), QStringLiteral("bir")});
        outcome.rows.appendRow({qint64(2), QStringLiteral("iki")});
        outcome.outputs = {{"MESAJ", QStringLiteral("Tamam")}};
        outcome.rowsAffected = 3;
        return outcome;
    }
    NamedValues received;
};

// A placeholder text marks a name that never arrived, so an argument that was missing can be told
// apart from one passed as NULL, which reads as an invalid QVariant.
QVariant argument(const NamedValues& values, const QString& name) {
    const QVariant* v = findValue(values, name);
    return v ? *v : QVariant(QStringLiteral("<yok>"));
}

} // namespace

class tst_Call : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void bindsByNameReadsByNameOrPosition();
    void walksRowsAndCountsThem();
    void namesTheCulprit_data();
    void namesTheCulprit();
    void countsAffectedRows();
    void bindsDaysAsStoredDays();
    void readsStoredDatesAsDates_data();
    void readsStoredDatesAsDates();
    void convertsFields_data();
    void convertsFields();
    void timesOutAndRecovers();
    void reachesErpTablesThroughTheProgramConnection();
    void picksTheTextOfItsServer();
    void refusesAClosedConnection();

    void rollsBackWhenLeftWithoutCommit();
    void nestedGuardIsASavepoint();
    void outerRollbackUndoesCommittedInner();

    void execTextMapsArgumentsToProcedureParameters();
    void procedureCallReturnsRowsAndOutputs();

private:
    // The condition is appended to the statement as it stands; the default "1=1" counts every row.
    int count(const QString& where = QStringLiteral("1=1"));

    EmbeddedFiles m_files;
    QSqlDatabase m_db;
    RecordingProcedures m_procedures;
    EmbeddedProcedures* m_previous = nullptr;
};

void tst_Call::initTestCase() {
    // The previous procedures are kept so that cleanupTestCase can put them back once this run is
    // over.
    m_previous = setEmbeddedProcedures(&m_procedures);
    m_db = m_files.open();
    // The "erp." prefix writes into the ERP file through the program connection's attached schema;
    // TB_CARI's key uses the server's TURKCE collation.
    sqlite::execute(sqlite::handle(m_db), QStringLiteral(R"(
        CREATE TABLE TB_CARI (CARI_KOD TEXT COLLATE TURKCE PRIMARY KEY, CARI_ISIM TEXT NOT NULL,
                              BAKIYE REAL, ACILIS TEXT, AKTIF INTEGER);
        CREATE TABLE erp.TBLCASABIT (CARI_KOD TEXT PRIMARY KEY, CARI_ISIM TEXT);
        INSERT INTO erp.TBLCASABIT VALUES ('120.01', 'ERP kartı');)"));
}

void tst_Call::init() {
    sqlite::execute(sqlite::handle(m_db), QStringLiteral(R"(
        DELETE FROM TB_CARI;
        INSERT INTO TB_CARI VALUES ('120.01', 'Işık Oto', 150.5, '2024-05-01 00:00:00', 1);
        INSERT INTO TB_CARI VALUES ('120.02', 'Şahin Yedek Parça', -20, '2024-05-02 00:00:00', 0);
        INSERT INTO TB_CARI VALUES ('120.03', 'İnci Otomotiv', 0, NULL, 1);)"));
}

void tst_Call::cleanupTestCase() {
    // Drops the test's copy of the connection before the fixture closes its connections by name.
    m_db = QSqlDatabase();
    setEmbeddedProcedures(m_previous);
}

int tst_Call::count(const QString& where) {
    return Call(m_db, "SELECT COUNT(*) FROM TB_CARI WHERE " + where).open().field(0).asInteger();
}

void tst_Call::bindsByNameReadsByNameOrPosition() {
    // A single value bound as "@cari_kod" fills both :CARI_KOD and :cari_kod, so parameter names
    // match whatever their case and whichever of ':' or '@' they carry; only row 120.01 matches.
    // Column names are likewise read without regard to case.
    Call call(m_db,
              "SELECT CARI_ISIM, BAKIYE FROM TB_CARI WHERE CARI_KOD = :CARI_KOD OR CARI_ISIM = :cari_kod");
    call.bind("@cari_kod", "120.01").open();
    QCOMPARE(call.recordCount(), 1);
    QCOMPARE(call.field("cari_isim").asString(), QStringLiteral("Işık Oto"));
    QCOMPARE(call.field("CARI_ISIM").asString(), QStringLiteral("Işık Oto"));
    QCOMPARE(call.field(1).asFloat(), 150.5);
    QCOMPARE(call.columnIndex("Bakiye"), 1);

    // Binding again replaces the value.
    call.bind(":CARI_KOD", "120.02").open();
    QCOMPARE(call.field("CARI_ISIM").asString(), QStringLiteral("Şahin Yedek Parça"));
}

void tst_Call::walksRowsAndCountsThem() {
    // With ALT set to 0, balances 150.5 and 0 qualify but -20 does not, leaving 120.01 and 120.03
    // in that order.
    Call call(m_db, "SELECT CARI_KOD FROM TB_CARI WHERE BAKIYE >= :ALT ORDER BY CARI_KOD");
    call.bind(":ALT", 0).open();
    QCOMPARE(call.recordCount(), 2);
    QStringList codes;
    for (; !call.isEof(); call.next())
        codes << call.field("CARI_KOD").asString();
    QCOMPARE(codes, (QStringList{"120.01", "120.03"}));
    QVERIFY(!call.next());
    call.last();
    QCOMPARE(call.field(0).asString(), QStringLiteral("120.03"));
    call.first();
    QCOMPARE(call.field(0).asString(), QStringLiteral("120.01"));

    call.bind(":ALT", 1000).open();
    QCOMPARE(call.recordCount(), 0);
    QVERIFY(call.isEof());
    // On an empty result, reading a field throws rather than returning NULL.
    QVERIFY_THROWS_EXCEPTION(DbError, call.field("CARI_KOD"));
}

void tst_Call::namesTheCulprit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("procedure");
    QTest::addColumn<QString>("bindName");
    QTest::addColumn<QString>("readColumn");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("mention");
    // Error kinds are stored as int in the data table; mention is text that the error message must
    // contain.
    const int unknown = int(DbError::Kind::UnknownName);
    const int statement = int(DbError::Kind::Statement);
    QTest::newRow("column") << "SELECT CARI_KOD FROM TB_CARI" << false << ""
                            << "CARI_ADI" << unknown << "CARI_ADI";
    // Reading position 1 of a one-column result fails, and the message counts from one, so it
    // names column "2.".
    QTest::newRow("column by position") << "SELECT CARI_KOD FROM TB_CARI" << false << ""
                                        << "#1" << unknown << "2.";
    QTest::newRow("parameter the text lacks") << "SELECT CARI_KOD FROM TB_CARI" << false << ":CARIKOD"
                                              << "" << unknown << "CARIKOD";
    QTest::newRow("placeholder without value")
        << "SELECT CARI_KOD FROM TB_CARI WHERE CARI_KOD = :KOD" << false << ""
        << "" << unknown << "KOD";
    QTest::newRow("procedure the server lacks") << "EXEC ap_Olmayan :A" << false << ":A"
                                                << "" << unknown << "ap_Olmayan";
    QTest::newRow("procedure parameter") << "ap_Deneme" << true << "@CARI"
                                         << "" << unknown << "CARI";
    QTest::newRow("EXEC argument without value") << "EXEC ap_Deneme :X" << false << ""
                                                 << "" << unknown << "X";
    // Five arguments against four parameters name the procedure, not an argument.
    QTest::newRow("EXEC with too many arguments") << "EXEC ap_Deneme 1, 2, 3, 4, 5" << false << ""
                                                  << "" << unknown << "ap_Deneme";
    QTest::newRow("EXEC named argument the procedure lacks") << "EXEC ap_Deneme @YOK = 1" << false << ""
                                                             << "" << unknown << "YOK";
    QTest::newRow("table") << "SELECT * FROM TB_YOK" << false << ""
                           << "" << statement << "TB_YOK";
    // Two statements in one call are refused as a Statement error; count() below shows that not
    // even the first DELETE ran.
    QTest::newRow("two commands in one call") << "DELETE FROM TB_CARI; DELETE FROM TB_CARI" << false << ""
                                              << "" << statement << "tek komut";
}

void tst_Call::namesTheCulprit() {
    QFETCH(QString, text);
    QFETCH(bool, procedure);
    QFETCH(QString, bindName);
    QFETCH(QString, readColumn);
    QFETCH(int, kind);
    QFETCH(QString, mention);
    // In the procedure rows, the text is only a procedure name, which Call::procedure takes.
    Call call = procedure ? Call::procedure(m_db, text) : Call(m_db, text);
    if (!bindName.isEmpty())
        call.bind(bindName, 1);
    try {
        call.open();
        if (readColumn.startsWith(u'#'))
            call.field(readColumn.mid(1).toInt());
        else if (!readColumn.isEmpty())
            call.field(readColumn);
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(int(e.kind()), kind);
        QVERIFY2(e.message().contains(mention), qPrintable(e.message()));
        QVERIFY(!e.connectionLost());
    }
    QCOMPARE(count(), 3); // nothing ran half-way
}

void tst_Call::countsAffectedRows() {
    // AKTIF = 1 matches 120.01 and 120.03, hence 2.
    QCOMPARE(Call(m_db, "UPDATE TB_CARI SET BAKIYE = 0 WHERE AKTIF = :A").bind(":A", 1).execute(), 2);
    QCOMPARE(Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = :K").bind(":K", "yok").execute(), 0);
    QCOMPARE(Call(m_db, "INSERT INTO TB_CARI (CARI_KOD, CARI_ISIM) VALUES (:K, :I)")
                 .bind(":K", "120.04")
                 .bind(":I", "Yeni")
                 .execute(),
             1);
    // A read after a change reports no rows changed, not the change before it.
    Call read(m_db, "SELECT * FROM TB_CARI");
    QCOMPARE(read.execute(), 0);
    QCOMPARE(read.recordCount(), 0); // execute() keeps no rows
    // A statement that changes no table rows, such as CREATE, reports 0.
    QCOMPARE(Call(m_db, "CREATE TEMP TABLE gecici (A)").execute(), 0);
    Call(m_db, "DROP TABLE gecici").execute();
}

void tst_Call::bindsDaysAsStoredDays() {
    // Days are stored as midnight text; a bound day and a bound date-time find them.
    QCOMPARE(Call(m_db, "SELECT CARI_KOD FROM TB_CARI WHERE ACILIS = :TARIH")
                 .bind(":TARIH", QDate(2024, 5, 2))
                 .open()
                 .field(0)
                 .asString(),
             QStringLiteral("120.02"));
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_CARI WHERE ACILIS = :TARIH")
                 .bind(":TARIH", QDateTime(QDate(2024, 5, 1), QTime(0, 0)))
                 .open()
                 .field(0)
                 .asInteger(),
             1);
    // The 500 milliseconds are dropped on binding: the stored text holds whole seconds only.
    const QDateTime stamp(QDate(2024, 6, 7), QTime(8, 9, 10, 500));
    Call(m_db, "UPDATE TB_CARI SET ACILIS = :T WHERE CARI_KOD = '120.03'").bind(":T", stamp).execute();
    Call read(m_db, "SELECT ACILIS FROM TB_CARI WHERE CARI_KOD = '120.03'");
    read.open();
    QCOMPARE(read.field(0).asString(), QStringLiteral("2024-06-07 08:09:10"));
    QCOMPARE(read.field(0).asDateTime(), QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10)));
    QCOMPARE(read.field(0).asDate(), QDate(2024, 6, 7));
}

void tst_Call::readsStoredDatesAsDates_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    // Only "yyyy-MM-dd", optionally followed by a space and a time, reads as a date; a 30
    // February, a 'T' separator or trailing letters leave the text a string.
    QTest::newRow("date-time") << "2026-12-13 10:40:00"
                               << QVariant(QDateTime(QDate(2026, 12, 13), QTime(10, 40)));
    QTest::newRow("with milliseconds")
        << "2026-12-13 10:40:00.250" << QVariant(QDateTime(QDate(2026, 12, 13), QTime(10, 40, 0, 250)));
    QTest::newRow("a day") << "2026-12-13" << QVariant(QDate(2026, 12, 13));
    QTest::newRow("no such day") << "2026-02-30 10:00:00" << QVariant(QString("2026-02-30 10:00:00"));
    QTest::newRow("other separator") << "2026-12-13T10:40:00" << QVariant(QString("2026-12-13T10:40:00"));
    QTest::newRow("a code shaped like a date") << "2026-12-13X" << QVariant(QString("2026-12-13X"));
    QTest::newRow("a code") << "W75-3" << QVariant(QString("W75-3"));
}

// SQLite has no date type: a date the server stored as text reads back as a date, as SQL Server's
// do, through a view and an aggregate too, so that grids use the date formats and exports write
// dates. Its text stays what was stored.
void tst_Call::readsStoredDatesAsDates() {
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    Call(m_db, "UPDATE TB_CARI SET ACILIS = :T").bind(":T", stored).execute();
    // MAX through a view yields a column with no declared type, so it can only be recognised as a
    // date by its text; both columns must read the same.
    Call(m_db, "CREATE TEMP VIEW son_acilis AS SELECT MAX(ACILIS) AS \"Son Ekleme\" FROM TB_CARI").execute();
    Call read(m_db, "SELECT ACILIS, (SELECT \"Son Ekleme\" FROM son_acilis) FROM TB_CARI");
    read.open();
    // open() has already fetched the rows, so the view can be dropped before they are read.
    Call(m_db, "DROP VIEW son_acilis").execute();
    for (int column : {0, 1}) {
        QCOMPARE(read.field(column).value(), value);
        QCOMPARE(read.field(column).asString(), stored);
    }
    if (value.typeId() == QMetaType::QString)
        return;
    QCOMPARE(read.field(0).asDateTime(), value.toDateTime());
    // Only date-times in whole seconds go on: a bound date-time is written without milliseconds,
    // so one read from ".250" would not equal its own stored text. Every row got the same value,
    // hence the count of 3.
    if (value.typeId() != QMetaType::QDateTime || value.toDateTime().time().msec() != 0)
        return;
    // A date-time in whole seconds, as the server writes them, binds back as the text it was read
    // from, so it finds its row again.
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_CARI WHERE ACILIS = :T")
                 .bind(":T", read.field(0).value())
                 .open()
                 .field(0)
                 .asInteger(),
             3);
}

void tst_Call::convertsFields_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<int>("asInteger");
    QTest::addColumn<bool>("asBoolean");
    // NULL reads as "", 0 and false; "E" gives 0 and false; 2.75 truncates to 2 yet is true; "42"
    // is true because it is not zero.
    QTest::newRow("NULL") << QVariant() << "" << 0 << false;
    QTest::newRow("bit 1") << QVariant(qint64(1)) << "1" << 1 << true;
    QTest::newRow("bit 0") << QVariant(qint64(0)) << "0" << 0 << false;
    QTest::newRow("bool") << QVariant(true) << "true" << 1 << true;
    QTest::newRow("text number") << QVariant("42") << "42" << 42 << true;
    QTest::newRow("text letter") << QVariant("E") << "E" << 0 << false;
    QTest::newRow("float") << QVariant(2.75) << "2.75" << 2 << true;
}

void tst_Call::convertsFields() {
    QFETCH(QVariant, value);
    QFETCH(QString, asString);
    QFETCH(int, asInteger);
    QFETCH(bool, asBoolean);
    const Field field(value);
    QCOMPARE(field.asString(), asString);
    QCOMPARE(field.asInteger(), asInteger);
    QCOMPARE(field.asBoolean(), asBoolean);
    QCOMPARE(field.isNull(), !value.isValid());
}

void tst_Call::timesOutAndRecovers() {
    // No row has i < 0, so the recursive query never ends until the one-second time-out interrupts
    // it.
    const QString endless = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n WHERE i < 0");
    try {
        Call(m_db, endless).setTimeout(1).open();
        QFAIL("no time-out");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Timeout);
        QVERIFY(!e.connectionLost());
    }
    // The deadline went with the call.
    QCOMPARE(count(), 3);
}

void tst_Call::reachesErpTablesThroughTheProgramConnection() {
    // TBLCASABIT is named without its schema and is still found in the ERP file attached to the
    // program connection.
    QCOMPARE(Call(m_db, "SELECT CARI_ISIM FROM TBLCASABIT WHERE CARI_KOD = :K")
                 .bind(":K", "120.01")
                 .open()
                 .field(0)
                 .asString(),
             QStringLiteral("ERP kartı"));
    // The ERP connection opens the ERP file alone.
    QSqlDatabase erp = m_files.open("erp", ConnectionRole::Erp);
    QCOMPARE(Call(erp, "SELECT COUNT(*) FROM TBLCASABIT").open().field(0).asInteger(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, Call(erp, "SELECT COUNT(*) FROM TB_CARI").open());
}

void tst_Call::picksTheTextOfItsServer() {
    // The first text uses '+' and the second '||'; the concatenated result shows that the embedded
    // connection ran the second.
    const DialectText text{"SELECT CARI_KOD + CARI_ISIM FROM TB_CARI WHERE CARI_KOD = '120.01'",
                           "SELECT CARI_KOD || CARI_ISIM FROM TB_CARI WHERE CARI_KOD = '120.01'"};
    QCOMPARE(Call(m_db, text).open().field(0).asString(), QStringLiteral("120.01Işık Oto"));
}

void tst_Call::refusesAClosedConnection() {
    // Unlike the statement errors above, a closed connection reports the connection as lost.
    QSqlDatabase db = m_files.open("kapali");
    db.close();
    try {
        Call(db, "SELECT 1").open();
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY(e.connectionLost());
    }
}

void tst_Call::rollsBackWhenLeftWithoutCommit() {
    // The second insert repeats key 120.02 and fails as a constraint. Leaving the scope without
    // commit undoes the first DELETE, so 120.01 is still there.
    try {
        Transaction transaction(m_db);
        Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.01'").execute();
        Call(m_db, "INSERT INTO TB_CARI (CARI_KOD, CARI_ISIM) VALUES ('120.02', 'aynı kod')").execute();
        transaction.commit();
        QFAIL("the second write should have failed");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Constraint);
    }
    QCOMPARE(count("CARI_KOD = '120.01'"), 1);

    {
        // The same DELETE, this time committed, stays done.
        Transaction transaction(m_db);
        Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.01'").execute();
        transaction.commit();
    }
    QCOMPARE(count("CARI_KOD = '120.01'"), 0);
}

void tst_Call::nestedGuardIsASavepoint() {
    // Of the two deletes only the outer one survives: two rows remain, 120.02 among them.
    Transaction outer(m_db);
    Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.01'").execute();
    {
        Transaction inner(m_db);
        QVERIFY(inner.isNested());
        Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.02'").execute();
        // left without commit: only the inner delete goes back
    }
    outer.commit();
    QCOMPARE(count(), 2);
    QCOMPARE(count("CARI_KOD = '120.02'"), 1);
}

void tst_Call::outerRollbackUndoesCommittedInner() {
    {
        // The inner commit of a DELETE of all rows is undone by the outer rollback, so all three
        // rows return.
        Transaction outer(m_db);
        QVERIFY(!outer.isNested());
        {
            Transaction inner(m_db);
            Call(m_db, "DELETE FROM TB_CARI").execute();
            inner.commit();
        }
        outer.rollback();
    }
    QCOMPARE(count(), 3);
    // A fresh guard after all this is an outer one again.
    Transaction again(m_db);
    QVERIFY(!again.isNested());
}

void tst_Call::execTextMapsArgumentsToProcedureParameters() {
    // Lower-case exec is accepted. :KOD and 5 fill CARIKOD and ADET by position, "@MESAJ = :M"
    // fills MESAJ by name, and "@NOT = NULL" arrives as NULL rather than missing; the value bound
    // as ":kod" fills :KOD.
    Call call(m_db, "exec ap_Deneme :KOD, 5, @MESAJ = :M, @NOT = NULL");
    call.bind(":kod", "120.01").bind(":M", "giden").execute();
    const NamedValues& got = m_procedures.received;
    QCOMPARE(argument(got, "CARIKOD"), QVariant("120.01"));
    QCOMPARE(argument(got, "ADET"), QVariant(qint64(5)));
    QCOMPARE(argument(got, "MESAJ"), QVariant("giden"));
    QVERIFY(!argument(got, "NOT").isValid());

    // The bare form, the way a batch may begin.
    Call(m_db, "ap_Deneme :A,:B").bind(":A", "x").bind(":B", 7).execute();
    QCOMPARE(argument(m_procedures.received, "ADET"), QVariant(7));
    QCOMPARE(m_procedures.received.size(), size_t(2));
}

void tst_Call::procedureCallReturnsRowsAndOutputs() {
    // The upper-case name still finds ap_Deneme. Outputs are read with or without '@' and in any
    // case, an unknown output throws, and rowsAffected is the procedure's own 3, not its two rows.
    Call call = Call::procedure(m_db, "AP_DENEME");
    call.bind("@CARIKOD", "120.01").open();
    QCOMPARE(call.recordCount(), 2);
    call.last();
    QCOMPARE(call.field("AD").asString(), QStringLiteral("iki"));
    QCOMPARE(call.output("@MESAJ").asString(), QStringLiteral("Tamam"));
    QCOMPARE(call.output("mesaj").asString(), QStringLiteral("Tamam"));
    QCOMPARE(call.rowsAffected(), 3);
    QVERIFY_THROWS_EXCEPTION(DbError, call.output("@TOPLAM"));
    QCOMPARE(argument(m_procedures.received, "CARIKOD"), QVariant("120.01"));
}

QTEST_GUILESS_MAIN(tst_Call)
#include "tst_Call.moc"
