/*
 * Drives the "Sipariş Gönder" action of orders::OrderPlacement through a PlacementContext made of
 * lambdas, so each test decides the user, the settings, the totals and the answers, and records
 * what the placement calls. All prompts go to one ScriptedPrompts object, installed as the prompt
 * service for the whole run and cleared and loaded with answers before each press. The data-driven
 * refusal cases check that each stop comes before the database callback is touched. The
 * demo-server case places a real order and then presses again on the emptied basket.
 */
#include "core/db/call.h"
#include "orders/placement.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/scriptedprompts.h"

#include <QTest>

// The checks of "Sipariş Gönder" before anything reaches the server: each refusal shows its message
// and ends the press; nothing after it runs.
class tst_OrderPlacement : public QObject {
    Q_OBJECT

    testsupport::ScriptedPrompts m_prompts;

private Q_SLOTS:
    // Installed once for all test functions; each test clears it before use, so shown prompts and
    // queued answers never carry over from one press to the next.
    void initTestCase() { core::PromptService::install(&m_prompts); }
    // Uninstalls the scripted prompts so the prompt service no longer points at m_prompts once the
    // tests are done.
    void cleanupTestCase() { core::PromptService::install(nullptr); }

    // Each row arms some of the gates; questions lists the yes/no questions expected, in order,
    // and answers holds the replies queued for them; message is the last message shown, empty when
    // a refused question ends the press without one.
    void refusals_data() {
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<bool>("mayOrder");
        QTest::addColumn<bool>("minimum");  // a minimum order amount of 500
        QTest::addColumn<bool>("cargo");    // the customer pays transport below 1000
        QTest::addColumn<bool>("branches"); // several shipment places
        QTest::addColumn<QString>("durumu");
        QTest::addColumn<bool>("invoiceLock");
        QTest::addColumn<bool>("fullLock");
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("message");

        // noTick is the message from the ticked-stock check reached after all these gates, so rows
        // that expect it prove the earlier gates let the press through.
        const QString none;
        const QString noTick = "Sipariş geçmek için en az bir tane stok işaretlemelisiniz...";
        QTest::newRow("no ordering right") << "H" << false << false << false << false << none << false
                                           << false << 100.0 << QList<bool>{} << QStringList{}
                                           << "Terminal Yetkileri Kısıtlanmış Sipariş Gönderme Hakkınız "
                                              "bulunmamaktadır..";
        QTest::newRow("dealer below the minimum")
            << "H" << true << true << false << false << none << false << false << 100.0 << QList<bool>{}
            << QStringList{} << "En az 500 TL";
        // The salesman flag "E", with the minimum armed and a total of 0, still reaches noTick, so
        // the minimum amount does not stop a salesman.
        QTest::newRow("salesman below the minimum goes on")
            << "E" << true << true << false << false << none << false << false << 0.0 << QList<bool>{}
            << QStringList{} << noTick;
        // A total of 100 is below the cargo amount of 1000 set in refusals(), so KargoLimitMesaj
        // is asked; answering no refuses with no further message.
        QTest::newRow("transport refused")
            << "H" << true << false << true << false << none << false << false << 100.0 << QList<bool>{false}
            << QStringList{"Nakliye ücreti alınır"} << none;
        // With several shipment places the question names the place returned by
        // context.shipmentPlace, here "Ankara".
        QTest::newRow("shipment place refused")
            << "H" << true << false << false << true << none << false << false << 100.0 << QList<bool>{false}
            << QStringList{"Sipariş Ankara geçilecek eminmisiniz?"} << none;
        // Durumu "B" with FaturaKilit set refuses with FaturaMesaj; the next row turns the setting
        // off and the same status passes on to noTick.
        QTest::newRow("invoice lock") << "H" << true << false << false << false << "B" << true << false
                                      << 100.0 << QList<bool>{} << QStringList{} << "Fatura kilidi";
        QTest::newRow("invoice lock setting off") << "H" << true << false << false << false << "B" << false
                                                  << false << 0.0 << QList<bool>{} << QStringList{} << noTick;
        // Durumu "C" with TumKilit refuses even a salesman.
        QTest::newRow("full lock") << "E" << true << false << false << false << "C" << false << true << 100.0
                                   << QList<bool>{} << QStringList{} << "Tüm kilit";
        // Both questions answered yes and a total of 0 pass every gate up to the ticked-stock
        // check.
        QTest::newRow("nothing ticked after the questions")
            << "H" << true << false << true << true << none << false << false << 0.0
            << QList<bool>{true, true}
            << QStringList{"Nakliye ücreti alınır", "Sipariş Ankara geçilecek eminmisiniz?"} << noTick;
    }
    void refusals() {
        QFETCH(QString, plasiyermi);
        QFETCH(bool, mayOrder);
        QFETCH(bool, minimum);
        QFETCH(bool, cargo);
        QFETCH(bool, branches);
        QFETCH(QString, durumu);
        QFETCH(bool, invoiceLock);
        QFETCH(bool, fullLock);
        QFETCH(double, total);
        QFETCH(QList<bool>, answers);

        // Only the fields the gates read are set; the rest keep their defaults.
        login::TProgramUser user;
        user.CariKodu = "120.01.001";
        user.Plasiyermi = plasiyermi;
        user.SiparisGecebilme = mayOrder;
        user.KargoLimitAktif = cargo;
        user.Durumu = durumu;
        core::ProgramSettings settings;
        settings.SiparisLimitAktif = minimum;
        settings.SiparisLimitTutar = 500;
        settings.SiparisLimitMesaj = "En az 500 TL";
        settings.KargoLimitTutar = 1000;
        settings.KargoLimitMesaj = "Nakliye ücreti alınır";
        settings.IsCokluSube = branches;
        settings.FaturaKilit = invoiceLock;
        settings.FaturaMesaj = "Fatura kilidi";
        settings.TumKilit = fullLock;
        settings.TumMesaj = "Tüm kilit";

        // Captured by reference in the context lambdas, so after the press they show what the
        // placement did.
        int reloads = 0;
        bool reachedServer = false;
        orders::PlacementContext context;
        // Any call of db marks that the press got as far as the server; in every row this must
        // stay uncalled.
        context.db = [&] {
            reachedServer = true;
            return QSqlDatabase();
        };
        context.user = &user;
        context.settings = &settings;
        context.reloadCustomer = [&] { ++reloads; };
        int warnedAt = -1; // the prompts shown before the overdue warning
        // Records how many prompts had been shown when the warning ran; set against the number of
        // answered questions, this fixes where the warning comes in the order of checks.
        context.overdueWarning = [&] { warnedAt = int(m_prompts.shown().size()); };
        context.grandTotal = [&] { return total; };
        context.basketHasRows = [] { return true; };
        context.tumSepet = [] { return true; };
        context.notes = [] { return QString(); };
        context.clearNotes = [] {};
        context.shipmentPlace = [] { return orders::ShipmentPlace{"Ankara", "12", 2}; };
        context.askOrderInfo = [] { return orders::OrderInfo{}; };
        context.reloadBasket = [] {};
        // Answers are queued in order before the press, and the placement takes them one by one as
        // it asks.
        m_prompts.clear();
        for (bool answer : answers)
            m_prompts.answerQuestion(answer);

        orders::OrderPlacement placement(context);
        QCOMPARE(placement.actHemenSiparis(), orders::OrderPlacement::Outcome::Refused);
        QCOMPARE(reloads, 1); // rights and locks are read afresh first
        QVERIFY(!reachedServer);
        QTEST(m_prompts.questions(), "questions");
        QTEST(m_prompts.lastMessage(), "message");
        // The overdue warning comes after the questions and before the locks, and stops nothing.
        QFETCH(QString, message);
        // Only rows that end at a lock or at the ticked-stock check have passed the questions. For
        // them the warning ran after exactly answers.size() prompts: 2 in the last row, 0 in the
        // lock rows. Earlier refusals never run it and leave -1.
        const bool pastTheQuestions =
            message == "Fatura kilidi" || message == "Tüm kilit" || message.startsWith("Sipariş geçmek için");
        QCOMPARE(warnedAt, pastTheQuestions ? int(answers.size()) : -1);
    }

    // On the demo server: the ticked lines become one order at the basket's total and leave the basket;
    // pressing again finds nothing to order and places nothing; the note is cleared only on success.
    void placesOnceFromTheBasket() {
        testsupport::DemoServer demo(300, QStringLiteral("tst_OrderPlacement"));
        const QSqlDatabase db = demo.db();
        const auto scalar = [&db](const QString& query) {
            core::db::Call call(db, query);
            call.bind("C", server::demodata::logins::kDealer);
            call.open();
            return call.value(0);
        };
        // Clears the dealer's basket and fills it with the first three active, priced items at
        // quantity 2, so the order does not depend on what the demo data left in it.
        core::db::Call(db, "DELETE FROM tb_sepet WHERE cari_kodu = :C")
            .bind("C", server::demodata::logins::kDealer)
            .execute();
        core::db::Call(
            db, "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, kayit_id, terminal_no) "
                "SELECT :C, F.STOK_KODU, 2, 'H', :C, 1 FROM VW_CARIFIYAT F JOIN TB_STOKSABIT S ON "
                "S.STOK_KODU = F.STOK_KODU WHERE F.CARI_KOD = :C AND F.LISTE_FIAT > 0 AND S.AKTIF = 1 "
                "ORDER BY F.STOK_KODU LIMIT 3")
            .bind("C", server::demodata::logins::kDealer)
            .execute();
        // With @TUMU true the procedure totals every basket line; grand is @BRUTTUTAR minus
        // @TOPLAMISK plus @KDV, and it must be positive for the total check below to mean
        // anything.
        core::db::Call totals = core::db::Call::procedure(db, "ap_Sepet");
        totals.bind("@CARIKOD", server::demodata::logins::kDealer)
            .bind("@PLASIYERMI", "H")
            .bind("@PLASIYERKODU", QString())
            .bind("@TERMINALNO", 1)
            .bind("@TUMU", true)
            .open();
        const double grand = totals.output("@BRUTTUTAR").asFloat() - totals.output("@TOPLAMISK").asFloat() +
                             totals.output("@KDV").asFloat();
        QVERIFY(grand > 0);

        login::TProgramUser user;
        user.CariKodu = server::demodata::logins::kDealer;
        user.TerninalNo = 1;
        core::ProgramSettings settings;
        QString notes = "Acele";
        // Stands for the total on screen and is not updated after the order, so the second press
        // still offers the old figure.
        double shownTotal = grand;
        orders::PlacementContext context;
        context.db = [&db] { return db; };
        context.user = &user;
        context.settings = &settings;
        context.reloadCustomer = [] {};
        context.grandTotal = [&] { return shownTotal; };
        context.basketHasRows = [] { return true; };
        context.tumSepet = [] { return true; };
        context.notes = [&] { return notes; };
        context.clearNotes = [&] { notes.clear(); };
        context.shipmentPlace = [] { return orders::ShipmentPlace{"Merkez", "01", 1}; };
        context.askOrderInfo = [] { return orders::OrderInfo{true, "KARGO", {}}; };
        context.reloadBasket = [] {};
        m_prompts.clear();
        orders::OrderPlacement placement(context);
        QCOMPARE(placement.actHemenSiparis(), orders::OrderPlacement::Outcome::Placed);
        QVERIFY(m_prompts.lastMessage().startsWith("Sipariş Başarıyla Kaydedildi ."));
        QVERIFY(notes.isEmpty());
        const int order = placement.lastOrderNo();
        QVERIFY(order > 0);
        // A placed order takes its lines out of the basket.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = :C").toInt(), 0);
        QCOMPARE(scalar("SELECT genel_toplam FROM tb_siparis WHERE siparis_no = " + QString::number(order) +
                        " AND cari_kodu = :C")
                     .toDouble(),
                 grand);
        QCOMPARE(scalar("SELECT siparis_not FROM tb_siparis WHERE siparis_no = " + QString::number(order) +
                        " AND cari_kodu = :C")
                     .toString(),
                 QString("Acele"));

        // A second press (the screen still showing the old total) places nothing and says why.
        notes = "Tekrar";
        // Counted before the second press to prove that press adds no order; the press is expected
        // to end as Failed with the cannot-save message, not as Refused.
        const int orders = scalar("SELECT COUNT(*) FROM tb_siparis WHERE cari_kodu = :C").toInt();
        QCOMPARE(placement.actHemenSiparis(), orders::OrderPlacement::Outcome::Failed);
        QVERIFY(m_prompts.lastMessage().startsWith("Sipariş Kaydedilemedi "));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_siparis WHERE cari_kodu = :C").toInt(), orders);
        // The note is kept because it is cleared only when an order is placed.
        QCOMPARE(notes, QString("Tekrar"));
    }
};

QTEST_MAIN(tst_OrderPlacement)
#include "tst_OrderPlacement.moc"
