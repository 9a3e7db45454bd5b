/*
 * Exercises Call, Transaction and the ODBC connection-string helpers over a real QODBC connection.
 * initTestCase opens a connection named odbc on a file in a temporary directory and creates
 * TB_CARI. init then resets the table to two known rows before every test, so tests do not depend
 * on each other's changes. If the Qt driver or the ODBC driver is missing, the whole class is
 * skipped. cleanupTestCase releases the member handle before removing the named connection.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/odbcsupport.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace core::db;

// The SQL Server path of the call object (QODBC, positional markers, reading, errors), run against
// the SQLite ODBC driver because no SQL Server runs here. What is SQL Server's own (the procedure
// parameter list, {CALL}) is covered by the dialect tests.
class tst_OdbcCall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void repeatedNameFillsEveryMarker();
    void readsRowsByNameAndCountsChanges();
    void bindsTypedValues();
    void namesMissingAndUnusedParameters();
    void serverErrorCarriesTheStatement();
    void transactionCommitsAndRollsBack();
    void connectionStringSecrets_data();
    void connectionStringSecrets();
    void passwordOfTheConnectionStringIsMasked();

private:
    int count();
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void tst_OdbcCall::initTestCase() {
    if (!QSqlDatabase::isDriverAvailable("QODBC"))
        QSKIP("Qt's ODBC driver is not installed");
    m_db = QSqlDatabase::addDatabase("QODBC", "odbc");
    m_db.setDatabaseName("DRIVER={SQLite3};Database=" + m_dir.filePath("odbc.db"));
    if (!m_db.open())
        QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
    // backendOf must report SqlServer for this QODBC connection; otherwise these tests would not
    // cover the SQL Server path of Call.
    QCOMPARE(backendOf(m_db), Backend::SqlServer);
    Call(m_db, "CREATE TABLE TB_CARI (CARI_KOD TEXT PRIMARY KEY, CARI_ISIM TEXT, BAKIYE REAL, ADET INTEGER)")
        .execute();
}

void tst_OdbcCall::init() {
    Call(m_db, "DELETE FROM TB_CARI").execute();
    Call(m_db, "INSERT INTO TB_CARI VALUES ('120.01', 'Işık Oto', 10.5, 1)").execute();
    Call(m_db, "INSERT INTO TB_CARI VALUES ('120.02', 'Şahin', -3, 2)").execute();
}

void tst_OdbcCall::cleanupTestCase() {
    // The member handle is reset first, because a QSqlDatabase still held would keep the
    // connection in use during removeDatabase.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("odbc");
}

int tst_OdbcCall::count() {
    return Call(m_db, "SELECT COUNT(*) FROM TB_CARI").open().field(0).asInteger();
}

// :KOD and :kod are one parameter after case folding, and bind accepts both the @ and : prefixes.
// The KOD value matches the second row by name and ADET = 1 matches the first, so two rows come
// back.
void tst_OdbcCall::repeatedNameFillsEveryMarker() {
    Call call(m_db, "SELECT CARI_KOD FROM TB_CARI WHERE CARI_KOD = :KOD OR CARI_ISIM = :kod OR ADET = :ADET");
    call.bind("@KOD", "Şahin").bind(":ADET", 1).open();
    QCOMPARE(call.recordCount(), 2);
}

// Column names given in any case find their column. execute returns the number of changed rows,
// and BAKIYE < 100 holds for both rows (10.5 and -3).
void tst_OdbcCall::readsRowsByNameAndCountsChanges() {
    Call call(m_db, "SELECT cari_isim, BAKIYE FROM TB_CARI ORDER BY CARI_KOD");
    call.open();
    QCOMPARE(call.recordCount(), 2);
    QCOMPARE(call.field("CARI_ISIM").asString(), QStringLiteral("Işık Oto"));
    call.next();
    QCOMPARE(call.field("bakiye").asFloat(), -3.0);
    QCOMPARE(Call(m_db, "UPDATE TB_CARI SET ADET = ADET + 1 WHERE BAKIYE < :B").bind(":B", 100).execute(), 2);
}

// A default-constructed QVariant is bound as SQL NULL, so ADET reads back as null.
void tst_OdbcCall::bindsTypedValues() {
    Call(m_db, "INSERT INTO TB_CARI VALUES (:K, :I, :B, :A)")
        .bind(":K", "120.03")
        .bind(":I", QString("Çağrı Ünal"))
        .bind(":B", 1.25)
        .bind(":A", QVariant())
        .execute();
    Call call(m_db, "SELECT CARI_ISIM, BAKIYE, ADET FROM TB_CARI WHERE CARI_KOD = :K");
    call.bind(":K", "120.03").open();
    QCOMPARE(call.field("CARI_ISIM").asString(), QStringLiteral("Çağrı Ünal"));
    QCOMPARE(call.field("BAKIYE").asFloat(), 1.25);
    QVERIFY(call.field("ADET").isNull());
}

// An unbound placeholder and a bound name the statement never uses both raise UnknownName, with a
// message naming the parameter.
void tst_OdbcCall::namesMissingAndUnusedParameters() {
    try {
        Call(m_db, "SELECT * FROM TB_CARI WHERE CARI_KOD = :KOD").open();
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::UnknownName);
        QVERIFY(e.message().contains("KOD"));
    }
    try {
        Call(m_db, "SELECT * FROM TB_CARI").bind(":FAZLA", 1).open();
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::UnknownName);
        QVERIFY(e.message().contains("FAZLA"));
    }
}

// The error keeps the statement as sent, with :A already replaced by ?, plus the driver's own
// text; a missing table does not count as a lost connection.
void tst_OdbcCall::serverErrorCarriesTheStatement() {
    try {
        Call(m_db, "SELECT * FROM TB_YOK WHERE A = :A").bind(":A", 1).open();
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QCOMPARE(e.statement(), QStringLiteral("SELECT * FROM TB_YOK WHERE A = ?"));
        QVERIFY(!e.driverText().isEmpty());
        QVERIFY(!e.connectionLost());
    }
}

// A Transaction left without commit rolls back when it goes out of scope, so the first delete
// leaves both rows. The committed one removes a row, and the first transaction on the connection
// is not nested.
void tst_OdbcCall::transactionCommitsAndRollsBack() {
    {
        Transaction transaction(m_db);
        Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.01'").execute();
    }
    QCOMPARE(count(), 2);
    {
        Transaction transaction(m_db);
        QVERIFY(!transaction.isNested());
        Call(m_db, "DELETE FROM TB_CARI WHERE CARI_KOD = '120.01'").execute();
        transaction.commit();
    }
    QCOMPARE(count(), 1);
}

// Each password value is returned as written. A braced value is also returned without its braces
// and with }} turned into }. Keys match in any case, Password counts like PWD, a key inside a
// braced DRIVER value is ignored, and an empty password yields nothing.
void tst_OdbcCall::connectionStringSecrets_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("plain") << "DRIVER={FreeTDS};SERVER=h;UID=sa;PWD=n3ts1s;APP=Z2A" << QStringList{"n3ts1s"};
    QTest::newRow("braced with separator and brace") << "DRIVER={SQL Server};PWD={Gizli;Şifre}}1};DATABASE=X"
                                                     << QStringList{"{Gizli;Şifre}}1}", "Gizli;Şifre}1"};
    QTest::newRow("last, any case, Password=") << "UID=sa;password=abc" << QStringList{"abc"};
    QTest::newRow("braced driver only") << "DRIVER={a=b;c};UID=sa" << QStringList{};
    QTest::newRow("empty password") << "UID=sa;PWD=;APP=x" << QStringList{};
}

void tst_OdbcCall::connectionStringSecrets() {
    QFETCH(QString, connection);
    QFETCH(QStringList, secrets);
    QCOMPARE(odbc::connectionStringSecrets(connection), secrets);
}

// Qt's ODBC driver keeps the password inside the connection string, not as the connection's password:
// a driver text that echoes it is masked all the same.
void tst_OdbcCall::passwordOfTheConnectionStringIsMasked() {
    // The CHECK constraint rejects exactly the password, so the insert fails with the password as
    // the bound value. The driver text must then show *** and none of the error's texts may
    // contain the password.
    const QString password = QStringLiteral("Gizli;Şifre}1");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "odbc-sifreli");
        db.setDatabaseName("DRIVER={SQLite3};Database=" + m_dir.filePath("sifreli.db") +
                           ";PWD={Gizli;Şifre}}1}");
        QVERIFY(db.open());
        Call(db, "CREATE TABLE TB_SIFRE (A TEXT CHECK (A <> 'Gizli;Şifre}1'))").execute();
        try {
            Call(db, "INSERT INTO TB_SIFRE (A) VALUES (:A)").bind(":A", password).execute();
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.driverText().contains("***"), qPrintable(e.driverText()));
            for (const QString& text : {e.message(), e.driverText(), e.nativeCode(), e.details()})
                QVERIFY2(!text.contains(password), qPrintable(text));
        }
    }
    // The inner scope has ended, so the local handle is gone before its connection is removed.
    QSqlDatabase::removeDatabase("odbc-sifreli");
}

QTEST_GUILESS_MAIN(tst_OdbcCall)
#include "tst_OdbcCall.moc"
