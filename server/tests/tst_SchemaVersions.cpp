/*
 * Checks how EmbeddedServer::create brings a program file and an ERP file to a schema version. It
 * covers creating new files, finding current ones, upgrading in steps and refusing files it cannot
 * take. Most tests use tiny, a two-table schema whose upgrade list is cut to the wanted version,
 * and check the files through a plain sqlite3 handle with rawExecute and firstRow. The
 * real-version tests build the current built-in schema, strip what later versions added and set
 * tb_sema_surum back. They then upgrade and search through ap_Liste on a server connection. init
 * gives every test a fresh, empty temporary folder.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "server/embeddedserver.h"
#include "server/procedureregistry.h"
#include "server/searchprocedures.h"
#include "server/stockstates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace core::db;
using server::EmbeddedServer;
using server::SchemaDefinition;

namespace {

// SHA-256 of the file's bytes, or an empty array when it cannot be opened, so a file that still
// does not exist compares equal before and after.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The stock list of customer C1 by the given criteria (the others empty), each row as the given
// columns apart by blanks.
QStringList listRows(const QSqlDatabase& db, const QVariantMap& criteria, const QStringList& columns) {
    // Each of the fourteen placeholders is bound by name. Criteria missing from the map are bound
    // as empty strings, the customer is always C1 and the three flags are false.
    Call call(db, "EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,"
                  ":ARACMODEL,:MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER");
    for (const QString p : {"METIN", "MARKA", "ANAGRUP", "ALTGRUP1", "ALTGRUP2", "ARACMARKA", "ARACMODEL",
                            "MUADIL", "TAMAMLAYICI", "STOKDURUM"})
        call.bind(p, criteria.value(p, QString()));
    call.bind("CARIKOD", "C1").bind("KMP", false).bind("YENI", false).bind("ISPLASIYER", false);
    call.open();
    QStringList rows;
    // Reads every row to the end. Each cell goes through toString, so an empty value gives an
    // empty cell and two blanks in the joined row.
    for (; !call.isEof(); call.next()) {
        QStringList cells;
        for (const QString& column : columns)
            cells << call.value(column).toString();
        rows << cells.join(u' ');
    }
    return rows;
}

// Runs SQL on a file through SQLite's own connection, as another program would (with the server's
// collation, which the tables need).
void rawExecute(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite::prepareHandle(db, 1000);
    char* error = nullptr;
    // The error text is copied before sqlite3_free, and the handle is closed before the check, so
    // a failing SQL still releases both.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Reads the first row of a query over a plain handle, returning an empty list when the query
// yields no row.
QVariantList firstRow(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite::prepareHandle(db, 1000);
    QVariantList values;
    {
        const QByteArray text(sql);
        int offset = 0;
        sqlite::Statement statement(db, text, offset);
        ResultSet rows;
        statement.run(&rows);
        // rowCount() is in the loop condition, so no cell is read when there is no row.
        for (int c = 0; rows.rowCount() && c < rows.columnCount(); ++c)
            values << rows.at(0, c);
    }
    sqlite3_close(db);
    return values;
}

// upgrades[i] takes a file from version i+1 to i+2, with a program part and an ERP part, and the
// list is cut to version - 1 steps. So tiny(1) has no steps, tiny(2) has the first (FIYAT and
// TBL_C) and tiny(3) has both.
SchemaDefinition tiny(int version) {
    SchemaDefinition schema;
    schema.version = version;
    schema.program = "CREATE TABLE TB_A (KOD TEXT COLLATE TURKCE PRIMARY KEY, AD TEXT);";
    schema.erp = "CREATE TABLE TBL_B (KOD TEXT PRIMARY KEY);";
    // The second step's UPDATE needs the FIYAT column from the first, so the steps only succeed in
    // order; its ERP part is empty.
    schema.upgrades = {
        {"ALTER TABLE TB_A ADD COLUMN FIYAT REAL NOT NULL DEFAULT 0;", "CREATE TABLE TBL_C (N INTEGER);"},
        {"CREATE TABLE TB_D (N INTEGER); UPDATE TB_A SET FIYAT = 9.5;", ""},
    };
    schema.upgrades.resize(size_t(version - 1));
    return schema;
}

} // namespace

class tst_SchemaVersions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void createsTheBuiltInSchema();
    void secondStartFindsItCurrent();
    void upgradesInSteps();
    void failedStepKeepsTheLastGoodVersion();
    void refusesWithoutTouching_data();
    void refusesWithoutTouching();
    void emptyFileIsCreated();
    void upgradesTheFirstVersionsFiles_data();
    void upgradesTheFirstVersionsFiles();
    void upgradesTheFifthVersionsSummary();
    void upgradesTheSixthVersionsQuickSearch();

private:
    QString program() const { return m_dir->filePath("siparis.db"); }
    QString erp() const { return m_dir->filePath("siparis_erp.db"); }
    // Replaced in init, so each test gets new files; program() and erp() point into the current
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SchemaVersions::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_SchemaVersions::createsTheBuiltInSchema() {
    // Without a schema argument create uses the built-in schema, and both files report
    // kSchemaVersion.
    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Created);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), server::kSchemaVersion);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), server::kSchemaVersion);

    // A program connection of the running program: the ERP file attached, the views across both there.
    server::registerEmbeddedServer();
    ConnectionSettings settings;
    settings.programFile = program();
    settings.erpFile = erp();
    {
        // A table of each file and a view across both are readable through one connection, which
        // runs in WAL mode.
        QSqlDatabase db = openConnection(settings, "sema");
        QCOMPARE(Call(db, "SELECT COUNT(*) FROM TB_OTURUM").open().field(0).asInteger(), 0);
        QCOMPARE(Call(db, "SELECT COUNT(*) FROM TBLCASABIT").open().field(0).asInteger(), 0);
        QCOMPARE(Call(db, "SELECT COUNT(*) FROM VW_STOKKONUMDURUM").open().field(0).asInteger(), 0);
        QCOMPARE(Call(db, "SELECT journal_mode FROM pragma_journal_mode").open().field(0).asString(),
                 QStringLiteral("wal"));
    }
    closeConnection("sema");
    // Clears the embedded procedures at the end, as every test that registers the server does.
    setEmbeddedProcedures(nullptr);
}

void tst_SchemaVersions::secondStartFindsItCurrent() {
    const SchemaDefinition schema = tiny(1);
    QCOMPARE(EmbeddedServer::create(program(), erp(), schema), EmbeddedServer::Outcome::Created);
    // A row written between starts must survive the second start, which finds version 1 and
    // returns Current.
    rawExecute(program(), "INSERT INTO TB_A VALUES ('K1', 'kalır')");
    QCOMPARE(EmbeddedServer::create(program(), erp(), schema), EmbeddedServer::Outcome::Current);
    // Succeeds only if TB_A is still there; the row's content is not compared.
    rawExecute(program(), "SELECT AD FROM TB_A WHERE KOD = 'K1'");
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 1);
}

void tst_SchemaVersions::upgradesInSteps() {
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(1)), EmbeddedServer::Outcome::Created);
    rawExecute(program(), "INSERT INTO TB_A (KOD, AD) VALUES ('K1', 'eski')");
    // From 1 to 3 both steps run within one create.
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(3)), EmbeddedServer::Outcome::Upgraded);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 3);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), 3);
    // Both steps ran, in order, and the data came along.
    rawExecute(program(), "SELECT N FROM TB_D");
    rawExecute(erp(), "SELECT N FROM TBL_C");
    // 'k1' finds 'K1' through the key's TURKCE collation. FIYAT is 9.5 from the second step, after
    // the first step added it with default 0.
    QCOMPARE(firstRow(program(), "SELECT AD, FIYAT FROM TB_A WHERE KOD = 'k1'"), (QVariantList{"eski", 9.5}));
    // An older program meets the newer file: refused.
    try {
        // tiny(2) knows versions up to 2 and meets a version-3 file, so it must throw a Schema
        // error that names 3.
        EmbeddedServer::create(program(), erp(), tiny(2));
        QFAIL("a newer file was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Schema);
        QVERIFY2(e.message().contains("yeni") && e.message().contains('3') &&
                     e.message().contains("güncelleyiniz"),
                 qPrintable(e.message()));
    }
}

void tst_SchemaVersions::failedStepKeepsTheLastGoodVersion() {
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(1)), EmbeddedServer::Outcome::Created);
    SchemaDefinition broken = tiny(3);
    // Step two now creates TB_E and then fails on a table that does not exist.
    broken.upgrades[1].program = "CREATE TABLE TB_E (N INTEGER); SELECT * FROM TB_YOK;";
    QVERIFY_THROWS_EXCEPTION(DbError, EmbeddedServer::create(program(), erp(), broken));
    // The first step stayed, the half of the second went back.
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 2);
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(2)),
             EmbeddedServer::Outcome::Upgraded); // the ERP file
    // With the ERP file caught up, the intact tiny(3) takes the program file from 2 to 3.
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(3)), EmbeddedServer::Outcome::Upgraded);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 3);
}

void tst_SchemaVersions::refusesWithoutTouching_data() {
    // Each row names a way to spoil the program file and the text the Schema error must contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mention");
    QTest::newRow("text file") << "text"
                               << "veritabanı dosyası değil";
    QTest::newRow("another program's database") << "foreign"
                                                << "bu programın veritabanı değil";
    QTest::newRow("ERP file where the program file belongs") << "swapped"
                                                             << "ERP şirket dosyası";
    QTest::newRow("newer than the program") << "newer"
                                            << "güncelleyiniz";
    QTest::newRow("damaged") << "damaged"
                             << "bozuk";
}

void tst_SchemaVersions::refusesWithoutTouching() {
    QFETCH(QString, kind);
    QFETCH(QString, mention);
    const SchemaDefinition schema = tiny(1);
    if (kind == "text") {
        QFile f(program());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text, not an SQLite file; the ERP file is never made in this case.
        f.write("Sipariş listesi\r\n1;W75/3;2\r\n");
    } else if (kind == "foreign") {
        // A valid SQLite file whose only table is not one of the program's.
        rawExecute(program(), "CREATE TABLE musteriler (ad TEXT); INSERT INTO musteriler VALUES ('x');");
    } else if (kind == "swapped") {
        // baska.db becomes the program file and program()'s path gets the ERP file, so program()
        // holds an ERP file.
        QCOMPARE(EmbeddedServer::create(m_dir->filePath("baska.db"), program(), schema),
                 EmbeddedServer::Outcome::Created);
    } else if (kind == "newer") {
        QCOMPARE(EmbeddedServer::create(program(), erp(), schema), EmbeddedServer::Outcome::Created);
        // Marks the program file as version 7, while tiny(1) knows only version 1.
        rawExecute(program(), "UPDATE tb_sema_surum SET SURUM = 7");
    } else if (kind == "damaged") {
        QCOMPARE(EmbeddedServer::create(program(), erp(), schema), EmbeddedServer::Outcome::Created);
        // Leaving WAL mode puts all content in the main file before its bytes are overwritten.
        rawExecute(program(), "PRAGMA journal_mode = DELETE");
        QFile f(program());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace(100, 4000, QByteArray(4000, '\xA5')); // the schema page, past the header
        f.seek(0);
        f.write(bytes);
    }
    // Taken after the set-up and before create, so any byte create changes would show.
    const QByteArray programBefore = digest(program());
    const QByteArray erpBefore = digest(erp());
    try {
        EmbeddedServer::create(program(), erp(), schema);
        QFAIL("the file was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Schema);
        QVERIFY2(e.message().contains(mention), qPrintable(e.message()));
        // The message must also name the program file.
        QVERIFY2(e.message().contains("siparis.db"), qPrintable(e.message()));
    }
    QCOMPARE(digest(program()), programBefore);
    // Judged before anything was written: the other file was not created or changed either.
    QCOMPARE(digest(erp()), erpBefore);
}

void tst_SchemaVersions::emptyFileIsCreated() {
    // A zero-length program file must be treated as new, not refused as a non-database.
    QFile(program()).open(QIODevice::WriteOnly);
    rawExecute(erp(), "PRAGMA user_version = 0"); // an SQLite file without any table
    QCOMPARE(EmbeddedServer::create(program(), erp(), tiny(1)), EmbeddedServer::Outcome::Created);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 1);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), 1);
}

void tst_SchemaVersions::upgradesTheFirstVersionsFiles_data() {
    // Whether the name index, TB_STOKARAMA_ADI with its three triggers, is kept in the version-1
    // files.
    QTest::addColumn<bool>("nameIndexThere");
    QTest::newRow("without the name index") << false;
    // Files made while the index was there without its version saying so.
    QTest::newRow("with the name index") << true;
}

// Files of version 1 (the current schema less what version 2 added) searched after the upgrade.
void tst_SchemaVersions::upgradesTheFirstVersionsFiles() {
    QFETCH(bool, nameIndexThere);
    // Starts from the current built-in schema, strips what later versions added, then marks both
    // files as version 1.
    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Created);
    // Program side: one customer, one location and two items, A-1 with ASGARI_STOK 5 and A-2 with
    // 0. The summary tables are dropped and IX_TB_STOKSABIT_MARKA is rebuilt on MARKA alone.
    rawExecute(program(),
               "INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C1', 'Müşteri');"
               "INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1);"
               "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_ADI, ASGARI_STOK) VALUES "
               "('A-1', 'FREN BALATASI', 'A1', 'FREN BALATASI', 5), ('A-2', 'YAĞ FİLTRESİ', 'A2', 'YAĞ "
               "FİLTRESİ', 0);"
               "DROP TABLE TB_STOKDURUM_OZET; DROP TABLE TB_STOKDURUM_OZET_SAYAC;"
               "DROP INDEX IX_TB_STOKSABIT_MARKA; CREATE INDEX IX_TB_STOKSABIT_MARKA ON TB_STOKSABIT (MARKA);"
               "UPDATE tb_sema_surum SET SURUM = 1;");
    if (!nameIndexThere)
        rawExecute(program(),
                   "DROP TRIGGER TR_TB_STOKSABIT_ARAMA_EKLE; DROP TRIGGER TR_TB_STOKSABIT_ARAMA_SIL;"
                   "DROP TRIGGER TR_TB_STOKSABIT_ARAMA_DEGISTIR; DROP TABLE TB_STOKARAMA_ADI;");
    // ERP side: A-1 gets one movement of 20 in depot 1, and the counter triggers, the counter
    // table and the movement index are dropped.
    rawExecute(erp(),
               "INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, DEPO_KODU) "
               "VALUES ('A-1', '2026-01-01', 20, 'G', 1);"
               "DROP TRIGGER TR_TBLSTOKBAKIYE_SAYAC_EKLE; DROP TRIGGER TR_TBLSTOKBAKIYE_SAYAC_DEGISTIR;"
               "DROP TRIGGER TR_TBLSTOKBAKIYE_SAYAC_SIL; DROP TRIGGER TR_TBLSIPATRA_SAYAC_EKLE;"
               "DROP TRIGGER TR_TBLSIPATRA_SAYAC_DEGISTIR; DROP TRIGGER TR_TBLSIPATRA_SAYAC_SIL;"
               "DROP TABLE TBLSTOKDURUM_SAYAC; DROP INDEX IX_TBLSTHAR_STOKHAREKET;"
               "UPDATE tb_sema_surum SET SURUM = 1;");
    // fileVersion reads the lowered number, so create sees a version-1 file.
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), 1);

    // One create brings both files to kSchemaVersion.
    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Upgraded);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), server::kSchemaVersion);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), server::kSchemaVersion);

    server::registerEmbeddedServer();
    ConnectionSettings settings;
    settings.programFile = program();
    settings.erpFile = erp();
    {
        QSqlDatabase db = openConnection(settings, "sema");
        auto search = [&](const QString& text) {
            return listRows(db, {{"METIN", text}}, {"stok_kodu", "stok_durum", "stok_bakiye"});
        };
        // The names are in the index once; the states come from the summary the connection built.
        QCOMPARE(search("balata"), QStringList{"A-1 1VAR 20"});
        // A-2 is found by its ARAMA_KODU and has no movement, so its balance is 0.
        QCOMPARE(search("A2"), QStringList{"A-2 5YOK 0"});
        // The connection built one summary row per item.
        QCOMPARE(Call(db, "SELECT count(*) FROM TB_STOKDURUM_OZET").open().field(0).asInteger(), 2);
        // 1 means the summary's saved ERP counter equals the ERP file's counter.
        QCOMPARE(Call(db, "SELECT (SELECT ERP_SAYAC FROM TB_STOKDURUM_OZET_SAYAC) = "
                          "(SELECT SAYAC FROM erp.TBLSTOKDURUM_SAYAC)")
                     .open()
                     .field(0)
                     .asInteger(),
                 1);
        // The dropped movement index is back in the ERP file.
        QCOMPARE(Call(db, "SELECT count(*) FROM erp.sqlite_master WHERE name = 'IX_TBLSTHAR_STOKHAREKET'")
                     .open()
                     .field(0)
                     .asInteger(),
                 1);
        // The rebuilt index now holds STOK_KODU after MARKA.
        QCOMPARE(Call(db, "SELECT group_concat(name) FROM pragma_index_info('IX_TB_STOKSABIT_MARKA')")
                     .open()
                     .field(0)
                     .asString(),
                 QStringLiteral("MARKA,STOK_KODU"));
        // The triggers are there: a new item is found, a movement counts.
        Call(db, "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_ADI) VALUES "
                 "('A-3', 'DİSK BALATASI', 'A3', 'DİSK BALATASI')")
            .execute();
        Call(db, "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, DEPO_KODU) "
                 "VALUES ('A-1', '2026-01-02', 17, 'C', 1)")
            .execute();
        // A-3 is found through the name triggers. A-1's balance goes 20 - 17 = 3 after the
        // movement coded C, and its state changes from 1VAR to 2KRT; A-1's ASGARI_STOK is 5.
        QCOMPARE(search("balata"), (QStringList{"A-1 2KRT 3", "A-3 5YOK 0"}));
    }
    closeConnection("sema");
    setEmbeddedProcedures(nullptr);
}

// Files of version 5, whose per-item summary held the stock states' parts only (and a row left
// behind), and whose ERP file did not count information texts: after the upgrade the next connection
// builds every figure, the lists read them, and an information text written later counts.
void tst_SchemaVersions::upgradesTheFifthVersionsSummary() {
    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Created);
    // Two items share MUADILID 4 and a FORD vehicle is linked to A-2. The summary table is rebuilt
    // in its old shape, holding only a stale A-1 row with BAKIYE0 99, and its index is dropped.
    rawExecute(
        program(),
        "INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C1', 'Müşteri');"
        "INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1);"
        "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_ADI, MUADILID) VALUES "
        "('A-1', 'FREN BALATASI', 'A1', 'FREN BALATASI', 4), ('A-2', 'DİSK BALATASI', 'A2', 'DİSK "
        "BALATASI', 4);"
        "INSERT INTO TB_ARAC (ARAC_ID, ARAC_MARKA, ARAC_MODEL) VALUES (1, 'FORD', 'FOCUS');"
        "INSERT INTO TB_STOKARAC (STOK_KODU, ARAC_ID) VALUES ('A-2', 1);"
        "DROP INDEX IX_TB_STOKDURUM_OZET_DURUM; DROP TABLE TB_STOKDURUM_OZET;"
        "CREATE TABLE TB_STOKDURUM_OZET (STOK_KODU TEXT NOT NULL PRIMARY KEY COLLATE TURKCE, BAKIYE0 REAL, "
        "BAKIYE1 REAL, BAKIYE2 REAL, BAKIYE3 REAL, ZORLA0 TEXT, ZORLA1 TEXT, ZORLA2 TEXT, ZORLA3 TEXT, "
        "YOL INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
        "INSERT INTO TB_STOKDURUM_OZET (STOK_KODU, BAKIYE0) VALUES ('A-1', 99);"
        "UPDATE tb_sema_surum SET SURUM = 5;");
    // ERP side: one movement of 20 for A-1; the TBLSTOKBIL counter triggers are dropped.
    rawExecute(erp(), "INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, DEPO_KODU) "
                      "VALUES ('A-1', '2026-01-01', 20, 'G', 1);"
                      "DROP TRIGGER TR_TBLSTOKBIL_SAYAC_EKLE; DROP TRIGGER TR_TBLSTOKBIL_SAYAC_DEGISTIR;"
                      "DROP TRIGGER TR_TBLSTOKBIL_SAYAC_SIL;"
                      "UPDATE tb_sema_surum SET SURUM = 5;");
    rawExecute(program(), "UPDATE TB_STOKDURUM_OZET_SAYAC SET ERP_SAYAC = (SELECT 1)");

    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Upgraded);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), server::kSchemaVersion);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), server::kSchemaVersion);

    server::registerEmbeddedServer();
    ConnectionSettings settings;
    settings.programFile = program();
    settings.erpFile = erp();
    {
        QSqlDatabase db = openConnection(settings, "sema");
        auto list = [&](const QString& state) {
            return listRows(db, {{"STOKDURUM", state}},
                            {"stok_kodu", "stok_durum", "muadil", "arac_marka", "GIRISMIK", "STOKNOT"});
        };
        // 0 differences between the summary the connection built and the stock data.
        QCOMPARE(server::stockSummaryDifferences(sqlite::handle(db)), 0);
        // A-1: state 1VAR, muadil 2, no vehicle (hence the two blanks), GIRISMIK 20, STOKNOT 0.
        QCOMPARE(list("S1"), QStringList{"A-1 1VAR 2  20 0"});
        QCOMPARE(list("S5"), QStringList{"A-2 5YOK 1 FORD 0 0"});
        // A new information text for A-2, written through the attached ERP file, turns its STOKNOT
        // from 0 to 1 in the next list.
        Call(db, "INSERT INTO erp.TBLSTOKBIL (STOK_KODU, BILGI) VALUES ('A-2', 'Bilgi')").execute();
        QCOMPARE(list("S5"), QStringList{"A-2 5YOK 1 FORD 0 1"});
    }
    closeConnection("sema");
    // Written by the ERP file alone, an information text puts the summary behind.
    const QVariant counter = firstRow(erp(), "SELECT SAYAC FROM TBLSTOKDURUM_SAYAC").value(0);
    // The ERP file holds a single TBLSTOKBIL row, so this update touches one row and the counter
    // rises by exactly 1.
    rawExecute(erp(), "UPDATE TBLSTOKBIL SET BILGI = ''");
    QCOMPARE(firstRow(erp(), "SELECT SAYAC FROM TBLSTOKDURUM_SAYAC").value(0).toInt(), counter.toInt() + 1);
    setEmbeddedProcedures(nullptr);
}

// Files of version 6, without the first characters of the search keys or the category index: after the
// upgrade a search of one or two characters and a main category alone find their items.
void tst_SchemaVersions::upgradesTheSixthVersionsQuickSearch() {
    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Created);
    // A-1's ARAMA_URETICI 47X and B-2's OEM 49 both start with 4. The first-character table, its
    // triggers and view, and the category index are dropped before marking version 6.
    rawExecute(program(),
               "INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C1', 'Müşteri');"
               "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_URETICI, ARAMA_ADI, "
               "ANA_KATEGORI) VALUES ('A-1', 'FREN BALATASI', 'A1', '47X', 'FREN BALATASI', '01'), "
               "('B-2', 'DİSK', 'B2', '', 'DISK', '02');"
               "INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAMA_OEM) VALUES ('B-2', '4-9', '49');"
               "DROP TRIGGER TR_TB_STOKSABIT_BAS_EKLE; DROP TRIGGER TR_TB_STOKSABIT_BAS_SIL;"
               "DROP TRIGGER TR_TB_STOKSABIT_BAS_DEGISTIR; DROP TRIGGER TR_TB_STOKOEM_BAS_EKLE;"
               "DROP TRIGGER TR_TB_STOKOEM_BAS_SIL; DROP TRIGGER TR_TB_STOKOEM_BAS_DEGISTIR;"
               "DROP TABLE TB_STOKARAMA_BAS; DROP VIEW VW_STOKARAMA_BAS_HESAP;"
               "DROP INDEX IX_TB_STOKSABIT_ANAKATEGORI;"
               "UPDATE tb_sema_surum SET SURUM = 6;");
    // The ERP file only gets its version set back to 6.
    rawExecute(erp(), "UPDATE tb_sema_surum SET SURUM = 6;");

    QCOMPARE(EmbeddedServer::create(program(), erp()), EmbeddedServer::Outcome::Upgraded);
    QCOMPARE(EmbeddedServer::fileVersion(program(), "program"), server::kSchemaVersion);
    QCOMPARE(EmbeddedServer::fileVersion(erp(), "erp"), server::kSchemaVersion);

    server::registerEmbeddedServer();
    ConnectionSettings settings;
    settings.programFile = program();
    settings.erpFile = erp();
    {
        QSqlDatabase db = openConnection(settings, "sema");
        auto list = [&](const QString& text, const QString& category) {
            return listRows(db, {{"METIN", text}, {"ANAGRUP", category}}, {"stok_kodu"});
        };
        // 0 means the first characters the upgrade rebuilt match the search keys.
        QCOMPARE(server::searchKeyStartDifferences(sqlite::handle(db)), 0);
        // '4' finds A-1 by 47X and B-2 by OEM 49; '49' finds only B-2.
        QCOMPARE(list("4", QString()), (QStringList{"A-1", "B-2"}));
        QCOMPARE(list("49", QString()), QStringList{"B-2"});
        // A category pattern with no text: 02% matches only B-2's ANA_KATEGORI 02.
        QCOMPARE(list(QString(), "02%"), QStringList{"B-2"});
        QCOMPARE(Call(db, "SELECT count(*) FROM sqlite_master WHERE name = 'IX_TB_STOKSABIT_ANAKATEGORI'")
                     .open()
                     .field(0)
                     .asInteger(),
                 1);
    }
    closeConnection("sema");
    setEmbeddedProcedures(nullptr);
}

QTEST_GUILESS_MAIN(tst_SchemaVersions)
#include "tst_SchemaVersions.moc"
