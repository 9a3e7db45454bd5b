#include "catalog/ui/robot.h"
#include "catalog/wordcorrections.h"
#include "core/db/call.h"
#include "core/db/turkishtext.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using catalog::WordCorrection;
using catalog::WordCorrections;

using testsupport::screenshot;

// The search word corrections (tb_robot): the store, the quick search that reads them, and the window.
class tst_WordCorrections : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    testsupport::ScriptedPrompts m_prompts;

    QString wrongFormsOf(const QString& dogru) {
        return m_server->scalar("SELECT y_kelime FROM tb_robot WHERE d_kelime = :D", {{"D", dogru}})
            .toString();
    }
    int rows() { return m_server->scalar("SELECT COUNT(*) FROM tb_robot").toInt(); }

    // The stock codes the quick search lists for the text.
    QStringList quickSearch(const QString& metin) {
        static const QStringList params = {"METIN",     "MARKA",     "CARIKOD",   "ANAGRUP",   "ALTGRUP1",
                                           "ALTGRUP2",  "ARACMARKA", "ARACMODEL", "MUADIL",    "TAMAMLAYICI",
                                           "STOKDURUM", "KMP",       "YENI",      "ISPLASIYER"};
        core::db::Call call(m_server->db(), "EXEC ap_Liste :" + params.join(",:"));
        for (const QString& p : params) {
            if (p == "KMP" || p == "YENI" || p == "ISPLASIYER")
                call.bind(p, false);
            else
                call.bind(p, p == "METIN" ? metin : p == "CARIKOD" ? QStringLiteral("C001") : QString());
        }
        call.open();
        QStringList codes;
        for (; !call.isEof(); call.next())
            codes << call.value("stok_kodu").toString();
        return codes;
    }

    // Types the text key by key, Turkish letters too.
    static void type(QWidget* box, const QString& text) {
        box->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::TestServer>();
        core::PromptService::install(&m_prompts);
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C001', 'Bir Müşteri')");
        for (const auto& [code, name] : {std::pair{"SNZ-1", QStringLiteral("ŞANZIMAN YAĞI 75W90")},
                                         std::pair{"FLT-1", QStringLiteral("YAĞ FİLTRESİ")}})
            m_server->exec(
                "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ARAMA_KODU, ARAMA_ADI, AKTIF) "
                "VALUES (:K, :A, 'MANN', :AK, :AA, 1)",
                {{"K", code},
                 {"A", name},
                 {"AK", core::db::turkish::searchKey(QString::fromLatin1(code))},
                 {"AA", core::db::turkish::searchWords(name)}});
    }
    void init() {
        m_prompts.clear();
        m_server->exec("DELETE FROM tb_robot");
    }
    void cleanupTestCase() {
        core::PromptService::install(nullptr);
        m_server.reset();
    }

    // Both words are stored in upper case with every Turkish letter reduced to its plain one.
    void foldsTheTurkishLetters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("İ Ğ Ş") << QStringLiteral("İĞŞ") << "IGS";
        QTest::newRow("ı Ç Ö Ü, each occurrence") << QStringLiteral("ıÇÖÜçöüı") << "ICOUCOUI";
        QTest::newRow("lower case word") << QStringLiteral("şanzıman") << "SANZIMAN";
        QTest::newRow("wrong forms keep their separators")
            << QStringLiteral("şanziman, sanzıman") << "SANZIMAN, SANZIMAN";
    }
    void foldsTheTurkishLetters() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(WordCorrections::fold(typed), stored);
        WordCorrection correction{0, typed, typed};
        QCOMPARE(WordCorrections(m_server->db()).save(correction), WordCorrections::Outcome::Saved);
        QCOMPARE(wrongFormsOf(stored), stored);
    }

    // A new record for a stored correct word replaces that record's wrong forms; a stored record cannot
    // take another record's word; an incomplete one writes nothing; a deleted one is gone.
    void savesOneRecordPerCorrectWord() {
        const WordCorrections store(m_server->db());
        WordCorrection first{0, QStringLiteral("Şanzıman"), "SANZMAN"};
        QCOMPARE(store.save(first), WordCorrections::Outcome::Saved);
        QVERIFY(first.inckeyno > 0);
        WordCorrection again{0, "SANZIMAN", "SANZMAN SANSIMAN"};
        QCOMPARE(store.save(again), WordCorrections::Outcome::Saved);
        QCOMPARE(again.inckeyno, first.inckeyno);
        QCOMPARE(rows(), 1);
        QCOMPARE(wrongFormsOf("SANZIMAN"), "SANZMAN SANSIMAN");

        WordCorrection other{0, "FILTRE", "FILITRE"};
        QCOMPARE(store.save(other), WordCorrections::Outcome::Saved);
        other.dogru = QStringLiteral("şanzıman");
        QCOMPARE(store.save(other), WordCorrections::Outcome::Duplicate);
        QCOMPARE(wrongFormsOf("FILTRE"), "FILITRE");

        WordCorrection incomplete{0, "BALATA", "  "};
        QCOMPARE(store.save(incomplete), WordCorrections::Outcome::Incomplete);
        QVERIFY(!store.find("BALATA"));

        store.remove(first.inckeyno);
        QVERIFY(!store.find("SANZIMAN"));
        QCOMPARE(rows(), 1);
    }

    // A correction counts from the next quick search on: a misspelt word, typed in any case, finds the
    // item whose name has the correct word; forms apart by commas or blanks both count, whole words only.
    void savedCorrectionChangesTheQuickSearch() {
        QCOMPARE(quickSearch(QStringLiteral("şanzman")), QStringList{});
        WordCorrection correction{0, QStringLiteral("ŞANZIMAN"), QStringLiteral("şanzman,sansiman  sanzımn")};
        QCOMPARE(WordCorrections(m_server->db()).save(correction), WordCorrections::Outcome::Saved);
        QCOMPARE(quickSearch(QStringLiteral("şanzman yağı")), QStringList{"SNZ-1"});
        QCOMPARE(quickSearch(QStringLiteral("SANSIMAN")), QStringList{"SNZ-1"});
        QCOMPARE(quickSearch(QStringLiteral("sanzimn")), QStringList{"SNZ-1"});
        QCOMPARE(quickSearch(QStringLiteral("sanzmanlar")), QStringList{}); // not a wrong form itself
    }

    // The window: a new word saved through "Kaydet" lands folded in the list and both boxes empty;
    // typing a stored word opens its record; an empty wrong-words box saves nothing and says nothing;
    // "Kayıt Sil" asks first.
    void windowEditsTheCorrections() {
        auto* window = new catalog::ui::TfrmRobot(m_server->db());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Robot Kelime Kayıtları"));
        auto* dogru = window->findChild<QLineEdit*>("edtDogru");
        auto* yanlis = window->findChild<QLineEdit*>("edtYanlis");
        auto* kaydet = window->findChild<QToolButton*>("btnKAYDET");
        auto* sil = window->findChild<QToolButton*>("btnSIL");
        QVERIFY(dogru && yanlis && kaydet && sil);
        QVERIFY(kaydet->isEnabled()); // the window opens ready for a new record

        type(dogru, QStringLiteral("şanzıman"));
        QCOMPARE(dogru->text(), QStringLiteral("ŞANZIMAN"));
        type(yanlis, "sanzman");
        kaydet->click();
        QCOMPARE(wrongFormsOf("SANZIMAN"), "SANZMAN");
        QCOMPARE(dogru->text(), QString());
        QCOMPARE(yanlis->text(), QString());

        type(dogru, "balata");
        type(yanlis, "balate");
        kaydet->click();
        QCOMPARE(window->grid()->model()->index(0, 1).data().toString(), "BALATA"); // alphabetical place
        QCOMPARE(window->grid()->model()->rowCount(), 2);

        type(dogru, QStringLiteral("Şanzıman"));
        yanlis->setFocus(); // leaving the box opens the stored record
        QCOMPARE(yanlis->text(), "SANZMAN");
        screenshot(*window, "robot");
        yanlis->clear();
        kaydet->click();
        QCOMPARE(m_prompts.shown().size(), 0);
        QCOMPARE(wrongFormsOf("SANZIMAN"), "SANZMAN");

        window->findChild<QToolButton*>("btnVAZGEC")->click();
        QVERIFY(sil->isEnabled());
        m_prompts.answerQuestion(false);
        sil->click();
        QCOMPARE(rows(), 2);
        m_prompts.answerQuestion(true);
        sil->click();
        QCOMPARE(m_prompts.shown().value(0).text, QStringLiteral("Kayıt Silinecek eminmisiniz"));
        QCOMPARE(rows(), 1);
        QCOMPARE(window->grid()->model()->rowCount(), 1);

        // "Kayıt Ekle" empties the boxes for the next word; a double click opens a listed record.
        window->findChild<QToolButton*>("btnEkle")->click();
        QCOMPARE(yanlis->text(), QString());
        type(dogru, "rotil");
        type(yanlis, "rotel");
        kaydet->click();
        QCOMPARE(wrongFormsOf("ROTIL"), "ROTEL");
        const QModelIndex balata = window->grid()->model()->index(0, 1);
        QCOMPARE(balata.data().toString(), "BALATA");
        window->grdRobotDblClick(balata);
        QCOMPARE(dogru->text(), "BALATA");
        QCOMPARE(yanlis->text(), "BALATE");
        window->close();
    }
};

QTEST_MAIN(tst_WordCorrections)
#include "tst_WordCorrections.moc"
