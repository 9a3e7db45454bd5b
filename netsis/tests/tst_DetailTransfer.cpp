/*
 * Drives the order detail dialog end to end against a demo server whose ERP side is an
 * EmbeddedKernel on the same database. transferOnce places a two-item order from the customer's
 * basket, opens TFrmSiparisDetay with a transfer context, fills the form, clicks the transfer
 * button and checks the ERP document and the order row. editDuringATransfer calls OrderTransfer
 * directly and uses its point hook to try an edit while the transfer holds the order. Prompts go
 * to a ScriptedPrompts installed for the whole run, so an answer must be queued before each action
 * that asks a question. initTestCase picks the customer, the two items and the staff user's ERP
 * login that every test shares.
 */
#include "core/db/call.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/ui/approvaltransfer.h"
#include "orders/ui/siparisdetay.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/placedorder.h"
#include "testsupport/queries.h"
#include "testsupport/scriptedprompts.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using core::db::Call;
using orders::ui::TFrmSiparisDetay;

// "Netsis'e Aktar" of the order detail through the exactly-once transfer into the embedded ERP.
class tst_DetailTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    // Installed as the prompt service for the whole run and removed in cleanupTestCase; it records
    // each message and hands out queued answers.
    testsupport::ScriptedPrompts m_prompts;
    login::TProgramUser m_user;
    core::TProperties m_settings;
    QString m_cari;
    QStringList m_stok;

    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(m_server->db(), sql, values);
    }

    // A waiting order of the customer placed from its basket, holding two items.
    int placeOrder() {
        // The basket is emptied first so the order holds exactly the two rows inserted below,
        // whatever an earlier test left for this customer.
        Call(m_server->db(), "DELETE FROM tb_sepet WHERE cari_kodu = :C").bind("C", m_cari).execute();
        for (const QString& stok : std::as_const(m_stok))
            Call(m_server->db(), "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, kayit_id, "
                                 "terminal_no, sp_onay) VALUES (:C, :S, 2, 'H', :C, 1, 1)")
                .bind("C", m_cari)
                .bind("S", stok)
                .execute();
        // Returns the new order number; the tests require it to be positive.
        return testsupport::placeDealerBasket(m_server->db(), m_cari);
    }

    // Each factory captures the QSqlDatabase handle by value, but the user and properties are
    // pointers to members, so the dialog must not outlive this test object. FormShow is called by
    // hand to load the order as showing the form would.
    std::unique_ptr<TFrmSiparisDetay> openDetail(int siparisNo) {
        const QSqlDatabase db = m_server->db();
        netsis::ui::ApprovalTransferContext transfer;
        transfer.db = [db] { return db; };
        transfer.user = &m_user;
        // Every call makes a fresh EmbeddedKernel on the test database, so the transfer writes its
        // ERP document into tables this test can query.
        transfer.kernel = [db]() -> std::unique_ptr<netsis::IKernel> {
            return std::make_unique<netsis::EmbeddedKernel>(db);
        };
        // Series "A" and company "DEMO", the same pair editDuringATransfer gives OrderTransfer.
        transfer.settings = [] {
            netsis::TransferSettings s;
            s.seriNo = QStringLiteral("A");
            s.aktarimSirketi = QStringLiteral("DEMO");
            return s;
        };
        orders::ui::OrderDetailContext context;
        context.db = [db] { return db; };
        context.user = &m_user;
        context.properties = &m_settings;
        context.transfer = netsis::ui::detailTransfer(transfer);
        auto dialog = std::make_unique<TFrmSiparisDetay>(std::move(context), siparisNo);
        dialog->FormShow();
        return dialog;
    }

    // Counts ERP order headers (FTIRSIP '6') whose ACIKLAMA holds the program order number as
    // text; exactly-once means this stays 1 after repeated transfers.
    int erpDocuments(int siparisNo) const {
        return scalar("SELECT COUNT(*) FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND ACIKLAMA = :R",
                      {{"R", QString::number(siparisNo)}})
            .toInt();
    }

private Q_SLOTS:
    void initTestCase() {
        core::PromptService::install(&m_prompts);
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("detailtransfer"));
        // The customer must exist both in the program's TB_CARISABIT and the ERP's TBLCASABIT,
        // otherwise the transfer has no ERP account to write to.
        m_cari = scalar("SELECT c.cari_kod FROM TB_CARISABIT c JOIN TBLCASABIT e ON e.CARI_KOD = c.cari_kod "
                        "ORDER BY c.cari_kod LIMIT 1")
                     .toString();
        QVERIFY(!m_cari.isEmpty());
        // Two items known to both stock tables with a positive first sale price; exactly two are
        // required so the order has two lines.
        Call s(m_server->db(), "SELECT E.STOK_KODU FROM TBLSTSABIT E JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                               "E.STOK_KODU WHERE E.SATIS_FIAT1 > 0 ORDER BY E.STOK_KODU LIMIT 2");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        QCOMPARE(m_stok.size(), 2);
        m_user.KullaniciKodu = server::demodata::logins::kStaff;
        m_user.KullaniciTipi = 2;
        Call u(m_server->db(),
               "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
        u.bind("K", m_user.KullaniciKodu).open();
        // The ERP login comes from the salesman row for this user; the stored password goes
        // through core::Decode64 before use.
        m_user.TicarisetUser = u.value(0).toString();
        m_user.TicarisetPassword = core::Decode64(u.value(1).toString());
    }
    void cleanupTestCase() {
        // The prompt service is cleared before the server goes, so no prompt can reach a destroyed
        // ScriptedPrompts.
        core::PromptService::install(nullptr);
        m_server.reset();
    }

    // The typed number, the dialog's date and the reply reach the ERP document and the order; the
    // order is then neither transferred again nor changed.
    void transferOnce() {
        const int no = placeOrder();
        QVERIFY(no > 0);
        auto dialog = openDetail(no);
        // One detail line per basket item.
        QCOMPARE(dialog->lines().rowCount(), 2);
        dialog->findChild<QLineEdit*>("edtNetsisSiparisNo")->setText("D00000000000123");
        dialog->findChild<QDateEdit*>("dtpTarih")->setDate(QDate(2026, 12, 1));
        dialog->findChild<QPlainTextEdit*>("memCevap")->setPlainText("İkinci kalem hafta sonu gelir.");
        // The transfer asks for confirmation first; without this queued answer the click would not
        // go ahead.
        m_prompts.answerQuestion(true);
        dialog->findChild<QPushButton*>("actTicari")->click();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş hatasız bir şekilde Netsis'e aktarıldı...");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(erpDocuments(no), 1);
        // substr keeps the first 10 characters of TARIH, e.g. "2026-12-01 00:00:00" becomes
        // "2026-12-01", so only the dialog's date is compared.
        QCOMPARE(
            scalar("SELECT FATIRS_NO || ' ' || substr(TARIH, 1, 10) FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND "
                   "ACIKLAMA = :R",
                   {{"R", QString::number(no)}})
                .toString(),
            "D00000000000123 2026-12-01");
        // After the transfer onaylanmis is 'E', entegre_no is the typed document number and
        // siparis_yanit is the reply text.
        QCOMPARE(
            scalar("SELECT onaylanmis || ' ' || entegre_no || ' ' || siparis_yanit FROM tb_siparis WHERE "
                   "siparis_no = :N",
                   {{"N", no}})
                .toString(),
            "E D00000000000123 İkinci kalem hafta sonu gelir.");

        // A new dialog on the same order; the second click must be refused and the document count
        // must stay 1.
        auto again = openDetail(no);
        m_prompts.answerQuestion(true);
        again->findChild<QPushButton*>("actTicari")->click();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş sisteme aktarılmış tekrar aktaramazsınız..");
        QCOMPARE(erpDocuments(no), 1);

        // Selects the first line before the delete action, which then must be refused and leave
        // both lines in place.
        again->grid()->setCurrentIndex(again->lines().index(0, 1));
        m_prompts.answerQuestion(true);
        again->findChild<QAction*>("mnSatirSil")->trigger();
        QCOMPARE(m_prompts.lastMessage(), "Sipariş başka bir kullanıcı tarafından değiştirildi.");
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_siparisdetay WHERE siparis_no = :N", {{"N", no}}).toInt(),
                 2);
    }
    // An edit that comes while a transfer holds the order is refused, so the ERP document has the lines
    // the order keeps; once transferred the order takes no edit either.
    void editDuringATransfer() {
        const int no = placeOrder();
        const QSqlDatabase db = m_server->db();
        netsis::TransferSettings settings;
        settings.seriNo = QStringLiteral("A");
        settings.aktarimSirketi = QStringLiteral("DEMO");
        netsis::OrderTransfer transfer(
            db, [db] { return std::make_unique<netsis::EmbeddedKernel>(db); }, m_user, settings);
        // A second writer on the same database, standing for another user editing the order while
        // it transfers.
        orders::OrderDetail store(db, m_user.KullaniciKodu);
        // The order's first detail line, the one with the lowest inckeyno.
        const qint64 line =
            scalar("SELECT MIN(inckeyno) FROM tb_siparisdetay WHERE siparis_no = :N", {{"N", no}})
                .toLongLong();
        QStringList refused;
        // The hook runs at each transfer point; only at Claimed and DocumentBuilt does it try to
        // set that line's quantity to 9, and each refusal records the point's name, so the
        // comparison below needs both refusals in that order.
        transfer.setPointHook([&](netsis::TransferPoint point) {
            if (point != netsis::TransferPoint::Claimed && point != netsis::TransferPoint::DocumentBuilt)
                return;
            try {
                store.updateLine(no, line, orders::LineChange{9, {}});
            } catch (const orders::OrderChangedError&) {
                refused << netsis::pointName(point);
            }
        });
        netsis::TransferRequest request;
        request.siparisNo = no;
        // The refused edits must not stop the transfer itself.
        QCOMPARE(transfer.transfer(request).status, netsis::TransferOutcome::Transferred);
        QCOMPARE(refused, QStringList({"claimed", "document built"}));
        QVERIFY_THROWS_EXCEPTION(orders::OrderChangedError,
                                 store.updateLine(no, line, orders::LineChange{9, {}}));
        // The document's quantities are the order's.
        QCOMPARE(
            scalar(
                "SELECT group_concat(T.STHAR_GCMIK, ',') FROM TBLSIPATRA T JOIN TBLSIPAMAS M ON M.FATIRS_NO "
                "= "
                "T.FISNO AND M.SUBE_KODU = T.SUBE_KODU AND M.FTIRSIP = T.STHAR_FTIRSIP WHERE M.FTIRSIP = '6' "
                "AND M.ACIKLAMA = :R",
                {{"R", QString::number(no)}})
                .toString(),
            scalar("SELECT group_concat(miktar, ',') FROM tb_siparisdetay WHERE siparis_no = :N", {{"N", no}})
                .toString());
    }
};

// QTEST_MAIN, since the dialog needs a widget application.
QTEST_MAIN(tst_DetailTransfer)
#include "tst_DetailTransfer.moc"
