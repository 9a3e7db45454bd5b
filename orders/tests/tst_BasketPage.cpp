/*
 * Exercises the basket page TabSepet and the two basket dialogs against a demo server database.
 * Every test starts from an emptied tb_sepet and writes its rows straight into that table with
 * addLine. It then builds the page through makePage and reads back the page's model, totals and
 * controls, or queries the table again with scalar. Questions and messages the page raises go to
 * the installed ScriptedPrompts, which answers them from a queue filled before each call and
 * records what was asked. initTestCase must run first: it starts the server, installs the prompts
 * and collects the four item codes the tests index.
 */
#include "core/db/call.h"
#include "core/db/dberror.h"
#include "orders/ui/tabsepet.h"
#include "orders/ui/urunsepetlistesi.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using orders::ui::TabSepet;

using testsupport::screenshot;

// The basket page on the demo catalogue: lines written straight into the basket table, the page read
// back through its controls.
class tst_BasketPage : public QObject {
    Q_OBJECT

    // First, so that no member (TProperties registers the client alias) reaches the workstation's own
    // machine store.
    testsupport::TemporaryMachineSettings m_machine;
    std::unique_ptr<testsupport::DemoServer> m_demo;
    QSqlDatabase m_db;
    login::TProgramUser m_user;
    core::TProperties m_properties;
    testsupport::ScriptedPrompts m_prompts;
    // Four active item codes with a positive list price for the dealer, filled once in
    // initTestCase and indexed 0 to 2 by the tests.
    QStringList m_items;
    // Each call of the page's siparisEkle callback, recorded as source, colon, item code.
    QStringList m_added;

    std::unique_ptr<TabSepet> makePage() {
        orders::ui::BasketPageContext context;
        // The page asks for its connection through this callback on each use, which lets
        // lostConnectionReportsTheError hand it an invalid one partway through a test.
        context.db = [this] { return m_db; };
        context.user = &m_user;
        context.properties = &m_properties;
        // Always reports success and only records the call, so a double-click's effect is read
        // from m_added.
        context.siparisEkle = [this](const QString& code, const QString& source) {
            m_added << source + ":" + code;
            return true;
        };
        auto page = std::make_unique<TabSepet>(std::move(context));
        page->applySettings(true);
        // A fixed size, so the screenshot taken in totalsFollowTicksAndView has the same
        // dimensions on every run.
        page->resize(1366, 600);
        return page;
    }

    // A basket line as a workstation writes it.
    void addLine(const QString& customer, const QString& item, double quantity, const QString& writer,
                 int terminal, bool ticked = true) {
        // The writer decides the ownership columns: an empty writer gives plasiyermi H and
        // kayit_id set to the customer, while a salesman code gives plasiyermi E and kayit_id set
        // to that code. ticked maps to sp_onay 1 or 0.
        core::db::Call(m_db, "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, "
                             "terminal_no, kayit_id, sp_onay) VALUES (:C, :S, :M, :PM, :PK, :T, :K, :O)")
            .bind("C", customer)
            .bind("S", item)
            .bind("M", quantity)
            .bind("PM", writer.isEmpty() ? "H" : "E")
            .bind("PK", writer)
            .bind("T", terminal)
            .bind("K", writer.isEmpty() ? customer : writer)
            .bind("O", ticked ? 1 : 0)
            .execute();
    }

    QVariant scalar(const QString& query) {
        core::db::Call call(m_db, query);
        call.open();
        // Only the first column of the first row is returned; with no rows the result is a null
        // QVariant, whose toInt and toString give 0 and an empty string.
        return call.isEof() ? QVariant() : call.value(0);
    }

private Q_SLOTS:
    void initTestCase() {
        m_demo = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("tst_BasketPage"));
        m_db = m_demo->db();
        // Installed before any page exists, so every question from a page goes to the script.
        core::PromptService::install(&m_prompts);
        core::db::Call items(m_db,
                             "SELECT F.STOK_KODU FROM VW_CARIFIYAT F JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                             "F.STOK_KODU WHERE F.CARI_KOD = :C AND F.LISTE_FIAT > 0 AND S.AKTIF = 1 "
                             "ORDER BY F.STOK_KODU LIMIT 4");
        items.bind("C", server::demodata::logins::kDealer).open();
        for (; !items.isEof(); items.next())
            m_items << items.value(0).toString();
        // Fails the whole run if the catalogue holds fewer than four such items, since later tests
        // index m_items directly.
        QCOMPARE(m_items.size(), 4);
    }
    void init() {
        // Emptying the basket here makes every row count and SUM in a test come only from that
        // test's own addLine calls.
        core::db::Call(m_db, "DELETE FROM tb_sepet").execute();
        m_user = {};
        m_user.CariKodu = server::demodata::logins::kDealer;
        m_user.TerninalNo = 1;
        m_properties = core::TProperties();
        m_prompts.clear();
        m_added.clear();
    }
    void cleanupTestCase() {
        // Reverses initTestCase: the prompt service is uninstalled before m_prompts is destroyed
        // with the fixture, then the connection handle and the server are released.
        core::PromptService::install(nullptr);
        m_db = QSqlDatabase();
        m_demo.reset();
    }

    // The equivalent column's hover text tells whether an equivalent is in stock even when the search
    // grid's MUADILVARYOK setting merges the two; the icon follows the setting.
    void equivalentHintTellsStock() {
        m_properties.MuadilVarYok = false;
        // Up to twelve items that belong to an equivalents group, ordered by group, so several
        // basket lines share a group.
        core::db::Call items(m_db,
                             "SELECT F.STOK_KODU FROM VW_CARIFIYAT F JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                             "F.STOK_KODU WHERE F.CARI_KOD = :C AND S.AKTIF = 1 AND S.MUADILID <> 0 "
                             "ORDER BY S.MUADILID, F.STOK_KODU LIMIT 12");
        items.bind("C", m_user.CariKodu).open();
        for (; !items.isEof(); items.next())
            addLine(m_user.CariKodu, items.value(0).toString(), 1, {}, 1);
        auto page = makePage();
        page->actSepetOpen();
        const int column = page->model().columnIndex("grdv_spt_Muadil");
        QSet<QString> seen;
        for (int row = 0; row < page->model().rowCount(); ++row) {
            const QString muadil = page->model().text(row, "muadil");
            const QString hint = page->model().index(row, column).data(Qt::ToolTipRole).toString();
            seen << muadil;
            // Only the values 1 and 2 carry a stock hint; rows with any other value are not
            // checked.
            if (muadil == "1")
                QCOMPARE(hint, QString("Muadili var, stokta mevcut"));
            else if (muadil == "2")
                QCOMPARE(hint, QString("Muadili var, stokta mevcut değil"));
        }
        // Keeps the test from passing without checking anything when no row had an equivalent.
        QVERIFY(seen.contains("1") || seen.contains("2"));
    }

    // The totals are the server's, over the ticked lines of the view; the grand total is the net
    // total of the ticked lines plus their VAT.
    void totalsFollowTicksAndView() {
        addLine(m_user.CariKodu, m_items[0], 3, {}, 1);
        addLine(m_user.CariKodu, m_items[1], 2, {}, 1);
        // Same customer on another terminal, so the default view shows three rows while the user's
        // own view, switched to below, shows two.
        addLine(m_user.CariKodu, m_items[2], 5, "PLS01", 4); // a salesman's line of the same basket
        auto page = makePage();
        page->actSepetOpen();
        QCOMPARE(page->model().rowCount(), 3);
        double net = 0, withVat = 0;
        for (int row = 0; row < 3; ++row) {
            net += page->model().number(row, "NETTOPLAM");
            withVat += page->model().number(row, "KDVLINETTOPLAM");
        }
        QVERIFY(net > 0);
        // The subtotal is compared exactly, while the grand total gets a tolerance of 0.011 for
        // VAT rounding to cents.
        QCOMPARE(page->total("numAraToplam"), net);
        QVERIFY(qAbs(page->total("numGenelToplam") - withVat) < 0.011);
        QVERIFY(qAbs(page->total("numBrutTutar") - page->total("numIskonto") - page->total("numAraToplam")) <
                1e-9);
        screenshot(*page, "basket");

        // Unticking a line saves it and leaves it out of the totals.
        const int salesmanRow = page->model().text(2, "stok_kodu") == m_items[2] ? 2 : 0;
        const double lineNet = page->model().number(salesmanRow, "NETTOPLAM");
        const QModelIndex tick = page->model().index(salesmanRow, 0);
        // The tick is written to tb_sepet at once, as the next query shows.
        QVERIFY(page->model().setData(tick, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(scalar("SELECT sp_onay FROM tb_sepet WHERE stok_kodu = '" + m_items[2] + "'").toInt(), 0);
        QVERIFY(qAbs(page->total("numAraToplam") - (net - lineNet)) < 0.011);

        // The user's own view: the dealer's two lines only; "Tümünü Boşalt" there leaves the salesman's line.
        page->findChild<QRadioButton*>("rdoKullaniciSepeti")->setChecked(true);
        QCOMPARE(page->model().rowCount(), 2);
        // The click unticks every line in this view and relabels the box; SUM is 0 because the
        // salesman's line was already unticked above.
        page->findChild<QCheckBox*>("chkSepetOnay")->click();
        QCOMPARE(page->findChild<QCheckBox*>("chkSepetOnay")->text(), QString("Tümünü Boşalt"));
        QCOMPARE(page->total("numGenelToplam"), 0.0);
        QCOMPARE(scalar("SELECT SUM(sp_onay) FROM tb_sepet").toInt(), 0);
        // Clicking again ticks only the two lines in the user's view, so SUM becomes 2 and the
        // salesman's line stays at 0.
        page->findChild<QCheckBox*>("chkSepetOnay")->click();
        QCOMPARE(scalar("SELECT SUM(sp_onay) FROM tb_sepet").toInt(), 2);
    }

    void emptyBasketShowsZeros() {
        auto page = makePage();
        page->actSepetOpen();
        QCOMPARE(page->model().rowCount(), 0);
        for (const char* total : {"numBrutTutar", "numIskonto", "numAraToplam", "numKDV", "numGenelToplam"})
            QCOMPARE(page->total(total), 0.0);
        QVERIFY(!page->BasketHasItems());
        // With no lines, deleting raises no question at all, which the empty questions list
        // proves.
        page->actSepetSil(); // nothing to delete: nothing asked
        QVERIFY(m_prompts.questions().isEmpty());
    }

    // Deleting asks first; a double-click on a line changes it through SiparisEkle from the basket.
    void deleteAndChangeLines() {
        addLine(m_user.CariKodu, m_items[0], 3, {}, 1);
        addLine(m_user.CariKodu, m_items[1], 2, {}, 1);
        auto page = makePage();
        page->show();
        page->actSepetOpen();
        page->grid()->setCurrentIndex(page->model().index(0, 2));
        // Refusing the question must leave both rows in tb_sepet.
        m_prompts.answerQuestion(false);
        page->satirSil();
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet").toInt(), 2);
        m_prompts.answerQuestion(true);
        page->satirSil();
        QCOMPARE(m_prompts.questions().constLast(), QString("Satır silinecek eminmisiniz..."));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet").toInt(), 1);
        // The grid is reloaded after the delete, so the model follows the table.
        QCOMPARE(page->model().rowCount(), 1);

        const QModelIndex name = page->model().index(0, page->model().columnIndex("grdv_Spt_StokAdi"));
        // Only the remaining line, holding m_items[1], can be double-clicked, so the recorded call
        // also confirms which row was deleted.
        Q_EMIT page->grid()->doubleClicked(name);
        QCOMPARE(m_added, QStringList{"sepet:" + m_items[1]});

        QVERIFY(page->BasketHasItems());
        m_prompts.answerQuestion(true);
        page->actSepetSil();
        QCOMPARE(m_prompts.questions().constLast(), QString("Sepet silinecektir,Eminmisiniz?"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet").toInt(), 0);
    }

    // A change the server cannot take because the connection is gone reaches the caller as the
    // server's error, and so does the reload after it: nothing on the way ends the program.
    void lostConnectionReportsTheError() {
        addLine(m_user.CariKodu, m_items[0], 3, {}, 1);
        bool lost = false;
        orders::ui::BasketPageContext context;
        // lost and page are both locals of this test, so the captured reference outlives every
        // call the page makes.
        context.db = [this, &lost] { return lost ? QSqlDatabase() : m_db; };
        context.user = &m_user;
        context.properties = &m_properties;
        TabSepet page(std::move(context));
        page.actSepetOpen();
        page.grid()->setCurrentIndex(page.model().index(0, 2));
        lost = true;
        // Each delete is answered yes beforehand, so the exception comes from the connection and
        // not from a refused question.
        m_prompts.answerQuestion(true);
        QVERIFY_THROWS_EXCEPTION(core::db::DbError, page.satirSil());
        m_prompts.answerQuestion(true);
        QVERIFY_THROWS_EXCEPTION(core::db::DbError, page.actSepetSil());
        // Checked through m_db directly: the failed deletes left the line in place.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_sepet").toInt(), 1);
    }

    // The time a line was written shows in the grid's date form, not as the server stores it.
    void lineTimeShowsAsADate() {
        addLine(m_user.CariKodu, m_items[0], 3, {}, 1);
        auto page = makePage();
        page->actSepetOpen();
        const QModelIndex time = page->model().index(0, page->model().columnIndex("grdv_Spt_Tarih"));
        const QString shown = time.data().toString();
        // Expects two digits, dot, two digits, dot, four digits, a space, then two digits, colon,
        // two digits; QVERIFY2 prints the shown text on a mismatch.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                     .match(shown)
                     .hasMatch(),
                 qPrintable(shown));
    }

    // The baskets holding one item: every customer's line of it.
    void itemBasketList() {
        const QString other =
            scalar("SELECT CARI_KOD FROM TB_CARISABIT WHERE CARI_KOD <> '" + m_user.CariKodu + "' LIMIT 1")
                .toString();
        addLine(m_user.CariKodu, m_items[0], 3, {}, 1);
        addLine(other, m_items[0], 7, "PLS01", 2);
        // A line of a different item, which the list for m_items[0] must leave out.
        addLine(other, m_items[1], 1, "PLS01", 2);
        orders::ui::TfrmUrunSepetListesi list;
        list.load(m_db, m_items[0]);
        // Two rows: the dealer's line and the other customer's line of m_items[0].
        QCOMPARE(list.model().rowCount(), 2);
        QStringList names;
        for (int row = 0; row < 2; ++row)
            names << list.model().value(row, "CARI_ISIM").toString();
        QCOMPARE(names.size(), 2);
        // Distinct, non-empty names show that each row carries its own customer's name.
        QVERIFY(!names[0].isEmpty() && names[0] != names[1]);
    }

    // Moving ticked lines: the same customer is refused; another customer takes the lines.
    void moveTickedLinesToAnotherCustomer() {
        // The user acts as the demo salesman, and the lines are written under his code.
        m_user.Plasiyermi = "E";
        m_user.PlasiyerKodu = m_user.KullaniciKodu = server::demodata::logins::kSalesman;
        addLine(m_user.CariKodu, m_items[0], 3, m_user.PlasiyerKodu, 1);
        // Written unticked, so the move must skip it.
        addLine(m_user.CariKodu, m_items[1], 2, m_user.PlasiyerKodu, 1, false);
        const QString other =
            scalar("SELECT CARI_KOD FROM TB_CARISABIT WHERE CARI_KOD <> '" + m_user.CariKodu +
                   "' AND PLASIYER_KODU = 'PLS01' ORDER BY CARI_KOD LIMIT 1")
                .toString();
        orders::ui::TfrmSepetCariDegistirme dialog(m_db, m_user, true, {});
        dialog.newCode()->setText(m_user.CariKodu);
        // Entering the current customer's code is refused with a message and changes nothing.
        QVERIFY(!dialog.btnDegistirClick());
        QCOMPARE(m_prompts.lastMessage(), QString("Yeni cari Kod girmelisiniz."));
        dialog.newCode()->setText(other);
        // The move asks for confirmation; yes is queued before the click.
        m_prompts.answerQuestion(true);
        QVERIFY(dialog.btnDegistirClick());
        QCOMPARE(scalar("SELECT cari_kodu FROM tb_sepet WHERE stok_kodu = '" + m_items[0] + "'").toString(),
                 other);
        QCOMPARE(scalar("SELECT cari_kodu FROM tb_sepet WHERE stok_kodu = '" + m_items[1] + "'").toString(),
                 m_user.CariKodu); // not ticked: stays
    }
};

QTEST_MAIN(tst_BasketPage)
#include "tst_BasketPage.moc"
