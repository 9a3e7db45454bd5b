/*
 * Drives the order balance windows and the follow list against a demo server. initTestCase picks a
 * customer that has a salesman and three stock items, seeds one ERP order with two open lines for
 * the first two items, and sets up the salesman, staff and dealer users.
 * cancelAndShipThroughTheOffice has the salesman mark one line for cancelling and one for
 * shipping. The office then handles both through closing and merge dialogs, which the test runs
 * inline through the page's callbacks. followedItemArrivesAndGoesIntoTheBasket uses the third
 * item, which the order does not touch.
 */
#include "core/db/call.h"
#include "core/db/resultmodel.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/ui/siparisbirlestirme.h"
#include "netsis/ui/sipariskapatma.h"
#include "orders/balances.h"
#include "orders/ui/siparisbakiye.h"
#include "orders/ui/takiplistesi.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using core::db::Call;
using namespace netsis;
using testsupport::screenshot;

// The balances and the follow list through their windows: a salesman marks a customer's open balances,
// the office closes one and ships the other, a dealer's followed item arrives and goes into the basket.
class tst_BalanceWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    // Filled in initTestCase. The salesman is tied to the customer and its salesman code, the
    // staff user has the ERP login read from TB_PLASIYER, and the dealer logs in with the customer
    // code.
    login::TProgramUser m_salesman, m_staff, m_dealer;
    // Shared by every page through services; serial "I" with automatic numbering is set in
    // initTestCase.
    core::TProperties m_settings;
    QString m_cari;
    // The first two codes are the seeded order lines; the third is only used by the follow test.
    QStringList m_stok;

    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }
    void setStock(const QString& stok, double amount) { testsupport::setStock(db(), stok, amount); }
    // The services keep pointers to user and m_settings, so both must outlive the page; members of
    // the test object do.
    login::PageServices services(login::TProgramUser& user) {
        const QSqlDatabase database = db();
        login::PageServices s;
        s.db = [database] { return database; };
        s.user = &user;
        s.properties = &m_settings;
        return s;
    }
    // Context for the office's ERP dialogs: the staff user, a kernel over the same demo database,
    // and transfer company "DEMO".
    template <class Context> Context erpContext() {
        auto context = login::pageContext<Context>(services(m_staff));
        const QSqlDatabase database = db();
        context.kernel = [database]() -> std::unique_ptr<IKernel> {
            return std::make_unique<EmbeddedKernel>(database);
        };
        context.settings = [] {
            TransferSettings s;
            s.aktarimSirketi = QStringLiteral("DEMO");
            return s;
        };
        return context;
    }
    // Selects whole rows, one per model row, through each row's first cell.
    static void selectAll(QTableView* grid) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // One FISNO per open balance line in 2026, so the two lines of the seeded order appear as the
    // same number twice.
    QStringList openOrders() const {
        const auto rows = orders::customerBalances(db(), m_cari, QDate(2026, 1, 1), QDate(2026, 12, 31));
        QStringList lines;
        for (int r = 0; r < rows.rowCount(); ++r)
            lines << rows.at(r, rows.columnIndex("FISNO")).toString();
        return lines;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("balancewindows"));
        // The customer must exist in both the program and ERP customer tables and have a salesman;
        // the lowest code is used.
        m_cari = scalar("SELECT c.cari_kod FROM TB_CARISABIT c JOIN TBLCASABIT e ON e.CARI_KOD = c.cari_kod "
                        "WHERE c.PLASIYER_KODU <> '' ORDER BY c.cari_kod LIMIT 1")
                     .toString();
        // Clears the customer's earlier order lines, so only the two seeded ones can be open.
        Call(db(), "DELETE FROM TBLSIPATRA WHERE STHAR_ACIKLAMA = :C").bind("C", m_cari).execute();
        // Items present in both stock tables, not supplier items and with an empty OZEL_DURUM.
        Call s(db(),
               "SELECT E.STOK_KODU FROM TBLSTSABIT E JOIN TB_STOKSABIT S ON S.STOK_KODU = E.STOK_KODU WHERE "
               "S.TEDARIKCI_STOK = 0 AND S.OZEL_DURUM = '' ORDER BY E.STOK_KODU LIMIT 3");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        // The tests index m_stok up to 2, so fewer than three items stops the run here.
        QCOMPARE(m_stok.size(), 3);
        // An ERP order of the customer with two open lines.
        Call(
            db(),
            "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA) VALUES "
            "(0, '6', 'BAKIYE000000001', :C, '2026-10-01 00:00:00', 2, '0')")
            .bind("C", m_cari)
            .execute();
        // Two lines of the same order, numbered 1 and 2 in STRA_SIPKONT, each for 6 units at a net
        // price of 100.
        for (int i = 0; i < 2; ++i) {
            Call(
                db(),
                "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                "STHAR_TARIH, "
                "STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_BF, STHAR_ACIKLAMA, "
                "STHAR_CARIKOD, DEPO_KODU) VALUES (0, 'BAKIYE000000001', '6', :K, :S, '2026-10-01 00:00:00', "
                "'C', 'H', 6, 2, 100, 120, :C, :C, 1)")
                .bind("K", i + 1)
                .bind("S", m_stok[i])
                .bind("C", m_cari)
                .execute();
            // Stock of 50 for each item, so the shipment has goods to send.
            setStock(m_stok[i], 50);
        }
        m_salesman.Plasiyermi = QStringLiteral("E");
        m_salesman.KullaniciTipi = 1;
        m_salesman.CariKodu = m_cari;
        m_salesman.PlasiyerKodu = m_salesman.CariPlasiyerKodu =
            scalar("SELECT PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :C", {{"C", m_cari}}).toString();
        m_staff.KullaniciKodu = server::demodata::logins::kStaff;
        m_staff.KullaniciTipi = 2;
        m_staff.Plasiyermi = QStringLiteral("E");
        m_staff.PlasiyerKodu = QStringLiteral("MRK");
        Call u(db(), "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
        u.bind("K", m_staff.KullaniciKodu).open();
        m_staff.TicarisetUser = u.value(0).toString();
        m_staff.TicarisetPassword = core::Decode64(u.value(1).toString());
        // The dealer's user code is the customer code itself.
        m_dealer.CariKodu = m_dealer.KullaniciKodu = m_cari;
        m_settings.SeriNo = QStringLiteral("I");
        m_settings.SeriOtomatik = true;
    }
    void cleanupTestCase() { m_server.reset(); }

    void cancelAndShipThroughTheOffice() {
        testsupport::ScriptedPrompts prompts;
        // The salesman's balances tab, then his marks.
        auto context = login::pageContext<orders::ui::BalanceContext>(services(m_salesman));
        orders::ui::SiparisBakiyePage page(context);
        page.resize(1200, 400);
        page.show();
        QVERIFY(page.islemButton()->isVisible());
        QCOMPARE(openOrders(), (QStringList{"BAKIYE000000001", "BAKIYE000000001"}));
        QCOMPARE(page.model().rowCount(), 2);
        screenshot(page, QStringLiteral("siparis_bakiyeleri"));

        orders::ui::TfrmSiparisBakiyeIslem islem(services(m_salesman),
                                                 orders::transactionRows(page.model().result()), false);
        islem.show();
        // Row 0 is marked for cancelling and row 1 for shipping, each with its reason text.
        islem.setRow(0, orders::BalanceAction::Cancel, QStringLiteral("Müşteri istemiyor"));
        islem.setRow(1, orders::BalanceAction::Ship, QStringLiteral("Eldeki kadar gönderilsin"));
        QCOMPARE(islem.amountLabel()->text(), QStringLiteral("Seçilenlerin Tutarı : 400,00"));
        screenshot(islem, QStringLiteral("siparis_bakiye_islem"));
        // Scripted "yes" for the save confirmation.
        prompts.answerQuestion(true);
        QVERIFY(islem.btnKaydetClick());

        // The office: the cancel request through the closing dialog, the shipment through the merge.
        auto support = login::pageContext<orders::ui::BalanceTransactionsContext>(services(m_staff));
        std::optional<ClosingOutcome> closed;
        // Stands in for the office opening the closing dialog: it runs the dialog inline on the
        // cancel requests and keeps the outcome for the checks after the double click.
        support.openClosing = [&](const QString& cari) {
            ui::TfrmSiparisKapatma dialog(erpContext<ui::OrderClosingContext>());
            dialog.resize(1200, 400);
            dialog.show();
            dialog.presetCancelRequests(cari);
            QCOMPARE(dialog.lines().rowCount(), 1);
            selectAll(dialog.grid());
            screenshot(dialog, QStringLiteral("siparis_kapatma"));
            prompts.answerQuestion(true);
            closed = dialog.btnSiparisleriKapatClick();
        };
        bool merged = false;
        // Same for the merge: the shipment request becomes a dispatch for the single balance line.
        support.openMerge = [&](const QString& cari) {
            auto mergeContext = erpContext<ui::OrderMergeContext>();
            ui::TfrmSiparisBirlestirme dialog(std::move(mergeContext));
            dialog.presetBalance(cari);
            QCOMPARE(dialog.lines().rowCount(), 1);
            selectAll(dialog.grid());
            prompts.answerQuestion(true);
            dialog.btnIrsaliyeOlusturClick();
            merged = true;
        };
        orders::ui::SiparisBakiyeIslemPage transactions(std::move(support));
        QVERIFY(transactions.btnYenileClick());
        // The demo may hold other requests; only the two of the seeded order are checked.
        QList<int> ours;
        for (int r = 0; r < transactions.model().rowCount(); ++r)
            if (transactions.model().value(r, "siparis_no").toString() == QLatin1String("BAKIYE000000001"))
                ours << r;
        QCOMPARE(ours.size(), 2);
        QCOMPARE(transactions.model().value(ours[0], "islem_adi").toString(), QStringLiteral("İptal Et"));
        // Double-clicking the cancel row goes through openClosing.
        transactions.grdSipBakiyeViewDblClick(ours[0]);
        QVERIFY(closed && closed->closed == 1 && closed->failed.isEmpty());
        QVERIFY(prompts.messages().contains(closed->message()));

        // Searched again after the closing; the last row of the order must now be the shipment
        // request.
        int sevk = -1;
        for (int r = 0; r < transactions.model().rowCount(); ++r)
            if (transactions.model().value(r, "siparis_no").toString() == QLatin1String("BAKIYE000000001"))
                sevk = r;
        QVERIFY(sevk >= 0);
        QCOMPARE(transactions.model().value(sevk, "islem").toString(), QStringLiteral("SEVK"));
        transactions.grdSipBakiyeViewDblClick(sevk);
        QVERIFY(merged);

        // Both lines are closed, and both requests of the order end in state "K".
        QCOMPARE(openOrders(), QStringList());
        QCOMPARE(scalar("SELECT group_concat(durum, '') FROM tb_siparisbakiyeislem WHERE siparis_no = "
                        "'BAKIYE000000001'")
                     .toString(),
                 QStringLiteral("KK"));
        QVERIFY(page.btnSiparisGetirClick());
        QCOMPARE(page.model().rowCount(), 0);
    }

    void followedItemArrivesAndGoesIntoTheBasket() {
        testsupport::ScriptedPrompts prompts;
        const QString stok = m_stok[2];
        // Zero stock, an empty basket and no follow rows, so only what this test does is counted.
        setStock(stok, 0);
        Call(db(), "DELETE FROM tb_sepet WHERE cari_kodu = :C").bind("C", m_cari).execute();
        // Only the item followed here: the demo's own follow rows of the customer may be in stock.
        Call(db(), "DELETE FROM tb_stoktakiplistesi WHERE cari_kodu = :C").bind("C", m_cari).execute();
        orders::ui::TfrmTakipListesiEkle ekle(services(m_dealer), stok, QStringLiteral("Ürün"));
        ekle.quantity()->setValue(3);
        // Following the same item a second time is refused with the "already followed" message.
        QCOMPARE(ekle.btnTakibeEkleClick(), orders::FollowAdd::Added);
        QCOMPARE(ekle.btnTakibeEkleClick(), orders::FollowAdd::AlreadyFollowed);
        QCOMPARE(prompts.lastMessage(), QString::fromUtf8(orders::msg::kTakipteVar));
        // No arrivals while the stock is zero.
        QCOMPARE(orders::arrivals(db(), m_cari).rowCount(), 0);

        setStock(stok, 40); // the goods arrive
        orders::ui::TfrmTakipListesi window(services(m_dealer), orders::arrivals(db(), m_cari));
        window.show();
        QCOMPARE(window.grid()->rowCount(), 1);
        // Without a ticked row nothing goes to the basket and the confirmation message is shown.
        QVERIFY(!window.btnSepeteEkleClick());
        QCOMPARE(prompts.lastMessage(), QString::fromUtf8(orders::msg::kOnaylamalisiniz));
        window.setTicked(0, true);
        screenshot(window, QStringLiteral("takip_listesi_gelenler"));
        QVERIFY(window.btnSepeteEkleClick());
        QCOMPARE(prompts.lastMessage(), QString::fromUtf8(orders::msg::kTakipSepeteEklendi));
        // The basket gets the followed quantity of 3, and the follow row is removed.
        QCOMPARE(scalar("SELECT miktar FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S",
                        {{"C", m_cari}, {"S", stok}})
                     .toDouble(),
                 3.0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_stoktakiplistesi WHERE CARI_KODU = :C AND STOK_KODU = :S",
                        {{"C", m_cari}, {"S", stok}})
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(tst_BalanceWindows)
#include "tst_BalanceWindows.moc"
