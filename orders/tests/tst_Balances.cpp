/*
 * Runs a QtTest suite on the embedded demo server for order balances, balance transactions, the
 * follow list and arrivals. initTestCase picks two customers of different salesmen and three plain
 * stock items, and clears both customers' ERP orders. Tests then create orders through erpOrder
 * and check listings, user scoping, amount text, save rules, saving and closing of transactions,
 * follow-list rules, moves into the basket and the hourly arrival check. All tests share one
 * database: several clear tb_stoktakiplistesi at the end so the next one starts empty, and
 * m_orders keeps order numbers unique across tests.
 */
#include "core/db/call.h"
#include "orders/balances.h"
#include "orders/followlist.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"

#include <QTest>

using core::db::Call;
using namespace orders;

// Open order balances, balance transactions and the follow list, on the embedded demo server.
class tst_Balances : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    // m_digerCari belongs to a salesman other than m_plasiyer, which the scope test relies on.
    QString m_cari, m_digerCari, m_plasiyer;
    QStringList m_stok;
    int m_orders = 0;

    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }
    void setStock(const QString& stok, double amount) { testsupport::setStock(db(), stok, amount); }
    // An ERP order of a customer dated on the day, one line per (ordered, delivered) pair on the items.
    QString erpOrder(const QString& cari, const QDate& day, const QList<QPair<double, double>>& lines) {
        // The counter is zero-padded to 14 digits after "B", so the first order is
        // "B00000000000001".
        const QString fisNo = QStringLiteral("B%1").arg(++m_orders, 14, 10, QLatin1Char('0'));
        Call(db(), "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) "
                   "VALUES (0, '6', :NO, :C, :T, 2)")
            .bind("NO", fisNo)
            .bind("C", cari)
            .bind("T", day)
            .execute();
        // Line i uses m_stok[i], so an order can have at most three lines. STHAR_ACIKLAMA holds
        // the customer code, which initTestCase uses to delete earlier lines.
        for (int i = 0; i < lines.size(); ++i)
            Call(db(),
                 "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                 "STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_ACIKLAMA, "
                 "STHAR_CARIKOD) VALUES (0, :NO, '6', :K, :S, :T, 'C', 'H', :MIK, :TES, 10, :C, :C)")
                .bind("NO", fisNo)
                .bind("K", i + 1)
                .bind("S", m_stok.at(i))
                .bind("T", day)
                .bind("MIK", lines.at(i).first)
                .bind("TES", lines.at(i).second)
                .bind("C", cari)
                .execute();
        return fisNo;
    }
    // Values come back as strings, so numeric results are compared as text such as "3" or "30".
    static QStringList column(const core::db::ResultSet& rows, const QString& name) {
        QStringList values;
        for (int r = 0; r < rows.rowCount(); ++r)
            values << core::db::Field(rows, r, rows.columnIndex(name)).asString();
        return values;
    }
    login::TProgramUser dealer() const {
        login::TProgramUser u;
        u.CariKodu = m_cari;
        u.KullaniciKodu = m_cari;
        u.TerninalNo = 1;
        return u;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("balances"));
        // Two customers of different salesmen, with no ERP orders of their own in the demo.
        Call c(db(), "SELECT cari_kod, PLASIYER_KODU FROM TB_CARISABIT WHERE PLASIYER_KODU <> '' ORDER BY "
                     "PLASIYER_KODU, cari_kod");
        // Rows are ordered by salesman code. The first row gives m_cari and its salesman, and the
        // first row with a different salesman gives the other customer.
        for (c.open(); !c.isEof(); c.next()) {
            if (m_cari.isEmpty()) {
                m_cari = c.value(0).toString();
                m_plasiyer = c.value(1).toString();
            } else if (c.value(1).toString() != m_plasiyer) {
                m_digerCari = c.value(0).toString();
                break;
            }
        }
        QVERIFY(!m_digerCari.isEmpty());
        // Deletes only these two customers' orders, so their balances reflect nothing but what the
        // tests insert.
        for (const QString& cari : {m_cari, m_digerCari}) {
            Call(db(), "DELETE FROM TBLSIPATRA WHERE STHAR_ACIKLAMA = :C").bind("C", cari).execute();
            Call(db(), "DELETE FROM TBLSIPAMAS WHERE CARI_KODU = :C").bind("C", cari).execute();
        }
        Call s(db(), "SELECT STOK_KODU FROM TB_STOKSABIT WHERE TEDARIKCI_STOK = 0 AND OZEL_DURUM = '' ORDER "
                     "BY STOK_KODU LIMIT 3");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        QCOMPARE(m_stok.size(), 3);
    }
    void cleanupTestCase() { m_server.reset(); }

    // The demo offers open balances of several customers and brands, and open balance transactions.
    void demoHasOpenBalances() {
        login::TProgramUser staff;
        staff.KullaniciTipi = 2;
        staff.Plasiyermi = QStringLiteral("E");
        const auto rows = salesmanBalances(db(), staff);
        const QStringList customers = column(rows, "CARI_KOD"), brands = column(rows, "MARKA");
        QVERIFY(QSet<QString>(customers.begin(), customers.end()).size() >= 3);
        QVERIFY(QSet<QString>(brands.begin(), brands.end()).size() >= 2);
        QVERIFY(openBalanceTransactions(db()).rowCount() > 0);
    }

    // Only lines with something left, of the customer, dated within the period.
    void customerBalancesListOpenRemainders() {
        const QString inside = erpOrder(m_cari, QDate(2026, 3, 1), {{5, 2}, {4, 4}});
        erpOrder(m_cari, QDate(2024, 12, 31), {{3, 0}});
        erpOrder(m_digerCari, QDate(2026, 3, 1), {{7, 0}});
        Call(db(), "UPDATE TBLSIPATRA SET STHAR_HTUR = 'K' WHERE FISNO = :F AND STRA_SIPKONT = 3")
            .bind("F", inside)
            .execute();

        const auto rows = customerBalances(db(), m_cari, QDate(2025, 1, 1), QDate(2026, 12, 31));
        QCOMPARE(column(rows, "FISNO"), QStringList{inside});
        QCOMPARE(column(rows, "KALANMIK"), QStringList{"3"});
        QCOMPARE(column(rows, "NETTUTAR"), QStringList{"30"});
        // From any day, the period runs from the start of the previous year to the end of the same
        // year.
        QCOMPARE(balancePeriodStart(QDate(2026, 12, 13)), QDate(2025, 1, 1));
        QCOMPARE(balancePeriodEnd(QDate(2026, 12, 13)), QDate(2026, 12, 31));
    }

    // A salesman sees his customers, staff every customer, a salesman without a code nobody's.
    void salesmanListsFollowTheScope_data() {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<bool>("ownCode");
        QTest::addColumn<bool>("seesOwn");
        QTest::addColumn<bool>("seesOther");
        QTest::newRow("salesman") << 1 << "E" << true << true << false;
        QTest::newRow("staff") << 2 << "E" << false << true << true;
        QTest::newRow("salesman without code") << 1 << "E" << false << false << false;
        QTest::newRow("dealer") << 0 << "H" << false << false << false;
    }
    void salesmanListsFollowTheScope() {
        QFETCH(int, tip);
        QFETCH(QString, plasiyermi);
        QFETCH(bool, ownCode);
        QFETCH(bool, seesOwn);
        QFETCH(bool, seesOther);
        // Each data row adds fresh orders and follow entries for both customers, so both listings
        // hold something to scope.
        erpOrder(m_cari, QDate(2026, 3, 2), {{5, 0}});
        erpOrder(m_digerCari, QDate(2026, 3, 2), {{5, 0}});
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[2], 1), FollowAdd::Added);
        QCOMPARE(addToFollowList(db(), m_digerCari, m_stok[2], 1), FollowAdd::Added);
        login::TProgramUser user;
        user.KullaniciTipi = tip;
        user.Plasiyermi = plasiyermi;
        user.CariPlasiyerKodu = ownCode ? m_plasiyer : QString();

        // The same visibility must hold in the balances and in the follow list.
        for (const auto& rows : {salesmanBalances(db(), user), salesmanFollowList(db(), user)}) {
            const QStringList customers = column(rows, "CARI_KOD");
            QCOMPARE(customers.contains(m_cari), seesOwn);
            QCOMPARE(customers.contains(m_digerCari), seesOther);
        }
        // addToFollowList refuses an item already followed, so without this the next data row
        // would get AlreadyFollowed instead of Added.
        Call(db(), "DELETE FROM tb_stoktakiplistesi").execute();
    }

    void amountOfShippedRows_data() {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("text");
        const int none = int(BalanceAction::None), cancel = int(BalanceAction::Cancel),
                  ship = int(BalanceAction::Ship);
        // 100 + 50.5 = 150.5 is shown as "150,50"; the cancelled 70 is not counted.
        QTest::newRow("two shipped, one cancelled")
            << QList<int>{ship, ship, cancel} << QList<double>{100, 50.5, 70}
            << "Seçilenlerin Tutarı : 150,50";
        QTest::newRow("nothing shipped")
            << QList<int>{none, cancel} << QList<double>{10, 20} << "Seçilenlerin Tutarı : 0,00";
        QTest::newRow("no thousands separator")
            << QList<int>{ship} << QList<double>{1234.5} << "Seçilenlerin Tutarı : 1234,50";
    }
    void amountOfShippedRows() {
        QFETCH(QList<int>, actions);
        QFETCH(QList<double>, amounts);
        QFETCH(QString, text);
        QList<BalanceTransactionRow> rows;
        for (int i = 0; i < actions.size(); ++i)
            rows << BalanceTransactionRow{.netTutar = amounts[i], .islem = BalanceAction(actions[i])};
        QCOMPARE(selectedAmountText(rows), text);
    }

    // The first row with an action must have a note; later ones need none.
    void saveChecks_data() {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("refusal");
        const int none = int(BalanceAction::None), cancel = int(BalanceAction::Cancel),
                  ship = int(BalanceAction::Ship);
        // With no action the refusal asks for one. A note of only a blank on the first action row
        // counts as missing. Later action rows need no note.
        QTest::newRow("no action") << QList<int>{none, none} << QStringList{"a", "b"}
                                   << QString::fromUtf8(msg::kIslemSecin);
        QTest::newRow("first chosen without note")
            << QList<int>{none, cancel} << QStringList{"a", " "} << QString::fromUtf8(msg::kAciklamaDoldur);
        QTest::newRow("second chosen without note")
            << QList<int>{cancel, ship} << QStringList{"iptal", ""} << QString();
    }
    void saveChecks() {
        QFETCH(QList<int>, actions);
        QFETCH(QStringList, notes);
        QFETCH(QString, refusal);
        QList<BalanceTransactionRow> rows;
        for (int i = 0; i < actions.size(); ++i)
            rows << BalanceTransactionRow{.islem = BalanceAction(actions[i]), .aciklama = notes[i]};
        QCOMPARE(transactionRefusal(rows).value_or(QString()), refusal);
    }

    // Saved transactions are listed for the office until they are closed; a second close changes nothing.
    void transactionsAreSavedListedAndClosedOnce() {
        // Remainders are 5 - 1 = 4 and 3 - 0 = 3. The first row is cancelled with a note and the
        // second shipped, and both rows are saved.
        const QString fisNo = erpOrder(m_cari, QDate(2026, 4, 1), {{5, 1}, {3, 0}});
        auto rows = transactionRows(customerBalances(db(), m_cari, QDate(2026, 4, 1), QDate(2026, 4, 1)));
        QCOMPARE(rows.size(), 2);
        rows[0].islem = BalanceAction::Cancel;
        rows[0].aciklama = QStringLiteral("müşteri vazgeçti");
        rows[1].islem = BalanceAction::Ship;
        login::TProgramUser salesman = dealer();
        salesman.Plasiyermi = QStringLiteral("E");
        salesman.PlasiyerKodu = m_plasiyer;
        QCOMPARE(saveTransactions(db(), salesman, rows, QDate(2026, 12, 13)), 2);

        // The demo has open transactions of its own: only this order's count.
        const core::db::ResultSet open = openBalanceTransactions(db());
        QStringList listed;
        QList<int> keys;
        for (int r = 0; r < open.rowCount(); ++r) {
            auto at = [&](const char* name) { return open.at(r, open.columnIndex(name)).toString(); };
            // Filters the demo's own open transactions down to this order, keeping the keys for
            // closing.
            if (at("siparis_no") == fisNo) {
                listed << at("islem") + ' ' + at("kalan_miktar") +
                              (at("cari_isim").isEmpty() ? " isimsiz" : " isimli");
                keys << at("inc_key_no").toInt();
            }
        }
        QCOMPARE(listed, (QStringList{"IPTAL 4 isimli", "SEVK 3 isimli"}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE KAYITID = :P AND siparis_no = :F",
                        {{"P", m_plasiyer}, {"F", fisNo}})
                     .toInt(),
                 2);

        // Closing the same keys again, under another user, changes no row because they are no
        // longer open.
        QCOMPARE(closeTransactions(db(), keys, QStringLiteral("MRK")), 2);
        QCOMPARE(openBalanceTransactions(db()).rowCount(), open.rowCount() - 2);
        QCOMPARE(closeTransactions(db(), keys, QStringLiteral("BASKA")), 0);
        QCOMPARE(
            scalar(
                "SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE kapatan_kullanici = 'MRK' AND durum = 'K' "
                "AND kapatma_tarihi IS NOT NULL")
                .toInt(),
            2);
    }

    void followListKeepsOneRowPerItem() {
        // A zero quantity is refused. A second add for the same customer and item is refused and
        // keeps the first quantity, 4. Another customer may follow the same item.
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[0], 0), FollowAdd::NoQuantity);
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[0], 4), FollowAdd::Added);
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[0], 9), FollowAdd::AlreadyFollowed);
        QCOMPARE(addToFollowList(db(), m_digerCari, m_stok[0], 2), FollowAdd::Added);
        QCOMPARE(column(customerFollowList(db(), m_cari), "MIKTAR"), QStringList{"4"});
        Call(db(), "DELETE FROM tb_stoktakiplistesi").execute();
    }

    // Ticked arrivals move in one go through the basket's rules: the minimum, and an item already in the
    // basket adds to its line; unticked ones stay; an error moves nothing.
    void arrivalsMoveIntoTheBasket() {
        Call(db(), "DELETE FROM tb_sepet WHERE cari_kodu = :C").bind("C", m_cari).execute();
        // BR1_PAYDA 5 on the second item makes its followed 7 arrive in the basket as 10.
        Call(db(), "UPDATE TB_STOKSABIT SET BR1_PAYDA = 5 WHERE STOK_KODU = :S")
            .bind("S", m_stok[1])
            .execute();
        // With zero stock nothing has arrived yet. Setting 500 below makes all three items arrive.
        for (const QString& stok : m_stok)
            setStock(stok, 0);
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[0], 2), FollowAdd::Added);
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[1], 7), FollowAdd::Added);
        QCOMPARE(addToFollowList(db(), m_cari, m_stok[2], 1), FollowAdd::Added);
        QCOMPARE(arrivals(db(), m_cari).rowCount(), 0);

        for (const QString& stok : m_stok)
            setStock(stok, 500);
        const WriterValues writer = WriterValues::of(dealer());
        // An existing basket line for the first item, 3 with note "eski". The move must add to it:
        // 3 + 2 = 5.0, keeping the note.
        yeniSatir(db(), BasketLine{m_cari, m_stok[0], 3, 0, QStringLiteral("eski"), 0}, writer);
        const auto offered = arrivals(db(), m_cari);
        QCOMPARE(column(offered, "stok_kodu"), m_stok);
        QList<int> keys;
        // Only the first two arrivals are ticked; the third must stay on the list.
        for (int r = 0; r < 2; ++r) {
            keys << offered.at(r, offered.columnIndex("inckeyno")).toInt();
            setTicked(db(), keys.last(), true);
        }
        QCOMPARE(scalar("SELECT SUM(onay) FROM tb_stoktakiplistesi").toInt(), 2);

        // A failing basket write leaves both the basket and the list as they were.
        Call(db(), "CREATE TEMP TRIGGER tr_sepet_hata BEFORE INSERT ON tb_sepet WHEN NEW.stok_kodu = '" +
                       m_stok[1] + "' BEGIN SELECT RAISE(ABORT, 'sepet kilitli'); END")
            .execute();
        QVERIFY_THROWS_EXCEPTION(std::exception, moveArrivalsToBasket(db(), m_cari, keys, writer));
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM tb_stoktakiplistesi WHERE CARI_KODU = :C", {{"C", m_cari}}).toInt(),
            3);
        QCOMPARE(scalar("SELECT miktar FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S",
                        {{"C", m_cari}, {"S", m_stok[0]}})
                     .toDouble(),
                 3.0);
        // Dropped before the real move so the trigger does not affect the later inserts.
        Call(db(), "DROP TRIGGER temp.tr_sepet_hata").execute();

        QCOMPARE(moveArrivalsToBasket(db(), m_cari, keys, writer), 2);
        QCOMPARE(scalar("SELECT miktar || sp_not FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S",
                        {{"C", m_cari}, {"S", m_stok[0]}})
                     .toString(),
                 QStringLiteral("5.0eski"));
        QCOMPARE(scalar("SELECT miktar FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S",
                        {{"C", m_cari}, {"S", m_stok[1]}})
                     .toDouble(),
                 10.0);
        // Only the unticked third item is still offered as an arrival.
        QCOMPARE(column(arrivals(db(), m_cari), "stok_kodu"), QStringList{m_stok[2]});
        // A second run over the same keys finds nothing left to move.
        QCOMPARE(moveArrivalsToBasket(db(), m_cari, keys, writer), 0);
        Call(db(), "DELETE FROM tb_stoktakiplistesi").execute();
    }

    // The hourly check runs again after a failure; the failure is logged.
    void arrivalCheckKeepsRunning_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("check fails") << true;
        QTest::newRow("check succeeds") << false;
    }
    void arrivalCheckKeepsRunning() {
        QFETCH(bool, fails);
        QStringList logged;
        bool timerStoppedMeanwhile = false;
        // The callback needs the object it is passed to, so the pointer is set just after
        // construction.
        ArrivalCheck* self = nullptr;
        ArrivalCheck check(
            [&] {
                // Records whether the timer is stopped while the check runs. The nonexistent table
                // makes the check throw in the failing data row.
                timerStoppedMeanwhile = !self->timer().isActive();
                if (fails)
                    Call(db(), "SELECT * FROM tablo_yok").open();
            },
            [&](const QString& text) { logged << text; });
        self = &check;
        check.start();
        check.run();
        QVERIFY(timerStoppedMeanwhile);
        QVERIFY(check.timer().isActive());
        // 3600000 ms is 60 * 60 * 1000, one hour.
        QCOMPARE(check.timer().interval(), 3600000);
        QCOMPARE(logged.size(), fails ? 1 : 0);
    }
};

// Runs the suite without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(tst_Balances)
#include "tst_Balances.moc"
