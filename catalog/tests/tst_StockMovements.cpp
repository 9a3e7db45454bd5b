/*
 * Qt Test suite for the stock movement list, the year lookups, the previous-code switch and the
 * two movement windows, each run against a fresh test server seeded in init. Reads go through
 * sessionDb, which inserts a TB_OTURUM row for a login once and opens a named connection whose
 * application name starts with that login code. Tests load a StockMovementList or open a window on
 * such a connection, then compare document numbers, running balances, row counts, footer text or
 * the DbError message thrown on refusal. cleanup closes every connection it opened before dropping
 * the server.
 */
#include "catalog/stockmovements.h"
#include "catalog/ui/stokhareket.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "testsupport/screenshot.h"
#include "testsupport/testserver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using catalog::StockMovementList;
using testsupport::screenshot;

// The movements of an item over a live year and a closed one, for accounts of two dealers, a
// salesman and the office, each reading through a connection of its own login session.
class tst_StockMovements : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    QStringList m_connections;

    // A connection whose application name and open session are those of the given login.
    QSqlDatabase sessionDb(const QString& code, const QString& plasiyermi, int userType) {
        // One connection per login code, e.g. "oturum-D1", so several logins can be open side by
        // side within one test.
        const QString name = QStringLiteral("oturum-") + code;
        // m_connections is cleared in cleanup, so the session row is inserted once per login per
        // test; a repeat call only returns the already-open connection.
        if (!m_connections.contains(name)) {
            // The CASE puts the code into CARI_KOD for a dealer ('H') and into PLASIYER_KODU for a
            // salesman ('E'), e.g. D1 with 'H' gives CARI_KOD D1 and a null salesman code.
            m_server->exec(
                "INSERT INTO TB_OTURUM (GIRIS_KODU, CARI_KOD, PLASIYER_KODU, PLASIYERMI, KULLANICITIPI) "
                "VALUES (:K, CASE WHEN :P = 'H' THEN :K END, CASE WHEN :P = 'E' THEN :K END, :P, :T)",
                {{"K", code}, {"P", plasiyermi}, {"T", userType}});
            core::db::ConnectionSettings settings;
            settings.programFile = m_server->programFile();
            settings.erpFile = m_server->erpFile();
            settings.applicationName = code + QStringLiteral(".t1.v1.0.0.0");
            core::db::openConnection(settings, name);
            m_connections << name;
        }
        // The connection is already open from openConnection, so false avoids opening it again.
        return QSqlDatabase::database(name, false);
    }
    // The office login, matching the MERKEZ row with user type 2 seeded into TB_PLASIYER.
    QSqlDatabase staff() { return sessionDb("MERKEZ", "E", 2); }

    // Dealer user whose login code equals its account code; group goes into AyniCari and the
    // display name is fixed.
    static login::TProgramUser dealer(const QString& code, const QString& group) {
        login::TProgramUser user;
        user.CariKodu = code;
        user.KullaniciKodu = code;
        user.AyniCari = group;
        user.Cariisim = QStringLiteral("Deneme Oto");
        return user;
    }

private Q_SLOTS:
    void init() {
        // A new server per test keeps session rows and seeded data from leaking between tests.
        m_server = std::make_unique<testsupport::TestServer>();
        // Two years: 2026 maps to the live table TBLSTHAR, 2025 to the archive company ESKI2025.
        m_server->exec(
            "INSERT INTO TB_STOKTABLO (YIL, SIRKET) VALUES (2026, 'TBLSTHAR'), (2025, 'ESKI2025')");
        // YENI-1 has the previous code ESKI-1; TEK-1 has an empty one, which drives the toggle
        // tests.
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ONCEKI_KOD) VALUES "
                       "('YENI-1', 'FREN BALATASI ÖN', 'M1', 'ESKI-1'), ('TEK-1', 'YAĞ FİLTRESİ', 'M1', '')");
        // D1 and D2 share group G1 and salesman P1; E1 has no group and salesman P2.
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, AYNICARI, PLASIYER_KODU) VALUES "
                       "('D1', 'Bir Oto', 'G1', 'P1'), ('D2', 'Bir Oto Şube', 'G1', 'P1'), "
                       "('E1', 'Başka Oto', '', 'P2')");
        m_server->exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, PLASIYER_KODU, KULLANICITIPI) VALUES "
                       "('PLS', 'P1', 1), ('MERKEZ', '', 2)");
        // Only D1 and E1 get ERP cards; D2 and TED have none.
        m_server->exec(
            "INSERT INTO erp.TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('D1', 'Bir Oto'), ('E1', 'Başka Oto')");
        // The live year: opening, a sale to D1, a sale to E1; the closed year under the old code.
        m_server->exec(
            "INSERT INTO erp.TBLSTHAR (STOK_KODU, FISNO, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, STHAR_HTUR, "
            "STHAR_NF, STHAR_BF, STHAR_KDV, STHAR_SATISK, STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, "
            "DEPO_KODU, "
            "PLASIYER_KODU) VALUES "
            "('YENI-1', 'DEVIR2026', '2026-01-01', 10, 'G', 'A', 50, 50, 20, 0, '', '', 0, 1, ''), "
            "('YENI-1', 'SFT1', '2026-03-02', 4, 'C', 'H', 100, 125, 20, 0.0002, 'D1', 'D1', 0, 1, 'P1'), "
            "('YENI-1', 'SFT2', '2026-02-01', 3, 'C', 'H', 90, 100, 20, 0, 'E1', 'E1', 1, 2, 'P2')");
        // The closed year holds only old-code rows: an entry of 20 and an exit of 5.
        m_server->exec("INSERT INTO erp.TBLSTHAR_ARSIV (SIRKET, STOK_KODU, FISNO, STHAR_TARIH, STHAR_GCMIK, "
                       "STHAR_GCKOD, "
                       "STHAR_HTUR, STHAR_NF, STHAR_ACIKLAMA, STHAR_CARIKOD) VALUES "
                       "('ESKI2025', 'ESKI-1', 'ALF9', '2025-05-05', 20, 'G', 'H', 40, 'TED', 'TED'), "
                       "('ESKI2025', 'ESKI-1', 'SFT9', '2025-06-06', 5, 'C', 'H', 80, 'D2', 'D2')");
    }

    // Connections close before the server is reset, since they point at its files.
    void cleanup() {
        for (const QString& name : std::as_const(m_connections))
            core::db::closeConnection(name);
        m_connections.clear();
        m_server.reset();
    }

    // movementYears returns newest first; previousStockCode is empty when ONCEKI_KOD is blank.
    void yearsNewestFirstAndThePreviousCode() {
        const QList<catalog::MovementYear> years = catalog::movementYears(m_server->db());
        QCOMPARE(years.size(), 2);
        QCOMPARE(years[0].year, 2026);
        QCOMPARE(years[1].table, QStringLiteral("ESKI2025"));
        QCOMPARE(catalog::previousStockCode(m_server->db(), "YENI-1"), QStringLiteral("ESKI-1"));
        QVERIFY(catalog::previousStockCode(m_server->db(), "TEK-1").isEmpty());
    }

    void theYearValueSelectsTheTable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QList<double>>("runningBalance");
        // Rows come out in date order, not insert order: opening 10 in, SFT2 (February) 3 out
        // gives 7, SFT1 (March) 4 out gives 3.
        QTest::newRow("live year, in date order")
            << "YENI-1"
            << "TBLSTHAR" << QStringList{"DEVIR2026", "SFT2", "SFT1"} << QList<double>{10, 7, 3};
        QTest::newRow("closed year, previous code")
            << "ESKI-1"
            << "ESKI2025" << QStringList{"ALF9", "SFT9"} << QList<double>{20, 15};
        // A code only matches rows of its own year's table, so both mismatches give an empty list.
        QTest::newRow("closed year, current code") << "YENI-1"
                                                   << "ESKI2025" << QStringList{} << QList<double>{};
        QTest::newRow("live year, previous code") << "ESKI-1"
                                                  << "TBLSTHAR" << QStringList{} << QList<double>{};
    }
    void theYearValueSelectsTheTable() {
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(QStringList, documents);
        QFETCH(QList<double>, runningBalance);
        StockMovementList list(StockMovementList::Kind::All);
        list.loadAll(staff(), code, table, QString());
        QStringList shown;
        QList<double> balance;
        for (int row = 0; row < list.rowCount(); ++row) {
            // FISNO is the document number and YBAKIYE the running balance after each row.
            shown << list.value(row, "FISNO").toString();
            balance << list.value(row, "YBAKIYE").toDouble();
        }
        QCOMPARE(shown, documents);
        QCOMPARE(balance, runningBalance);
    }

    void aYearValueNotListedIsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("another ERP table") << "TBLCASABIT";
        // A value carrying a second statement must be refused like any other unlisted table.
        QTest::newRow("statement text") << "TBLSTHAR; DELETE FROM TB_STOKTABLO";
        QTest::newRow("empty") << "";
    }
    void aYearValueNotListedIsRefused() {
        QFETCH(QString, table);
        StockMovementList list(StockMovementList::Kind::All);
        // A valid load first, so the refused one can be checked against rows already in the list.
        list.loadAll(staff(), "YENI-1", "TBLSTHAR", QString());
        QCOMPARE(list.rowCount(), 3);
        try {
            list.loadAll(staff(), "YENI-1", table, QString());
            QFAIL("the year value was used");
        } catch (const core::db::DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("Seçilen yılın stok hareketleri bulunamadı."));
        }
        QCOMPARE(list.rowCount(), 3); // the list keeps its rows
        // TB_STOKTABLO still has its two rows, so the appended DELETE never ran.
        QCOMPARE(m_server->scalar("SELECT count(*) FROM TB_STOKTABLO").toInt(), 2);
    }

    // Whose movements a session may read: its own accounts and their siblings, a salesman's
    // customers, everything for the office; a connection without a session nothing.
    void customerMovementsFollowTheSession_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<int>("userType");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("rows"); // -1: refused
        // In the live year D1 has SFT1 only, D2 has no row (its sale is in the closed year), and
        // E1 belongs to another dealer.
        QTest::newRow("dealer, own account") << "D1"
                                             << "H" << 0 << "D1" << 1;
        QTest::newRow("dealer, sibling account") << "D1"
                                                 << "H" << 0 << "D2" << 0;
        QTest::newRow("dealer, another dealer") << "D1"
                                                << "H" << 0 << "E1" << -1;
        // PLS is salesman P1, whose customers are D1 and D2; E1 belongs to P2.
        QTest::newRow("salesman, his customer") << "PLS"
                                                << "E" << 1 << "D1" << 1;
        QTest::newRow("salesman, not his") << "PLS"
                                           << "E" << 1 << "E1" << -1;
        // The office reaches E1's SFT2 row.
        QTest::newRow("office, anyone") << "MERKEZ"
                                        << "E" << 2 << "E1" << 1;
    }
    void customerMovementsFollowTheSession() {
        QFETCH(QString, login);
        QFETCH(QString, plasiyermi);
        QFETCH(int, userType);
        QFETCH(QString, account);
        QFETCH(int, rows);
        StockMovementList list(StockMovementList::Kind::Customer);
        try {
            // Each case opens the connection of its own login, so access depends on that session
            // row.
            list.loadCustomer(sessionDb(login, plasiyermi, userType), "YENI-1", account, "TBLSTHAR", "P1");
            QCOMPARE(list.rowCount(), rows);
        } catch (const core::db::DbError& e) {
            QCOMPARE(rows, -1);
            QCOMPARE(e.message(), QStringLiteral("Bu cari hesabın stok hareketlerini görme yetkiniz yok."));
        }
    }

    // m_server->db() is not opened through sessionDb, so no session row is inserted for it and
    // both list kinds must throw.
    void withoutASessionNothingIsRead() {
        StockMovementList customer(StockMovementList::Kind::Customer);
        QVERIFY_THROWS_EXCEPTION(
            core::db::DbError, customer.loadCustomer(m_server->db(), "YENI-1", "D1", "TBLSTHAR", QString()));
        StockMovementList all(StockMovementList::Kind::All);
        QVERIFY_THROWS_EXCEPTION(core::db::DbError,
                                 all.loadAll(m_server->db(), "YENI-1", "TBLSTHAR", QString()));
        // A dealer reads no other customer's movements through the list of all movements either.
        QVERIFY_THROWS_EXCEPTION(core::db::DbError,
                                 all.loadAll(sessionDb("D1", "H", 0), "YENI-1", "TBLSTHAR", {}));
    }

    void linkedAccountsOrTheOwnCodeAlone() {
        // With group G1 both D1 and D2 come back; an empty group yields only the own code.
        QCOMPARE(catalog::linkedAccounts(m_server->db(), "D1", "G1"), (QStringList{"D1", "D2"}));
        QCOMPARE(catalog::linkedAccounts(m_server->db(), "E1", ""), QStringList{"E1"});
    }

    void thePreviousCodeSwitchesOnlyWhenThereIsOne() {
        // toggle returns false and keeps the current code when there is no previous code.
        catalog::MovementSubject none("TEK-1", QString());
        QVERIFY(!none.toggle());
        QCOMPARE(none.queryCode(), QStringLiteral("TEK-1"));
        catalog::MovementSubject renamed("YENI-1", "ESKI-1");
        // With a previous code each toggle returns true and flips between the two codes.
        QVERIFY(renamed.toggle());
        QCOMPARE(renamed.queryCode(), QStringLiteral("ESKI-1"));
        QVERIFY(renamed.toggle());
        QCOMPARE(renamed.queryCode(), QStringLiteral("YENI-1"));
    }

    // "Stok Hareket": the newest year on show, another year and the previous code run it again.
    void allMovementsWindow() {
        login::TProgramUser office;
        // Flags mirroring the MERKEZ session used for the connection.
        office.Plasiyermi = "E";
        office.KullaniciTipi = 2;
        catalog::ui::TfrmTumStokHareket window({staff(), &office}, "YENI-1", "FREN BALATASI ÖN");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The newest year is selected when the window opens.
        QCOMPARE(window.years()->currentText(), QStringLiteral("2026"));
        QCOMPARE(window.list().rowCount(), 3);
        // Entries 10, exits 3 + 4 = 7, balance 10 - 7 = 3.
        QCOMPARE(window.footerText(), QStringLiteral("Giriş Miktarı: 10     Çıkış Miktarı: 7     Bakiye: 3"));
        // Adjacent rows get different backgrounds.
        QVERIFY(window.list().data(window.list().index(0, 0), Qt::BackgroundRole) !=
                window.list().data(window.list().index(1, 0), Qt::BackgroundRole));
        screenshot(window, "tst_StockMovements-tum");

        window.btnOncekiKodClick(); // the old code has no movements in the live year
        QCOMPARE(window.list().rowCount(), 0);
        // Index 1 is 2025 since years are newest first; changing it reloads with the old code
        // still active.
        window.years()->setCurrentIndex(1);
        QCOMPARE(window.list().rowCount(), 2);
        // Neither TED nor D2 has a card in erp.TBLCASABIT.
        QCOMPARE(window.list().value(0, "ACIKLAMA").toString(), QStringLiteral("TED"));
        QCOMPARE(window.list().value(1, "ACIKLAMA").toString(),
                 QStringLiteral("D2")); // no ERP card: the code
        screenshot(window, "tst_StockMovements-tum-onceki");
    }

    // "Cari Bazda Stok Hareket" of a dealer without linked accounts: only its own code; no detail.
    void customerWindowOfADealer() {
        // No group, so the account list holds E1 alone and its one live row, SFT2.
        login::TProgramUser user = dealer("E1", "");
        catalog::ui::TfrmStokHareket window({sessionDb("E1", "H", 0), &user}, "YENI-1", "FREN BALATASI ÖN");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.accounts()->count(), 1);
        QCOMPARE(window.accounts()->currentText(), QStringLiteral("E1"));
        QCOMPARE(window.list().rowCount(), 1);
        // The first click switches to ESKI-1, which has no live-year rows; the second switches
        // back.
        window.btnOncekiKodClick();
        QCOMPARE(window.list().rowCount(), 0);
        window.btnOncekiKodClick();
        QCOMPARE(window.list().rowCount(), 1);
        window.grid()->setCurrentIndex(window.list().index(0, 0));
        // For a dealer the double-click opens no detail and returns false.
        QVERIFY(!window.grdHareketDblClick());
    }

    // A salesman's double-click shows the movement's detail.
    void detailForSalesmen() {
        // A dealer user marked as salesman P1; group G1 gives the two accounts D1 and D2.
        login::TProgramUser user = dealer("D1", "G1");
        user.Plasiyermi = "E";
        user.KullaniciTipi = 1;
        user.CariPlasiyerKodu = "P1";
        catalog::ui::TfrmStokHareket window({sessionDb("PLS", "E", 1), &user}, "YENI-1", "FREN BALATASI ÖN");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.accounts()->count(), 2);
        QCOMPARE(window.list().rowCount(), 1);
        screenshot(window, "tst_StockMovements-cari");
        window.grid()->setCurrentIndex(window.list().index(0, 0));
        QString net, discount;
        // The hook receives the dialog before it runs; singleShot(0) defers reading fields until
        // its event loop is running, and accept ends it so the double-click can return.
        window.setDialogHook([&](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                auto& detail = static_cast<catalog::ui::TFrmStokHareketDetay&>(dialog);
                net = detail.fieldText("STHAR_NF");
                discount = detail.fieldText("STHAR_SATISK1");
                screenshot(detail, "tst_StockMovements-detay");
                detail.accept();
            });
        });
        QVERIFY(window.grdHareketDblClick());
        // Values are shown with two decimals and a comma separator.
        QCOMPARE(net, QStringLiteral("100,00"));
        QCOMPARE(discount, QStringLiteral("20,00"));
    }
};

// QTEST_MAIN builds the application and runs each private slot, wrapped in init and cleanup.
QTEST_MAIN(tst_StockMovements)
#include "tst_StockMovements.moc"
