/*
 * Fills a fresh TestServer with a small catalogue, then tests the list procedures ap_Liste and
 * ap_ListeNew, the lookup and detail procedures, ap_HizliStok and the table of first characters of
 * search keys. initTestCase writes customers, a brand discount, eight items whose search keys come
 * from turkish::searchKey and searchWords, OEM numbers, a word correction row and baskets, then
 * calls addLookupRows and addDetailRows. list builds the fourteen-parameter EXEC text and fills
 * unset criteria with defaults. All tests share one catalogue; those that add items delete them at
 * the end, so the rows other tests expect stay unchanged.
 */
#include "core/db/call.h"
#include "core/db/sqlitebackend.h"
#include "core/db/turkishtext.h"
#include "server/searchprocedures.h"
#include "testsupport/testserver.h"

#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

namespace tr = core::db::turkish;

// One catalogue item. Its fields fill STOK_KODU, STOK_ADI, URETICI_KODU, ONCEKI_KOD, MARKA,
// ANA_KATEGORI and ALT_KATEGORI in initTestCase.
struct Item {
    QString code, name, maker, previous, brand, category, sub;
};

// A small catalogue: two filters with near-identical maker's codes, Turkish names, a word the
// corrections table knows in a wrong spelling, an inactive item.
const QList<Item> kItems = {
    {"FLT-100", QStringLiteral("YAĞ FİLTRESİ"), "W75/3", "OLD-77", "MANN", "01", "0101"},
    {"FLT-200", QStringLiteral("HAVA FİLTRESİ"), "W79", "", "MANN", "02", "0201"},
    {"FLT-300", QStringLiteral("YAKIT FİLTRESİ"), "WK 820", "", "BOSCH", "01", "0102"},
    {"AMR-1", QStringLiteral("ŞANZIMAN TAKOZU"), "ST-9", "", "SACHS", "03", "0301"},
    {"AMR-2", QStringLiteral("AMORTİSÖR ÖN SAĞ"), "313 450", "", "SACHS", "03", "0302"},
    {"DSK-5", QStringLiteral("FREN DİSKİ ÖN"), "BD 1250", "", "BOSCH", "04", "0401"},
    {"YGP-1", QStringLiteral("YAĞ POMPASI"), "P-77", "", "BOSCH", "05", "0501"},
    {"ESK-1", QStringLiteral("YAĞ FİLTRESİ ESKİ"), "W75/3X", "", "MANN", "01", "0101"},
};

} // namespace

class tst_SearchProcedures : public QObject {
    Q_OBJECT

    testsupport::TestServer* m_server = nullptr;

    // values is taken by copy because CARIKOD is added to it when missing, so the list defaults to
    // customer C001. If rows is given, each row is also stored with its column names upper-cased,
    // so tests can read STOK_KODU whatever case the procedure returns.
    QStringList list(const QString& procedure, QVariantMap values, QList<QVariantMap>* rows = nullptr) {
        static const QStringList params = {"METIN",     "MARKA",     "CARIKOD",   "ANAGRUP",   "ALTGRUP1",
                                           "ALTGRUP2",  "ARACMARKA", "ARACMODEL", "MUADIL",    "TAMAMLAYICI",
                                           "STOKDURUM", "KMP",       "YENI",      "ISPLASIYER"};
        if (!values.contains("CARIKOD"))
            values.insert("CARIKOD", "C001");
        // Builds "EXEC ap_Liste :METIN,:MARKA,…,:ISPLASIYER", with ":" before the first parameter
        // and ",:" before every later one.
        QString text = "EXEC " + procedure + " ";
        for (const QString& p : params)
            text += (p == params.first() ? ":" : ",:") + p;
        core::db::Call call(m_server->db(), text);
        for (const QString& p : params) {
            // The three flags default to false and every other criterion to a null string, so an
            // empty values map lists every active item for C001.
            if (p == "KMP" || p == "YENI" || p == "ISPLASIYER")
                call.bind(p, values.value(p, false));
            else
                call.bind(p, values.value(p, QString()));
        }
        call.open();
        QStringList codes;
        for (; !call.isEof(); call.next()) {
            codes << call.value("stok_kodu").toString();
            if (rows) {
                QVariantMap row;
                for (int i = 0; i < call.columnCount(); ++i)
                    row.insert(call.columnName(i).toUpper(), call.value(i));
                *rows << row;
            }
        }
        return codes;
    }

    void addLookupRows() {
        // Brand SIRA sets the order, BOSCH before MANN, and ESKI is inactive. Categories span
        // three levels. The vehicle rows include a FORD row with an empty model.
        m_server->exec("INSERT INTO TB_MARKA (MARKA, SIRA, AKTIF) VALUES ('MANN', 2, 1), ('BOSCH', 1, 1), "
                       "('ESKI', 0, 0)");
        m_server->exec("INSERT INTO TB_KATEGORI (KATEGORI_KODU, ACIKLAMA, SEVIYE, UST_KODU, SIRA) VALUES "
                       "('02', 'HAVA', 1, '', 1), ('01', 'YAĞ', 1, '', 2), ('0102', 'YAKIT', 2, '01', 0), "
                       "('0101', 'MOTOR YAĞI', 2, '01', 0), ('0201', 'KABİN', 2, '02', 0), "
                       "('010101', 'SENTETİK', 3, '0101', 0)");
        m_server->exec("INSERT INTO TB_ARAC (ARAC_MARKA, ARAC_MODEL, SIRA) VALUES ('RENAULT', 'CLIO', 0), "
                       "('FORD', '', 0), ('FORD', 'FOCUS', 2), ('FORD', 'FIESTA', 1)");
        // Item-to-vehicle links pick ARAC_ID through a SELECT, so the generated ids need not be
        // known. AMR-2 goes to FOCUS, DSK-5 to the whole FORD make and AMR-1 to CLIO.
        m_server->exec(
            "INSERT INTO TB_STOKARAC (STOK_KODU, ARAC_ID) SELECT 'AMR-2', ARAC_ID FROM TB_ARAC "
            "WHERE ARAC_MODEL = 'FOCUS' UNION ALL SELECT 'DSK-5', ARAC_ID FROM TB_ARAC "
            "WHERE ARAC_MARKA = 'FORD' AND ARAC_MODEL = '' UNION ALL SELECT 'AMR-1', ARAC_ID FROM TB_ARAC "
            "WHERE ARAC_MODEL = 'CLIO'");
    }

    void addDetailRows() {
        // FLT-100 gets a program note and a warning, DSK-5 an ERP note, and FLT-300 a factory
        // stock of 40 with a text. AMR-1 and DSK-5 get a minimum stock of 5.
        m_server->exec("UPDATE TB_STOKSABIT SET STOK_NOTU = 'Conta ile gelir', UYARI = 'Emin misiniz?' "
                       "WHERE STOK_KODU = 'FLT-100'");
        m_server->exec("INSERT INTO erp.TBLSTOKBIL (STOK_KODU, BILGI) VALUES ('DSK-5', 'ERP notu')");
        m_server->exec("UPDATE TB_STOKSABIT SET TEDARIKCI_STOK = 1, TEDARIKCI_MIKTAR = 40, "
                       "TEDARIKCI_ACIKLAMA = '3 gün içinde' WHERE STOK_KODU = 'FLT-300'");
        m_server->exec("UPDATE TB_STOKSABIT SET ASGARI_STOK = 5 WHERE STOK_KODU IN ('AMR-1', 'DSK-5')");
        m_server->exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)");
        // Campaign 1 runs from yesterday to tomorrow and covers AMR-1. Campaign 2 ended yesterday
        // and covers AMR-2, so the running-campaign filter lists AMR-1 only.
        m_server->exec(
            "INSERT INTO TB_KAMPANYA (KAMPANYA_ID, ACIKLAMA, BASLANGIC_ZAMANI, BITIS_ZAMANI) VALUES "
            "(1, 'Sürüyor', datetime('now', 'localtime', '-1 day'), datetime('now', 'localtime', '+1 day')), "
            "(2, 'Bitti', datetime('now', 'localtime', '-9 day'), datetime('now', 'localtime', '-1 day'))");
        m_server->exec("INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, KAMPANYA_TIPI, ISKONTO) VALUES "
                       "(1, 'AMR-1', 2, 15), (2, 'AMR-2', 2, 15)");
        // DSK-5 gets 20 units in, with code G in 2020, and 2 units out now, with code C and text
        // C001. This gives the balance of 18 and C001's purchase this year that the tests expect.
        m_server->exec(
            "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, STHAR_HTUR, "
            "DEPO_KODU, STHAR_ACIKLAMA) VALUES ('DSK-5', '2020-01-05 00:00:00', 20, 'G', 'H', 1, ''), "
            "('DSK-5', datetime('now', 'localtime'), 2, 'C', 'H', 1, 'C001')");
    }

private Q_SLOTS:
    void initTestCase() {
        // Owned by the test and deleted in cleanupTestCase.
        m_server = new testsupport::TestServer;
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C001', 'Bir Müşteri'), "
                       "('C002', 'Öbür Müşteri')");
        // C001 alone gets ORAN4 10 and ORAN5 5 on brand MANN, which pricesAreTheCustomersOwn
        // checks through FLT-100.
        m_server->exec("INSERT INTO TB_ISKONTO (HEDEF_TIPI, HEDEF_KODU, MARKA, ORAN4, ORAN5) "
                       "VALUES ('C', 'C001', 'MANN', 10, 5)");
        // n advances per item, so DOVIZ_FIAT runs 100, 110, …, 170 in list order.
        int n = 0;
        for (const Item& item : kItems) {
            // ESK-1 is the only inactive item. FLT-100 and FLT-200 share MUADILID 7, DSK-5 is the
            // only YENI item, and YGP-1 alone has an OZEL_DURUM, the one the forced-state filter
            // expects.
            m_server->exec(
                "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, ONCEKI_KOD, MARKA, "
                "ANA_KATEGORI, ALT_KATEGORI, ARAMA_KODU, ARAMA_URETICI, ARAMA_ONCEKI, ARAMA_ADI, "
                "DOVIZ_FIAT, AKTIF, MUADILID, YENI, OZEL_DURUM) VALUES (:K, :A, :U, :O, :M, :C, :S, "
                ":AK, :AU, :AO, :AA, :F, :AKTIF, :MU, :Y, :D)",
                {{"K", item.code},
                 {"A", item.name},
                 {"U", item.maker},
                 {"O", item.previous},
                 {"M", item.brand},
                 {"C", item.category},
                 {"S", item.sub},
                 {"AK", tr::searchKey(item.code)},
                 {"AU", tr::searchKey(item.maker)},
                 {"AO", tr::searchKey(item.previous)},
                 {"AA", tr::searchWords(item.name)},
                 {"F", 100.0 + 10 * n++},
                 {"AKTIF", item.code == "ESK-1" ? 0 : 1},
                 {"MU", item.code.startsWith("FLT-") && item.code != "FLT-300" ? 7 : 0},
                 {"Y", item.code == "DSK-5" ? 1 : 0},
                 {"D", item.code == "YGP-1" ? "4SU" : ""}});
        }
        // Each OEM row stores its search key next to the number, as the items do for their codes.
        for (const auto& [code, oem] :
             {std::pair{"FLT-100", "15208-65F0A"}, std::pair{"FLT-200", "16546-00Q0B"}})
            m_server->exec("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAMA_OEM) VALUES (:K, :O, :A)",
                           {{"K", code}, {"O", oem}, {"A", tr::searchKey(QString::fromLatin1(oem))}});
        // This row lets "amortizor" and "AMORTSOR" find AMR-2, whose name holds the correct
        // spelling.
        m_server->exec(
            "INSERT INTO tb_robot (d_kelime, y_kelime) VALUES ('AMORTISOR', 'AMORTIZOR, AMORTSOR')");
        // C001 holds 2 of FLT-100. C002 holds 1 of FLT-100 and 1 of AMR-1. These amounts drive the
        // other-basket lookups and the basket marks.
        m_server->exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar) VALUES ('C001', 'FLT-100', 2), "
                       "('C002', 'FLT-100', 1), ('C002', 'AMR-1', 1)");
        addLookupRows();
        addDetailRows();
    }
    void cleanupTestCase() { delete m_server; }

    // Each row gives a call text, an optional parameter value and the expected first and second
    // columns. The second column is read only when rows are expected in it.
    void lookupLists_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("column0");
        QTest::addColumn<QStringList>("column1");
        QTest::newRow("brands, active ones in order")
            << "EXEC ap_Marka" << QString() << QStringList{"BOSCH", "MANN"} << QStringList{};
        QTest::newRow("vehicle makes")
            << "EXEC ap_AracMarka" << QString() << QStringList{"FORD", "RENAULT"} << QStringList{};
        // FORD's row with an empty model is left out. FIESTA (SIRA 1) comes before FOCUS (SIRA 2).
        QTest::newRow("models of a make") << "EXEC ap_AracModel :MARKA"
                                          << "FORD" << QStringList{"FIESTA", "FOCUS"} << QStringList{};
        QTest::newRow("models of an unknown make") << "EXEC ap_AracModel :MARKA"
                                                   << "YOK" << QStringList{} << QStringList{};
        // Level-1 categories ordered by SIRA, so 02 with SIRA 1 comes before 01 with SIRA 2.
        QTest::newRow("main categories") << "EXEC ap_AnaKategori" << QString() << QStringList{"02", "01"}
                                         << QStringList{"HAVA", QStringLiteral("YAĞ")};
        // "01%" selects level-2 categories under 01. The level-3 category 010101 is not listed.
        QTest::newRow("sub-categories")
            << "EXEC ap_AltKategori :KOD"
            << "01%" << QStringList{"0101", "0102"} << QStringList{QStringLiteral("MOTOR YAĞI"), "YAKIT"};
        QTest::newRow("second sub-groups") << "EXEC ap_AltKategori2" << QString() << QStringList{"010101"}
                                           << QStringList{QStringLiteral("SENTETİK")};
    }
    void lookupLists() {
        QFETCH(QString, call);
        QFETCH(QString, value);
        QFETCH(QStringList, column0);
        QFETCH(QStringList, column1);
        core::db::Call lookup(m_server->db(), call);
        // The parameter name is the text after the colon in the call, so "EXEC ap_AracModel
        // :MARKA" binds MARKA. A null value means the call has no parameter.
        if (!value.isNull())
            lookup.bind(call.section(':', 1), value);
        lookup.open();
        QStringList first, second;
        for (; !lookup.isEof(); lookup.next()) {
            first << lookup.value(0).toString();
            if (!column1.isEmpty())
                second << lookup.value(1).toString();
        }
        QCOMPARE(first, column0);
        QCOMPARE(second, column1);
    }

    // Each row gives a text, an item it must find in both list procedures and an item it must not
    // list. An empty found means only the absence is checked.
    void quickSearchFindsTheRightItem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("notFound");
        QTest::newRow("maker code as written") << "W75/3"
                                               << "FLT-100"
                                               << "FLT-200";
        // The found item is expected despite the change of case and separators.
        QTest::newRow("maker code lower case, other separators") << "w 75-3"
                                                                 << "FLT-100"
                                                                 << "FLT-200";
        QTest::newRow("maker code without separators") << "W753"
                                                       << "FLT-100"
                                                       << "FLT-300";
        // "wk820" must find "WK 820": the blank in the maker's code is ignored.
        QTest::newRow("maker code with a blank") << "wk820"
                                                 << "FLT-300"
                                                 << "FLT-100";
        QTest::newRow("own code prefix") << "flt 2"
                                         << "FLT-200"
                                         << "FLT-100";
        QTest::newRow("previous code") << "old77"
                                       << "FLT-100"
                                       << "FLT-200";
        QTest::newRow("OEM number") << "15208-65F0A"
                                    << "FLT-100"
                                    << "FLT-200";
        QTest::newRow("OEM number prefix") << "1520865"
                                           << "FLT-100"
                                           << "FLT-200";
        QTest::newRow("name words lower case with ğ and i") << QStringLiteral("yağ filtresi") << "FLT-100"
                                                            << "FLT-200";
        QTest::newRow("name words plain Latin") << "YAG FILTRESI"
                                                << "FLT-100"
                                                << "YGP-1";
        QTest::newRow("ş and ı") << QStringLiteral("şanzıman") << "AMR-1"
                                 << "AMR-2";
        QTest::newRow("s and I for ş and ı") << "SANZIMAN"
                                             << "AMR-1"
                                             << "AMR-2";
        QTest::newRow("dotted capital İ") << QStringLiteral("FREN DİSKİ") << "DSK-5"
                                          << "AMR-2";
        QTest::newRow("dotless lower ı for i") << QStringLiteral("dıskı") << "DSK-5"
                                               << "FLT-100";
        QTest::newRow("g for ğ") << "yag pompasi"
                                 << "YGP-1"
                                 << "FLT-100";
        QTest::newRow("start of a name word") << "FILTRE"
                                              << "FLT-100"
                                              << "YGP-1";
        // LTRES lies inside FİLTRESİ, not at a word start, and YGP-1's name has no such fragment.
        QTest::newRow("name fragment") << "LTRES"
                                       << "FLT-300"
                                       << "YGP-1";
        QTest::newRow("short word at a word start") << QStringLiteral("ön fren") << "DSK-5"
                                                    << "AMR-2";
        // The correction row maps this spelling to AMORTISOR. AMR-1's name contains no such word.
        QTest::newRow("corrected word") << "amortizor"
                                        << "AMR-2"
                                        << "AMR-1";
        QTest::newRow("other wrong form of the word") << "AMORTSOR on"
                                                      << "AMR-2"
                                                      << "DSK-5";
        // One character matches only the first characters of code keys. DSK-5's maker's code BD
        // 1250 starts with B; FLT-100 has no key starting with B.
        QTest::newRow("one character of a maker's code") << "b"
                                                         << "DSK-5"
                                                         << "FLT-100";
        // FLT-200's OEM number starts with 16, FLT-100's with 15.
        QTest::newRow("two characters of an OEM number") << "16"
                                                         << "FLT-200"
                                                         << "FLT-100";
        QTest::newRow("one character of the own code") << "a"
                                                       << "AMR-2"
                                                       << "DSK-5";
        // Only ESK-1 is W75/3X, and it is inactive, so nothing is required to be found.
        QTest::newRow("inactive item is not offered") << "W75/3X"
                                                      << ""
                                                      << "ESK-1";
    }
    void quickSearchFindsTheRightItem() {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QFETCH(QString, notFound);
        // Both list procedures must give the same answer for each text.
        for (const QString procedure : {"ap_Liste", "ap_ListeNew"}) {
            const QStringList codes = list(procedure, {{"METIN", text}});
            if (!found.isEmpty())
                QVERIFY2(codes.contains(found), qPrintable(procedure + ": " + codes.join(',')));
            QVERIFY2(!codes.contains(notFound), qPrintable(procedure + ": " + codes.join(',')));
        }
    }

    // A text without a letter or digit has an empty search key: it matches nothing, with or without
    // other criteria, instead of listing the catalogue. A blank text is no text.
    void textWithoutLetterOrDigit_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("percent alone") << QVariantMap{{"METIN", "%"}} << QStringList{};
        QTest::newRow("underscore alone") << QVariantMap{{"METIN", "_"}} << QStringList{};
        QTest::newRow("star and a slash") << QVariantMap{{"METIN", "*/"}} << QStringList{};
        QTest::newRow("punctuation with a brand")
            << QVariantMap{{"METIN", "%"}, {"MARKA", "MANN"}} << QStringList{};
        // A blank text is treated as no text, so only the brand applies: the active MANN items.
        // ESK-1 is inactive.
        QTest::newRow("blank text is no text")
            << QVariantMap{{"METIN", "   "}, {"MARKA", "MANN"}} << QStringList{"FLT-100", "FLT-200"};
    }
    void textWithoutLetterOrDigit() {
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, expected);
        for (const QString procedure : {"ap_Liste", "ap_ListeNew"}) {
            QStringList codes = list(procedure, values);
            // Sorted, because only membership is compared.
            codes.sort();
            QVERIFY2(codes == expected, qPrintable(procedure + ": " + codes.join(',')));
        }
    }

    void filters_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QStringList>("expected");
        // Every item except the inactive ESK-1.
        const QStringList active = {"AMR-1", "AMR-2", "DSK-5", "FLT-100", "FLT-200", "FLT-300", "YGP-1"};
        QTest::newRow("no filter") << QVariantMap{} << active;
        QTest::newRow("blank stock state means no filter") << QVariantMap{{"STOKDURUM", " "}} << active;
        QTest::newRow("blank drop-down entries are one space")
            << QVariantMap{{"MARKA", " "}, {"ARACMARKA", " "}, {"ALTGRUP2", " "}} << active;
        // Of the MANN items under 01, only FLT-100 is active.
        QTest::newRow("brand and main category")
            << QVariantMap{{"MARKA", "MANN"}, {"ANAGRUP", "01%"}} << QStringList{"FLT-100"};
        QTest::newRow("main and sub-category")
            << QVariantMap{{"ANAGRUP", "01%"}, {"ALTGRUP1", "0102"}} << QStringList{"FLT-300"};
        // Of the BOSCH items, only FLT-300's name has the word.
        QTest::newRow("brand and text")
            << QVariantMap{{"MARKA", "BOSCH"}, {"METIN", "filtresi"}} << QStringList{"FLT-300"};
        // The two items initTestCase gave MUADILID 7.
        QTest::newRow("equivalents") << QVariantMap{{"MUADIL", "7"}} << QStringList{"FLT-100", "FLT-200"};
        // The complementary items come as a single string holding a parenthesised, quoted list.
        QTest::newRow("complementary list")
            << QVariantMap{{"TAMAMLAYICI", " ('AMR-1','DSK-5')"}} << QStringList{"AMR-1", "DSK-5"};
        QTest::newRow("forced state") << QVariantMap{{"STOKDURUM", "S4"}} << QStringList{"YGP-1"};
        QTest::newRow("running campaigns only") << QVariantMap{{"KMP", true}} << QStringList{"AMR-1"};
        QTest::newRow("new items") << QVariantMap{{"YENI", true}} << QStringList{"DSK-5"};
        // FORD lists AMR-2 through FOCUS and DSK-5 through the make-only row. With FIESTA added,
        // only the make-only link remains.
        QTest::newRow("vehicle make") << QVariantMap{{"ARACMARKA", "FORD"}} << QStringList{"AMR-2", "DSK-5"};
        QTest::newRow("vehicle model, items of the whole make too")
            << QVariantMap{{"ARACMARKA", "FORD"}, {"ARACMODEL", "FIESTA"}} << QStringList{"DSK-5"};
        QTest::newRow("unknown customer") << QVariantMap{{"CARIKOD", "YOK"}} << QStringList{};
    }
    void filters() {
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, expected);
        QStringList codes = list("ap_Liste", values);
        codes.sort();
        QCOMPARE(codes, expected);
    }

    void pricesAreTheCustomersOwn_data() {
        QTest::addColumn<QString>("customer");
        QTest::newRow("with a brand discount") << "C001";
        QTest::newRow("without") << "C002";
    }
    // Each listed row must carry the customer's VW_CARIFIYAT values for its item, and exactly one
    // view row must exist. FLT-100, a MANN item, then shows ORAN4 10 for C001 and 0 for C002.
    void pricesAreTheCustomersOwn() {
        QFETCH(QString, customer);
        QList<QVariantMap> rows;
        list("ap_Liste", {{"CARIKOD", customer}}, &rows);
        QVERIFY(!rows.isEmpty());
        for (const QVariantMap& row : rows) {
            core::db::Call view(m_server->db(),
                                "SELECT LISTE_FIAT, ORAN4, ORAN5, ORAN6, KAMPANYA, NETMALIYET, KDVNETMALIYET "
                                "FROM VW_CARIFIYAT WHERE CARI_KOD = :C AND STOK_KODU = :S");
            view.bind("C", customer).bind("S", row.value("STOK_KODU")).open();
            QCOMPARE(view.recordCount(), 1);
            for (const QString column :
                 {"LISTE_FIAT", "ORAN4", "ORAN5", "ORAN6", "KAMPANYA", "NETMALIYET", "KDVNETMALIYET"})
                QCOMPARE(row.value(column).toDouble(), view.value(column).toDouble());
        }
        const auto mann = std::find_if(rows.cbegin(), rows.cend(), [](const QVariantMap& r) {
            return r.value("STOK_KODU") == "FLT-100";
        });
        QVERIFY(mann != rows.cend());
        QCOMPARE(mann->value("ORAN4").toDouble(), customer == "C001" ? 10.0 : 0.0);
    }

    void basketIconsAndEquivalents() {
        QList<QVariantMap> rows;
        // Searching "FLT" lists FLT-100, which lies in both customers' baskets, and FLT-200, which
        // lies in none, so their STOKICON values differ.
        list("ap_Liste", {{"METIN", "FLT"}}, &rows);
        QHash<QString, QVariantMap> byCode;
        for (const QVariantMap& row : rows)
            byCode.insert(row.value("STOK_KODU").toString(), row);
        QCOMPARE(byCode.value("FLT-100").value("STOKICON").toString(), QString("34"));
        QCOMPARE(byCode.value("FLT-200").value("STOKICON").toString(), QString());
        QList<QVariantMap> bought;
        // DSK-5 was sold to C001 this year, and its balance is 20 in minus 2 out, which is 18.
        list("ap_Liste", {{"METIN", "DSK-5"}}, &bought);
        QCOMPARE(bought.size(), 1);
        QCOMPARE(bought.first().value("STOKICON").toString(), QString("1"));
        QCOMPARE(bought.first().value("STOK_BAKIYE").toDouble(), 18.0);
        QCOMPARE(bought.first().value("STOK_DURUM").toString(), QString("1VAR"));
        // Equivalents exist but none is in stock (no location has warehouses).
        QCOMPARE(byCode.value("FLT-100").value("MUADIL").toString(), QString("2"));
        QCOMPARE(byCode.value("FLT-300").value("MUADIL").toString(), QString("0"));
        QCOMPARE(byCode.value("FLT-100").value("MUADIL_KOD").toString(), QString("7"));
    }

    // Bought last year, this year, both, or before last year only (no mark).
    void purchaseMarksByYear() {
        // Three items are added for this test only and deleted at its end.
        m_server->exec(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_ADI) VALUES "
            "('YIL-1', 'X', 'YIL1', 'X'), ('YIL-2', 'X', 'YIL2', 'X'), ('YIL-3', 'X', 'YIL3', 'X')");
        // %1 is the item and %2 the modifiers applied to the start of the current year. For
        // example, '-1 day' gives the last day of last year and '+0 day' the first day of this
        // year.
        const QString sale = "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                             "STHAR_HTUR, DEPO_KODU, STHAR_ACIKLAMA) VALUES ('%1', date('now', 'localtime', "
                             "'start of year', %2), 1, 'C', 'H', 1, 'C001')";
        m_server->exec(sale.arg("YIL-1", "'-1 day'"));
        m_server->exec(sale.arg("YIL-2", "'-1 day'"));
        m_server->exec(sale.arg("YIL-2", "'+0 day'"));
        // YIL-3 is sold to C001 a year and a day before this year's start, and to C002 last year.
        // C001 therefore has no purchase in the last two years.
        m_server->exec(sale.arg("YIL-3", "'-1 year', '-1 day'"));
        m_server->exec(sale.arg("YIL-3", "'-1 day'").replace("'C001'", "'C002'"));
        QList<QVariantMap> rows;
        QCOMPARE(list("ap_Liste", {{"METIN", "YIL"}}, &rows), (QStringList{"YIL-1", "YIL-2", "YIL-3"}));
        QStringList marks;
        for (const QVariantMap& row : rows)
            marks << row.value("STOKICON").toString();
        // Last year alone gives "2", both years give "12", and an older purchase only gives no
        // mark.
        QCOMPARE(marks, (QStringList{"2", "12", ""}));
        m_server->exec("DELETE FROM erp.TBLSTHAR WHERE STOK_KODU LIKE 'YIL-%'");
        m_server->exec("DELETE FROM TB_STOKSABIT WHERE STOK_KODU LIKE 'YIL-%'");
    }

    void detailLookups_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariantMap>("values");
        // A double expected value is compared as a number, and any other value as text.
        QTest::addColumn<QVariant>("expected"); // first column of the first row; invalid: no row
        const QString note = "EXEC ap_GetStokBilgi :STOKKODU";
        QTest::newRow("program note")
            << note << QVariantMap{{"STOKKODU", "FLT-100"}} << QVariant("Conta ile gelir");
        QTest::newRow("ERP note") << note << QVariantMap{{"STOKKODU", "DSK-5"}} << QVariant("ERP notu");
        QTest::newRow("no note") << note << QVariantMap{{"STOKKODU", "AMR-1"}} << QVariant();
        const QString factory = "EXEC ap_TedarikciStokAciklama :STOKKODU,:PLASIYERMI";
        QTest::newRow("factory stock, dealer")
            << factory << QVariantMap{{"STOKKODU", "FLT-300"}, {"PLASIYERMI", false}}
            << QVariant(QStringLiteral("3 gün içinde"));
        // The salesman's text adds the factory amount, 40, to the dealer's text.
        QTest::newRow("factory stock, salesman")
            << factory << QVariantMap{{"STOKKODU", "FLT-300"}, {"PLASIYERMI", true}}
            << QVariant(QStringLiteral("3 gün içinde (Fabrika miktarı: 40)"));
        QTest::newRow("no factory stock")
            << factory << QVariantMap{{"STOKKODU", "AMR-1"}, {"PLASIYERMI", true}} << QVariant();
        const QString others = "EXEC ap_StokDigerSepetMiktar :STOKKODU,:CARIKODU";
        // Counts the item in baskets of customers other than the given one: 1 in C002's basket for
        // C001, 2 in C001's basket for C002, and 0 for an item only C002 holds.
        QTest::newRow("other baskets")
            << others << QVariantMap{{"STOKKODU", "FLT-100"}, {"CARIKODU", "C001"}} << QVariant(1.0);
        QTest::newRow("other baskets of the other customer")
            << others << QVariantMap{{"STOKKODU", "FLT-100"}, {"CARIKODU", "C002"}} << QVariant(2.0);
        QTest::newRow("only in the own basket")
            << others << QVariantMap{{"STOKKODU", "AMR-1"}, {"CARIKODU", "C002"}} << QVariant(0.0);
        // The lower-case exec is accepted as well.
        const QString oem = "exec ap_GetStokOEM :STOKKODU";
        QTest::newRow("OEM number") << oem << QVariantMap{{"STOKKODU", "FLT-200"}} << QVariant("16546-00Q0B");
        QTest::newRow("no OEM number") << oem << QVariantMap{{"STOKKODU", "AMR-1"}} << QVariant();
    }
    void detailLookups() {
        QFETCH(QString, call);
        QFETCH(QVariantMap, values);
        QFETCH(QVariant, expected);
        core::db::Call lookup(m_server->db(), call);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            lookup.bind(it.key(), it.value());
        lookup.open();
        // An invalid expected value means the call must return no row at all.
        if (!expected.isValid()) {
            QCOMPARE(lookup.recordCount(), 0);
            return;
        }
        QVERIFY(lookup.recordCount() > 0);
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(lookup.value(0).toDouble(), expected.toDouble());
        else
            QCOMPARE(lookup.value(0).toString(), expected.toString());
    }

    void itemInfoMatchesTheList_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("customer");
        QTest::newRow("discounted brand") << "FLT-100"
                                          << "C001";
        QTest::newRow("other customer") << "FLT-100"
                                        << "C002";
        QTest::newRow("in stock") << "DSK-5"
                                  << "C001";
    }
    // ap_StokBilgiGetir must agree with the list row of the same item and customer on prices,
    // stock state, units and picture flag. The list is searched by the item's code and its exact
    // row is picked out.
    void itemInfoMatchesTheList() {
        QFETCH(QString, item);
        QFETCH(QString, customer);
        QList<QVariantMap> rows;
        list("ap_Liste", {{"METIN", item}, {"CARIKOD", customer}}, &rows);
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                      [&](const QVariantMap& r) { return r.value("STOK_KODU") == item; });
        QVERIFY(row != rows.cend());
        core::db::Call info(m_server->db(), "EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD");
        info.bind("STOK_KODU", item).bind("CARIKOD", customer).open();
        QCOMPARE(info.recordCount(), 1);
        for (const QString column : {"LISTE_FIAT", "NETMALIYET", "KDVNETMALIYET"})
            QCOMPARE(info.value(column).toDouble(), row->value(column).toDouble());
        for (const QString column :
             {"STOK_DURUM", "STOK_DURUM1", "BR1_PAYDA", "BR2_PAYDA", "OLCU_BR1", "IMG"})
            QCOMPARE(info.value(column).toString(), row->value(column).toString());
        // Only FLT-100 was given a warning in addDetailRows.
        QCOMPARE(info.value("UYARI").toString(), item == "FLT-100" ? QString("Emin misiniz?") : QString());
    }

    void itemInfoOfAnUnknownItemHasNoRow() {
        core::db::Call info(m_server->db(), "EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD");
        info.bind("STOK_KODU", "YOK-1").bind("CARIKOD", "C001").open();
        QCOMPARE(info.recordCount(), 0);
    }

    void criticalStock() {
        // Every listed row must hold no more stock than its minimum. AMR-1, with a minimum of 5
        // and no movements, is the only such item.
        core::db::Call report(m_server->db(), "EXEC ap_KritikStok");
        report.open();
        QStringList codes;
        for (; !report.isEof(); report.next()) {
            codes << report.value("stok_kodu").toString();
            QVERIFY(report.value("STOK_BAKIYE").toDouble() <= report.value("asgari_stok").toDouble());
        }
        // DSK-5 has the same minimum but 18 in stock.
        QCOMPARE(codes, QStringList{"AMR-1"});
    }

    // ap_HizliStok takes a text, a brand and an equivalence group. Its rows are compared in the
    // order returned, without sorting.
    void quickStockList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        // Unlike ap_Liste, this list keeps the inactive ESK-1, whose maker's code W75/3X starts
        // like FLT-100's.
        QTest::newRow("maker code") << "w 75-3"
                                    << ""
                                    << "" << QStringList{"ESK-1", "FLT-100"};
        QTest::newRow("name words and brand") << QStringLiteral("filtresi") << "BOSCH"
                                              << "" << QStringList{"FLT-300"};
        QTest::newRow("equivalence group") << ""
                                           << ""
                                           << "7" << QStringList{"FLT-100", "FLT-200"};
        // Group "0" applies no filter. The text finds AMR-2 through the correction row.
        QTest::newRow("group 0 is no filter") << "AMORTIZOR"
                                              << ""
                                              << "0" << QStringList{"AMR-2"};
        QTest::newRow("punctuation alone matches nothing") << "%"
                                                           << ""
                                                           << "" << QStringList{};
        QTest::newRow("punctuation with a brand matches nothing") << "*"
                                                                  << "BOSCH"
                                                                  << "" << QStringList{};
    }
    void quickStockList() {
        QFETCH(QString, text);
        QFETCH(QString, brand);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        core::db::Call call(m_server->db(), "EXEC ap_HizliStok :METIN,:MARKA,:MUADILID");
        call.bind("METIN", text).bind("MARKA", brand).bind("MUADILID", group).open();
        QStringList codes;
        for (; !call.isEof(); call.next())
            codes << call.value("STOK_KODU").toString();
        QCOMPARE(codes, expected);
    }

    // Last: it adds a long catalogue. A common word fills the list up to its 1000 rows: the code hits
    // first in code order, then name hits, each item once.
    void aCommonWordStopsAtTheLimitWithCodeHitsFirst() {
        // Adds 1100 items KPK-0001 to KPK-1100, named KAPAK CONTASI. CONTA-2 matches only by code,
        // and CONTA-1 by both code and name. CONTA-2 is inserted first so that the order checked
        // below must come from the codes.
        m_server->exec("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1100) "
                       "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ARAMA_KODU, ARAMA_ADI, AKTIF) "
                       "SELECT printf('KPK-%04d', I), 'KAPAK CONTASI', 'ELRING', printf('KPK%04d', I), "
                       "'KAPAK CONTASI', 1 FROM N");
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ARAMA_KODU, ARAMA_ADI, AKTIF) "
                       "VALUES ('CONTA-2', 'SOMUN', 'ELRING', 'CONTA2', 'SOMUN', 1), "
                       "('CONTA-1', 'CONTA TAKIMI', 'ELRING', 'CONTA1', 'CONTA TAKIMI', 1)");
        const QStringList codes = list("ap_Liste", {{"METIN", "conta"}});
        // 2 code hits plus 998 name hits reach the 1000-row limit. The set size shows that
        // CONTA-1, a hit of both kinds, appears once.
        QCOMPARE(codes.size(), 1000);
        QCOMPARE(codes.mid(0, 2), (QStringList{"CONTA-1", "CONTA-2"}));
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 1000);
        const QStringList names = codes.mid(2);
        QVERIFY(
            std::all_of(names.begin(), names.end(), [](const QString& c) { return c.startsWith("KPK-"); }));
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        m_server->exec("DELETE FROM TB_STOKSABIT WHERE STOK_KODU LIKE 'KPK-%' OR STOK_KODU LIKE 'CONTA-%'");
    }

    // A key of one or two characters lists the code hits first, each item once, then the name hits.
    void aShortKeyListsCodeHitsFirst() {
        // "y" is a code hit only for YGP-1. FLT-100 and FLT-300 follow as name hits through YAĞ
        // and YAKIT. ESK-1 is inactive.
        const QStringList codes = list("ap_Liste", {{"METIN", "y"}});
        QCOMPARE(codes.value(0), QStringLiteral("YGP-1"));
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()), (QSet<QString>{"YGP-1", "FLT-100", "FLT-300"}));
        QCOMPARE(codes.size(), 3);
    }

    // The first characters of the search keys follow every change of an item and its OEM numbers.
    void firstCharactersFollowTheirSources_data() {
        // Each row starts from item Z-1 with keys Z1 and QW9, applies change, then expects the
        // sorted first one and two characters of the item's keys. Here Z1 gives Z and Z1, and QW9
        // gives Q and QW.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("keys");
        // The number serves as both OEM_NO and ARAMA_OEM. The trailing ';' lets another statement
        // be appended, and the test splits change on it.
        const QString oem =
            "INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAMA_OEM) VALUES ('Z-1', '%1', '%1');";
        QTest::newRow("new item") << QString() << "Z-1"
                                  << "Q,QW,Z,Z1";
        QTest::newRow("a key of one character")
            << "UPDATE TB_STOKSABIT SET ARAMA_ONCEKI = 'P' WHERE STOK_KODU = 'Z-1'"
            << "Z-1"
            << "P,Q,QW,Z,Z1";
        QTest::newRow("the code's key changes")
            << "UPDATE TB_STOKSABIT SET ARAMA_KODU = 'Y7' WHERE STOK_KODU = 'Z-1'"
            << "Z-1"
            << "Q,QW,Y,Y7";
        QTest::newRow("an OEM number") << oem.arg("54") << "Z-1"
                                       << "5,54,Q,QW,Z,Z1";
        QTest::newRow("the OEM number changes") << oem.arg("54") + "UPDATE TB_STOKOEM SET ARAMA_OEM = '66'"
                                                << "Z-1"
                                                << "6,66,Q,QW,Z,Z1";
        QTest::newRow("the OEM number is deleted") << oem.arg("54") + "DELETE FROM TB_STOKOEM"
                                                   << "Z-1"
                                                   << "Q,QW,Z,Z1";
        // The code key still supplies Z and Z1 after the OEM number that shared them is deleted,
        // so they remain.
        QTest::newRow("a deleted OEM number shared the code's characters")
            << oem.arg("Z1") + "DELETE FROM TB_STOKOEM"
            << "Z-1"
            << "Q,QW,Z,Z1";
        QTest::newRow("an OEM number written before its item")
            << "INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAMA_OEM) VALUES ('Z-2', '81', '81');"
               "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU) VALUES ('Z-2', 'X', 'Z2')"
            << "Z-2"
            << "8,81,Z,Z2";
        // After a rename, no row is left under Z-1, so the empty string is expected.
        QTest::newRow("the item is renamed")
            << "UPDATE TB_STOKSABIT SET STOK_KODU = 'Z-9' WHERE STOK_KODU = 'Z-1'"
            << "Z-1"
            << "";
        QTest::newRow("the item is deleted")
            << oem.arg("54") + "DELETE FROM TB_STOKSABIT WHERE STOK_KODU = 'Z-1'"
            << "Z-1"
            << "";
    }
    void firstCharactersFollowTheirSources() {
        QFETCH(QString, change);
        QFETCH(QString, item);
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, ARAMA_KODU, ARAMA_URETICI) "
                       "VALUES ('Z-1', 'X', 'Z1', 'QW9')");
        for (const QString& statement : change.split(u';', Qt::SkipEmptyParts))
            m_server->exec(statement);
        // group_concat gives NULL when there is no row, and IFNULL turns that into "" to match the
        // renamed and deleted rows.
        QTEST(m_server
                  ->scalar("SELECT IFNULL(group_concat(BAS, ','), '') FROM (SELECT BAS FROM TB_STOKARAMA_BAS "
                           "WHERE STOK_KODU = :K ORDER BY BAS)",
                           {{"K", item}})
                  .toString(),
              "keys");
        // Beyond this item, the whole table of first characters must match a full computation from
        // the keys.
        QCOMPARE(server::searchKeyStartDifferences(core::db::sqlite::handle(m_server->db())), 0);
        // Removes the test items and their OEM rows so the next data row starts again from the
        // plain catalogue.
        m_server->exec("DELETE FROM TB_STOKOEM WHERE STOK_KODU LIKE 'Z-%'");
        m_server->exec("DELETE FROM TB_STOKSABIT WHERE STOK_KODU LIKE 'Z-%'");
    }
};

QTEST_GUILESS_MAIN(tst_SearchProcedures)
#include "tst_SearchProcedures.moc"
