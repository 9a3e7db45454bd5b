/*
 * Tests the equivalents order: the rule orders::equivalents::check applies to a quantity and its
 * minimum, the item list orders::equivalents::items returns for a group, and the window
 * TfrmMuadilSiparis built on both. initTestCase picks the lowest-numbered group with at least
 * three active items and changes the minimum of its first two members in the demo database. Every
 * later test therefore sees a minimum of 2 on the first member and none on the second. init
 * empties the basket and resets the user to the dealer as a non-salesman. Windows are driven row
 * by row through the order helper, and results are read back from tb_sepet.
 */
#include "catalog/stocksearch.h"
#include "core/db/call.h"
#include "orders/equivalentorder.h"
#include "orders/ui/muadilsiparis.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using orders::equivalents::Refusal;
using orders::ui::TfrmMuadilSiparis;

using testsupport::screenshot;

// The equivalents order window on the demo catalogue: a group's items with the dealer's prices and
// "Ekle" into the basket.
class tst_EquivalentOrder : public QObject {
    Q_OBJECT

    testsupport::TemporaryMachineSettings m_machine;
    std::unique_ptr<testsupport::DemoServer> m_demo;
    QSqlDatabase m_db;
    login::TProgramUser m_user;
    testsupport::ScriptedPrompts m_prompts;
    QString m_group;       // a group with at least three active items
    QStringList m_members; // its active items in code order

    // Binds every map entry by name before opening; returns the first column of the first row, or
    // a null QVariant when there is none.
    QVariant scalar(const QString& query, const QVariantMap& values = {}) {
        core::db::Call call(m_db, query);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            call.bind(it.key(), it.value());
        call.open();
        return call.isEof() ? QVariant() : call.value(0);
    }
    void exec(const QString& statement, const QVariantMap& values = {}) {
        core::db::Call call(m_db, statement);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            call.bind(it.key(), it.value());
        call.execute();
    }

    // The window is shown so that tests can check it hides once a line is written.
    std::unique_ptr<TfrmMuadilSiparis> makeWindow(const orders::ui::EquivalentColumns& columns = {}) {
        orders::ui::MuadilSiparisContext context;
        context.db = m_db;
        context.user = &m_user;
        context.columns = columns;
        auto window = std::make_unique<TfrmMuadilSiparis>(std::move(context), m_group);
        window->show();
        return window;
    }

    // Searches the code column row by row; returns -1 when the code is not listed.
    static int rowOf(const TfrmMuadilSiparis& window, const QString& code) {
        for (int row = 0; row < window.grid()->rowCount(); ++row)
            if (window.grid()->item(row, TfrmMuadilSiparis::StokKodu)->text() == code)
                return row;
        return -1;
    }
    // Types the quantity into the row's box and presses its "Ekle".
    static void order(TfrmMuadilSiparis& window, int row, int quantity) {
        // The object name checks fail the test before a cast on the wrong widget could yield a
        // null pointer.
        auto* box = window.grid()->cellWidget(row, TfrmMuadilSiparis::Miktar);
        QCOMPARE(box->objectName(), QString("edtMiktar"));
        qobject_cast<QSpinBox*>(box)->setValue(quantity);
        auto* ekle = qobject_cast<QPushButton*>(window.grid()->cellWidget(row, TfrmMuadilSiparis::Ekle));
        QCOMPARE(ekle->objectName(), QString("btnEkle"));
        ekle->click();
    }

private Q_SLOTS:
    void initTestCase() {
        m_demo = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("tst_EquivalentOrder"));
        m_db = m_demo->db();
        core::PromptService::install(&m_prompts);
        // Lowest group number with at least three active items; an empty result fails setup, since
        // the tests index the first two members.
        m_group =
            scalar("SELECT MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0 AND AKTIF = 1 GROUP BY MUADILID "
                   "HAVING COUNT(*) >= 3 ORDER BY MUADILID LIMIT 1")
                .toString();
        QVERIFY(!m_group.isEmpty());
        core::db::Call members(m_db, "SELECT STOK_KODU FROM TB_STOKSABIT WHERE MUADILID = :G AND AKTIF = 1 "
                                     "ORDER BY STOK_KODU");
        // Bound as an integer, the group's number being kept as text in m_group.
        members.bind("G", m_group.toInt()).open();
        for (; !members.isEof(); members.next())
            m_members << members.value(0).toString();
        // The first member is sold in twos, the second has no minimum.
        exec("UPDATE TB_STOKSABIT SET BR1_PAYDA = 2 WHERE STOK_KODU = :K", {{"K", m_members[0]}});
        exec("UPDATE TB_STOKSABIT SET BR1_PAYDA = 0 WHERE STOK_KODU = :K", {{"K", m_members[1]}});
    }
    void init() {
        exec("DELETE FROM tb_sepet");
        m_user = {};
        m_user.CariKodu = server::demodata::logins::kDealer;
        // Non-salesman by default; existingLineKeepsItsValues switches to salesman itself.
        m_user.Plasiyermi = QStringLiteral("H");
        m_user.TerninalNo = 1;
        m_prompts.clear();
    }
    void cleanupTestCase() {
        core::PromptService::install(nullptr);
        m_db = QSqlDatabase();
        m_demo.reset();
    }

    // "Ekle": the quantity rounded up must be a multiple of the minimum rounded up, and at least 1; a
    // minimum of 0 (or below) is no minimum.
    void ekleChecks_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<Refusal>("expected");
        // 5 is not a multiple of 2, so it is refused; the next row's 4 passes.
        QTest::newRow("5 of 2") << 5.0 << 2.0 << Refusal::NotMultipleOfMinimum;
        QTest::newRow("4 of 2") << 4.0 << 2.0 << Refusal::None;
        QTest::newRow("0 of 2") << 0.0 << 2.0 << Refusal::NoQuantity;
        // 1.5 rounds up to 2, a multiple of 2, so it passes.
        QTest::newRow("1.5 of 2: rounded up to 2") << 1.5 << 2.0 << Refusal::None;
        // 1.2 rounds up to 2 and 3 is not a multiple of 2, so it is refused.
        QTest::newRow("3 of 1.2: minimum rounded up to 2") << 3.0 << 1.2 << Refusal::NotMultipleOfMinimum;
        QTest::newRow("3, no minimum") << 3.0 << 0.0 << Refusal::None;
        QTest::newRow("0, no minimum") << 0.0 << 0.0 << Refusal::NoQuantity;
        // A negative minimum counts as none, so 7 passes.
        QTest::newRow("7, minimum below 0") << 7.0 << -4.0 << Refusal::None;
    }
    void ekleChecks() {
        QFETCH(double, quantity);
        QFETCH(double, minimum);
        QFETCH(Refusal, expected);
        // check returns a Refusal value; None means the quantity is accepted.
        QCOMPARE(orders::equivalents::check(quantity, minimum), expected);
    }

    // The group's active items, each with the dealer's net prices as the search shows them; an empty,
    // zero or foreign group number lists nothing, a typed text included.
    void itemsAreTheGroupWithTheSearchPrices() {
        const core::db::ResultSet rows = orders::equivalents::items(m_db, m_user, m_group);
        QStringList codes;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString code = rows.field(r, rows.columnIndex("STOK_KODU")).asString();
            codes << code;
            catalog::SearchCriteria criteria;
            criteria.muadil = m_group;
            criteria.metin = code;
            // Runs the stock search restricted to this group and filtered by the item's code, and
            // its first row is compared with the item.
            const core::db::ResultSet found =
                catalog::runStockSearch(m_db, catalog::kListProcedure, criteria, m_user.CariKodu, false);
            QVERIFY(found.rowCount() > 0);
            // Both the net and the VAT-inclusive net price must match the search exactly, not
            // within a tolerance.
            QCOMPARE(rows.field(r, rows.columnIndex("NETMALIYET")).asFloat(),
                     found.field(0, found.columnIndex("netmaliyet")).asFloat());
            QCOMPARE(rows.field(r, rows.columnIndex("KDVNETMALIYET")).asFloat(),
                     found.field(0, found.columnIndex("KDVNETMALIYET")).asFloat());
        }
        // Equality with m_members, which is in code order and holds active items only, shows that
        // items returns exactly those, in that order.
        QCOMPARE(codes, m_members);
        for (const QString& none :
             {QString(), QString("0"), QString("99999"), QString(m_group + "' OR '1'='1")})
            QCOMPARE(orders::equivalents::items(m_db, m_user, none).rowCount(), 0);
    }

    // The window lists the group with the opener's columns and headers; "Ekle" refuses a quantity that
    // is not a multiple of the minimum with the message, refuses 0 silently, and writes an accepted one
    // into the basket and closes.
    void windowOrdersAnEquivalent() {
        orders::ui::EquivalentColumns columns;
        // The test expects the column with suffix i to follow flag i: Durum1 is hidden by the
        // false second flag, Durum2 shown by the true third.
        columns.stokDurum = {true, false, true};
        // Likewise Bakiye2 is hidden, and Bakiye1 takes the second caption as its header.
        columns.bakiye = {true, true, false};
        columns.bakiyeCaption = {"Merkez", "Ankara", "İzmir"};
        columns.koliAdet = false;
        auto window = makeWindow(columns);
        QCOMPARE(window->objectName(), QString("frmMuadilSiparis"));
        QCOMPARE(window->windowTitle(), QString("Muadil"));
        QTableWidget* grid = window->findChild<QTableWidget*>("grdMuadil");
        QCOMPARE(grid->rowCount(), m_members.size());
        QVERIFY(grid->isColumnHidden(TfrmMuadilSiparis::Durum1));
        QVERIFY(!grid->isColumnHidden(TfrmMuadilSiparis::Durum2));
        QVERIFY(grid->isColumnHidden(TfrmMuadilSiparis::Bakiye2));
        QVERIFY(grid->isColumnHidden(TfrmMuadilSiparis::KoliAdet));
        QCOMPARE(grid->horizontalHeaderItem(TfrmMuadilSiparis::Bakiye1)->text(), QString("Ankara"));
        // Balance cells: green with black text above 0, red with white text otherwise.
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* balance = grid->item(row, TfrmMuadilSiparis::Bakiye);
            // The balance is read from VW_STOKDURUM for the row's item; a balance of exactly 0
            // falls into the red cell with white text.
            const double value = scalar("SELECT STOK_BAKIYE FROM VW_STOKDURUM WHERE STOK_KODU = :K",
                                        {{"K", grid->item(row, TfrmMuadilSiparis::StokKodu)->text()}})
                                     .toDouble();
            QCOMPARE(balance->background().color(), value > 0 ? QColor(121, 255, 121) : QColor(255, 91, 91));
            QCOMPARE(balance->foreground().color(), value > 0 ? QColor(Qt::black) : QColor(Qt::white));
        }
        screenshot(*window, "TfrmMuadilSiparis");

        const int twos = rowOf(*window, m_members[0]);
        QCOMPARE(grid->item(twos, TfrmMuadilSiparis::MinSip)->text(), QString("2"));
        // 5 of a minimum of 2 is refused with one attention message, and the current column moves
        // back to the quantity.
        order(*window, twos, 5);
        QCOMPARE(m_prompts.messages(), QStringList{"Sipariş miktarı minimum adedin katları olmak zorunda"});
        QCOMPARE(m_prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(grid->currentColumn(), int(TfrmMuadilSiparis::Miktar));
        // Quantity 0 is refused without a message; the window stays open and nothing is written.
        order(*window, twos, 0);
        QCOMPARE(m_prompts.messages().size(), 1); // no second message
        QVERIFY(window->isVisible());
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet").toInt(), 0);

        // 4 is a multiple of 2: the line is written, the window hides and its result is Accepted.
        order(*window, twos, 4);
        QVERIFY(window->written());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Accepted));
        core::db::Call line(m_db, "SELECT * FROM tb_sepet");
        line.open();
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.value("cari_kodu").toString(), m_user.CariKodu);
        QCOMPARE(line.value("stok_kodu").toString(), m_members[0]);
        QCOMPARE(line.value("miktar").toDouble(), 4.0);
        // A non-salesman line gets the customer's code as kayit_id and plasiyermi H, with an empty
        // note.
        QCOMPARE(line.value("kayit_id").toString(), m_user.CariKodu);
        QCOMPARE(line.value("plasiyermi").toString(), QString("H"));
        QCOMPARE(line.value("sp_not").toString(), QString());
    }

    // An item already in the basket: its quantity is replaced and its note, special price and extra
    // discount are kept; a salesman's write carries his code. No minimum: any quantity from 1.
    void existingLineKeepsItsValues() {
        // An existing line of the no-minimum member with quantity 9, a note, a special price of
        // 12.5 and an extra discount of 3.
        exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
             "kayit_id, "
             "cep_isk, sp_not, OZELFIYAT) VALUES (:C, :S, 9, 'H', '', 1, :C, 3, 'acil', 12.5)",
             {{"C", m_user.CariKodu}, {"S", m_members[1]}});
        m_user.Plasiyermi = QStringLiteral("E");
        m_user.PlasiyerKodu = server::demodata::logins::kSalesman;
        auto window = makeWindow();
        // 3 is accepted because the second member's minimum is 0, so no message is expected.
        order(*window, rowOf(*window, m_members[1]), 3);
        QVERIFY(m_prompts.messages().isEmpty());
        core::db::Call line(m_db, "SELECT * FROM tb_sepet");
        line.open();
        // One record: the existing line was updated in place, not duplicated.
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.value("miktar").toDouble(), 3.0);
        QCOMPARE(line.value("sp_not").toString(), QString("acil"));
        QCOMPARE(line.value("OZELFIYAT").toDouble(), 12.5);
        QCOMPARE(line.value("cep_isk").toDouble(), 3.0);
        // The update rewrites ownership to the salesman's: plasiyermi E and kayit_id set to his
        // code.
        QCOMPARE(line.value("plasiyermi").toString(), QString("E"));
        QCOMPARE(line.value("kayit_id").toString(), server::demodata::logins::kSalesman);
    }
};

// QTEST_MAIN provides main and runs each private slot, with init before every test.
QTEST_MAIN(tst_EquivalentOrder)
#include "tst_EquivalentOrder.moc"
