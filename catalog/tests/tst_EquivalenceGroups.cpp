/*
 * Exercises the equivalence groups kept in the MUADILID column of TB_STOKSABIT, where 0 means no
 * group. The tests cover joining items into a fresh group number, taking items out, two
 * connections joining at the same moment, and the TfrmStokMuadil window that searches, selects and
 * groups rows. One TestServer, made in initTestCase, holds 48 generated filter items and two
 * brands for every test. ScriptedPrompts is installed as the prompt service, so questions are
 * answered and messages recorded without dialogs. The stock rows persist from test to test, so
 * each test first sets the groups it relies on through setGroups.
 */
#include "catalog/equivalencegroups.h"
#include "catalog/ui/stokmuadil.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <latch>
#include <mutex>
#include <thread>

using catalog::EquivalenceGroups;

using testsupport::screenshot;

// The equivalence groups of the stock master as staff maintain them, on a small stock list of the
// test's own.
class tst_EquivalenceGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    testsupport::ScriptedPrompts m_prompts;

    // The item's group number.
    int group(const QString& code) {
        return m_server->scalar("SELECT MUADILID FROM TB_STOKSABIT WHERE STOK_KODU = :K", {{"K", code}})
            .toInt();
    }

    // Clears every item's group first, so the stock master holds exactly the listed pairs of code
    // and group number; an empty map leaves every item ungrouped.
    void setGroups(const QVariantMap& groups) {
        m_server->exec("UPDATE TB_STOKSABIT SET MUADILID = 0");
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            m_server->exec("UPDATE TB_STOKSABIT SET MUADILID = :G WHERE STOK_KODU = :K",
                           {{"G", it.value()}, {"K", it.key()}});
    }

    // Points at the test server's two database files, so a worker thread can open a connection of
    // its own instead of sharing m_server's.
    core::db::ConnectionSettings settings() const {
        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        return settings;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::TestServer>();
        core::PromptService::install(&m_prompts);
        // The recursive query generates 48 items, FLT-01 to FLT-48. Even numbers get BOSCH and odd
        // ones MANN, so a BOSCH search over FLT-0 finds FLT-02, 04, 06 and 08.
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ARAMA_KODU, ARAMA_ADI, AKTIF) "
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 48) "
                       "SELECT printf('FLT-%02d', I), 'YAĞ FİLTRESİ ' || I, CASE I % 2 WHEN 0 THEN 'BOSCH' "
                       "ELSE 'MANN' END, printf('FLT%02d', I), 'YAĞ FİLTRESİ', 1 FROM N");
        m_server->exec("INSERT INTO TB_MARKA (MARKA) VALUES ('BOSCH'), ('MANN')");
    }
    // Only the prompts are reset between tests; the stock rows and their groups carry over, hence
    // the setGroups call at the start of each test.
    void init() { m_prompts.clear(); }
    void cleanupTestCase() {
        core::PromptService::install(nullptr);
        m_server.reset();
    }

    // The first group is 1, never 0 (no group); later ones follow the largest; items of two groups
    // join one new group and leave the rest of their old groups as they were.
    void joiningMakesANewGroup() {
        setGroups({});
        const EquivalenceGroups groups(m_server->db());
        // With no groups at all the largest number is 0, so the new group is 1.
        QCOMPARE(groups.joinInNewGroup({"FLT-01", "FLT-02", "FLT-03"}), 1);
        QCOMPARE(group("FLT-01"), 1);
        QCOMPARE(group("FLT-03"), 1);
        QCOMPARE(group("FLT-04"), 0);

        setGroups({{"FLT-01", 4}, {"FLT-02", 4}, {"FLT-03", 7}, {"FLT-04", 7}});
        // The largest group is 7, so the new one is 8. FLT-01 stays in 4 and FLT-04 stays in 7,
        // even though their partners left.
        QCOMPARE(groups.joinInNewGroup({"FLT-02", "FLT-03", "FLT-05"}), 8);
        QCOMPARE(group("FLT-01"), 4);
        QCOMPARE(group("FLT-02"), 8);
        QCOMPARE(group("FLT-03"), 8);
        QCOMPARE(group("FLT-04"), 7);
        QCOMPARE(group("FLT-05"), 8);
        QCOMPARE(groups.joinInNewGroup({}), 0); // nothing selected: nothing written
        // The maximum is still 8, which shows the empty call wrote nothing.
        QCOMPARE(m_server->scalar("SELECT MAX(MUADILID) FROM TB_STOKSABIT").toInt(), 8);
    }

    // Taking an item out leaves it without a group and the others of its group together.
    void removingLeavesTheRest() {
        setGroups({{"FLT-01", 3}, {"FLT-02", 3}, {"FLT-03", 3}});
        EquivalenceGroups(m_server->db()).removeFromGroup({"FLT-02"});
        QCOMPARE(group("FLT-01"), 3);
        QCOMPARE(group("FLT-02"), 0);
        QCOMPARE(group("FLT-03"), 3);
    }

    // Two staff members group items at the same moment, each on a connection of their own: every pair
    // ends in a group of its own, never one merged group.
    void twoUsersAtOnceGetTwoGroups() {
        setGroups({});
        constexpr int rounds = 12;
        // The latch holds both threads until each has opened its connection, so their joins
        // overlap in time.
        std::latch start(2);
        QStringList errors;
        std::mutex lock;
        auto work = [&](int user) {
            try {
                core::db::ScopedConnection own(settings(), QStringLiteral("grup-%1").arg(user));
                const EquivalenceGroups groups(own.database());
                start.arrive_and_wait();
                for (int i = 0; i < rounds; ++i) {
                    // User 0 takes FLT-01 to FLT-24 and user 1 takes FLT-25 to FLT-48, two items
                    // per round. For example, user 1 in round 3 gets 1 + 24 + 6 = 31, pairing
                    // FLT-31 with FLT-32. The pairs never overlap, so a merged group could only
                    // come from both users taking the same new number.
                    const int first = 1 + user * 2 * rounds + 2 * i;
                    groups.joinInNewGroup(
                        {QString::asprintf("FLT-%02d", first), QString::asprintf("FLT-%02d", first + 1)});
                }
            } catch (const core::db::DbError& e) {
                // A database error in either thread is gathered under the mutex and checked after
                // both threads join, on the test's own thread.
                std::lock_guard guard(lock);
                errors << e.message();
            }
        };
        std::thread one(work, 0), two(work, 1);
        one.join();
        two.join();
        QCOMPARE(errors, QStringList{});
        // There must be 24 distinct groups, and none with other than two members, to show that
        // each join got a number of its own.
        QCOMPARE(
            m_server->scalar("SELECT COUNT(DISTINCT MUADILID) FROM TB_STOKSABIT WHERE MUADILID <> 0").toInt(),
            2 * rounds);
        QCOMPARE(m_server
                     ->scalar("SELECT COUNT(*) FROM (SELECT MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0 "
                              "GROUP BY MUADILID HAVING COUNT(*) <> 2)")
                     .toInt(),
                 0);
    }

    // The window: a search by brand, rows selected, "Seçilenleri Muadil yap" asked and confirmed; the
    // list then shows the new group; "Seçilenleri Muadilden Çıkar" answered "Hayır" changes nothing.
    void windowGroupsTheSelectedRows() {
        // FLT-02 starts in group 5, so the later join of FLT-02 and FLT-06 must take 6, one above
        // the largest.
        setGroups({{"FLT-02", 5}});
        catalog::ui::TfrmStokMuadil window(m_server->db());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* marka = window.findChild<QComboBox*>("cmbMarka");
        QCOMPARE(marka->itemText(0), QString());
        // The brand list opens with an empty entry that means any brand, so BOSCH sits at a later
        // index.
        QVERIFY(marka->findText("BOSCH") > 0);
        QCOMPARE(window.grid()->model()->rowCount(), 48); // the first search on show lists everything

        marka->setCurrentText("BOSCH");
        auto* hizli = window.findChild<QLineEdit*>("edtHizliArama");
        hizli->setFocus();
        // Lower-case typing ends up as upper case in the quick-search box.
        QTest::keyClicks(hizli, "flt-0");
        QCOMPARE(hizli->text(), QString("FLT-0"));
        window.btnBulClick();
        QCOMPARE(window.grid()->model()->rowCount(), 4); // FLT-02, 04, 06, 08
        QCOMPARE(window.findChild<QLabel*>("lblKayitSayisi")->text(), QString("Kayıt Sayısı: 4"));

        QItemSelectionModel* selection = window.grid()->selectionModel();
        // Rows 0 and 2 of the four BOSCH results are selected as whole rows; the column only
        // addresses the row.
        for (int row : {0, 2})
            selection->select(window.grid()->model()->index(row, 1),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(window.selectedCodes(), (QStringList{"FLT-02", "FLT-06"}));
        m_prompts.answerQuestion(true);
        window.findChild<QAction*>("mnMuadilYap")->trigger();
        QCOMPARE(m_prompts.questions(), QStringList{"Seçili stoklar muadil yapılacak eminmisiniz"});
        QCOMPARE(m_prompts.lastMessage(), QString("Seçilen stoklar muadil yapıldı.."));
        QCOMPARE(m_prompts.lastKind(), int(core::MessagePositive));
        QCOMPARE(group("FLT-02"), 6);
        QCOMPARE(group("FLT-06"), 6);
        // The list is refreshed after grouping, and column 6 of its first row shows the new group
        // number.
        QCOMPARE(window.grid()->model()->data(window.grid()->model()->index(0, 6)).toString(), QString("6"));

        // A search by group number 6, with no brand and no quick text, lists just the two grouped
        // items.
        window.findChild<QLineEdit*>("edtMuadilId")->setText("6");
        hizli->clear();
        marka->setCurrentIndex(0);
        window.btnBulClick();
        QCOMPARE(window.grid()->model()->rowCount(), 2);
        screenshot(window, "TfrmStokMuadil");

        window.grid()->selectAll();
        // Answering no to the removal question leaves the group untouched. Answering yes clears
        // both items, and the list, still searched by group 6, empties.
        m_prompts.answerQuestion(false);
        window.findChild<QAction*>("mnMuadildenCikar")->trigger();
        QCOMPARE(group("FLT-02"), 6);
        m_prompts.answerQuestion(true);
        window.findChild<QAction*>("mnMuadildenCikar")->trigger();
        QCOMPARE(m_prompts.lastMessage(), QString("Seçilen stoklar muadillikten çıkarıldı.."));
        QCOMPARE(group("FLT-02"), 0);
        QCOMPARE(group("FLT-06"), 0);
        QCOMPARE(window.grid()->model()->rowCount(), 0);
    }
};

QTEST_MAIN(tst_EquivalenceGroups)
#include "tst_EquivalenceGroups.moc"
