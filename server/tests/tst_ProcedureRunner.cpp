/*
 * Exercises the embedded server's procedure runner end to end through Call on a real pair of
 * SQLite files. initTestCase builds the files and loads every compiled-in procedure plus three
 * test SQL procedures into one registry. It installs that registry with setEmbeddedProcedures
 * before opening the shared connection, and cleanupTestCase undoes these steps in reverse order.
 * Before every test, init resets TB_ARAMA and TB_OTURUM to three open sessions, and the expected
 * counts below follow from that seed. Native procedures that tests add stay in the shared registry
 * for the rest of the run.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "core/db/transaction.h"
#include "server/embeddedserver.h"
#include "server/procedureregistry.h"
#include "server/searchprocedures.h"
#include "server/serverfunctions.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace core::db;
using server::ProcedureRegistry;

// The embedded server's procedures as the client calls them: the real schema and the compiled-in
// procedures, plus a few procedures of the test's own for the runner's rules.
class tst_ProcedureRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyCompiledProcedureLoads();
    void logoutClosesOnlyItsSession();
    void refusalReachesTheCallerAndUndoesTheProcedure();
    void refusalInsideCallersTransactionUndoesOnlyTheProcedure();
    void callersRollbackUndoesTheProcedure();
    void returnsOutputsAndTheLastResult();
    void undeclaredOutputIsAnError();
    void undeclaredPlaceholderIsRefusedAtLoad();
    void nativeProcedureRunsLikeSql();
    void staleReaderRunsAgainHoldingTheLock();
    void keptStatementsServeLaterCallsAndLetTheConnectionClose();
    void refusedFunctionRegistrationIsAnError_data();
    void refusedFunctionRegistrationIsAnError();

private:
    // Counts TB_OTURUM rows for a WHERE clause pasted into the SQL as text, so callers pass
    // literal conditions such as SORGU_SAYISI = 102.
    int sessions(const QString& where);

    // Holds both database files for the whole test case and lives as long as the test object.
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    // Shared registry installed as the embedded procedures; procedures added to it during a test
    // remain for later tests.
    ProcedureRegistry m_registry;
    QSqlDatabase m_db;
    // Counts runs of the ap_TestCakisma body, so its test can see that the runner ran it a second
    // time.
    int m_attempts = 0;
};

void tst_ProcedureRunner::initTestCase() {
    m_settings.programFile = m_dir.filePath("siparis.db");
    m_settings.erpFile = m_dir.filePath("siparis_erp.db");
    // Both files get the built-in schema before any procedure is loaded or any connection opened.
    server::EmbeddedServer::create(m_settings.programFile, m_settings.erpFile);

    // Every file in the resource folder must load, and the loaded count must equal the built-in
    // registry's name count.
    QCOMPARE(m_registry.addSqlFolder(":/sql/procedures"), ProcedureRegistry::builtIn().names().size());
    // Writes a TB_ARAMA row first and only then calls HATA when the customer has no session, so
    // the refusal tests can see whether that earlier write was undone. For 120.01 nothing is
    // raised and three rows change: one insert and two session updates.
    m_registry.addSql("ap_TestSepetGonder", R"(
        -- @param CARIKOD
        INSERT INTO TB_ARAMA (KULLID, KISIT1) VALUES (:CARIKOD, 'gönderildi');
        SELECT HATA('Sepetinizde işaretli satır yok; sipariş gönderilemedi.')
         WHERE NOT EXISTS (SELECT 1 FROM TB_OTURUM WHERE CARI_KOD = :CARIKOD);
        UPDATE TB_OTURUM SET SORGU_SAYISI = SORGU_SAYISI + 100 WHERE CARI_KOD = :CARIKOD;)");
    // Declares three outputs but writes only two. Its first SELECT yields columns but is not the
    // last such statement. The UPDATE sets SORGU_SAYISI to itself only so that rows are counted as
    // changed. proc_out is written both unqualified and as temp.proc_out, and both writes must
    // reach the outputs.
    m_registry.addSql("ap_TestToplam", R"(
        -- @param  CARIKOD
        -- @output ADET
        -- @output TOPLAM
        -- @output MESAJ
        SELECT 'ilk sonuç';
        INSERT OR REPLACE INTO proc_out VALUES ('ADET', (SELECT COUNT(*) FROM TB_OTURUM WHERE CARI_KOD = :CARIKOD));
        INSERT OR REPLACE INTO temp.proc_out (name, value)
            SELECT 'TOPLAM', SUM(SORGU_SAYISI) FROM TB_OTURUM WHERE CARI_KOD = :CARIKOD;
        UPDATE TB_OTURUM SET SORGU_SAYISI = SORGU_SAYISI WHERE CARI_KOD = :CARIKOD;
        SELECT BAGLANTIID, SORGU_SAYISI FROM TB_OTURUM WHERE CARI_KOD = :CARIKOD ORDER BY BAGLANTIID;)");
    // Writes MESAJJ while only MESAJ is declared.
    m_registry.addSql("ap_TestYanlisCikti", R"(
        -- @output MESAJ
        INSERT INTO proc_out VALUES ('MESAJJ', 'yazım hatası');)");
    // Installed before the connection opens and cleared only in cleanupTestCase, after that
    // connection is closed.
    setEmbeddedProcedures(&m_registry);
    m_db = openConnection(m_settings, "yordam");
}

// Runs before each test: empties both tables and seeds two sessions for 120.01 and one for 120.02,
// each with SORGU_SAYISI 2 and with GIRIS_KODU equal to CARI_KOD.
void tst_ProcedureRunner::init() {
    Call(m_db, "DELETE FROM TB_ARAMA").execute();
    Call(m_db, "DELETE FROM TB_OTURUM").execute();
    for (const char* code : {"120.01", "120.01", "120.02"})
        Call(m_db, "INSERT INTO TB_OTURUM (GIRIS_KODU, CARI_KOD, SORGU_SAYISI) VALUES (:K, :K, 2)")
            .bind(":K", code)
            .execute();
}

void tst_ProcedureRunner::cleanupTestCase() {
    // Drops the test's copy of the handle first, so no copy is held when the connection is closed
    // by name.
    m_db = QSqlDatabase();
    closeConnection("yordam");
    setEmbeddedProcedures(nullptr);
}

int tst_ProcedureRunner::sessions(const QString& where) {
    return Call(m_db, "SELECT COUNT(*) FROM TB_OTURUM WHERE " + where).open().field(0).asInteger();
}

void tst_ProcedureRunner::everyCompiledProcedureLoads() {
    const QStringList names = ProcedureRegistry::builtIn().names();
    QVERIFY(names.contains("ap_Logout"));
    // Looked up as AP_LOGOUT although it is listed as ap_Logout, so lookup ignores letter case; ID
    // is its only parameter.
    const auto logout = ProcedureRegistry::builtIn().signature("AP_LOGOUT");
    QVERIFY(logout.has_value());
    QCOMPARE(logout->parameters, QStringList{"ID"});
}

void tst_ProcedureRunner::logoutClosesOnlyItsSession() {
    const int id = Call(m_db, "SELECT MIN(BAGLANTIID) FROM TB_OTURUM").open().field(0).asInteger();
    // execute returns the number of changed rows: 1 for the one session closed. Lower-case exec is
    // accepted here, as is EXEC below.
    QCOMPARE(Call(m_db, "exec ap_Logout :ID").bind(":ID", id).execute(), 1);
    Call closed(m_db, "SELECT CIKIS_ZAMANI FROM TB_OTURUM WHERE BAGLANTIID = :ID");
    closed.bind(":ID", id).open();
    const QString when = closed.field(0).asString();
    // The logout time must be text of the form 2024-01-01 10:00:00.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(when).hasMatch(),
             qPrintable(when));
    // Only the logged-out session got a time; the other two remain open.
    QCOMPARE(sessions("CIKIS_ZAMANI IS NULL"), 2);

    // A second logout keeps the first time; an unknown id changes nothing.
    Call(m_db, "UPDATE TB_OTURUM SET CIKIS_ZAMANI = '2024-01-01 10:00:00' WHERE BAGLANTIID = :ID")
        .bind(":ID", id)
        .execute();
    // An already closed session is left alone: 0 rows changed.
    QCOMPARE(Call(m_db, "EXEC ap_Logout :ID").bind(":ID", id).execute(), 0);
    // The same Call is opened again to read the time afresh.
    QCOMPARE(closed.open().field(0).asString(), QStringLiteral("2024-01-01 10:00:00"));
    QCOMPARE(Call(m_db, "EXEC ap_Logout :ID").bind(":ID", 999999).execute(), 0);
    QCOMPARE(sessions("CIKIS_ZAMANI IS NULL"), 2);
}

void tst_ProcedureRunner::refusalReachesTheCallerAndUndoesTheProcedure() {
    try {
        Call(m_db, "EXEC ap_TestSepetGonder :CARIKOD").bind(":CARIKOD", "120.99").execute();
        QFAIL("no refusal");
    } catch (const DbError& e) {
        // The HATA text reaches the caller unchanged as a Raised error, and a refusal is not
        // mistaken for a lost connection.
        QCOMPARE(e.kind(), DbError::Kind::Raised);
        QCOMPARE(e.message(), QStringLiteral("Sepetinizde işaretli satır yok; sipariş gönderilemedi."));
        QVERIFY(!e.connectionLost());
    }
    // Its first statement had written; the refusal took that back too.
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_ARAMA").open().field(0).asInteger(), 0);

    // 3 = one TB_ARAMA insert plus two TB_OTURUM updates; each 120.01 session goes from 2 to 102.
    QCOMPARE(Call(m_db, "EXEC ap_TestSepetGonder :CARIKOD").bind(":CARIKOD", "120.01").execute(), 3);
    QCOMPARE(sessions("SORGU_SAYISI = 102"), 2);
}

void tst_ProcedureRunner::refusalInsideCallersTransactionUndoesOnlyTheProcedure() {
    // The procedure runs inside the caller's open transaction. Its refusal must undo only its own
    // insert, not the caller's earlier update, and the transaction must still commit afterwards.
    Transaction transaction(m_db);
    Call(m_db, "UPDATE TB_OTURUM SET WANIP = 'önce' WHERE CARI_KOD = '120.02'").execute();
    // 'yok' has no session, so HATA fires after the insert.
    QVERIFY_THROWS_EXCEPTION(DbError, Call(m_db, "EXEC ap_TestSepetGonder 'yok'").execute());
    transaction.commit();
    QCOMPARE(sessions("WANIP = 'önce'"), 1);
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_ARAMA").open().field(0).asInteger(), 0);
}

void tst_ProcedureRunner::callersRollbackUndoesTheProcedure() {
    {
        // Leaving the block without commit is expected to roll back the procedure's writes along
        // with the transaction.
        Transaction transaction(m_db);
        Call(m_db, "EXEC ap_TestSepetGonder '120.02'").execute();
        // Inside the transaction the procedure's update is visible: the 120.02 session went from 2
        // to 102.
        QCOMPARE(sessions("SORGU_SAYISI = 102"), 1);
    }
    QCOMPARE(sessions("SORGU_SAYISI = 102"), 0);
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_ARAMA").open().field(0).asInteger(), 0);
}

void tst_ProcedureRunner::returnsOutputsAndTheLastResult() {
    // Call::procedure names the procedure directly; parameters and outputs are accepted with or
    // without a leading @.
    Call call = Call::procedure(m_db, "ap_TestToplam");
    call.bind("@CARIKOD", "120.01").open();
    // The rows of the last statement that yields columns.
    QCOMPARE(call.recordCount(), 2);
    QCOMPARE(call.columnName(1), QStringLiteral("SORGU_SAYISI"));
    // After last() the current row is the second 120.01 session, whose SORGU_SAYISI is still 2.
    call.last();
    QCOMPARE(call.field("SORGU_SAYISI").asInteger(), 2);
    // ADET counts the two 120.01 sessions; TOPLAM sums their SORGU_SAYISI, 2 + 2 = 4.
    QCOMPARE(call.output("@ADET").asInteger(), 2);
    QCOMPARE(call.output("TOPLAM").asFloat(), 4.0);
    QVERIFY(call.output("@MESAJ").isNull()); // declared, never written
    // Output rows are not changed rows; the UPDATE's are.
    QCOMPARE(call.rowsAffected(), 2);

    // A second run starts with no outputs of the first.
    call.bind("@CARIKOD", "120.77").open();
    // 120.77 has no sessions: COUNT gives 0 and SUM over no rows gives NULL, so neither value may
    // be left over from the first run.
    QCOMPARE(call.output("ADET").asInteger(), 0);
    QVERIFY(call.output("TOPLAM").isNull());
}

void tst_ProcedureRunner::undeclaredOutputIsAnError() {
    try {
        // Fails on execute, and the message names the undeclared output so the misspelling can be
        // found.
        Call::procedure(m_db, "ap_TestYanlisCikti").execute();
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("MESAJJ"), qPrintable(e.message()));
    }
}

void tst_ProcedureRunner::undeclaredPlaceholderIsRefusedAtLoad() {
    ProcedureRegistry registry;
    try {
        // The SQL uses :CARI_KOD while only CARIKOD is declared; addSql must throw with a message
        // naming both the placeholder and the procedure.
        registry.addSql("ap_Eksik", "-- @param CARIKOD\nSELECT * FROM TB_OTURUM WHERE CARI_KOD = :CARI_KOD;");
        QFAIL("loaded");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("CARI_KOD") && e.message().contains("ap_Eksik"),
                 qPrintable(e.message()));
    }
    // A refused procedure leaves no signature behind.
    QVERIFY(!registry.signature("ap_Eksik"));
}

void tst_ProcedureRunner::nativeProcedureRunsLikeSql() {
    // Name, parameters in call order, then outputs; SONUC is both a parameter and an output.
    ProcedureSignature signature{"ap_TestYerel", {"CARIKOD", "SONUC"}, {"SONUC"}};
    // The native body works on context.database(), reports its changed rows itself and refuses
    // through fail. The caller sees that refusal as a Raised error, just like HATA in SQL.
    m_registry.addNative(signature, [](server::ProcedureContext& context) {
        const QString code = context.argument("CARIKOD").toString();
        const int changed =
            Call(context.database(), "UPDATE TB_OTURUM SET SORGU_SAYISI = 0 WHERE CARI_KOD = :K")
                .bind(":K", code)
                .execute();
        context.addRowsAffected(changed);
        if (changed == 0)
            context.fail(QStringLiteral("%1 için oturum yok.").arg(code));
        context.setOutput("@SONUC", changed);
    });
    // EXEC passes :K by position to CARIKOD; SONUC is not passed and is only written back.
    Call call(m_db, "EXEC ap_TestYerel :K");
    call.bind(":K", "120.01").execute();
    QCOMPARE(call.output("SONUC").asInteger(), 2);
    // rowsAffected is what the body reported through addRowsAffected: the two 120.01 sessions.
    QCOMPARE(call.rowsAffected(), 2);
    try {
        Call(m_db, "EXEC ap_TestYerel '120.55'").execute();
        QFAIL("no refusal");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Raised);
        QCOMPARE(e.message(), QStringLiteral("120.55 için oturum yok."));
    }
}

void tst_ProcedureRunner::staleReaderRunsAgainHoldingTheLock() {
    // Reads, then another program writes, then it writes: the first run cannot commit what it read.
    QSqlDatabase other = openConnection(m_settings, "diger");
    m_attempts = 0;
    // No parameters or outputs. The body reads TB_ARAMA, lets the second connection insert a row
    // on the first attempt only, then writes the count it had read.
    m_registry.addNative({"ap_TestCakisma", {}, {}}, [this](server::ProcedureContext& context) {
        // Fetches the already open second connection by name without opening it again.
        QSqlDatabase other = QSqlDatabase::database("diger", false);
        ++m_attempts;
        const int before =
            Call(context.database(), "SELECT COUNT(*) FROM TB_ARAMA").open().field(0).asInteger();
        if (m_attempts == 1)
            Call(other, "INSERT INTO TB_ARAMA (KULLID) VALUES ('araya giren')").execute();
        Call(context.database(), "INSERT INTO TB_ARAMA (KULLID, SONUC) VALUES ('yordam', :N)")
            .bind(":N", before)
            .execute();
    });
    Call(m_db, "EXEC ap_TestCakisma").execute();
    // Two runs: the first could not commit on what it had read, so the runner ran the body again.
    QCOMPARE(m_attempts, 2);
    // What it wrote rests on what was there when it wrote.
    QCOMPARE(Call(m_db, "SELECT SONUC FROM TB_ARAMA WHERE KULLID = 'yordam'").open().field(0).asInteger(), 1);
    // The second run read 1 row, the other connection's, and wrote SONUC = 1, giving 2 rows in
    // all.
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM TB_ARAMA").open().field(0).asInteger(), 2);
    other = QSqlDatabase();
    closeConnection("diger");
}

// The runner prepares a procedure's statements once per connection: later calls bind their own values
// and see a table made again, and the connection still closes without an error.
void tst_ProcedureRunner::keptStatementsServeLaterCallsAndLetTheConnectionClose() {
    // TB_TEST_SAYI does not exist when this loads, so loading does not need the tables the
    // procedure reads.
    m_registry.addSql("ap_TestSayi", "-- @param EN\nSELECT COUNT(*) FROM TB_TEST_SAYI WHERE N <= :EN;");
    {
        // A connection of its own, so the kept statements belong only to it and are dealt with
        // when it closes.
        QSqlDatabase db = openConnection(m_settings, "kalici");
        auto sessionCount = [&](const char* code) {
            Call call(db, "EXEC ap_TestToplam :K");
            call.bind(":K", code).execute();
            return call.output("ADET").asInteger();
        };
        // The same procedure with three different values gives 2, 1 and 0 sessions, so no value
        // from an earlier call is reused.
        QCOMPARE(sessionCount("120.01"), 2);
        QCOMPARE(sessionCount("120.02"), 1);
        QCOMPARE(sessionCount("120.99"), 0);

        auto numbersUpTo = [&](int most) {
            return Call(db, "EXEC ap_TestSayi :EN").bind(":EN", most).open().field(0).asInteger();
        };
        Call(db, "CREATE TABLE TB_TEST_SAYI (N INTEGER)").execute();
        Call(db, "INSERT INTO TB_TEST_SAYI VALUES (1), (2), (3)").execute();
        QCOMPARE(numbersUpTo(2), 2);
        Call(db, "DROP TABLE TB_TEST_SAYI").execute();
        // Made again with N as the second column; the call must follow the new table: of 5 and 9,
        // two are <= 9 and none is <= 2.
        Call(db, "CREATE TABLE TB_TEST_SAYI (ADI TEXT, N INTEGER)").execute();
        Call(db, "INSERT INTO TB_TEST_SAYI VALUES ('a', 5), ('b', 9)").execute();
        QCOMPARE(numbersUpTo(9), 2);
        QCOMPARE(numbersUpTo(2), 0);
        Call(db, "DROP TABLE TB_TEST_SAYI").execute();

        db.close();
        // Closing with the procedures' statements kept must leave no error text.
        QCOMPARE(db.lastError().text(), QString());
    }
    closeConnection("kalici");
}

void tst_ProcedureRunner::refusedFunctionRegistrationIsAnError_data() {
    QTest::addColumn<QString>("functions");
    QTest::newRow("server functions") << "server";
    QTest::newRow("search functions") << "search";
}

// SQLite refuses to replace a function while a statement runs on the handle: the connection set-up
// must fail then, not go on without the function.
void tst_ProcedureRunner::refusedFunctionRegistrationIsAnError() {
    QFETCH(QString, functions);
    // The raw SQLite handle under the shared Qt connection.
    sqlite3* handle = sqlite::handle(m_db);
    // A separate registry holding only the search procedures; its connectionOpened is the second
    // install path under test.
    ProcedureRegistry search;
    server::installSearchProcedures(search);
    auto install = [&] {
        if (functions == "server")
            server::installServerFunctions(handle, ConnectionRole::Program);
        else
            search.connectionOpened(handle, ConnectionRole::Program);
    };
    // The first install, with no statement running, must succeed.
    install();
    sqlite3_stmt* running = nullptr;
    // Two rows, so after one step the statement is still running on the handle.
    QCOMPARE(sqlite3_prepare_v2(handle, "SELECT 1 UNION ALL SELECT 2", -1, &running, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(running), SQLITE_ROW);
    try {
        // Installing again now must throw. The statement is finalized on both paths, so the shared
        // handle is free for the later tests.
        install();
        sqlite3_finalize(running);
        QFAIL("the refused registration went unnoticed");
    } catch (const DbError& e) {
        sqlite3_finalize(running);
        // The error's statement text must begin with af_.
        QVERIFY2(e.statement().startsWith("af_"), qPrintable(e.statement()));
    }
}

QTEST_GUILESS_MAIN(tst_ProcedureRunner)
#include "tst_ProcedureRunner.moc"
