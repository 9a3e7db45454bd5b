/*
 * Tests the lookup windows (TBaseRehberForm), which are built from each lookup kind's description,
 * together with the statements they run. A demo server of 200 items is created once in a temporary
 * folder, with a fresh program key in test-mode settings; its connection m_demo serves most tests,
 * while tests that need exact rows make their own TestServer. The tests cover the filter boxes and
 * their layout, the statement that binds every filter text as a value and appends restriction
 * lines after it, Turkish-insensitive matching, and per-server escaping of brackets. They also
 * cover the ways a choice is made or cancelled through RehberCreate, scripted lookups, search
 * errors and the Excel export.
 */
#include "catalog/lookup.h"
#include "catalog/ui/rehber.h"
#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "server/demodata/demodata.h"
#include "server/embeddedserver.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"
#include "testsupport/workbookreader.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using catalog::TRehberListType;
using catalog::ui::TBaseRehberForm;

Q_DECLARE_METATYPE(catalog::TRehberListType)

namespace {

// Saves a picture of the window only when SIPARIS_SCREENSHOTS names a folder; otherwise it does
// nothing.
void keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The keys of the grid's rows, in the order shown.
QStringList shownKeys(const TBaseRehberForm& form) {
    QStringList keys;
    // ReturnField names the column whose value a choice returns, so these are the values a choice
    // would give, row by row.
    for (int row = 0; row < form.model().rowCount(); ++row)
        keys << form.model().value(row, form.ReturnField).toString();
    return keys;
}

// Reads the first column of every row of a query as text, so the result can be compared with what
// a lookup shows.
QStringList column(const QSqlDatabase& db, const QString& query) {
    core::db::Call call(db, query);
    call.open();
    QStringList values;
    for (; !call.isEof(); call.next())
        values << call.value(0).toString();
    return values;
}

// A double-click as the window system delivers it: press and release, then the double-click.
void doubleClick(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// Acts on the lookup as soon as RehberCreate has shown it.
void whenLookupOpens(std::function<void(TBaseRehberForm*)> action) {
    // The lookup runs modally inside RehberCreate, so the action is set up beforehand. A timer
    // then polls every 10 ms for an active modal widget that is a lookup form.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto* form = qobject_cast<TBaseRehberForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Polling stops at the first lookup found, so the action runs once. The timer is deleted
        // later rather than at once, because this code is running inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        action(form);
        // A lookup the action left open closes here, so a failing step cannot keep the test waiting.
        QMetaObject::invokeMethod(form, &QDialog::reject, Qt::QueuedConnection);
    });
    poll->start(10);
}

} // namespace

class tst_Rehber : public QObject {
    Q_OBJECT
private:
    testsupport::TemporaryMachineSettings m_machine;
    // m_dir holds the demo database files for the whole run; m_demo is the connection named
    // rehber-demo opened on them.
    QTemporaryDir m_dir;
    QSqlDatabase m_demo;

    // Customers of the test server for the search tests.
    static void addCustomers(testsupport::TestServer& server, const QStringList& names) {
        // Codes run T001, T002 and so on, in the order of the names, zero-padded to three digits.
        for (int i = 0; i < names.size(); ++i)
            server.exec(QStringLiteral("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES (:KOD, :AD)"),
                        {{QStringLiteral("KOD"), QStringLiteral("T%1").arg(i + 1, 3, 10, QChar(u'0'))},
                         {QStringLiteral("AD"), names.at(i)}});
    }

    // Searches the customer lookup with the filter in the name box and returns the names found, in
    // the order shown.
    static QStringList searchNames(const QSqlDatabase& db, const QString& filter) {
        TBaseRehberForm form;
        form.setup(catalog::rbCari, db);
        form.filterBox(QStringLiteral("cari_isim"))->setText(filter);
        form.btnBulClick();
        QStringList names;
        for (int row = 0; row < form.model().rowCount(); ++row)
            names << form.model().value(row, QStringLiteral("cari_isim")).toString();
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        // Test mode moves the standard paths away from the user's own, so the settings written
        // next stay apart from them.
        QStandardPaths::setTestModeEnabled(true);
        core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                     core::newProgramKey());
        server::registerEmbeddedServer();
        server::demodata::Options options;
        options.itemCount = 200;
        const QString program = m_dir.filePath(QStringLiteral("siparis.db"));
        const QString erp = m_dir.filePath(QStringLiteral("siparis_erp.db"));
        // Creates the program and ERP databases with 200 demo items.
        server::demodata::createDemoServer(program, erp, options);
        core::db::ConnectionSettings settings;
        settings.programFile = program;
        settings.erpFile = erp;
        m_demo = core::db::openConnection(settings, QStringLiteral("rehber-demo"));
        // A small catalogue has no complementary groups yet.
        if (column(m_demo, QStringLiteral("SELECT COUNT(*) FROM TB_TAMAMLAYICI_URUN")).value(0) == u"0") {
            // Three groups are added so the complementary-group lookup has rows to list and to
            // choose from.
            for (const char* group : {"FREN SETİ", "DEBRİYAJ SETİ", "TRİGER SETİ"})
                core::db::Call(m_demo,
                               QStringLiteral("INSERT INTO TB_TAMAMLAYICI_URUN (ACIKLAMA) VALUES (:A)"))
                    .bind(QStringLiteral("A"), QString::fromUtf8(group))
                    .execute();
        }
    }

    void cleanupTestCase() {
        // The held copy of the connection is dropped before the connection is closed by name; a
        // copy still held would keep it in use.
        m_demo = {};
        core::db::closeConnection(QStringLiteral("rehber-demo"));
    }

    void eachKindOpensSearchesAndReturnsItsKey_data() {
        QTest::addColumn<TRehberListType>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("focus");  // the filter box focused on opening; empty: none
        QTest::addColumn<QString>("source"); // the same rows, read without the lookup
        // These columns are shared by the stock and equivalence lookups; rbMuadil adds
        // MUADIL_GRUP.
        const QStringList stock{"stok_kodu", "stok_adi", "grup_kodu", "kod_1", "kod_2"};
        const QStringList salesmanBaskets{"cari_kodu",     "cari_isim", "ilce", "il",
                                          "PLASIYER_KODU", "KALEMADET", "TUTAR"};
        QTest::newRow("rbCari") << catalog::rbCari << "Cari Rehber"
                                << QStringList{"cari_kod", "cari_isim",     "tel1",       "il",   "ilce",
                                               "BAKIYE_R", "PLASIYER_KODU", "Kosul_Kodu", "GRUBU"}
                                << "cari_isim"
                                << "SELECT cari_kod FROM VW_CARIBAKIYE ORDER BY cari_kod";
        QTest::newRow("rbStok") << catalog::rbStok << "Stok Rehber" << stock << ""
                                << "SELECT stok_kodu FROM vw_liste ORDER BY stok_kodu";
        QTest::newRow("rbPlsAcikSepet")
            << catalog::rbPlsAcikSepet << "Plasiyer Açık Sepet Rehberi" << salesmanBaskets << ""
            << "SELECT cari_kodu FROM vw_pls_aciksepet ORDER BY cari_kodu";
        QTest::newRow("rbTumAcikSepet")
            << catalog::rbTumAcikSepet << "Tüm Plasiyer Açık Sepet Rehberi" << salesmanBaskets << ""
            << "SELECT cari_kodu FROM vw_pls_aciksepet ORDER BY cari_kodu";
        QTest::newRow("rbMusteriAcikSepet")
            << catalog::rbMusteriAcikSepet << "Tüm Açık Sepet Rehberi"
            << QStringList{"cari_kodu", "cari_isim",  "ilce",      "il",   "PLASIYER_KODU",
                           "GRUBU",     "KAYITTARIH", "KALEMADET", "TUTAR"}
            << ""
            << "SELECT cari_kodu FROM vw_musteri_aciksepet ORDER BY cari_kodu";
        // Its focus name "tarih" is not the box "Tarih": names are compared exactly.
        QTest::newRow("rbBekleyenSip") << catalog::rbBekleyenSip << "Bekleyen Sipariş Rehberi"
                                       << QStringList{"sipno", "cari_kod", "cari_isim", "Tarih"} << ""
                                       << "SELECT sipno FROM VW_SIPARIS_TESLIM ORDER BY Tarih DESC";
        QTest::newRow("rbMusteriSiparis")
            << catalog::rbMusteriSiparis << "Müşteri Sipariş Rehberi"
            << QStringList{"FATIRS_NO", "CARI_KOD", "CARI_ISIM", "TARIH"} << "TARIH"
            << "SELECT FATIRS_NO FROM VW_MUSTERI_SIPARIS ORDER BY TARIH DESC";
        QTest::newRow("rbMuadil") << catalog::rbMuadil << "Muadil Rehberi"
                                  << (stock + QStringList{"MUADIL_GRUP"}) << "stok_adi"
                                  << "SELECT MUADIL_GRUP FROM vw_liste ORDER BY MUADIL_GRUP";
        QTest::newRow("rbTamamlayici")
            << catalog::rbTamamlayici << "Tamamlayıcı Rehberi" << QStringList{"TAMAMLAYICI_ID", "ACIKLAMA"}
            << "ACIKLAMA"
            << "SELECT TAMAMLAYICI_ID FROM TB_TAMAMLAYICI_URUN ORDER BY TAMAMLAYICI_ID";
        QTest::newRow("rbMusteri") << catalog::rbMusteri << "Cari Rehber"
                                   << QStringList{"cari_kod", "cari_isim", "KOSUL_KODU"} << "cari_isim"
                                   << "SELECT cari_kod FROM VW_CARI ORDER BY cari_kod";
        // The source has no ORDER BY. The comparison below compares only sets whenever a
        // description has no sort field.
        QTest::newRow("rbMarka") << catalog::rbMarka << "Marka Rehberi" << QStringList{"MARKA"} << "MARKA"
                                 << "SELECT MARKA FROM VW_MARKA";
    }
    void eachKindOpensSearchesAndReturnsItsKey() {
        QFETCH(TRehberListType, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, boxes);
        QFETCH(QString, focus);
        QFETCH(QString, source);
        const QStringList expected = column(m_demo, source);
        // Every kind needs rows in the demo data; otherwise the search and choice steps would
        // prove nothing.
        QVERIFY2(!expected.isEmpty(), "the demo data should have rows for every lookup");

        TBaseRehberForm form;
        form.setup(kind, m_demo);
        form.show();
        QCOMPARE(form.windowTitle(), title);
        // The width comes from the kind's description.
        QCOMPARE(form.width(), catalog::rehberDescription(kind).width);
        QCOMPARE(form.fPos(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QLineEdit* box = form.filterBox(boxes.at(i));
            QVERIFY2(box, qPrintable(boxes.at(i)));
            // Filter boxes stack down the left side 44 pixels apart, starting at y 58; for
            // example, the third box (i = 2) sits at y 146.
            QCOMPARE(box->geometry(), QRect(2, i * 44 + 58, 173, 25));
            auto* label = form.findChild<QLabel*>(QStringLiteral("Label") + boxes.at(i));
            QVERIFY(label);
            // Each label is named Label plus its box's field and shows that column's header after
            // two spaces, so boxes and columns correspond one to one in order.
            QCOMPARE(label->text(),
                     QStringLiteral("  ") +
                         form.model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
        }
        QCOMPARE(form.model().columnCount(), boxes.size());
        auto* focused = qobject_cast<QLineEdit*>(form.focusWidget());
        // Only kinds with a focus field put a filter box in focus on opening; for the others, no
        // line edit is focused.
        QCOMPARE(focused ? focused->objectName() : QString(), focus);
        QCOMPARE(form.model().rowCount(), 0); // nothing is read before the first search

        form.findChild<QPushButton*>(QStringLiteral("btnBul"))->click();
        const QStringList keys = shownKeys(form);
        // A kind without a sort field may return rows in any order, so only the set of keys is
        // compared. The two order kinds sort by date alone, so rows of one day may swap; their
        // size check adds that no key is lost or repeated.
        if (catalog::rehberDescription(kind).sortField.isEmpty()) {
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                     QSet<QString>(expected.begin(), expected.end()));
        } else if (kind == catalog::rbBekleyenSip || kind == catalog::rbMusteriSiparis) {
            // Orders of one day may come in any order among themselves.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                     QSet<QString>(expected.begin(), expected.end()));
            QCOMPARE(keys.size(), expected.size());
        } else {
            QCOMPARE(keys, expected);
        }

        // Choosing the middle row rather than the first shows that the returned key follows the
        // current row.
        const int chosen = form.model().rowCount() / 2;
        form.grid()->setCurrentIndex(form.model().index(chosen, 0));
        form.findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.ReturnValue, keys.at(chosen));
        QVERIFY(!form.ReturnValue.isEmpty());
    }

    // Each filter text becomes a parameter Fn, where n is the box's position, wrapped in % signs.
    // Empty boxes add no condition, and the restriction line, when given, follows the user's
    // conditions.
    void statementBindsEveryFilterText_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("restriction");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantMap>("values");
        QTest::newRow("no filter, no restriction")
            << QStringList{} << QString()
            << "select cari_kod,cari_isim,KOSUL_KODU from VW_CARI where 1=1\n ORDER BY cari_kod"
            << QVariantMap{};
        QTest::newRow("second box, Turkish letters")
            << QStringList{"", "Şişli İğdır"} << QString()
            << "select cari_kod,cari_isim,KOSUL_KODU from VW_CARI where 1=1\n"
               " and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange(:F1,'')\n ORDER BY cari_kod"
            << QVariantMap{{"F1", QStringLiteral("%Þiþli Ýðdýr%")}};
        // Quotes and LIKE wildcards pass into the value unchanged; for example, the box text 5_%
        // becomes %5_%%.
        QTest::newRow("quotes and wildcards stay in the value")
            << QStringList{"O'NEIL", "", "5_%"} << QString()
            << "select cari_kod,cari_isim,KOSUL_KODU from VW_CARI where 1=1\n"
               " and dbo.af_EngChange(cari_kod,'') LIKE dbo.af_EngChange(:F0,'')\n"
               " and dbo.af_EngChange(KOSUL_KODU,'') LIKE dbo.af_EngChange(:F2,'')\n ORDER BY cari_kod"
            << QVariantMap{{"F0", "%O'NEIL%"}, {"F2", "%5_%%"}};
        // The restriction is appended as its own line, after the user's conditions and before
        // ORDER BY. The filter text, however it reads, only becomes F0's value.
        QTest::newRow("restriction after the user's conditions")
            << QStringList{"' OR 1=1 --"} << "AND PLASIYER_KODU = 'PLS01'"
            << "select cari_kod,cari_isim,KOSUL_KODU from VW_CARI where 1=1\n"
               " and dbo.af_EngChange(cari_kod,'') LIKE dbo.af_EngChange(:F0,'')\n"
               "AND PLASIYER_KODU = 'PLS01'\n ORDER BY cari_kod"
            << QVariantMap{{"F0", "%' OR 1=1 --%"}};
    }
    void statementBindsEveryFilterText() {
        QFETCH(QStringList, texts);
        QFETCH(QString, restriction);
        QFETCH(QString, statement);
        QFETCH(QVariantMap, values);
        const catalog::RehberStatement built =
            catalog::BuildRehberStatement(catalog::rehberDescription(catalog::rbMusteri), texts, restriction);
        QCOMPARE(built.text, statement);
        QCOMPARE(built.values, values);
    }

    // Empty restriction lines are dropped, and the rest are joined with newlines in their given
    // order.
    void restrictionLinesAreJoinedInOrder() {
        TBaseRehberForm form;
        form.setup(catalog::rbCari, m_demo, {"AND AYNICARI <> ''", "", "AND AYNICARI = 'X1'"});
        QCOMPARE(form.fKisit(), QStringLiteral("AND AYNICARI <> ''\nAND AYNICARI = 'X1'"));
        // With no sort field given, the statement ends with the restriction and no ORDER BY after
        // it.
        const catalog::RehberStatement noSort = catalog::BuildRehberStatement(
            QStringLiteral("VW_MARKA where 1=1"), {{"MARKA", "MARKA", 300}}, {"B"}, form.fKisit(), QString());
        QVERIFY(noSort.text.endsWith(QStringLiteral("LIKE dbo.af_EngChange(:F0,'')\n") + form.fKisit()));
    }

    // Under a salesman restriction, no filter text can list another salesman's customers; with no
    // filter, exactly that salesman's customers are listed.
    void salesmanRestrictionCannotBeWidened_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("no filter") << QString();
        QTest::newRow("code filter") << "C";
        QTest::newRow("injected OR") << "' OR '1'='1";
    }
    void salesmanRestrictionCannotBeWidened() {
        QFETCH(QString, filter);
        const QStringList own =
            column(m_demo, QStringLiteral("SELECT cari_kod FROM TB_CARISABIT WHERE PLASIYER_KODU = 'PLS03'"));
        // PLS03 must own customers in the demo data; otherwise an empty result would pass the
        // check.
        QVERIFY(!own.isEmpty());
        TBaseRehberForm form;
        form.setup(catalog::rbCari, m_demo, {QStringLiteral("AND PLASIYER_KODU = 'PLS03'")});
        form.filterBox(QStringLiteral("cari_kod"))->setText(filter);
        form.btnBulClick();
        const QStringList keys = shownKeys(form);
        for (const QString& key : keys)
            QVERIFY2(own.contains(key), qPrintable(key));
        if (filter.isEmpty())
            QCOMPARE(keys.size(), own.size());
    }

    void turkishAndPlainSpellingsFindTheSameCustomer_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("Turkish") << "Çağrı";
        QTest::newRow("plain capitals") << "CAGRI";
        QTest::newRow("mixed") << "çağri";
        QTest::newRow("dotted capital I") << "ÇAĞRİ";
        // A filter matches anywhere in the name, so "ağrı o" finds the middle of ÇAĞRI OTO.
        QTest::newRow("inside the name") << "ağrı o";
    }
    // Every spelling, in either case and with or without Turkish letters, finds only ÇAĞRI OTO.
    // ÇAĞLAR OTO and CANRI MOTOR each differ from it by a letter or two, so a looser match would
    // also list them.
    void turkishAndPlainSpellingsFindTheSameCustomer() {
        QFETCH(QString, filter);
        testsupport::TestServer server;
        addCustomers(server, {"ÇAĞRI OTO", "ÇAĞLAR OTO", "CANRI MOTOR"});
        QCOMPARE(searchNames(server.db(), filter), QStringList{"ÇAĞRI OTO"});
    }

    // Filter text is bound as a value, so quotes, semicolons and SQL words match only names that
    // contain them, while _ and % still act as LIKE wildcards.
    void filterTextIsOnlyText_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe") << "O'NEIL" << QStringList{"O'NEIL PARÇA"};
        QTest::newRow("lone apostrophe") << "'" << QStringList{"O'NEIL PARÇA"};
        QTest::newRow("double quotes") << "\"YILDIZ\"" << QStringList{"\"YILDIZ\" OTO"};
        QTest::newRow("semicolon") << "A;B" << QStringList{"A;B YEDEK"};
        QTest::newRow("SQL words") << "DROP TABLE" << QStringList{"DROP TABLE LTD"};
        // Text shaped like a condition or a second statement finds nothing, because no name
        // contains it.
        QTest::newRow("always true") << "' OR '1'='1" << QStringList{};
        QTest::newRow("second statement") << "'; DELETE FROM TB_CARISABIT; --" << QStringList{};
        QTest::newRow("comment") << "O'NEIL' --" << QStringList{};
        // A_B matches A;B YEDEK because _ stands for any one character.
        QTest::newRow("underscore matches one character") << "A_B" << QStringList{"A;B YEDEK"};
        QTest::newRow("percent matches any run") << "Y%DIZ" << QStringList{"\"YILDIZ\" OTO"};
        QTest::newRow("brackets are plain text") << "[A]" << QStringList{"[A] OTO"};
    }
    void filterTextIsOnlyText() {
        QFETCH(QString, filter);
        QFETCH(QStringList, found);
        testsupport::TestServer server;
        const QStringList names{"O'NEIL PARÇA",   "\"YILDIZ\" OTO", "A;B YEDEK",
                                "DROP TABLE LTD", "DÜZ OTO",        "[A] OTO"};
        addCustomers(server, names);
        QCOMPARE(searchNames(server.db(), filter), found);
        // The customer count is unchanged after the search, so the filter text ran no statement of
        // its own.
        QCOMPARE(server.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_CARISABIT")).toInt(),
                 int(names.size()));
    }

    void datesShowInTheDateFormats_data() {
        QTest::addColumn<TRehberListType>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("Son Ekleme") << catalog::rbMusteriAcikSepet << "KAYITTARIH";
        QTest::newRow("waiting orders' Tarih") << catalog::rbBekleyenSip << "Tarih";
        QTest::newRow("customer orders' Tarih") << catalog::rbMusteriSiparis << "TARIH";
    }
    // The embedded server's dates reach the grid as dates: shown in the date format, and a date (not
    // text) for the export.
    void datesShowInTheDateFormats() {
        QFETCH(TRehberListType, kind);
        QFETCH(QString, field);
        TBaseRehberForm form;
        form.setup(kind, m_demo);
        form.btnBulClick();
        QVERIFY(form.model().rowCount() > 0);
        const QList<catalog::RehberField>& fields = catalog::rehberDescription(kind).fields;
        // Finds the field's column by name in the description; the model's columns follow the
        // order of the fields.
        int column = 0;
        while (column < fields.size() && fields.at(column).name != field)
            ++column;
        QVERIFY(column < fields.size());
        const QModelIndex cell = form.model().index(0, column);
        const QString shown = form.model().data(cell, Qt::DisplayRole).toString();
        // Shown as day, month and four-digit year separated by dots, optionally followed by hours
        // and minutes.
        QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d)?$").match(shown).hasMatch(),
                 qPrintable(shown));
        // The edit role keeps a date type, so the export receives a date rather than text.
        const int type = form.model().data(cell, Qt::EditRole).typeId();
        QVERIFY(type == QMetaType::QDateTime || type == QMetaType::QDate);
    }

    // SQL Server reads "[a-z]" in LIKE as a character class: the value it gets has "[" written as
    // "[[]", so that both servers read a filter the same way; the wildcards stay.
    void filterValuesPerServer_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("embedded");
        QTest::addColumn<QString>("sqlServer");
        // Only [ changes for SQL Server, becoming [[]. A lone ] and the wildcards pass through,
        // and the embedded server gets the pattern unchanged.
        QTest::newRow("character class") << "%[a-z]%"
                                         << "%[a-z]%"
                                         << "%[[]a-z]%";
        QTest::newRow("two brackets") << "%[[x%"
                                      << "%[[x%"
                                      << "%[[][[]x%";
        QTest::newRow("closing bracket alone") << "%a]%"
                                               << "%a]%"
                                               << "%a]%";
        QTest::newRow("wildcards stay") << "%5_%%"
                                        << "%5_%%"
                                        << "%5_%%";
    }
    void filterValuesPerServer() {
        QFETCH(QString, pattern);
        QTEST(catalog::RehberFilterValue(pattern, core::db::Backend::Embedded), "embedded");
        QTEST(catalog::RehberFilterValue(pattern, core::db::Backend::SqlServer), "sqlServer");
    }

    void groupRestrictionIsBound() {
        testsupport::TestServer server;
        // K1 and K2 share the group G'1, whose quote would break the statement if it were pasted
        // into the text. K3's other group and K4's empty group must not match.
        server.exec(QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, cari_isim, AYNICARI) VALUES "
            "('K1', 'BİR', 'G''1'), ('K2', 'İKİ', 'G''1'), ('K3', 'ÜÇ', 'G2'), ('K4', 'DÖRT', '')"));
        TBaseRehberForm form;
        form.setup(catalog::rbMusteri, server.db(),
                   {QStringLiteral("AND AYNICARI <> '' AND AYNICARI =:AYNIKOD")});
        // AYNIKOD supplies the value bound to the :AYNIKOD placeholder in the restriction line.
        form.addRestrictionValues({{QStringLiteral("AYNIKOD"), QStringLiteral("G'1")}});
        form.btnBulClick();
        QStringList codes;
        for (int row = 0; row < form.model().rowCount(); ++row)
            codes << form.model().value(row, QStringLiteral("cari_kod")).toString();
        QCOMPARE(codes, QStringList({"K1", "K2"}));
        QVERIFY(!form.fKisit().contains(QStringLiteral("G'1"))); // the value never enters the text
    }

    void rehberCreateReturnsTheChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chooses");
        QTest::newRow("Tamam") << "Tamam" << true;
        QTest::newRow("double-click") << "double-click" << true;
        QTest::newRow("Enter in the grid") << "Enter" << true;
        QTest::newRow("İptal") << "İptal" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void rehberCreateReturnsTheChoice() {
        QFETCH(QString, how);
        QFETCH(bool, chooses);
        QString expected;
        // The action is registered before RehberCreate, because the lookup runs modally inside
        // that call.
        whenLookupOpens([&](TBaseRehberForm* form) {
            // Enter in a filter box searches ("Bul" is the default button there)...
            QLineEdit* box = form->filterBox(QStringLiteral("MARKA"));
            box->setText(QStringLiteral("a"));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(form->model().rowCount() > 1);
            // Row 1 is chosen instead of row 0, so the returned value depends on the current row.
            form->grid()->setCurrentIndex(form->model().index(1, 0));
            expected = form->model().value(1, QStringLiteral("MARKA")).toString();
            if (how == u"Tamam") {
                form->findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
            } else if (how == u"double-click") {
                QWidget* viewport = form->grid()->viewport();
                const QPoint at = form->grid()->visualRect(form->model().index(1, 0)).center();
                doubleClick(viewport, at);
            } else if (how == u"Enter") {
                QTest::keyClick(form->grid(), Qt::Key_Return);
            } else if (how == u"İptal") {
                form->findChild<QPushButton*>(QStringLiteral("btnIptal"))->click();
            } else {
                QTest::keyClick(form, Qt::Key_Escape);
            }
        });
        catalog::ui::TRehber rehber;
        rehber.setDatabase(m_demo);
        // The variable starts non-empty, so a cancelled lookup must actually clear it.
        QString result = QStringLiteral("before");
        // RehberCreate writes the choice into result and also returns it.
        const QString returned = rehber.RehberCreate(catalog::rbMarka, true, result);
        QCOMPARE(result, chooses ? expected : QString());
        QCOMPARE(returned, result);
        QVERIFY(!chooses || !result.isEmpty());
    }

    // While a ScriptedRehber exists, RehberCreate takes its answers from it, records each
    // request's kind and restrictions, and opens no window. The second call has no answer
    // scripted, so it returns an empty string and clears the variable passed in.
    void scriptedLookupsAnswerWithoutAWindow() {
        catalog::ui::ScriptedRehber scripted;
        scripted.answer(QStringLiteral("120.01.002"));
        catalog::ui::TRehber rehber;
        rehber.setDatabase(m_demo);
        QString first;
        QString second = QStringLiteral("before");
        const QStringList restriction{QStringLiteral("AND PLASIYER_KODU = 'PLS01'")};
        QCOMPARE(rehber.RehberCreate(catalog::rbCari, false, first, restriction),
                 QStringLiteral("120.01.002"));
        QCOMPARE(first, QStringLiteral("120.01.002"));
        QCOMPARE(rehber.RehberCreate(catalog::rbMarka, true, second), QString());
        QCOMPARE(second, QString());
        QCOMPARE(scripted.requests().size(), 2);
        QCOMPARE(scripted.requests().at(0).kind, catalog::rbCari);
        QCOMPARE(scripted.requests().at(0).restrictions, restriction);
        QCOMPARE(scripted.requests().at(1).kind, catalog::rbMarka);
        QCOMPARE(scripted.requests().at(1).restrictions, QStringList());
    }

    // Bul is the default button while a filter box has the focus, so Enter there searches. A
    // search moves the focus to the grid, where Bul stops being the default and Enter chooses.
    void enterChoosesOnlyWhileTheGridHasTheFocus() {
        TBaseRehberForm form;
        form.setup(catalog::rbMarka, m_demo);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* bul = form.findChild<QPushButton*>(QStringLiteral("btnBul"));
        QVERIFY(bul->isDefault());
        bul->click();
        QCOMPARE(QApplication::focusWidget(), form.grid());
        QVERIFY(!bul->isDefault());
        form.filterBox(QStringLiteral("MARKA"))->setFocus();
        QVERIFY(bul->isDefault());
        // Enter in the filter box searched again and returned the focus to the grid, without
        // closing the lookup.
        QTest::keyClick(form.filterBox(QStringLiteral("MARKA")), Qt::Key_Return);
        QVERIFY(form.isVisible()); // searched again, chose nothing
        QCOMPARE(form.ReturnValue, QString());
        QCOMPARE(QApplication::focusWidget(), form.grid());
    }

    void choosingWithoutRowsDoesNothing_data() {
        QTest::addColumn<bool>("search");
        QTest::newRow("before any search") << false;
        QTest::newRow("nothing found") << true;
    }
    // With no rows, a double-click, Tamam and Enter all leave the lookup open, with no result and
    // no value, whether or not a search has run.
    void choosingWithoutRowsDoesNothing() {
        QFETCH(bool, search);
        TBaseRehberForm form;
        form.setup(catalog::rbMarka, m_demo);
        form.show();
        if (search) {
            form.filterBox(QStringLiteral("MARKA"))->setText(QStringLiteral("bu marka yok"));
            form.btnBulClick();
        }
        QCOMPARE(form.model().rowCount(), 0);
        doubleClick(form.grid()->viewport(), QPoint(40, 10));
        form.findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
        QTest::keyClick(form.grid(), Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(form.ReturnValue, QString());
    }

    // An unknown column in the restriction makes the search throw DbError. The window stays open
    // with no rows, so Tamam afterwards has nothing to choose.
    void searchErrorLeavesTheWindowOpen() {
        TBaseRehberForm form;
        form.setup(catalog::rbMarka, m_demo, {QStringLiteral("AND OLMAYAN_ALAN = 1")});
        form.show();
        QVERIFY_THROWS_EXCEPTION(core::db::DbError, form.btnBulClick());
        QVERIFY(form.isVisible());
        QCOMPARE(form.model().rowCount(), 0);
        form.findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
        QVERIFY(form.isVisible());
    }

    // The grid's context action writes the found rows to the file name given by the prompt
    // service. Workbook row 0 holds the header captions, and each later row starts with the
    // customer code, in grid order.
    void exportWritesTheFoundRows() {
        testsupport::ScriptedPrompts prompts;
        QTemporaryDir dir;
        TBaseRehberForm form;
        form.setup(catalog::rbMusteri, m_demo);
        form.filterBox(QStringLiteral("cari_kod"))->setText(QStringLiteral("1"));
        form.btnBulClick();
        QVERIFY(form.model().rowCount() > 0);
        auto* action = form.grid()->findChild<QAction*>(QStringLiteral("mnExcel"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Excel'e Aktar"));
        QVERIFY(form.grid()->actions().contains(action));
        prompts.answerFileName(dir.filePath(QStringLiteral("cariler.xlsx")));
        action->trigger();
        // No message shown means the export reported no error.
        QVERIFY(prompts.messages().isEmpty());
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath(QStringLiteral("cariler.xlsx")))
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        QCOMPARE(rows.size(), form.model().rowCount() + 1);
        QCOMPARE(rows[0].toArray().toVariantList(), QVariantList({"Cari Kodu", "Cari İsim", "Koşul Kodu"}));
        for (int row = 0; row < form.model().rowCount(); ++row)
            QCOMPARE(rows[row + 1].toArray().at(0).toString(),
                     form.model().value(row, "cari_kod").toString());
    }

    // Filters on il containing i, so the screenshot shows a filled lookup.
    void customerLookupScreenshot() {
        TBaseRehberForm form;
        form.setup(catalog::rbCari, m_demo);
        form.show();
        form.filterBox(QStringLiteral("il"))->setText(QStringLiteral("i"));
        form.btnBulClick();
        QVERIFY(form.model().rowCount() > 0);
        keepScreenshot(&form, QStringLiteral("cari-rehber"));
    }
};

QTEST_MAIN(tst_Rehber)
#include "tst_Rehber.moc"
