/*
 * Runs two helper writer processes against the same embedded database file while this process
 * reads, then checks that every row each of them wrote is present. It also checks that a second
 * writer is refused with a Busy error while a transaction holds the write lock, and that a reader
 * still sees the last committed count during an open write. initTestCase, which QtTest runs before
 * the other slots, opens the connection they all share and creates the table they write to.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "core/db/transaction.h"
#include "embeddedfixture.h"

#include <QProcess>
#include <QTest>

using namespace core::db;

// Several programs share one embedded server, as the workstations of a shop do.
class tst_SharedServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void twoProgramsWritingLoseNothing();
    void writerHeldTooLongIsABusyError();
    void readersAreNotBlockedByAWriter();

private:
    EmbeddedFiles m_files;
    QSqlDatabase m_db;
};

void tst_SharedServer::initTestCase() {
    m_db = m_files.open("ana");
    // The UNIQUE pair makes a second insert of the same ETIKET and SIRA fail, so a repeated row
    // cannot hide a lost one in the counts checked later.
    sqlite::execute(sqlite::handle(m_db),
                    "CREATE TABLE YAZIM (NO INTEGER PRIMARY KEY AUTOINCREMENT, ETIKET TEXT NOT NULL, "
                    "SIRA INTEGER NOT NULL, UNIQUE (ETIKET, SIRA))");
}

void tst_SharedServer::twoProgramsWritingLoseNothing() {
    constexpr int rows = 300;
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both writers get the same go file path. The file is created only after both processes have
    // started, so neither can find it before the other is running.
    const QString go = m_files.path("basla");
    first.start(QStringLiteral(DBWRITER_PATH),
                {m_files.settings.programFile, "A", QString::number(rows), go});
    second.start(QStringLiteral(DBWRITER_PATH),
                 {m_files.settings.programFile, "B", QString::number(rows), go});
    QVERIFY(first.waitForStarted() && second.waitForStarted());
    QFile(go).open(QIODevice::WriteOnly);
    // Meanwhile this program reads, as a third workstation would.
    for (int i = 0; i < 20; ++i)
        Call(m_db, "SELECT COUNT(*) FROM YAZIM").open();
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    // With rows = 300, each tag must show 300 rows, 300 distinct SIRA values and a largest SIRA of
    // 299, which is what SIRA 0 to 299 give. A lost write lowers ADET and FARKLI.
    Call call(m_db, "SELECT ETIKET, COUNT(*) AS ADET, COUNT(DISTINCT SIRA) AS FARKLI, MAX(SIRA) AS SON "
                    "FROM YAZIM GROUP BY ETIKET ORDER BY ETIKET");
    call.open();
    QCOMPARE(call.recordCount(), 2);
    for (const char* tag : {"A", "B"}) {
        QCOMPARE(call.field("ETIKET").asString(), QString::fromLatin1(tag));
        QCOMPARE(call.field("ADET").asInteger(), rows);
        QCOMPARE(call.field("FARKLI").asInteger(), rows);
        QCOMPARE(call.field("SON").asInteger(), rows - 1);
        call.next();
    }
}

void tst_SharedServer::writerHeldTooLongIsABusyError() {
    ConnectionSettings impatient = m_files.settings;
    // The 200 ms busy timeout makes the blocked insert below give up after about 200 ms instead of
    // waiting longer.
    impatient.busyTimeoutMs = 200;
    QSqlDatabase other = openConnection(impatient, "sabirsiz");
    {
        Transaction holding(m_db); // takes the write lock and keeps it
        Call(m_db, "INSERT INTO YAZIM (ETIKET, SIRA) VALUES ('tutan', 1)").execute();
        try {
            Call(other, "INSERT INTO YAZIM (ETIKET, SIRA) VALUES ('bekleyen', 1)").execute();
            QFAIL("wrote past another writer's lock");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Busy);
            QVERIFY(!e.message().isEmpty());
        }
        // A guard of its own cannot start either, and says so.
        try {
            // On an embedded connection with no open transaction, the constructor itself issues
            // BEGIN IMMEDIATE, so the Busy error comes from creating the guard, before any
            // statement runs.
            Transaction second(other);
            QFAIL("second writer's transaction started");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Busy);
        }
        holding.commit();
    }
    // Once the lock is gone the same write goes through, and nothing of the refused one is there.
    QCOMPARE(Call(other, "INSERT INTO YAZIM (ETIKET, SIRA) VALUES ('bekleyen', 1)").execute(), 1);
    QCOMPARE(Call(m_db, "SELECT COUNT(*) FROM YAZIM WHERE ETIKET IN ('tutan', 'bekleyen')")
                 .open()
                 .field(0)
                 .asInteger(),
             2);
    // The local handle is dropped first so nothing still refers to the named connection when it is
    // closed.
    other = QSqlDatabase();
    closeConnection("sabirsiz");
}

void tst_SharedServer::readersAreNotBlockedByAWriter() {
    QSqlDatabase reader = m_files.open("okuyan");
    // The count is read before the write rather than assumed, because other slots may already have
    // added rows to the shared table.
    const int before = Call(reader, "SELECT COUNT(*) FROM YAZIM").open().field(0).asInteger();
    Transaction writing(m_db);
    Call(m_db, "INSERT INTO YAZIM (ETIKET, SIRA) VALUES ('yazan', 1)").execute();
    // The reader sees the last committed state, at once.
    QCOMPARE(Call(reader, "SELECT COUNT(*) FROM YAZIM").open().field(0).asInteger(), before);
    writing.commit();
    QCOMPARE(Call(reader, "SELECT COUNT(*) FROM YAZIM").open().field(0).asInteger(), before + 1);
}

QTEST_GUILESS_MAIN(tst_SharedServer)
#include "tst_SharedServer.moc"
