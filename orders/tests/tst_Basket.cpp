/*
 * Exercises the basket-entry flow of the order module against a demo server. The rule functions
 * for quantity, box rounding and discount/price conversion are checked table-driven. BasketEntry
 * is then driven end to end through its modal add dialog, with scripted answers to prompts. Each
 * test takes one of eight active items picked in initTestCase, resets its price, units and basket
 * rows with prepareItem, and reads the result back through line(). Dialog steps go through
 * drive(), which queues the test's actions once the dialog opens and rejects it if they leave it
 * visible. Tests that switch shared settings flags switch them back after their add, so later
 * tests see the defaults.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "orders/basket.h"
#include "orders/ui/siparisekle.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using orders::ui::BasketContext;
using orders::ui::BasketEntry;
using orders::ui::TfrmSiparisEkle;
namespace rules = orders::rules;
namespace logins = server::demodata::logins;

// Registers Refusal with the meta-type system so lineChecks_data can use it as a column type and
// QFETCH can read it back.
Q_DECLARE_METATYPE(orders::rules::Refusal)

namespace {

// Saves a PNG of the window into the folder named by SIPARIS_SCREENSHOTS. With the variable unset
// or empty nothing is written, so screenshots are opt-in and a failed save does not fail the test.
void keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // mkpath also creates missing parent folders and succeeds when the folder already exists,
        // so repeated runs reuse it.
        QDir().mkpath(folder);
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
}

// Finds a child by object name and aborts the run with qFatal if it is missing, so a renamed
// control shows up as a clear failure rather than a null dereference inside a test.
template <typename T> T* control(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// One basket line as the server holds it.
struct Line {
    // Number of tb_sepet rows for the item and customer, taken from the window count. 0 also means
    // no row was found, and tests expect 1 to prove there is one line per customer and item.
    int count = 0;
    double miktar = 0;
    // kayit_id holds the user code of the last writer, which the tests compare with the dealer or
    // salesman login.
    QString kayitId, plasiyermi, spNot;
    double cepIsk = 0;
};

} // namespace

// One demo server serves the whole case. Tests share the item list and the two logins set up in
// initTestCase, and some switch flags in m_settings, which every BasketContext reaches by pointer.
class tst_Basket : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    QStringList m_items; // items the dealer can buy, each prepared by the test that uses it
    // Dealer login: customer and user code are the same and no salesman fields are set, so its
    // writes are expected to store H in plasiyermi.
    login::TProgramUser m_dealer;
    // Salesman on the dealer's customer with Plasiyermi E and both CepIsk flags on;
    // salesmanDiscount depends on these for the discount and price fields.
    login::TProgramUser m_salesman;
    // Given by pointer to every context, so a flag a test switches on must be switched off before
    // the test ends.
    core::ProgramSettings m_settings;

    // The demo server's connection, valid only between initTestCase and cleanupTestCase.
    QSqlDatabase db() const { return m_server->db(); }

    // Runs one statement with parameters bound from the map; each key is the bare name of a :NAME
    // placeholder.
    void exec(const QString& sql, const QVariantMap& values = {}) {
        core::db::Call call(db(), sql);
        for (auto it = values.begin(); it != values.end(); ++it)
            call.bind(it.key(), it.value());
        call.execute();
    }

    // Prices, order units, discount limit and warning of an item, and an empty basket for it.
    void prepareItem(const QString& code, double price, int minimum, int box, int limit = 0,
                     const QString& warning = {}) {
        // Resets the price, the order minimum, the box size, the discount limit, the warning and
        // the unit text. The unit ADET shows up in the box question of newLineThroughTheDialog.
        exec("UPDATE TB_STOKSABIT SET DOVIZ_ID = 0, DOVIZ_FIAT = :F, BR1_PAYDA = :M, BR2_PAYDA = :K, "
             "CEPISK_KISIT = :L, UYARI = :U, OLCU_BR1 = 'ADET' WHERE STOK_KODU = :S",
             {{"F", price}, {"M", minimum}, {"K", box}, {"L", limit}, {"U", warning}, {"S", code}});
        // Deleting every basket row of the item, for all customers, lets each test start with no
        // line even when an earlier test or run left one behind.
        exec("DELETE FROM tb_sepet WHERE stok_kodu = :S", {{"S", code}});
    }

    // Reads the basket line of an item for a customer, the dealer by default. COUNT(*) OVER ()
    // puts the total row count on the first row, so a duplicate line shows as count 2 while the
    // other fields come from whichever row is first. With no row every field keeps its default and
    // count is 0.
    Line line(const QString& code, const QString& customer = logins::kDealer) const {
        core::db::Call call(db(),
                            "SELECT COUNT(*) OVER () AS n, miktar, kayit_id, plasiyermi, sp_not, cep_isk "
                            "FROM tb_sepet WHERE stok_kodu = :S AND cari_kodu = :C");
        call.bind("S", code).bind("C", customer).open();
        Line result;
        if (call.isEof())
            return result;
        result.count = call.field("n").asInteger();
        result.miktar = call.field("miktar").asFloat();
        result.kayitId = call.field("kayit_id").asString();
        result.plasiyermi = call.field("plasiyermi").asString();
        result.spNot = call.field("sp_not").asString();
        result.cepIsk = call.field("cep_isk").asFloat();
        return result;
    }

    // Builds the context BasketEntry works with. db is a lambda, so the entry asks for the
    // connection when it needs it. user is stored as a pointer, so the login must outlive the
    // entry. Passing changes counts each basketChanged call.
    BasketContext context(const login::TProgramUser& user, int* changes = nullptr) {
        BasketContext context;
        context.db = [this] { return db(); };
        context.user = &user;
        context.settings = &m_settings;
        if (changes)
            context.basketChanged = [changes] { ++*changes; };
        return context;
    }

    // Runs the actions once the dialog is modal; a dialog the actions leave open is cancelled after,
    // so a failing step cannot keep the test waiting. `opened` tells whether a dialog came at all.
    static void drive(BasketEntry& entry, bool* opened, std::function<void(TfrmSiparisEkle&)> actions) {
        // The hook captures opened by pointer and actions by value and stays set on the entry
        // after drive() returns. The flag is only ever set to true, so a caller that reuses it
        // must clear it first.
        entry.setDialogHook([opened, actions](TfrmSiparisEkle& dialog) {
            *opened = true;
            // The zero timeout lets the hook return so the dialog can enter its modal loop, and
            // the actions then run from inside that loop. The dialog is the timer's context
            // object, so the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, &dialog, [&dialog, actions] {
                actions(dialog);
                if (dialog.isVisible())
                    dialog.reject();
            });
        });
    }

private Q_SLOTS:
    // Starts the demo server and takes the first eight active items in code order. Each test uses
    // one index; earlierOrder and orderBalance reuse items 0 and 1 after prepareItem resets them.
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(60, "tst_Basket");
        core::db::Call call(db(),
                            "SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF = 1 ORDER BY STOK_KODU LIMIT 8");
        for (call.open(); !call.isEof(); call.next())
            m_items << call.field(0).asString();
        // With fewer than eight active items, later indexes into m_items would go out of range, so
        // the run stops here.
        QCOMPARE(m_items.size(), 8);

        m_dealer.CariKodu = logins::kDealer;
        m_dealer.KullaniciKodu = logins::kDealer;
        // Terminal 3 is the value orderBalance expects in the TERMINALNO of the cancel record.
        m_dealer.TerninalNo = 3;
        m_salesman.CariKodu = logins::kDealer;
        m_salesman.KullaniciKodu = logins::kSalesman;
        m_salesman.PlasiyerKodu = logins::kSalesman;
        m_salesman.Plasiyermi = "E";
        m_salesman.KullaniciTipi = 1;
        m_salesman.TerninalNo = 4;
        m_salesman.CepIsk = true;
        m_salesman.CepIskKisit = true;
    }

    void cleanupTestCase() { m_server.reset(); }

    // The checks of "Sepete Ekle" in their order and the box completion.
    void lineChecks_data() {
        // limited says whether the discount limit is enforced. refusal is the first failing check,
        // and asks and storedOnYes only matter when nothing is refused.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("box");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("discount");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<orders::rules::Refusal>("refusal");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<double>("storedOnYes");
        using R = orders::rules::Refusal;
        // Rows for a box of 10 show the rule: a quantity under half a box is left alone, exact
        // multiples such as 10 and 20 pass, and any other quantity asks and rounds up to the next
        // whole box, so 5 and 7 become 10 and 13 becomes 20.
        QTest::newRow("7 of 10: asks, yes 10")
            << 7.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << true << 10.0;
        QTest::newRow("4 of 10: under half")
            << 4.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << false << 4.0;
        QTest::newRow("5 of 10: half asks")
            << 5.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << true << 10.0;
        QTest::newRow("10 of 10") << 10.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << false << 10.0;
        QTest::newRow("20 of 10") << 20.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << false << 20.0;
        QTest::newRow("13 of 10: asks, yes 20")
            << 13.0 << 10 << 1.0 << 0.0 << 0 << false << R::None << true << 20.0;
        // Box sizes 1 and 0 both never ask, so a zero box is a valid input and not a refusal.
        QTest::newRow("box of 1 never asks")
            << 3.0 << 1 << 1.0 << 0.0 << 0 << false << R::None << false << 3.0;
        QTest::newRow("box 0 never asks") << 3.0 << 0 << 1.0 << 0.0 << 0 << false << R::None << false << 3.0;
        // Zero and negative quantities are refused as Quantity before any other check.
        QTest::newRow("quantity 0") << 0.0 << 10 << 1.0 << 0.0 << 0 << false << R::Quantity << false << 0.0;
        QTest::newRow("negative quantity")
            << -5.0 << 1 << 1.0 << 0.0 << 0 << false << R::Quantity << false << -5.0;
        // With a minimum of 5, 12 is refused and 10 passes, so the minimum acts as a required
        // multiple, not a floor. A minimum of 0 means no minimum.
        QTest::newRow("minimum 5: 12")
            << 12.0 << 1 << 5.0 << 0.0 << 0 << false << R::Minimum << false << 12.0;
        QTest::newRow("minimum 5: 10") << 10.0 << 1 << 5.0 << 0.0 << 0 << false << R::None << false << 10.0;
        QTest::newRow("minimum 0: no minimum")
            << 7.0 << 1 << 0.0 << 0.0 << 0 << false << R::None << false << 7.0;
        // The rounded quantity is not held to the minimum again: 6 asks for the box of 10.
        QTest::newRow("minimum 3, box 10: 6")
            << 6.0 << 10 << 3.0 << 0.0 << 0 << false << R::None << true << 10.0;
        // Quantity 12 breaks the minimum and discount 12 breaks the limit 10, and Minimum is the
        // refusal reported, which fixes the order of the checks.
        QTest::newRow("minimum before discount")
            << 12.0 << 1 << 5.0 << 12.0 << 10 << true << R::Minimum << false << 12.0;
        // A discount of 12 over a limit of 10 is refused and exactly 10 passes. With limited false
        // the limit is ignored.
        QTest::newRow("limit 10: 12") << 1.0 << 1 << 1.0 << 12.0 << 10 << true << R::Discount << false << 1.0;
        QTest::newRow("limit 10: 10") << 1.0 << 1 << 1.0 << 10.0 << 10 << true << R::None << false << 1.0;
        QTest::newRow("limit not applied")
            << 1.0 << 1 << 1.0 << 12.0 << 10 << false << R::None << false << 1.0;
    }
    // For a refused row only the refusal is compared. The box question is checked only for
    // accepted rows, and the rounded value only where the question is asked.
    void lineChecks() {
        QFETCH(double, quantity);
        QFETCH(int, box);
        QFETCH(double, minimum);
        QFETCH(double, discount);
        QFETCH(int, limit);
        QFETCH(bool, limited);
        QFETCH(orders::rules::Refusal, refusal);
        QFETCH(bool, asks);
        QFETCH(double, storedOnYes);
        const rules::LineCheck check = rules::checkLine(quantity, minimum, box, discount, limit, limited);
        QCOMPARE(check.refusal, refusal);
        if (refusal == orders::rules::Refusal::None) {
            QCOMPARE(check.asksForBox, asks);
            if (asks)
                QCOMPARE(rules::boxRounded(quantity, box), storedOnYes);
        }
    }

    // Discount and price typed into each other; two decimals, halves to even.
    void prices_data() {
        // direction picks the conversion: discount derives the percent from a typed price on the
        // net price, and price derives the price from a typed percent.
        QTest::addColumn<QString>("direction");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("expected");
        // Worked values: 90 on 100 is 10%, 70 on 80 is (80 - 70) / 80 = 12.5%, and 2 on 3 is
        // 33.333..., kept to two decimals as 33.33.
        QTest::newRow("price 90 on 100") << "discount" << 100.0 << 90.0 << 0.0 << 10.0;
        QTest::newRow("price 70 on 80") << "discount" << 80.0 << 70.0 << 0.0 << 12.5;
        QTest::newRow("price 2 on 3") << "discount" << 3.0 << 2.0 << 0.0 << 33.33;
        // With a net of 0 no percent can be worked out, and the row expects the current discount
        // of 7.5 back.
        QTest::newRow("net 0 keeps discount") << "discount" << 0.0 << 50.0 << 7.5 << 7.5;
        QTest::newRow("discount 12.5 on 80") << "price" << 80.0 << 12.5 << 0.0 << 70.0;
        QTest::newRow("discount 0 on 19.99") << "price" << 19.99 << 0.0 << 0.0 << 19.99;
        // Both rows are exact halves at the third decimal, and the even second digit is kept: one
        // row rounds down and the other up, unlike round-half-up.
        QTest::newRow("half down to even") << "price" << 0.25 << 50.0 << 0.0 << 0.12; // 0.125
        QTest::newRow("half up to even") << "price" << 0.75 << 50.0 << 0.0 << 0.38;   // 0.375
        // A 100% discount gives a price of 0.
        QTest::newRow("discount 100") << "price" << 80.0 << 100.0 << 0.0 << 0.0;
    }
    void prices() {
        QFETCH(QString, direction);
        QFETCH(double, net);
        QFETCH(double, typed);
        QFETCH(double, current);
        QFETCH(double, expected);
        // current goes only to discountFromPrice, the direction that needs a value to keep when
        // net is 0.
        const double result = direction == "discount" ? rules::discountFromPrice(typed, net, current)
                                                      : rules::priceFromDiscount(typed, net);
        QCOMPARE(result, expected);
    }

    // An item without a price, and one the server does not know, open no dialog and write nothing.
    void refusedBeforeTheDialog() {
        const QString code = m_items[0];
        // A price of 0 makes the item one that cannot be ordered.
        prepareItem(code, 0, 1, 1);
        // The test reads the shown messages and questions back from this object and queues answers
        // with answerQuestion.
        testsupport::ScriptedPrompts prompts;
        BasketEntry entry(context(m_dealer));
        bool opened = false;
        // The actions are empty: the hook is set only to learn whether a dialog opens.
        drive(entry, &opened, [](TfrmSiparisEkle&) {});
        QVERIFY(!entry.SiparisEkle(code, orders::kFromList));
        QVERIFY(!opened);
        QCOMPARE(
            prompts.messages(),
            QStringList{"Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız."});
        QCOMPARE(prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(line(code).count, 0);

        prompts.clear();
        // A nonzero list price left in the entry's stock info must not carry the unknown code past
        // the lookup; the add must still fail with the not-found message.
        entry.stokBilgi().ListeFiat = 50; // what the previous item left behind must not count
        QVERIFY(!entry.SiparisEkle("YOK-KOD-1", orders::kFromList));
        QVERIFY(!opened);
        QCOMPARE(prompts.messages(), QStringList{"Stok bilgisi bulunamadı: YOK-KOD-1"});
        QCOMPARE(line("YOK-KOD-1").count, 0);
    }

    // The item's warning is asked first; "Hayır" ends the add.
    void warningQuestion() {
        const QString code = m_items[1];
        prepareItem(code, 100, 1, 1, 0, "Bu ürün sadece takım halinde satılır.");
        testsupport::ScriptedPrompts prompts;
        BasketEntry entry(context(m_dealer));
        bool opened = false;
        drive(entry, &opened, [](TfrmSiparisEkle&) {});
        // The answer is queued before the call because the warning question comes up during
        // SiparisEkle; a no must return false without opening a dialog.
        prompts.answerQuestion(false);
        QVERIFY(!entry.SiparisEkle(code, orders::kFromList));
        QVERIFY(!opened);
        QCOMPARE(prompts.questions(), QStringList{"Bu ürün sadece takım halinde satılır."});
    }

    // A new line through the dialog: new-line texts, the box question, the write with the writer values.
    void newLineThroughTheDialog() {
        const QString code = m_items[2];
        // A box of 10 and a minimum of 1 make 7 a valid quantity that brings up the box question.
        prepareItem(code, 100, 1, 10);
        testsupport::ScriptedPrompts prompts;
        // changes counts basketChanged calls; exactly one successful write is expected.
        int changes = 0;
        BasketEntry entry(context(m_dealer, &changes));
        bool opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            QCOMPARE(control<QLabel>(dialog, "lblBaslik")->text(), QString("Sepete Ürün Ekleme"));
            QCOMPARE(control<QPushButton>(dialog, "btnEkle")->text(), QString("Sepete Ekle"));
            QCOMPARE(control<QLineEdit>(dialog, "edtStokKodu")->text(), code);
            QVERIFY(control<QWidget>(dialog, "pnlKoli")->isVisible());
            QVERIFY(!control<QWidget>(dialog, "edtIskonto")->isVisible()); // a dealer gives no discount
            QVERIFY(!control<QWidget>(dialog, "edtNot")->isVisible());     // KalemNot off
            QCOMPARE(control<QSpinBox>(dialog, "edtMiktar")->value(), 0);
            // The quantity box must hold the focus so the user can type at once.
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(control<QSpinBox>(dialog, "edtMiktar")));
            keepScreenshot(&dialog, "siparisekle-yeni");
            // Borderless: the background drags the window.
            const QPoint start = dialog.pos();
            // Pressing at (4,40) and moving to (34,60) must move the window by the same (30,20).
            QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(4, 40));
            QTest::mouseMove(&dialog, QPoint(34, 60));
            QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(34, 60));
            QCOMPARE(dialog.pos(), start + QPoint(30, 20));
            control<QSpinBox>(dialog, "edtMiktar")->setValue(7);
            // The yes is queued before the click because the box question comes up while Ekle is
            // handled; answering yes stores 10 instead of 7.
            prompts.answerQuestion(true);
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
            // A successful add closes the dialog itself, so drive() has nothing to reject.
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(entry.SiparisEkle(code, orders::kFromList));
        QVERIFY(opened);
        QCOMPARE(prompts.questions(), QStringList{"Ürünün Kolisi 10 ADET Koliye tamamlamak istermisiniz.."});
        const Line written = line(code);
        QCOMPARE(written.count, 1);
        QCOMPARE(written.miktar, 10.0);
        // The writer columns come from the dealer login: its user code in kayit_id and H in
        // plasiyermi.
        QCOMPARE(written.kayitId, QString(logins::kDealer));
        QCOMPARE(written.plasiyermi, QString("H"));
        QCOMPARE(changes, 1);
    }

    // A refused quantity keeps the dialog open with what was typed and writes nothing.
    void refusalKeepsTheDialogOpen() {
        const QString code = m_items[3];
        prepareItem(code, 100, 5, 1);
        // MinSiparisGelsin makes the minimum the starting quantity, and KalemNot shows the note
        // field.
        m_settings.MinSiparisGelsin = true;
        m_settings.KalemNot = true;
        testsupport::ScriptedPrompts prompts;
        int changes = 0;
        BasketEntry entry(context(m_dealer, &changes));
        bool opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            auto* miktar = control<QSpinBox>(dialog, "edtMiktar");
            QCOMPARE(miktar->value(), 5); // the minimum comes as the quantity
            control<QLineEdit>(dialog, "edtNot")->setText("akşam teslim");
            // 12 is not a multiple of the minimum 5, so the add is refused with the minimum
            // message.
            miktar->setValue(12);
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QCOMPARE(prompts.messages(), QStringList{"Sipariş miktarı minimum adedin katları olmak zorunda"});
            // The refusal must keep what was typed and leave the button enabled for another try.
            QCOMPARE(miktar->value(), 12);
            QCOMPARE(control<QLineEdit>(dialog, "edtNot")->text(), QString("akşam teslim"));
            QVERIFY(control<QPushButton>(dialog, "btnEkle")->isEnabled());
            miktar->setValue(0); // refused without a word
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            // Still one message, so the zero quantity added none.
            QCOMPARE(prompts.messages().size(), 1);
            QCOMPARE(line(code).count, 0);
        });
        // The result is kept before the flags are switched back, so they are reset even when a
        // later check fails.
        const bool written = entry.SiparisEkle(code, orders::kFromList);
        m_settings.MinSiparisGelsin = false;
        m_settings.KalemNot = false;
        QVERIFY(opened);
        QVERIFY(!written);
        QCOMPARE(line(code).count, 0);
        // A refused add makes no basketChanged call.
        QCOMPARE(changes, 0);
    }

    // A write the server refuses leaves the dialog open and usable, with nothing written; the error
    // goes on to the program's error handling.
    void writeFailureKeepsTheDialogOpen() {
        // Reuses item 3; prepareItem has cleared its basket rows again.
        const QString code = m_items[3];
        prepareItem(code, 100, 1, 1);
        login::TProgramUser odd = m_dealer;
        odd.Plasiyermi = "?"; // the table takes only E and H
        testsupport::ScriptedPrompts prompts;
        BasketEntry entry(context(odd));
        bool opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            control<QSpinBox>(dialog, "edtMiktar")->setValue(3);
            // btnEkleClick is called directly instead of clicking, so the DbError reaches
            // QVERIFY_THROWS_EXCEPTION rather than the event loop.
            QVERIFY_THROWS_EXCEPTION(core::db::DbError, dialog.btnEkleClick());
            QVERIFY(dialog.isVisible());
            // written() tells whether the dialog stored the line; it must stay false after the
            // failed write.
            QVERIFY(!dialog.written());
            QVERIFY(control<QPushButton>(dialog, "btnEkle")->isEnabled());
            QCOMPARE(control<QSpinBox>(dialog, "edtMiktar")->value(), 3);
        });
        // The actions leave the dialog open, so drive() rejects it and SiparisEkle reports that
        // nothing was written.
        QVERIFY(!entry.SiparisEkle(code, orders::kFromList));
        QVERIFY(opened);
        QCOMPARE(line(code).count, 0);
    }

    // A line another user put into the basket: from a stock list the dialog says who and how many,
    // from the basket page it does not; both change that line.
    void existingLineOfAnotherUser() {
        const QString code = m_items[4];
        prepareItem(code, 100, 1, 1);
        // A line written by another user on terminal 9 with plasiyermi E; the update must
        // overwrite these with the dealer's values.
        exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
             "cep_isk, kayit_id, sp_not, OZELFIYAT) VALUES (:C, :S, 4, 'E', 'PLS01', 9, 0, 'PLS01', '', 0)",
             {{"C", logins::kDealer}, {"S", code}});
        testsupport::ScriptedPrompts prompts;
        BasketEntry entry(context(m_dealer));
        bool opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            QVERIFY(dialog.isUpdate());
            QCOMPARE(control<QLabel>(dialog, "lblBaslik")->text(), QString("Siparişi Güncelle"));
            QCOMPARE(control<QPushButton>(dialog, "btnEkle")->text(), QString("Sepeti Güncelle"));
            auto* miktar = control<QSpinBox>(dialog, "edtMiktar");
            QCOMPARE(miktar->value(), 4);
            // The quantity of an existing line is highlighted with a background colour.
            QVERIFY(miktar->styleSheet().contains("background-color"));
            keepScreenshot(&dialog, "siparisekle-guncelle");
            miktar->setValue(6);
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
        });
        QVERIFY(entry.SiparisEkle(code, orders::kFromList));
        // The notice naming the other user and the quantity is a message, not a question, so the
        // add goes on without an answer.
        QCOMPARE(prompts.messages(),
                 QStringList{"Bu ürün PLS01 kullanıcı tarafından 4 adet eklenmiş değiştirmek üzeresiniz.."});
        Line changed = line(code);
        QCOMPARE(changed.count, 1);
        QCOMPARE(changed.miktar, 6.0);
        QCOMPARE(changed.kayitId, QString(logins::kDealer)); // the writer columns follow the last writer
        QCOMPARE(changed.plasiyermi, QString("H"));

        prompts.clear();
        // Cleared because drive() only ever sets the flag.
        opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            QVERIFY(dialog.isUpdate());
            QCOMPARE(control<QSpinBox>(dialog, "edtMiktar")->value(), 6);
            control<QSpinBox>(dialog, "edtMiktar")->setValue(8);
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
        });
        // From the basket page the same update runs without the notice.
        QVERIFY(entry.SiparisEkle(code, orders::kFromBasket));
        QVERIFY(opened);
        QVERIFY(prompts.messages().isEmpty());
        QCOMPARE(line(code).miktar, 8.0);
    }

    // A salesman with the discount limit: the discount and price fields, the limit refusal, and a
    // price typed into the field turned into the discount that is stored.
    void salesmanDiscount() {
        const QString code = m_items[5];
        // A limit of 10 turns on the discount limit for this item.
        prepareItem(code, 100, 1, 1, 10);
        // The status, factory panel and picture checks below depend on these three columns; the
        // second round clears them and expects those parts hidden.
        exec("UPDATE TB_STOKSABIT SET OZEL_DURUM = '5YOK', TEDARIKCI_STOK = 1, RESIM_VAR = 1 WHERE STOK_KODU "
             "= :S",
             {{"S", code}});
        testsupport::ScriptedPrompts prompts;
        BasketContext salesman = context(m_salesman);
        // columns replaces the grid layout the dialog takes its visibility and captions from: no
        // list price, no second depot, and custom captions.
        salesman.columns = [] {
            orders::ui::AddDialogColumns columns;
            columns.listeFiyati = false;
            columns.depo2 = false;
            columns.durumCaption = {"İstanbul", "Ankara", "İzmir"};
            columns.fabrikaCaption = "Üretici";
            return columns;
        };
        QStringList pictures;
        // showPicture records the code instead of showing a picture, so the click on the image
        // button can be checked.
        salesman.showPicture = [&pictures](const QString& kod, const QString&) { pictures << kod; };
        BasketEntry entry(salesman);
        bool opened = false;
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            // The grid's columns decide what shows: no list price, no third warehouse here.
            QVERIFY(!control<QWidget>(dialog, "edtListeFiyati")->isVisible());
            QVERIFY(!control<QWidget>(dialog, "lblListeFiyati")->isVisible());
            QVERIFY(control<QWidget>(dialog, "edtNetFiyat")->isVisible());
            QVERIFY(!control<QWidget>(dialog, "pnlDepo2")->isVisible());
            QCOMPARE(control<QGroupBox>(dialog, "pnlDepo1")->title(), QString("Ankara"));
            QVERIFY(control<QWidget>(dialog, "pnlFabrika")->isVisible());
            QCOMPARE(control<QGroupBox>(dialog, "pnlFabrika")->title(), QString("Üretici"));
            QCOMPARE(control<QComboBox>(dialog, "cmbStokDurum")->currentText(), QString("Yok"));
            QVERIFY(control<QComboBox>(dialog, "cmbStokDurum")->styleSheet().contains("#d32f2f"));
            QVERIFY(!control<QComboBox>(dialog, "cmbStokDurum1")->styleSheet().contains("#d32f2f"));
            QTest::mouseClick(control<QToolButton>(dialog, "imgResim"), Qt::LeftButton);
            QCOMPARE(pictures, QStringList{code});
            keepScreenshot(&dialog, "siparisekle-plasiyer");
            const double net = entry.stokBilgi().NetFiat;
            QVERIFY(net > 0);
            // The (10) in the caption is the item's discount limit; with limit 0 the second round
            // expects the plain caption.
            QCOMPARE(control<QLabel>(dialog, "lblStokKodu")->text(), QString("Stok Kodu  : (10)"));
            QVERIFY(control<QWidget>(dialog, "edtIskonto")->isVisible());
            QVERIFY(control<QWidget>(dialog, "edtFiyat")->isVisible());
            QVERIFY(control<QWidget>(dialog, "edtNot")->isVisible()); // a salesman always has the note
            auto* iskonto = control<QDoubleSpinBox>(dialog, "edtIskonto");
            auto* fiyat = control<QDoubleSpinBox>(dialog, "edtFiyat");
            // The price field starts at the net price rounded to two decimals.
            QCOMPARE(fiyat->value(), rules::roundTo2(net));
            control<QSpinBox>(dialog, "edtMiktar")->setValue(2);
            iskonto->setValue(12);
            // editingFinished is emitted by hand because setValue does not emit it; the handler
            // turns the discount into the price.
            Q_EMIT iskonto->editingFinished();
            QCOMPARE(fiyat->value(), rules::priceFromDiscount(12, net));
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            // 12 over the limit of 10 is refused with the limit message, and nothing is written.
            QCOMPARE(prompts.messages(), QStringList{"En Fazla Yapabileceğiniz iskonto 10 dır."});
            QCOMPARE(line(code).count, 0);

            // A price 5% under net converts back to a discount of about 5, which is within the
            // limit.
            fiyat->setValue(rules::roundTo2(net * 0.95));
            Q_EMIT fiyat->editingFinished();
            QCOMPARE(iskonto->value(), rules::discountFromPrice(fiyat->value(), net, 0));
            QTest::mouseClick(control<QPushButton>(dialog, "btnEkle"), Qt::LeftButton);
        });
        QVERIFY(entry.SiparisEkle(code, orders::kFromList));
        const Line written = line(code);
        QCOMPARE(written.count, 1);
        // Compared with a tolerance because the price was rounded to two decimals before the
        // discount was worked out from it.
        QVERIFY(qAbs(written.cepIsk - 5.0) < 0.011);
        QCOMPARE(written.kayitId, QString(logins::kSalesman));
        QCOMPARE(written.plasiyermi, QString("E"));

        // Limit 0: no discount field, the plain caption.
        prepareItem(code, 100, 1, 1, 0);
        exec(
            "UPDATE TB_STOKSABIT SET OZEL_DURUM = '', TEDARIKCI_STOK = 0, RESIM_VAR = 0 WHERE STOK_KODU = :S",
            {{"S", code}});
        // Limit 0 and the cleared columns hide the discount, price, factory and picture parts. The
        // actions close nothing, so the add returns false.
        drive(entry, &opened, [&](TfrmSiparisEkle& dialog) {
            QVERIFY(!control<QWidget>(dialog, "edtIskonto")->isVisible());
            QVERIFY(!control<QWidget>(dialog, "edtFiyat")->isVisible());
            QCOMPARE(control<QLabel>(dialog, "lblStokKodu")->text(), QString("Stok Kodu  :"));
            QVERIFY(!control<QWidget>(dialog, "pnlFabrika")->isVisible());
            QVERIFY(!control<QWidget>(dialog, "pnlResim")->isVisible());
        });
        QVERIFY(!entry.SiparisEkle(code, orders::kFromList));
    }

    // Two workstations add the same new item at the same moment: one line, the later write wins.
    // A line removed while its dialog was open comes back with what the user confirmed.
    void oneLinePerCustomerAndItem() {
        const QString code = m_items[6];
        prepareItem(code, 100, 1, 1);
        // A second named connection to the same program database stands in for the other
        // workstation; the ERP file lies in the same folder.
        const QString program = db().databaseName();
        core::db::ConnectionSettings settings;
        settings.programFile = program;
        settings.erpFile = QFileInfo(program).dir().filePath("siparis_erp.db");
        core::db::ScopedConnection other(settings, "tst_Basket_other");

        orders::BasketLine first{logins::kDealer, code, 3, 0, "ilk", 0};
        orders::BasketLine second{logins::kDealer, code, 5, 0, "ikinci", 0};
        // Both calls write a new line for the same customer and item. The second, on the other
        // connection, must replace the first rather than add a row, so one row is left with its
        // quantity, note and writer.
        orders::yeniSatir(db(), first, orders::WriterValues::of(m_dealer));
        orders::yeniSatir(other.database(), second, orders::WriterValues::of(m_salesman));
        Line written = line(code);
        QCOMPARE(written.count, 1);
        QCOMPARE(written.miktar, 5.0);
        QCOMPARE(written.spNot, QString("ikinci"));
        QCOMPARE(written.kayitId, QString(logins::kSalesman));

        catalog::TStokBilgi info;
        info.StokKodu = code;
        // SepetKotrol fills KayitNumarasi with the line's record number before the row is deleted.
        orders::SepetKotrol(info, db(), logins::kDealer);
        exec("DELETE FROM tb_sepet WHERE stok_kodu = :S", {{"S", code}});
        // Updating by a record number whose row is gone must write the line again with the
        // confirmed values: one row, quantity 3.
        orders::satirGuncelle(db(), info.KayitNumarasi, first, orders::WriterValues::of(m_dealer));
        written = line(code);
        QCOMPARE(written.count, 1);
        QCOMPARE(written.miktar, 3.0);
    }

    // The basket line load: reset for a new line (the record number stays), the line's values otherwise.
    void sepetKotrol() {
        const QString code = m_items[7];
        prepareItem(code, 100, 1, 1);
        catalog::TStokBilgi info;
        info.StokKodu = code;
        info.GonderimYeri = orders::kFromList;
        // Values left over from an earlier item: for a new line quantity, discount and note are
        // cleared while the record number is kept.
        info.KayitNumarasi = 77;
        info.SiparisMiktar = 9;
        info.SatirNot = "eski";
        info.CepIsk = 3;
        // An empty text means no notice when there is no line.
        QVERIFY(orders::SepetKotrol(info, db(), logins::kDealer).isEmpty());
        QVERIFY(info.Yeni);
        QCOMPARE(info.KayitNumarasi, 77);
        QCOMPARE(info.SiparisMiktar, 0.0);
        QCOMPARE(info.CepIsk, 0.0);
        QVERIFY(info.SatirNot.isEmpty());

        // A line written by X1 with 2.5 units, a discount of 4 and a special price of 12.5.
        exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, kayit_id, sp_not, cep_isk, OZELFIYAT) "
             "VALUES (:C, :S, 2.5, 'X1', 'not', 4, 12.5)",
             {{"C", logins::kDealer}, {"S", code}});
        QCOMPARE(orders::SepetKotrol(info, db(), logins::kDealer),
                 QString("Bu ürün X1 kullanıcı tarafından 2,5 adet eklenmiş değiştirmek üzeresiniz.."));
        QVERIFY(!info.Yeni);
        QVERIFY(info.KayitNumarasi != 77);
        QCOMPARE(info.SiparisMiktar, 2.5);
        QCOMPARE(info.CepIsk, 4.0);
        QCOMPARE(info.OzelFiyat, 12.5);
        QCOMPARE(info.SatirNot, QString("not"));
        // A customer code with no line in its basket gives no notice and sets Yeni again, so the
        // same info can be reused.
        QCOMPARE(orders::SepetKotrol(info, db(), "120.99.999"), QString()); // another customer's basket
        QVERIFY(info.Yeni);
    }

    // An earlier order: its open quantity asked about with SiparisUyarisi, its content copied back.
    void earlierOrder() {
        const QString code = m_items[0];
        prepareItem(code, 100, 1, 1);
        // An order with onaylanmis H for the dealer; its number is read back as the highest
        // siparis_no.
        exec("INSERT INTO tb_siparis (cari_kodu, onaylanmis) VALUES (:C, 'H')", {{"C", logins::kDealer}});
        core::db::Call last(db(), "SELECT MAX(siparis_no) FROM tb_siparis");
        last.open();
        const QString sipNo = last.field(0).asString();
        exec("INSERT INTO tb_siparisdetay (siparis_no, stok_kodu, miktar) VALUES (:N, :S, 6)",
             {{"N", sipNo}, {"S", code}});
        // Expects the item's quantity of 6 from that order for the dealer, and 0 for a customer
        // code with no order.
        QCOMPARE(orders::SiparisKontrol(db(), code, logins::kDealer), 6.0);
        QCOMPARE(orders::SiparisKontrol(db(), code, "120.99.999"), 0.0);

        testsupport::ScriptedPrompts prompts;
        // SiparisUyarisi turns on the earlier-order question; answering no ends the add before any
        // dialog.
        m_settings.SiparisUyarisi = true;
        BasketEntry entry(context(m_dealer));
        bool opened = false;
        drive(entry, &opened, [](TfrmSiparisEkle&) {});
        prompts.answerQuestion(false);
        const bool written = entry.SiparisEkle(code, orders::kFromList);
        m_settings.SiparisUyarisi = false;
        QVERIFY(!written);
        QVERIFY(!opened);
        QCOMPARE(
            prompts.questions(),
            QStringList{"Bu stok daha önce sipariş geçilmiş ve bakiyede 6 adet bulunmakta. Tekrar sipariş "
                        "geçmek istiyormusunuz..."});

        prompts.clear();
        prompts.answerQuestion(true);
        // Copying the order into the basket asks for confirmation, answered yes here, and writes
        // its lines with the salesman as writer.
        QVERIFY(orders::SiparisIcerigiSepeteEkle(db(), sipNo, orders::WriterValues::of(m_salesman)));
        QCOMPARE(prompts.messages(), QStringList{"Siparişin tüm kalemleri sepete eklendi"});
        const Line copied = line(code);
        QCOMPARE(copied.miktar, 6.0);
        QCOMPARE(copied.kayitId, QString(logins::kSalesman));
    }

    // An open order balance: refused before any question when the item is in the basket; otherwise the
    // cancel record and the basket line are written together.
    void orderBalance() {
        const QString code = m_items[1];
        prepareItem(code, 100, 5, 10);
        // Removing earlier balance records of the item keeps recordCount at 1 below.
        exec("DELETE FROM tb_siparisbakiyeislem WHERE stok_kodu = :S", {{"S", code}});
        // A balance of 7 units of the item under a balance order number.
        const orders::SiparisBakiyesi bakiye{code, "BK0000000000001", 7};
        const orders::WriterValues writer = orders::WriterValues::of(m_dealer);
        testsupport::ScriptedPrompts prompts;

        // Answered no: one question and nothing written.
        prompts.answerQuestion(false);
        QVERIFY(!orders::SiparisBakiyeSepeteEkle(db(), logins::kDealer, bakiye, writer, QDate(2026, 12, 13)));
        QCOMPARE(prompts.questions().size(), 1);
        QCOMPARE(line(code).count, 0);

        prompts.clear();
        prompts.answerQuestion(true);
        // Answered yes: the cancel record and the basket line are both written.
        QVERIFY(orders::SiparisBakiyeSepeteEkle(db(), logins::kDealer, bakiye, writer, QDate(2026, 12, 13)));
        QCOMPARE(prompts.questions(), QStringList{"Sipariş bakiyesi sepete eklenecek onaylıyormusunuz"});
        QCOMPARE(prompts.messages(),
                 QStringList{"Sipariş Bakiyesi " + code + " Kodlu stok 7 adet olarak eklendi"});
        const Line written = line(code);
        QCOMPARE(written.miktar, 7.0); // neither the minimum nor the box applies
        QCOMPARE(written.spNot, QString("Sipariş Bakiyeden"));
        // The cancel record must carry the customer, the given date, the balance number and
        // quantity, the IPTAL action, and the dealer's writer values including terminal 3.
        core::db::Call islem(db(),
                             "SELECT cari_kod, islem_tarih, siparis_no, kalan_miktar, islem, ACIKLAMA, "
                             "durum, KAYITID, TERMINALNO FROM tb_siparisbakiyeislem WHERE stok_kodu = :S");
        islem.bind("S", code).open();
        QCOMPARE(islem.recordCount(), 1);
        QCOMPARE(islem.field("cari_kod").asString(), QString(logins::kDealer));
        QCOMPARE(islem.field("islem_tarih").asDate(), QDate(2026, 12, 13));
        QCOMPARE(islem.field("siparis_no").asString(), QString("BK0000000000001"));
        QCOMPARE(islem.field("kalan_miktar").asFloat(), 7.0);
        QCOMPARE(islem.field("islem").asString(), QString("IPTAL"));
        QCOMPARE(islem.field("ACIKLAMA").asString(), QString("Sepete eklendi."));
        QCOMPARE(islem.field("durum").asString(), QString("A"));
        QCOMPARE(islem.field("KAYITID").asString(), QString(logins::kDealer));
        QCOMPARE(islem.field("TERMINALNO").asInteger(), 3);

        prompts.clear();
        // Called again without a date while the line from the previous call is still in the
        // basket: refused with a message before any question.
        QVERIFY(!orders::SiparisBakiyeSepeteEkle(db(), logins::kDealer, bakiye, writer));
        QVERIFY(prompts.questions().isEmpty());
        QCOMPARE(prompts.messages(), QStringList{"Bu ürün daha önce sepete eklenmiş.."});
    }
};

// QTEST_MAIN supplies main() and the application object the dialog tests run in.
QTEST_MAIN(tst_Basket)
#include "tst_Basket.moc"
