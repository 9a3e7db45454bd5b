#include "catalog/complementarygroups.h"
#include "catalog/stocksearch.h"
#include "catalog/ui/rehber.h"
#include "catalog/ui/tamamlayici.h"
#include "catalog/ui/tamamlayiciurun.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using catalog::ComplementaryGroups;

using testsupport::screenshot;

// The complementary groups and their members, on a small stock list of the test's own.
class tst_ComplementaryGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    testsupport::ScriptedPrompts m_prompts;

    int count(const QString& query, const QVariantMap& values = {}) {
        return m_server->scalar(query, values).toInt();
    }
    QStringList members(int group) { return ComplementaryGroups(m_server->db()).memberCodes(group); }
    int makeGroup(const QString& name, const QStringList& codes) {
        m_server->exec("INSERT INTO tb_tamamlayici_urun (aciklama) VALUES (:A)", {{"A", name}});
        const int id = count("SELECT MAX(tamamlayici_id) FROM tb_tamamlayici_urun");
        for (const QString& code : codes)
            m_server->exec("INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (:G, :K)",
                           {{"G", id}, {"K", code}});
        return id;
    }
    static QString cell(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::TestServer>();
        core::PromptService::install(&m_prompts);
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, AKTIF) VALUES "
                       "('FRN-01', 'ÖN FREN BALATASI', 'BOSCH', 1), ('FRN-02', 'ÖN FREN DİSKİ', 'BOSCH', 1), "
                       "('FRN-03', 'FREN HİDROLİĞİ', 'MANN', 1), ('ŞFT-01', 'ŞAFT KÖRÜĞÜ', 'MANN', 1)");
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C-01', 'DENEME OTO')");
    }
    void init() {
        m_prompts.clear();
        m_server->exec("DELETE FROM tb_tamamlayici_urundetay");
        m_server->exec("DELETE FROM tb_tamamlayici_urun");
    }
    void cleanupTestCase() {
        core::PromptService::install(nullptr);
        m_server.reset();
    }

    // The stock-list criterion: each code quoted as a text literal (a quote doubled) in the server's
    // Latin-1 spelling of the Turkish letters; no codes, no criterion.
    void memberCriterion_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("criterion");
        QTest::newRow("one") << QStringList{"FRN-01"} << " ('FRN-01')";
        QTest::newRow("several") << QStringList{"FRN-01", "FRN-02"} << " ('FRN-01','FRN-02')";
        QTest::newRow("quote") << QStringList{"O'NEIL-1"} << " ('O''NEIL-1')";
        QTest::newRow("turkish letters") << QStringList{"ŞFT-İĞ"} << " ('ÞFT-ÝÐ')";
        QTest::newRow("none") << QStringList{} << QString();
    }
    void memberCriterion() {
        QFETCH(QStringList, codes);
        QFETCH(QString, criterion);
        QCOMPARE(ComplementaryGroups::memberCriterion(codes), criterion);
    }

    // The stock list given a group's criterion finds exactly its members, Turkish letters included.
    void criterionFindsTheMembers() {
        const QStringList members{"FRN-02", "ŞFT-01"};
        catalog::SearchCriteria criteria;
        criteria.tamamlayici = ComplementaryGroups::memberCriterion(members);
        const core::db::ResultSet found =
            catalog::runStockSearch(m_server->db(), "ap_Liste", criteria, "C-01", false);
        QStringList codes;
        for (int row = 0; row < found.rowCount(); ++row)
            codes << found.at(row, found.columnIndex("stok_kodu")).toString();
        codes.sort();
        QCOMPARE(codes, members);
    }

    // The store's refusals write nothing: a blank group name, an empty code, a code missing from the
    // stock master, a member without a group. A code typed in another case is stored as the stock
    // master spells it, so the stock list finds it. Removing a group removes its members.
    void storeRefusesAndStores() {
        const ComplementaryGroups store(m_server->db());
        QCOMPARE(store.saveGroup(0, "   "), std::nullopt);
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urun"), 0);
        const std::optional<int> group = store.saveGroup(0, " ÖN FREN SETİ ");
        QVERIFY(group && *group > 0);
        QCOMPARE(store.saveGroup(*group, "ÖN FREN BAKIM SETİ"), group);
        QCOMPARE(m_server->scalar("SELECT aciklama FROM tb_tamamlayici_urun").toString(),
                 QString("ÖN FREN BAKIM SETİ"));
        QCOMPARE(store.saveGroup(*group, ""), std::nullopt);

        QVERIFY(!store.saveMember(0, *group, ""));
        QVERIFY(!store.saveMember(0, *group, "YOK-99"));
        QVERIFY(!store.saveMember(0, 0, "FRN-01"));
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urundetay"), 0);
        QVERIFY(store.saveMember(0, *group, "frn-01"));
        QVERIFY(store.saveMember(0, *group, "şft-01"));
        QCOMPARE(members(*group), (QStringList{"FRN-01", "ŞFT-01"}));
        QCOMPARE(store.groupsOf("FRN-01").rowCount(), 1);

        const int other = makeGroup("DİSK SETİ", {"FRN-01"});
        store.removeGroup(*group);
        QCOMPARE(
            count("SELECT COUNT(*) FROM tb_tamamlayici_urundetay WHERE tamamlayici_id = :G", {{"G", *group}}),
            0);
        QCOMPARE(members(other), QStringList{"FRN-01"});
    }

    // "Tamamlayıcı Ürün" lists the item's groups; a double-click hands the group's members to the
    // search and closes; a group that has lost its members does nothing.
    void groupsWindowSearchesTheMembers() {
        const int brakes = makeGroup("ÖN FREN SETİ", {"FRN-01", "FRN-02"});
        const int fluid = makeGroup("FREN BAKIM SETİ", {"FRN-01", "FRN-03"});
        makeGroup("ŞAFT SETİ", {"ŞFT-01"});
        QStringList searched;
        catalog::ui::TfrmTamamlayiciUrun window(m_server->db(), "FRN-01",
                                                [&searched](const QString& c) { searched << c; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.grid()->model()->rowCount(), 2);
        QCOMPARE(cell(window.grid(), 0, 0), QString("FREN BAKIM SETİ"));
        QCOMPARE(cell(window.grid(), 1, 0), QString("ÖN FREN SETİ"));
        screenshot(window, "TfrmTamamlayiciUrun");

        m_server->exec("DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id = :G", {{"G", fluid}});
        window.grdTamamlayiciDblClick(window.grid()->model()->index(0, 0));
        QVERIFY(searched.isEmpty());
        QVERIFY(window.isVisible());

        window.grdTamamlayiciDblClick(window.grid()->model()->index(1, 0));
        QCOMPARE(searched, QStringList{" ('FRN-01','FRN-02')"});
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(members(brakes).size(), 2);
    }

    // The maintenance window: with no group a member is refused with the message; a blank group name
    // and an unknown code are refused silently (the unknown one stays in editing until cancelled);
    // codes come typed, from the new-row line's lookup and from the cell's lookup; deletes ask first.
    void maintenanceWindowEditsBothGrids() {
        catalog::ui::ScriptedRehber rehber;
        catalog::ui::TfrmTamamlayici window(m_server->db());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.groupGrid()->model()->rowCount(), 0);
        window.addMember("FRN-01");
        QCOMPARE(m_prompts.lastMessage(), QString("Tamamlayıcı Grubunu tanımlamalısınız..."));
        QCOMPARE(m_prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(window.memberGrid()->model()->rowCount(), 0);

        window.addGroup("");
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urun"), 0);
        window.findChild<QToolButton*>("grdGrupNavVazgec")->click();
        auto* newGroup = window.findChild<QLineEdit*>("edtYeniGrup");
        QCOMPARE(newGroup->placeholderText(), QString("Yeni Kayıt Ekleyiniz.."));
        newGroup->setText("SOĞUTMA SETİ");
        QTest::keyClick(newGroup, Qt::Key_Return);
        window.addGroup("DEBRİYAJ SETİ");
        window.addGroup("ÖN FREN SETİ");
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urun"), 3);
        const int brakes =
            count("SELECT tamamlayici_id FROM tb_tamamlayici_urun WHERE aciklama = 'ÖN FREN SETİ'");
        // Turkish order; the saved group is the focused one.
        const int name = window.groups().fieldIndex("aciklama");
        QCOMPARE(cell(window.groupGrid(), 0, name), QString("DEBRİYAJ SETİ"));
        QCOMPARE(cell(window.groupGrid(), 1, name), QString("ÖN FREN SETİ"));
        QCOMPARE(cell(window.groupGrid(), 2, name), QString("SOĞUTMA SETİ"));
        QCOMPARE(window.groupGrid()->currentIndex().row(), 1);
        QCOMPARE(window.members().group(), brakes);

        m_prompts.clear();
        window.addMember("YOK-99");
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urundetay"), 0);
        QCOMPARE(window.memberGrid()->model()->rowCount(), 1); // still being edited
        QVERIFY(m_prompts.shown().isEmpty());
        window.findChild<QToolButton*>("grdStokNavVazgec")->click();
        QCOMPARE(window.memberGrid()->model()->rowCount(), 0);

        window.addMember("frn-01");
        rehber.answer("FRN-02");
        window.findChild<QToolButton*>("btnYeniStokRehber")->click();
        auto* newMember = window.findChild<QLineEdit*>("edtYeniStok");
        QCOMPARE(newMember->text(), QString("FRN-02"));
        QTest::keyClick(newMember, Qt::Key_Return);
        QCOMPARE(members(brakes), (QStringList{"FRN-01", "FRN-02"}));
        const int code = window.members().fieldIndex("stok_kodu");
        const int stokAdi = window.members().nameColumn();
        QCOMPARE(window.memberGrid()->model()->headerData(stokAdi, Qt::Horizontal).toString(),
                 QString("Stok Adi"));
        QCOMPARE(cell(window.memberGrid(), 1, stokAdi), QString("ÖN FREN DİSKİ"));

        // The cell's ellipsis: the chosen code replaces the second member's.
        const QModelIndex second = window.memberGrid()->model()->index(1, code);
        window.memberGrid()->setCurrentIndex(second);
        window.memberGrid()->edit(second);
        auto* ellipsis = window.memberGrid()->viewport()->findChild<QToolButton*>("btnRehber");
        QVERIFY(ellipsis);
        rehber.answer("FRN-03");
        ellipsis->click();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("FRN-03"));
        QTest::keyClick(editor, Qt::Key_Return); // the view commits the editor from its event queue
        QTRY_COMPARE(members(brakes), (QStringList{"FRN-01", "FRN-03"}));
        QCOMPARE(cell(window.memberGrid(), 1, stokAdi), QString("FREN HİDROLİĞİ"));
        QCOMPARE(rehber.requests().size(), 2);
        QCOMPARE(rehber.requests().at(1).kind, catalog::rbStok);
        screenshot(window, "TfrmTamamlayici");

        window.memberGrid()->setCurrentIndex(window.memberGrid()->model()->index(0, code));
        m_prompts.answerQuestion(false);
        window.deleteMember();
        QCOMPARE(m_prompts.questions(), QStringList{"Kayıt silinecek eminmisiniz...."});
        QCOMPARE(members(brakes).size(), 2);
        m_prompts.answerQuestion(true);
        window.deleteMember();
        QCOMPARE(members(brakes), QStringList{"FRN-03"});

        // The group name's lookup focuses the chosen group; deleting it takes its members along.
        window.groupGrid()->setCurrentIndex(window.groupGrid()->model()->index(0, name));
        rehber.answer(QString::number(brakes));
        window.grupRehberClick();
        QCOMPARE(window.groupGrid()->currentIndex().row(), 1);
        m_prompts.answerQuestion(true);
        window.deleteGroup();
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urun"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM tb_tamamlayici_urundetay"), 0);
        QCOMPARE(window.groupGrid()->currentIndex().row(), 1);
        QCOMPARE(window.members().group(), count("SELECT tamamlayici_id FROM tb_tamamlayici_urun "
                                                 "WHERE aciklama = 'SOĞUTMA SETİ'"));
    }

    // A member code typed in another case still shows its item's name.
    void memberNamesIgnoreCase() {
        const int group = makeGroup("ŞAFT SETİ", {"şft-01", "frn-03", "YOK-01"});
        catalog::ComplementaryMemberTable table(m_server->db());
        table.showGroup(group);
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.index(0, table.nameColumn()).data().toString(), QString("ŞAFT KÖRÜĞÜ"));
        QCOMPARE(table.index(1, table.nameColumn()).data().toString(), QString("FREN HİDROLİĞİ"));
        QCOMPARE(table.index(2, table.nameColumn()).data().toString(), QString());
        QVERIFY(!(table.flags(table.index(0, table.nameColumn())) & Qt::ItemIsEditable));
    }
};

QTEST_MAIN(tst_ComplementaryGroups)
#include "tst_ComplementaryGroups.moc"
