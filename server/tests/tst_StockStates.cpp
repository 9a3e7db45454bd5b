/*
 * Tests that the per-item stock summary stays equal to figures computed from the sources, and that
 * the views report the expected balance, state and other figures after each kind of change. init
 * gives every test row a fresh TestServer with items A-1, its kit A-1_K2 and B-2, each with a
 * minimum of 5, and locations 0 and 1 holding warehouses 1 and 2. Each test runs a change script
 * through run, then checks that the summary's counter matches the ERP counter, that
 * stockSummaryDifferences finds no rows, and finally the view values. The last test writes to the
 * ERP file through a separate handle and then opens a second program connection.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/sqlitebackend.h"
#include "server/stockstates.h"
#include "testsupport/testserver.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

// The stock states and the other per-item figures of the lists (VW_STOKDURUM, VW_STOKKONUMDURUM) read
// from the per-item summary that the program connection's triggers keep, and from the sources while
// the summary is behind.
class tst_StockStates : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;

    // The script is split on every ';', so no statement may hold a semicolon inside a literal.
    // Empty or blank pieces, such as the one after a template's trailing ';', are skipped. This
    // lets "receipt + DELETE ..." run as two statements.
    void run(const QString& script) {
        for (const QString& statement : script.split(u';', Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                m_server->exec(statement);
    }

    // Rows of the summary that differ from the figures computed from the sources, either way.
    int summaryDifferences() {
        // Hands the raw SQLite handle of the server's database to the server-side comparison.
        return server::stockSummaryDifferences(core::db::sqlite::handle(m_server->db()));
    }

    // True when the counter stored with the summary equals the ERP file's counter. IS treats two
    // NULLs as equal, and a missing row on either side compares as NULL. A write to the ERP file
    // that bypasses the program connection makes it false, as summaryBehindTheErpFile shows.
    bool summaryCurrent() {
        return m_server
            ->scalar("SELECT (SELECT ERP_SAYAC FROM TB_STOKDURUM_OZET_SAYAC) IS (SELECT SAYAC FROM "
                     "erp.TBLSTOKDURUM_SAYAC)")
            .toBool();
    }

    // Location 0 reads the unsuffixed columns, and any other location reads suffixed ones. For
    // example, location 3 selects STOK_BAKIYE3 and STOK_DURUM3. The same figures are read from
    // VW_STOKKONUMDURUM by KONUM_NO, so a mismatch between the views surfaces as a failing
    // comparison.
    std::pair<double, QString> state(const QString& item, int location) {
        // A zero location yields an empty suffix.
        const QString suffix = location ? QString::number(location) : QString();
        core::db::Call call(m_server->db(),
                            QStringLiteral("SELECT STOK_BAKIYE%1, STOK_DURUM%1 FROM VW_STOKDURUM "
                                           "WHERE STOK_KODU = :K")
                                .arg(suffix));
        call.bind("K", item).open();
        core::db::Call one(
            m_server->db(),
            "SELECT BAKIYE, DURUM FROM VW_STOKKONUMDURUM WHERE STOK_KODU = :K AND KONUM_NO = :N");
        one.bind("K", item).bind("N", location).open();
        // Both views tell the same.
        if (one.value(0) != call.value(0) || one.value(1) != call.value(1))
            return {-1, QStringLiteral("views disagree")};
        // The -1 pair above never equals an expected balance, so disagreeing views fail the
        // caller's comparison with a readable state text.
        return {call.value(0).toDouble(), call.value(1).toString()};
    }

private Q_SLOTS:
    // Runs before every data row, so no change script sees another row's data.
    void init() {
        m_server = std::make_unique<testsupport::TestServer>();
        // A-1 and its kit A-1_K2 share the real code A-1 (balances, supplier orders).
        for (const QString code : {"A-1", "A-1_K2", "B-2"})
            m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ASGARI_STOK) "
                           "VALUES (:K, 'PARÇA', :K, 5)",
                           {{"K", code}});
        // Location 0 holds warehouse 1 and location 1 holds warehouse 2. Warehouse 3 is in no
        // location until a row adds it.
        m_server->exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1), (1, 2)");
    }
    // Dropping the server between rows discards all data written by the row.
    void cleanup() { m_server.reset(); }

    void followsItsSources_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("location");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("state");

        // %1 is the item, %2 the quantity, %3 the movement code and %4 the warehouse. Per the rows
        // below, 'G' adds to the balance and 'C' subtracts from it. The trailing ';' allows
        // further statements to be appended.
        const QString receipt = "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                                "DEPO_KODU) VALUES ('%1', '2026-01-01', %2, '%3', %4);";
        // A supplier order line of 10 for A-1 with FIRMA_DOVTUT 0. The rows below show it counts
        // as open until FIRMA_DOVTUT becomes 10.
        const QString order =
            "INSERT INTO erp.TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, STHAR_GCKOD, "
            "STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, L_YEDEK9, STHAR_ACIKLAMA) VALUES "
            "('T1', '7', 'A-1', '2026-01-01', 'G', 'H', 10, 0, 0, 0, '');";
        // An empty change runs no statement at all.
        QTest::newRow("nothing yet") << QString() << "A-1" << 0 << 0.0 << "5YOK";
        QTest::newRow("receipt above the minimum")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) << "A-1" << 0 << 20.0 << "1VAR";
        // A balance equal to the minimum of 5 gives 2KRT, while 20 above it gives 1VAR.
        QTest::newRow("receipt at the minimum")
            << receipt.arg("A-1").arg(5).arg('G').arg(1) << "A-1" << 0 << 5.0 << "2KRT";
        // The kit shows the receipt booked under A-1.
        QTest::newRow("kit reads its real code")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) << "A-1_K2" << 0 << 20.0 << "1VAR";
        // The balance is 20 in minus 18 out, so 2, which is below the minimum of 5 and gives 2KRT.
        QTest::newRow("issue") << receipt.arg("A-1").arg(20).arg('G').arg(1) +
                                      receipt.arg("A-1").arg(18).arg('C').arg(1)
                               << "A-1" << 0 << 2.0 << "2KRT";
        QTest::newRow("movement deleted")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) + "DELETE FROM erp.TBLSTHAR WHERE STOK_KODU = 'A-1'"
            << "A-1" << 0 << 0.0 << "5YOK";
        // Warehouse 2 belongs to location 1, so the 20 is read at location 1 once the movement
        // moves there.
        QTest::newRow("movement moved to another warehouse")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) + "UPDATE erp.TBLSTHAR SET DEPO_KODU = 2"
            << "A-1" << 1 << 20.0 << "1VAR";
        QTest::newRow("warehouse of another location")
            << receipt.arg("A-1").arg(3).arg('G').arg(2) << "A-1" << 1 << 3.0 << "2KRT";
        // The 7 in warehouse 3 counts at location 1 only after warehouse 3 is added to it, and 7
        // above 5 gives 1VAR.
        QTest::newRow("warehouse added to a location")
            << receipt.arg("A-1").arg(7).arg('G').arg(3) +
                   "INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (1, 3)"
            << "A-1" << 1 << 7.0 << "1VAR";
        // With warehouse 1 in no location, location 0 has nothing left.
        QTest::newRow("warehouse taken from a location")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) + "DELETE FROM TB_STOKKONUM WHERE DEPO_KODU = 1"
            << "A-1" << 0 << 0.0 << "5YOK";
        // Location 3 exists only through this update, so state reads the suffixed columns for 3.
        QTest::newRow("warehouse moved between locations")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) +
                   "UPDATE TB_STOKKONUM SET KONUM_NO = 3 WHERE DEPO_KODU = 1"
            << "A-1" << 3 << 20.0 << "1VAR";
        // Read through the kit, the open order gives 3YOL with a zero balance.
        QTest::newRow("open supplier order") << order << "A-1_K2" << 0 << 0.0 << "3YOL";
        QTest::newRow("supplier order delivered") << order + "UPDATE erp.TBLSIPATRA SET FIRMA_DOVTUT = 10"
                                                  << "A-1" << 0 << 0.0 << "5YOK";
        QTest::newRow("supplier order deleted") << order + "DELETE FROM erp.TBLSIPATRA"
                                                << "A-1" << 0 << 0.0 << "5YOK";
        // Location 2 has no warehouse, yet the forced code is still reported.
        QTest::newRow("forced state")
            << "INSERT INTO TB_STOKKONUMDURUM (STOK_KODU, KONUM_NO, DURUM_KODU) VALUES ('B-2', 2, '4SU')"
            << "B-2" << 2 << 0.0 << "4SU";
        // The forced row is moved away from location 0 and then deleted, so location 0 falls back
        // to the computed 5YOK.
        QTest::newRow("forced state changed and removed")
            << "INSERT INTO TB_STOKKONUMDURUM (STOK_KODU, KONUM_NO, DURUM_KODU) VALUES ('B-2', 0, '4SU');"
               "UPDATE TB_STOKKONUMDURUM SET KONUM_NO = 1;DELETE FROM TB_STOKKONUMDURUM WHERE KONUM_NO = 1"
            << "B-2" << 0 << 0.0 << "5YOK";
        // A blank forced code does not hide the item's own OZEL_DURUM.
        QTest::newRow("item's own state under a forced blank")
            << "INSERT INTO TB_STOKKONUMDURUM (STOK_KODU, KONUM_NO, DURUM_KODU) VALUES ('B-2', 0, '');"
               "UPDATE TB_STOKSABIT SET OZEL_DURUM = '3ARA' WHERE STOK_KODU = 'B-2'"
            << "B-2" << 0 << 0.0 << "3ARA";
        QTest::newRow("factory stock") << "UPDATE TB_STOKSABIT SET TEDARIKCI_STOK = 1 WHERE STOK_KODU = 'B-2'"
                                       << "B-2" << 0 << 0.0 << "3TOP";
        // The movement exists before the item, so inserting the item must pick up its 9.
        QTest::newRow("new item with stock in the ERP")
            << receipt.arg("C-3").arg(9).arg('G').arg(1) +
                   "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU) VALUES ('C-3', 'YENİ', 'C-3')"
            << "C-3" << 0 << 9.0 << "1VAR";
        // Renaming B-2 to a kit code of A-1 makes it read A-1's 20.
        QTest::newRow("item renamed to a kit")
            << receipt.arg("A-1").arg(20).arg('G').arg(1) +
                   "UPDATE TB_STOKSABIT SET STOK_KODU = 'A-1_K9' WHERE STOK_KODU = 'B-2'"
            << "A-1_K9" << 0 << 20.0 << "1VAR";
    }

    void followsItsSources() {
        QFETCH(QString, change);
        QFETCH(QString, item);
        QFETCH(int, location);
        // Some rows also check that triggers do not leave the summary behind.
        run(change);
        QVERIFY(summaryCurrent());
        QCOMPARE(summaryDifferences(), 0);
        // The summary holds exactly one row per item, including items added or renamed by the
        // change.
        QCOMPARE(m_server->scalar("SELECT count(*) FROM TB_STOKDURUM_OZET").toInt(),
                 m_server->scalar("SELECT count(*) FROM TB_STOKSABIT").toInt());
        // The member function is called through this-> because the binding declared in the same
        // statement is named state.
        const auto [balance, state] = this->state(item, location);
        // QTEST compares against the data column with the given name.
        QTEST(balance, "balance");
        QTEST(state, "state");
    }

    // Every figure of the summary besides the states, each changed through its own source; equivalents
    // (group 7: A-1, B-2, C-3) follow a change of another item.
    void otherFiguresFollowTheirSources_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");

        // Every movement goes to warehouse 1, which is location 0.
        const QString movement =
            "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
            "DEPO_KODU) VALUES ('%1', '2026-01-01', %2, '%3', 1);";
        // C-3 exists in this test because the test function inserts it before running the change.
        const QString group =
            "UPDATE TB_STOKSABIT SET MUADILID = 7 WHERE STOK_KODU IN ('A-1', 'B-2', 'C-3');";
        // B-2 gets three vehicles but only two makes, with FORD twice.
        const QString vehicles =
            "INSERT INTO TB_ARAC (ARAC_ID, ARAC_MARKA, ARAC_MODEL) VALUES (1, 'FORD', 'FOCUS'), "
            "(2, 'FORD', 'FIESTA'), (3, 'OPEL', 'ASTRA');"
            "INSERT INTO TB_STOKARAC (STOK_KODU, ARAC_ID) VALUES ('B-2', 1), ('B-2', 2), "
            "('B-2', 3);";
        QTest::newRow("no group") << QString() << "B-2"
                                  << "MUADIL"
                                  << "0";
        // MUADIL reads 2 while no other group member has stock, and 1 once one does, as the rows
        // below show.
        QTest::newRow("group, nothing in stock") << group << "B-2"
                                                 << "MUADIL"
                                                 << "2";
        QTest::newRow("an equivalent receives stock") << group + movement.arg("C-3").arg(4).arg('G') << "B-2"
                                                      << "MUADIL"
                                                      << "1";
        // B-2's own stock does not count toward its MUADIL.
        QTest::newRow("not its own stock") << group + movement.arg("B-2").arg(4).arg('G') << "B-2"
                                           << "MUADIL"
                                           << "2";
        // A receipt for A-1 counts for B-2 as stock of an equivalent.
        QTest::newRow("an equivalent's kit shares its stock")
            << group + movement.arg("A-1").arg(4).arg('G') << "B-2"
            << "MUADIL"
            << "1";
        // An equal 'G' and 'C' bring the equivalent back to zero.
        QTest::newRow("the equivalent's stock goes out")
            << group + movement.arg("C-3").arg(4).arg('G') + movement.arg("C-3").arg(4).arg('C') << "B-2"
            << "MUADIL"
            << "2";
        QTest::newRow("the equivalent is made inactive")
            << group + movement.arg("C-3").arg(4).arg('G') +
                   "UPDATE TB_STOKSABIT SET AKTIF = 0 WHERE STOK_KODU = 'C-3'"
            << "B-2"
            << "MUADIL"
            << "2";
        QTest::newRow("the equivalent leaves the group")
            << group + movement.arg("C-3").arg(4).arg('G') +
                   "UPDATE TB_STOKSABIT SET MUADILID = 0 WHERE STOK_KODU = 'C-3'"
            << "B-2"
            << "MUADIL"
            << "2";
        // The group is formed after the stock exists, so joining alone must update B-2.
        QTest::newRow("an item with stock joins the group")
            << movement.arg("C-3").arg(4).arg('G') +
                   "UPDATE TB_STOKSABIT SET MUADILID = 7 WHERE STOK_KODU IN ('B-2', 'C-3')"
            << "B-2"
            << "MUADIL"
            << "1";
        QTest::newRow("the equivalent is deleted") << group + movement.arg("C-3").arg(4).arg('G') +
                                                          "DELETE FROM TB_STOKSABIT WHERE STOK_KODU = 'C-3'"
                                                   << "B-2"
                                                   << "MUADIL"
                                                   << "2";
        // Stock in a warehouse that belongs to no location no longer counts for the equivalents.
        QTest::newRow("the equivalent's warehouse leaves the location")
            << group + movement.arg("C-3").arg(4).arg('G') + "DELETE FROM TB_STOKKONUM WHERE DEPO_KODU = 1"
            << "B-2"
            << "MUADIL"
            << "2";
        // Each make appears once, comma-joined. The text is compared exactly, so the order of
        // makes matters.
        QTest::newRow("vehicle makes, each once") << vehicles << "B-2"
                                                  << "ARAC_MARKA"
                                                  << "FORD,OPEL";
        QTest::newRow("a make renamed")
            << vehicles + "UPDATE TB_ARAC SET ARAC_MARKA = 'FIAT' WHERE ARAC_ID = 3"
            << "B-2"
            << "ARAC_MARKA"
            << "FORD,FIAT";
        // Only vehicle 3 remains, so only its make is listed.
        QTest::newRow("a vehicle removed from the item")
            << vehicles + "DELETE FROM TB_STOKARAC WHERE ARAC_ID IN (1, 2)"
            << "B-2"
            << "ARAC_MARKA"
            << "OPEL";
        QTest::newRow("a vehicle deleted") << vehicles + "DELETE FROM TB_ARAC WHERE ARAC_ID = 3"
                                           << "B-2"
                                           << "ARAC_MARKA"
                                           << "FORD";
        // Entries are summed, 4 + 6 = 10, and read through the kit.
        QTest::newRow("entries") << movement.arg("A-1").arg(4).arg('G') + movement.arg("A-1").arg(6).arg('G')
                                 << "A-1_K2"
                                 << "GIRISMIK"
                                 << "10";
        // Only the 'C' quantity counts toward CIKISMIK, not the 'G' one.
        QTest::newRow("issues") << movement.arg("A-1").arg(4).arg('G') + movement.arg("A-1").arg(3).arg('C')
                                << "A-1"
                                << "CIKISMIK"
                                << "3";
        QTest::newRow("issue deleted")
            << movement.arg("A-1").arg(3).arg('C') + "DELETE FROM erp.TBLSTHAR WHERE STHAR_GCKOD = 'C'"
            << "A-1"
            << "CIKISMIK"
            << "0";
        // STOKNOT reads 1 from the item's own note.
        QTest::newRow("note on the item")
            << "UPDATE TB_STOKSABIT SET STOK_NOTU = 'Dikkat' WHERE STOK_KODU = 'B-2'"
            << "B-2"
            << "STOKNOT"
            << "1";
        // The same flag also follows ERP information text, here read through the kit.
        QTest::newRow("ERP information text")
            << "INSERT INTO erp.TBLSTOKBIL (STOK_KODU, BILGI) VALUES ('A-1', 'Bilgi')"
            << "A-1_K2"
            << "STOKNOT"
            << "1";
        // Emptying the text clears the flag again.
        QTest::newRow("ERP information text emptied")
            << "INSERT INTO erp.TBLSTOKBIL (STOK_KODU, BILGI) VALUES ('A-1', 'Bilgi');UPDATE erp.TBLSTOKBIL "
               "SET BILGI = ''"
            << "A-1"
            << "STOKNOT"
            << "0";
        QTest::newRow("complementary product")
            << "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (1, 'B-2')"
            << "B-2"
            << "TAMAMLAYICI"
            << "1";
        QTest::newRow("complementary product removed")
            << "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (1, 'B-2');"
               "DELETE FROM tb_tamamlayici_urundetay"
            << "B-2"
            << "TAMAMLAYICI"
            << "0";
    }

    void otherFiguresFollowTheirSources() {
        QFETCH(QString, change);
        QFETCH(QString, item);
        QFETCH(QString, column);
        // Adds the third group member C-3 to the items from init.
        m_server->exec(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU) VALUES ('C-3', 'PARÇA', 'C-3')");
        run(change);
        QVERIFY(summaryCurrent());
        QCOMPARE(summaryDifferences(), 0);
        // The column name is concatenated into the query because an identifier cannot be a bound
        // parameter.
        QTEST(m_server->scalar("SELECT " + column + " FROM VW_STOKDURUM WHERE STOK_KODU = :K", {{"K", item}})
                  .toString(),
              "value");
    }

    // A movement the program's triggers do not see (written to the ERP file alone): the states come
    // from the sources until a program connection builds the summary again.
    void summaryBehindTheErpFile() {
        // This movement goes through the program connection, so its triggers update the summary.
        run("INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, DEPO_KODU) "
            "VALUES ('A-1', '2026-01-01', 2, 'G', 1)");
        sqlite3* erp = nullptr;
        // A separate plain handle on the ERP file, which the program's triggers do not watch.
        QCOMPARE(sqlite3_open(QFile::encodeName(m_server->erpFile()).constData(), &erp), SQLITE_OK);
        core::db::sqlite::prepareHandle(erp, 1000);
        core::db::sqlite::execute(erp,
                                  "INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                                  "DEPO_KODU) VALUES ('A-1', '2026-01-02', 30, 'G', 1)");
        sqlite3_close(erp);

        // The ERP counter has moved but the summary's counter has not.
        QVERIFY(!summaryCurrent());
        // The views fall back to the sources: 2 + 30 = 32, above the minimum, so 1VAR.
        QCOMPARE(state("A-1", 0), std::make_pair(32.0, QStringLiteral("1VAR")));
        // The kit also gets the fallback figure through its real code.
        QCOMPARE(state("A-1_K2", 0), std::make_pair(32.0, QStringLiteral("1VAR")));

        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        // As the following checks show, opening another program connection on the same files
        // brings the summary up to date.
        core::db::openConnection(settings, "ikinci");
        core::db::closeConnection("ikinci");
        QVERIFY(summaryCurrent());
        QCOMPARE(summaryDifferences(), 0);
        QCOMPARE(state("A-1", 0), std::make_pair(32.0, QStringLiteral("1VAR")));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// lives in this source file.
QTEST_GUILESS_MAIN(tst_StockStates)
#include "tst_StockStates.moc"
