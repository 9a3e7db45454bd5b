/*
 * Runs the search list procedures against a database built from the demo data, through a
 * DemoServer that initTestCase creates once and whose connection every test reaches through m_db.
 * The helpers listCall, search and pairs open calls on that connection. The tests check that a
 * sample of maker's codes, OEM numbers and names finds its item, and that lists without a text
 * equal the same criterion computed from the source tables. They also check that short keys list
 * their prefix hits first, and that one price stays the same from the list through the basket to a
 * placed order. cleanupTestCase drops the stored connection before it releases the server.
 */
#include "core/db/call.h"
#include "core/db/sqlitebackend.h"
#include "core/properties.h"
#include "server/demodata/demologins.h"
#include "server/stockstates.h"
#include "testsupport/demoserver.h"
#include "testsupport/placedorder.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>

// The search procedures on the demo catalogue, whose search keys the demo data wrote itself.
class tst_SearchOnDemoData : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_demo;
    // Copy of the demo server's connection, valid only between initTestCase and cleanupTestCase.
    QSqlDatabase m_db;
    // The dealer login whose customer prices, basket and orders every price test uses.
    const QString m_customer = server::demodata::logins::kDealer;

    // The call as the search window makes it, with the text as the only criterion.
    core::db::Call listCall(const QString& procedure, const QString& text) {
        // The EXEC text names fourteen placeholders in a fixed order, so each of them is bound
        // below before the call is opened.
        core::db::Call call(m_db, "EXEC " + procedure +
                                      " :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,"
                                      ":ARACMODEL,:MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER");
        // The nine text criteria are bound to a null string so that none narrows the list. A
        // caller may bind one of them again afterwards, as listsWithoutATextMatchTheSources does
        // with its parameter.
        for (const QString p : {"MARKA", "ANAGRUP", "ALTGRUP1", "ALTGRUP2", "ARACMARKA", "ARACMODEL",
                                "MUADIL", "TAMAMLAYICI", "STOKDURUM"})
            call.bind(p, QString());
        call.bind("METIN", text).bind("CARIKOD", m_customer);
        // The three flag parameters are bound false, so none of them narrows the list either.
        call.bind("KMP", false).bind("YENI", false).bind("ISPLASIYER", false);
        return call;
    }

    // Returns the stok_kodu of each row of ap_Liste in the order the procedure gives them, so
    // tests can check membership or order.
    QStringList search(const QString& text) {
        core::db::Call call = listCall("ap_Liste", text);
        call.open();
        QStringList codes;
        for (; !call.isEof(); call.next())
            codes << call.value("stok_kodu").toString();
        return codes;
    }

    // Rows of a query as (first column, second column).
    QList<std::pair<QString, QString>> pairs(const QString& query, const QVariantMap& values = {}) {
        // Each entry of values is bound by its name. Queries with only one useful column select a
        // constant 0 as the second column so that they fit this shape.
        core::db::Call call(m_db, query);
        for (auto it = values.begin(); it != values.end(); ++it)
            call.bind(it.key(), it.value());
        call.open();
        QList<std::pair<QString, QString>> out;
        for (; !call.isEof(); call.next())
            out.append({call.value(0).toString(), call.value(1).toString()});
        return out;
    }

    // The columns of the current row as amounts, rounded to the four decimals prices are kept in.
    static QMap<QString, double> pricesOf(const core::db::Call& call, const QStringList& columns) {
        QMap<QString, double> prices;
        for (const QString& column : columns)
            prices.insert(column, std::round(call.value(column).toDouble() * 10000) / 10000);
        return prices;
    }

private Q_SLOTS:
    void initTestCase() {
        // The server is built once and shared by all tests in this class, so tests that write to
        // it must leave rows that later tests can still rely on.
        m_demo = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("tst_SearchOnDemoData"));
        m_db = m_demo->db();
    }
    void cleanupTestCase() {
        // The copy of the connection is cleared before the server that provides it is destroyed.
        m_db = QSqlDatabase();
        m_demo.reset();
    }

    // Every seventh active item with a maker's code is searched twice: once in lower case, and
    // once with each non-alphanumeric character replaced by a space, so that "W75/3" becomes "W75
    // 3".
    void everyMakerCodeFindsItsItem() {
        const auto items = pairs("SELECT STOK_KODU, URETICI_KODU FROM TB_STOKSABIT "
                                 "WHERE AKTIF = 1 AND URETICI_KODU <> '' ORDER BY STOK_KODU");
        // Keeps the sampling from passing trivially on a catalogue with too few items.
        QVERIFY(items.size() > 50);
        for (qsizetype i = 0; i < items.size(); i += 7) {
            const auto& [code, maker] = items.at(i);
            QVERIFY2(search(maker.toLower()).contains(code), qPrintable(maker));
            QString spaced = maker;
            spaced.replace(QRegularExpression("[^A-Za-z0-9]"), " ");
            QVERIFY2(search(spaced).contains(code), qPrintable(spaced));
        }
    }

    // Every eleventh OEM number of an active item is searched exactly as it is stored.
    void everyOemNumberFindsItsItem() {
        const auto numbers = pairs("SELECT O.STOK_KODU, O.OEM_NO FROM TB_STOKOEM O "
                                   "JOIN TB_STOKSABIT S ON S.STOK_KODU = O.STOK_KODU WHERE S.AKTIF = 1 "
                                   "ORDER BY O.STOK_KODU, O.OEM_NO");
        QVERIFY(!numbers.isEmpty());
        for (qsizetype i = 0; i < numbers.size(); i += 11) {
            const auto& [code, oem] = numbers.at(i);
            QVERIFY2(search(oem).contains(code), qPrintable(oem));
        }
    }

    // Every thirteenth active item is searched by its whole name in lower case.
    void theNameFindsItsItem() {
        const auto items =
            pairs("SELECT STOK_KODU, STOK_ADI FROM TB_STOKSABIT WHERE AKTIF = 1 ORDER BY STOK_KODU");
        for (qsizetype i = 0; i < items.size(); i += 13) {
            const auto& [code, name] = items.at(i);
            const QStringList found = search(name.toLower());
            // The list holds at most 1000 rows; the demo catalogue is smaller.
            QVERIFY2(found.contains(code), qPrintable(name));
        }
    }

    // The per-item summary the demo data built agrees with a full computation from the sources.
    void summaryAgreesWithTheSources() {
        // count(*) is padded with a 0 column so that pairs can read it. On an empty result,
        // value(0) gives a default pair, whose first field converts to 0 and fails the check.
        QVERIFY(pairs("SELECT count(*), 0 FROM TB_STOKDURUM_OZET").value(0).first.toInt() > 100);
        // The summary table is compared row by row with a full computation, and zero differences
        // are expected.
        QCOMPARE(server::stockSummaryDifferences(core::db::sqlite::handle(m_db)), 0);
    }

    // Lists without a text, read through the summary, against the same criterion computed from the
    // sources: the same items in code order.
    void listsWithoutATextMatchTheSources_data() {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("condition");
        // Each STOKDURUM code the list accepts is paired with the DURUM0 value the computed view
        // must show for the same items.
        for (const auto& [code, state] :
             {std::pair{"S1", "1VAR"}, {"S2", "2KRT"}, {"S3", "3YOL"}, {"S5", "5YOK"}})
            QTest::addRow("state %s", code)
                << "STOKDURUM" << QVariant(QString::fromLatin1(code))
                << QStringLiteral("H.DURUM0 = '%1'").arg(QString::fromLatin1(state));
        QTest::newRow("new items") << "YENI" << QVariant(true) << "S.YENI = 1";
        QTest::newRow("main category") << "ANAGRUP" << QVariant("01%") << "S.ANA_KATEGORI LIKE '01%'";
        QTest::newRow("several main categories") << "ANAGRUP" << QVariant("0%") << "S.ANA_KATEGORI LIKE '0%'";
        // A null ANAGRUP with condition "1" compares the unfiltered list with every active item.
        QTest::newRow("nothing") << "ANAGRUP" << QVariant(QString()) << "1";
    }

    void listsWithoutATextMatchTheSources() {
        QFETCH(QString, parameter);
        QFETCH(QVariant, value);
        QFETCH(QString, condition);
        // Binding the row's parameter after listCall replaces the null value that listCall bound
        // for it.
        core::db::Call call = listCall("ap_Liste", QString());
        call.bind(parameter, value).open();
        QStringList listed;
        for (; !call.isEof(); call.next())
            listed << call.value("stok_kodu").toString();
        QStringList expected;
        // The expected items come from the stock table joined with the computed view under the
        // same criterion. They are ordered by code and cut at 1000 rows, as the list is, so both
        // order and length must match.
        for (const auto& [code, ignored] :
             pairs("SELECT S.STOK_KODU, 0 FROM TB_STOKSABIT S JOIN VW_STOKDURUM_HESAP H ON H.STOK_KODU = "
                   "S.STOK_KODU WHERE S.AKTIF = 1 AND " +
                   condition + " ORDER BY S.STOK_KODU LIMIT 1000"))
            expected << code;
        // An empty expected list would make the comparison pass for any procedure that also
        // returns nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(listed, expected);
    }

    // A key of one or two characters: its code hits, read from the first characters of the keys, are
    // the items whose code, maker's code, previous code or an OEM number starts with it, in code order.
    void shortKeysListTheCodeHitsOfTheSources_data() {
        QTest::addColumn<QString>("text");
        // Three fixed one-character keys are used, plus two keys of two characters read from the
        // data.
        for (const char* text : {"4", "K", "1"})
            QTest::newRow(text) << QString::fromLatin1(text);
        // The first two characters of the earliest maker's key of length two or more, and of the
        // latest OEM key, are taken. Each SELECT is wrapped in a subquery because SQLite allows
        // ORDER BY and LIMIT only at the end of a compound query.
        for (const auto& [text, ignored] : pairs("SELECT * FROM (SELECT substr(ARAMA_URETICI, 1, 2), 0 FROM "
                                                 "TB_STOKSABIT WHERE length(ARAMA_URETICI) "
                                                 ">= 2 ORDER BY rowid LIMIT 1) UNION ALL SELECT * FROM "
                                                 "(SELECT substr(ARAMA_OEM, 1, 2), 0 FROM "
                                                 "TB_STOKOEM ORDER BY rowid DESC LIMIT 1)"))
            QTest::newRow(qPrintable(text)) << text;
    }

    void shortKeysListTheCodeHitsOfTheSources() {
        QFETCH(QString, text);
        QStringList expected;
        // substr(column, 1, length(:K)) = :K is a prefix test. For K = "K" it compares the first
        // character of the code, maker's, previous and OEM keys.
        for (const auto& [code, ignored] : pairs(
                 "SELECT S.STOK_KODU, 0 FROM TB_STOKSABIT S WHERE S.AKTIF = 1 AND (substr(S.ARAMA_KODU, 1, "
                 "length(:K)) = :K OR substr(S.ARAMA_URETICI, 1, length(:K)) = :K OR substr(S.ARAMA_ONCEKI, "
                 "1, "
                 "length(:K)) = :K OR EXISTS (SELECT 1 FROM TB_STOKOEM O WHERE O.STOK_KODU = S.STOK_KODU AND "
                 "substr(O.ARAMA_OEM, 1, length(:K)) = :K)) ORDER BY S.STOK_KODU LIMIT 1000",
                 {{"K", text}}))
            expected << code;
        QVERIFY(!expected.isEmpty());
        // Only the leading part of the list is compared, because name hits may follow the code
        // hits.
        QCOMPARE(search(text).mid(0, expected.size()), expected);
    }

    void listPricesAreTheViewsAndPicturesComeWithTheCatalogueView() {
        // Each row of ap_ListeNew must carry the same price columns as the customer's row in
        // VW_CARIFIYAT for that item, and exactly one such row must exist.
        core::db::Call call = listCall("ap_ListeNew", QString());
        call.open();
        QVERIFY(call.recordCount() > 50);
        int pictures = 0;
        for (; !call.isEof(); call.next()) {
            core::db::Call view(
                m_db, "SELECT LISTE_FIAT, NETMALIYET, ORAN1, ORAN4, ORAN6, KAMPANYA FROM VW_CARIFIYAT "
                      "WHERE CARI_KOD = :C AND STOK_KODU = :S");
            view.bind("C", m_customer).bind("S", call.value("stok_kodu")).open();
            QCOMPARE(view.recordCount(), 1);
            for (const QString column : {"LISTE_FIAT", "NETMALIYET", "ORAN1", "ORAN4", "ORAN6", "KAMPANYA"})
                QCOMPARE(call.value(column).toDouble(), view.value(column).toDouble());
            // A row flagged IMG = 1 must bring its picture bytes. At least one such row must
            // exist, so the picture check is not vacuous.
            if (call.value("IMG").toInt() == 1) {
                QVERIFY(!call.value("STOK_IMG").toByteArray().isEmpty());
                ++pictures;
            }
        }
        QVERIFY(pictures > 0);
    }

    // One price from the list to the order: for items priced by each kind of rule (a net price and a
    // percentage campaign, a line discount rule, a foreign currency, a price in lira), the list, the basket
    // and the placed order show the same discounts and net price.
    void theListTheBasketAndTheOrderPriceAlike() {
        // One condition for each kind of pricing rule. The first item by code that matches each
        // kind, with a positive list price, is taken.
        const QStringList kinds = {"F.KAMPANYA = 1", "F.KAMPANYA = 2", "F.KAMPANYA = 0 AND F.ORAN4 > 0",
                                   "F.DOVIZ_ID <> 0", "F.KAMPANYA = 0 AND F.DOVIZ_ID = 0"};
        QStringList items;
        for (const QString& kind : kinds) {
            const auto found =
                pairs("SELECT F.STOK_KODU, 0 FROM VW_CARIFIYAT F JOIN TB_STOKSABIT S ON S.STOK_KODU = "
                      "F.STOK_KODU WHERE F.CARI_KOD = :C AND S.AKTIF = 1 AND F.LISTE_FIAT > 0 AND " +
                          kind + " ORDER BY F.STOK_KODU LIMIT 1",
                      {{"C", m_customer}});
            QVERIFY2(!found.isEmpty(), qPrintable(kind));
            items << found.first().first;
        }
        items.removeDuplicates(); // an item may be of two kinds
        const QStringList columns = {"ORAN1", "ORAN2", "ORAN3", "ORAN4",
                                     "ORAN5", "ORAN6", "ORAN7", "NETMALIYET"};
        QHash<QString, QMap<QString, double>> listed;
        for (const QString& item : items) {
            // Searching by an item's code can list other items as well, so only the row whose code
            // equals the item is kept.
            core::db::Call call = listCall("ap_Liste", item);
            call.open();
            for (; !call.isEof(); call.next())
                if (call.value("stok_kodu").toString() == item)
                    listed.insert(item, pricesOf(call, columns));
            QVERIFY2(listed.contains(item), qPrintable(item));
        }

        // The customer's basket is emptied first, so that it ends up holding exactly these items
        // and the row counts below can be exact.
        core::db::Call(m_db, "DELETE FROM tb_sepet WHERE cari_kodu = :C").bind("C", m_customer).execute();
        for (const QString& item : items)
            core::db::Call(m_db, "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, kayit_id, "
                                 "terminal_no) VALUES (:C, :S, 1, 'H', :C, 1)")
                .bind("C", m_customer)
                .bind("S", item)
                .execute();
        // ap_Sepet is called as a procedure with @-prefixed parameter names, unlike the EXEC text
        // used for the lists.
        core::db::Call basket = core::db::Call::procedure(m_db, "ap_Sepet");
        basket.bind("@CARIKOD", m_customer)
            .bind("@PLASIYERMI", "H")
            .bind("@PLASIYERKODU", QString())
            .bind("@TERMINALNO", 1)
            .bind("@TUMU", true)
            .open();
        // One basket row per item, since each item was inserted once with quantity 1.
        QCOMPARE(basket.recordCount(), items.size());
        for (; !basket.isEof(); basket.next())
            QCOMPARE(pricesOf(basket, columns), listed.value(basket.value("stok_kodu").toString()));

        // The basket is placed as an order, and its positive order number selects the order lines
        // below.
        const int order = testsupport::placeDealerBasket(m_db, m_customer);
        QVERIFY(order > 0);
        // The line columns are aliased to the list's column names so that pricesOf produces maps
        // with the same keys for all three sources.
        core::db::Call lines(
            m_db, "SELECT stok_kodu, genel_isk1 AS ORAN1, genel_isk2 AS ORAN2, genel_isk3 AS ORAN3, "
                  "isk1 AS ORAN4, isk2 AS ORAN5, isk3 AS ORAN6, isk5 AS ORAN7, netfiyat AS NETMALIYET "
                  "FROM tb_siparisdetay WHERE siparis_no = :N");
        lines.bind("N", order).open();
        QCOMPARE(lines.recordCount(), items.size());
        for (; !lines.isEof(); lines.next())
            QCOMPARE(pricesOf(lines, columns), listed.value(lines.value("stok_kodu").toString()));
    }
};

QTEST_GUILESS_MAIN(tst_SearchOnDemoData)
#include "tst_SearchOnDemoData.moc"
