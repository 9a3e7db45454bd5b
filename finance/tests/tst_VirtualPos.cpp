/*
 * Checks the page-free rules behind the virtual POS: how payment addresses are built, which
 * request numbers are accepted, how direct payment requests are numbered and stored, the one-shot
 * load guard, which receipts and alerts are read, who gets alerts, when the second payment system
 * is offered, and which bank accounts are listed. All database cases run against one test server
 * seeded once. Later tests can see rows written by earlier ones.
 */
#include "agingfixture.h"
#include "finance/virtualpos.h"
#include "login/programuser.h"
#include "testsupport/testserver.h"

#include <QTest>

class tst_VirtualPos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Gives the customers, including C1's name, that the receipt query joins in.
    void initTestCase() { seedAgingFixture(m_server); }

    // The first address appends the payment path and the order number as the query to the base
    // address. The second fills in the user and customer codes and sends zero amount and order
    // number.
    void addresses() {
        QCOMPARE(finance::paymentAddress("https://pos.example/", 42),
                 QString("https://pos.example/Home/IndexNewLite?SiparisOnNo=42"));
        QCOMPARE(
            finance::secondPaymentAddress("https://pay.example/", "P1", "C1"),
            QString(
                "https://pay.example/sanalpos3?Tutar=0&SabitTutar=false&KullId=P1&CariKod=C1&SiparisNo=0"));
    }

    // A request the server did not number opens no payment page.
    void unnumberedRequestIsRefused_data() {
        // The ODEMENO value as the server hands it back.
        QTest::addColumn<QVariant>("odemeNo");
        QTest::addColumn<int>("number"); // 0: refused
        // Null, zero and non-numeric values each throw PaymentRequestError; only a positive number
        // comes back unchanged.
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("zero") << QVariant(0) << 0;
        QTest::newRow("text") << QVariant("x") << 0;
        QTest::newRow("number") << QVariant(17) << 17;
    }
    void unnumberedRequestIsRefused() {
        QFETCH(QVariant, odemeNo);
        QFETCH(int, number);
        if (number == 0)
            QVERIFY_THROWS_EXCEPTION(finance::PaymentRequestError, finance::paymentNumber(odemeNo));
        else
            QCOMPARE(finance::paymentNumber(odemeNo), number);
    }

    // Two direct requests in a row get consecutive numbers. The stored row carries the
    // direct-payment note, the customer as sender and a zero amount.
    void directRequestIsRegistered() {
        login::TProgramUser dealer = agingDealer("C1");
        const int first = finance::requestDirectPayment(m_server.db(), dealer, "C1");
        const int second = finance::requestDirectPayment(m_server.db(), dealer, "C1");
        QVERIFY(first > 0);
        QCOMPARE(second, first + 1);
        QCOMPARE(m_server
                     .scalar("SELECT SIPARIS_NOT || '/' || GONDEREN_ID || '/' || TUTAR FROM TB_ODEMEISTEK "
                             "WHERE ODEMENO = :n",
                             {{"n", first}})
                     .toString(),
                 QString("DIREK POS/C1/0.0"));
    }

    // The tab's one-shot flag: a show after the order redirect registers nothing, the next does; a
    // show or refresh while the requested page still loads registers no second request.
    void oneRequestPerPageLoad() {
        // The sequence below walks every state: a redirect skips exactly one direct load, a direct
        // load blocks others until loadFinished, and after that one more may start.
        finance::PosPageLoad load;
        load.markRedirected();
        QVERIFY(!load.beginDirectLoad()); // the order's page stays
        // The skipped load also clears the redirect mark, so the one-shot skip does not carry
        // over.
        QVERIFY(!load.redirected());
        QVERIFY(load.beginDirectLoad());
        QVERIFY(!load.beginDirectLoad()); // shown again quickly
        QVERIFY(!load.beginDirectLoad()); // refresh during the load
        load.loadFinished();
        QVERIFY(load.beginDirectLoad());
    }

    void receiptsAndAlerts() {
        // Starts from an empty table so the row counts below depend only on these four rows.
        m_server.exec("DELETE FROM TB_SANALPOSISLEM");
        // Of the rows for C1, two succeed: A, already reported, and B, not yet reported. X failed
        // and is unreported. C is another customer's.
        m_server.exec(
            "INSERT INTO TB_SANALPOSISLEM (CARI_KOD, ISLEMTARIHI, ISLEMNO, KARTNO, TUTAR, BASARILI, "
            "BILDIRILDI) VALUES ('C1', '2026-01-02 10:00:00', 'B', '5400 61** **** 1234', 1234.5, 1, 0), "
            "('C1', '2026-01-01 09:00:00', 'A', '4000 12** **** 9876', 80, 1, 1), "
            "('C1', '2026-01-03 09:00:00', 'X', '', 99, 0, 0), "
            "('C2', '2026-01-04 09:00:00', 'C', '', 10, 1, 1)");
        const core::db::ResultSet receipts = finance::posReceipts(m_server.db(), "C1");
        QCOMPARE(receipts.rowCount(), 2); // the failed payment is no receipt
        // Receipts come oldest first, so A, dated before B, is row 0.
        QCOMPARE(receipts.field(0, receipts.columnIndex("ISLEMNO")).asString(), QString("A"));
        QCOMPARE(receipts.field(1, receipts.columnIndex("KARTNO")).asString(),
                 QString("5400 61** **** 1234"));
        QCOMPARE(receipts.field(1, receipts.columnIndex("CARI_ISIM")).asString(), QString("Birinci Oto"));

        // Only B is successful and unreported. Its amount, 1234.5, is shown in the Turkish format
        // with the TL payment suffix.
        const auto alert = finance::nextPosAlert(m_server.db());
        QVERIFY(alert);
        QCOMPARE(alert->message, QString("C1 Birinci Oto"));
        QCOMPARE(alert->count, QString("1.234,50 TL Ödeme"));
        // Reading an alert marks it as reported, so a second call finds none.
        QVERIFY(!finance::nextPosAlert(m_server.db())); // told once
    }

    void whoGetsPaymentAlerts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<bool>("alerted");
        // Only a user of type 2 with PosMessage set gets alerts; a salesman with it set gets none.
        QTest::newRow("staff with messages") << 2 << true << true;
        QTest::newRow("staff without") << 2 << false << false;
        QTest::newRow("salesman with messages") << 1 << true << false;
    }
    void whoGetsPaymentAlerts() {
        QFETCH(int, type);
        QFETCH(bool, messages);
        QFETCH(bool, alerted);
        login::TProgramUser user = agingSalesman("", type);
        user.PosMessage = messages;
        QCOMPARE(finance::receivesPosAlerts(user), alerted);
    }

    void secondSystemOnlyWhenActive() {
        // No row at all, then an inactive row, both give no second system; only after ISAKTIF is
        // set is the address returned.
        QVERIFY(!finance::secondPaymentSystem(m_server.db()));
        m_server.exec(
            "INSERT INTO TB_SNLPS_DIGERODEMESISTEMLERI VALUES ('ZORVENTAL', 0, 'https://pay.example/')");
        QVERIFY(!finance::secondPaymentSystem(m_server.db()));
        m_server.exec("UPDATE TB_SNLPS_DIGERODEMESISTEMLERI SET ISAKTIF = 1");
        QCOMPARE(finance::secondPaymentSystem(m_server.db()), std::optional<QString>("https://pay.example/"));
    }

    void bankAccountsInUse() {
        // The inactive bank is left out, and the rest come ordered by SIRA, so B1 comes before B2
        // although it was inserted second.
        m_server.exec("INSERT INTO TB_BANKA (banka_adi, SIRA, AKTIF) VALUES ('B2', 2, 1), ('B1', 1, 1), "
                      "('Eski', 0, 0)");
        const core::db::ResultSet banks = finance::bankAccounts(m_server.db());
        QCOMPARE(banks.rowCount(), 2);
        QCOMPARE(banks.field(0, 0).asString(), QString("B1"));
    }

private:
    // One server shared by every test, seeded once in initTestCase.
    testsupport::TestServer m_server;
};

QTEST_GUILESS_MAIN(tst_VirtualPos)
#include "tst_VirtualPos.moc"
