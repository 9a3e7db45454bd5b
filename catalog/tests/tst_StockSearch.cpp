/*
 * Checks, without opening a window, the rules behind the stock search and the grid that shows its
 * results, then the look-ups that run against a test database. Data-driven slots pair a _data
 * method that builds named rows with a body that fetches each column by name and compares the
 * results with QTEST. Each slot that touches a database builds its own testsupport::TestServer,
 * inserts only the rows its case needs and reads through server.db(), so no state passes between
 * slots. The rows helper builds the in-memory result sets that the grid model is fed.
 */
#include "catalog/searchlists.h"
#include "catalog/stockbrands.h"
#include "catalog/stockcodes.h"
#include "catalog/stockgridmodel.h"
#include "catalog/stockinfo.h"
#include "catalog/stocksearch.h"
#include "core/db/call.h"
#include "core/itemroles.h"
#include "testsupport/testserver.h"

#include <QFont>
#include <QTest>

using namespace catalog;

// The rules of the stock search and its grid that need no window: criteria, messages, the log text,
// the history, the hover texts, colours and styles, and the stock look-ups against the server.
class tst_StockSearch : public QObject {
    Q_OBJECT

    static core::db::ResultSet rows(const QStringList& columns, const QList<QVariantList>& values) {
        // Builds a result set from literal rows: the columns are set first, then every cell is
        // appended row after row in column order, so each inner list is expected to hold one value
        // per column.
        core::db::ResultSet result;
        result.setColumns(columns);
        for (const QVariantList& row : values)
            for (const QVariant& cell : row)
                result.append(cell);
        return result;
    }

private Q_SLOTS:
    // Each row gives the search fields, the expected verdict of vrtkontrol and the expected
    // no-result message. A durumIndex of -1 means no stock state is chosen, while 0 is the blank
    // state, which still counts as a criterion.
    void criteriaTestAndMessages_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("marka");
        QTest::addColumn<bool>("kampanya");
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<int>("durumIndex");
        QTest::addColumn<QString>("anaText");
        QTest::addColumn<bool>("criterion");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << ""
                                 << "" << false << false << -1 << "" << false << "";
        // Only a text, brand, campaign or new flag produce a message; a chosen state or category
        // alone makes the search valid but leaves the message empty.
        QTest::newRow("blank stock state counts, says nothing")
            << ""
            << "" << false << false << 0 << "" << true << "";
        QTest::newRow("category only says nothing") << ""
                                                    << "" << false << false << -1 << "FREN" << true << "";
        QTest::newRow("blank category entry counts") << ""
                                                     << "" << false << false << -1 << " " << true << "";
        QTest::newRow("campaign only")
            << ""
            << "" << true << false << -1 << "" << true << " Kampanyalı  ürün bulunamadı.. ";
        // The quick search counts by its search key: punctuation alone is refused like an empty text.
        QTest::newRow("percent alone is no criterion")
            << "%"
            << "" << false << false << -1 << "" << false << " % aramalı  ürün bulunamadı.. ";
        // Punctuation-only and blank texts fail vrtkontrol yet still appear in the message as
        // typed, with a space on each side: three blanks give five spaces before aramalı.
        QTest::newRow("underscore and star are none")
            << "_*"
            << "" << false << false << -1 << "" << false << " _* aramalı  ürün bulunamadı.. ";
        QTest::newRow("blanks are none")
            << "   "
            << "" << false << false << -1 << "" << false << "     aramalı  ürün bulunamadı.. ";
        // One letter or digit anywhere in the text is enough, and letters outside ASCII such as ş
        // count too.
        QTest::newRow("a digit among punctuation counts")
            << "%7%"
            << "" << false << false << -1 << "" << true << " %7% aramalı  ürün bulunamadı.. ";
        QTest::newRow("a Turkish letter counts")
            << "ş"
            << "" << false << false << -1 << "" << true << " ş aramalı  ürün bulunamadı.. ";
        // With every part set, the pieces come in a fixed order: brand, campaign, new, then the
        // text, with two spaces between pieces.
        QTest::newRow("everything") << "W75"
                                    << "REMTAŞ" << true << true << -1 << "" << true
                                    << "REMTAŞ Markalı  Kampanyalı  Yeni  W75 aramalı  ürün bulunamadı.. ";
    }
    void criteriaTestAndMessages() {
        QFETCH(QString, metin);
        QFETCH(QString, marka);
        QFETCH(bool, kampanya);
        QFETCH(bool, yeni);
        QFETCH(int, durumIndex);
        QFETCH(QString, anaText);
        SearchCriteria c;
        c.metin = metin;
        c.marka = marka;
        c.kampanya = kampanya;
        c.yeni = yeni;
        c.durumIndex = durumIndex;
        c.anaText = anaText;
        // QTEST compares each result with the column of the current data row named here, so the
        // two expected columns need no QFETCH.
        QTEST(vrtkontrol(c), "criterion");
        QTEST(noResultMessage(c), "message");
    }

    // collectParameters turns the criteria into query values, and searchLogDescription turns them
    // into one line of [label]->{value} pairs in a fixed order, each pair followed by a space.
    void parametersAndLogText() {
        SearchCriteria c;
        c.metin = "W75";
        c.aracMarka = "PERVA";
        c.durumIndex = 0; // the blank state: sent as one space, not logged
        c.stokDurum = " ";
        c.anaIndex = 2;
        c.anaGrup = "02";
        c.anaText = "FREN";
        c.kampanya = true;
        c.muadil = "17";
        const SearchParameters p = collectParameters(c);
        // The chosen main category code gets a trailing % appended: 02 becomes 02%.
        QCOMPARE(p.anaGrup, QString("02%"));
        QCOMPARE(p.stokDurum, QString(" "));
        // The main category is logged by its text FREN, not its code; the campaign flag shows as
        // x, and aracMarka and muadil are logged as given.
        QCOMPARE(searchLogDescription(c),
                 QString("[Hızlı Arama]->{W75} [Araç Marka]->{PERVA} [Ana Ürün Grubu]->{FREN} "
                         "[Kampanya]->{x} [Muadil]->{17} "));
        // Once a real state is chosen (index 3), it is logged by its text.
        c.durumIndex = 3;
        c.durumText = "Tedarik Sürecinde";
        c.anaIndex = 0; // the blank main category is no filter
        QVERIFY(collectParameters(c).anaGrup.isEmpty());
        QVERIFY(searchLogDescription(c).contains("[Stok Durumu]->{Tedarik Sürecinde} "));
        // activeMinutes drops the leftover seconds: 2*3600+5*60+59 = 7559 seconds is 125.98
        // minutes, reported as 125.
        QCOMPARE(activeMinutes(2 * 3600 + 5 * 60 + 59), 125.0);

        // A text without a letter or digit is searched with other criteria but matches nothing: the log
        // says why.
        SearchCriteria punctuation;
        // The percent-only text is logged with an extra entry explaining why the search key is
        // empty, and marka is logged under its own label after it.
        punctuation.metin = "%";
        punctuation.marka = "MANN";
        QCOMPARE(searchLogDescription(punctuation),
                 QString("[Hızlı Arama]->{%} [Arama Anahtarı]->{boş: harf ya da rakam yok, hiçbir ürünle "
                         "eşleşmez} [Tedarikçi]->{MANN} "));
    }

    // previous() walks the history newest first. With two entries pushed, 19 empty answers follow
    // A, so the walk returns to B on the 22nd press: a cycle of 21 positions.
    void historyWrapsAfterTwentyOnePresses() {
        SearchHistory history;
        for (const char* text : {"A", "B"}) {
            SearchHistory::Entry entry;
            entry.metin = text;
            history.push(entry);
        }
        QCOMPARE(history.previous().metin, QString("B"));
        QCOMPARE(history.previous().metin, QString("A"));
        for (int i = 0; i < 19; ++i)
            QVERIFY(history.previous().metin.isEmpty());
        QCOMPARE(history.previous().metin, QString("B"));
        // resetPosition puts the walk back, so the next previous() again yields the newest entry.
        history.resetPosition();
        QCOMPARE(history.previous().metin, QString("B"));
    }

    void reelCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reel");
        // ReelCode cuts the code at the first _K, matched with a capital K only; codes without it
        // come back unchanged.
        QTest::newRow("plain") << "R23/2"
                               << "R23/2";
        QTest::newRow("variant") << "R23/2_K1"
                                 << "R23/2";
        // A_KB_K2 is cut at its first _K, giving A, even though that _K is not followed by a
        // digit.
        QTest::newRow("first _K") << "A_KB_K2"
                                  << "A";
        // A lower-case _k does not count, so the code is returned whole.
        QTest::newRow("lower k stays") << "R23_k1"
                                       << "R23_k1";
    }
    void reelCode() {
        QFETCH(QString, code);
        QTEST(ReelCode(code), "reel");
    }

    void hoverTexts() {
        // listPriceHint lists the non-zero discounts joined by +, then a blank line and the two
        // prices, with lines separated by \r. Prices use Turkish grouping: 1234.5 becomes 1.234,50
        // TL.
        QCOMPARE(listPriceHint({10, 0, 0, 5, 0, 0, 0}, 1234.5, 1481.4),
                 QString("İskonto : %10+5\r\rNet Fiyat : 1.234,50 TL\rKDV'li Net Fiyat : 1.481,40 TL"));
        // With no discounts the percent sign stands alone, and the blank line still follows.
        QVERIFY(listPriceHint({}, 0, 0).startsWith("İskonto : %\r\r"));
        // Discounts keep a dot as the decimal mark, and zero slots are skipped: 12.5 and the
        // seventh slot's 3 give %12.5+3.
        QCOMPARE(listPriceHint({12.5, 0, 0, 0, 0, 0, 3}, 1, 1).section('\r', 0, 0),
                 QString("İskonto : %12.5+3"));
        // Expected texts: 134 with a count of 7 joins three phrases and names the count; 4 gives
        // only the count phrase; 12 with no count gives no count phrase, and 5 gives nothing.
        QCOMPARE(purchaseCodeHint("134", "7"),
                 QString("Bu Sene almış, Sepette var ve farklı sepetlerde 7 adet  var"));
        QCOMPARE(purchaseCodeHint("4", "2"), QString("Farklı sepetlerde 2 adet  var"));
        QCOMPARE(purchaseCodeHint("12", {}), QString("Bu Sene ve geçen sene almış"));
        QVERIFY(purchaseCodeHint("5", {}).isEmpty());
        // Every combination of the digits 1 to 4 in rising order is expected to give some text.
        for (const char* code :
             {"1", "2", "3", "4", "12", "13", "14", "23", "24", "34", "123", "124", "134", "234", "1234"})
            QVERIFY2(!purchaseCodeHint(code, "1").isEmpty(), code);
        // equivalentHint adds the out-of-stock note only when the second argument is true, and
        // gives nothing for 0 as the first argument.
        QCOMPARE(equivalentHint(2, true), QString("Muadili var, stokta mevcut değil"));
        QCOMPARE(equivalentHint(2, false), QString("Muadili var"));
        QVERIFY(equivalentHint(0, true).isEmpty());
    }

    // A positive balance is green with black text. At zero the factory flag gives blue with black
    // text; otherwise zero and negative balances are red with white text.
    void balanceColours_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("in stock") << 3.0 << false << QColor(121, 255, 121) << QColor(Qt::black);
        QTest::newRow("factory only") << 0.0 << true << QColor(9, 154, 233) << QColor(Qt::black);
        QTest::newRow("none") << 0.0 << false << QColor(255, 91, 91) << QColor(Qt::white);
        QTest::newRow("negative") << -2.0 << false << QColor(255, 91, 91) << QColor(Qt::white);
    }
    void balanceColours() {
        QFETCH(double, balance);
        QFETCH(bool, factory);
        const CellColours colours = catalog::balanceColours(balance, factory);
        QTEST(colours.background, "background");
        QTEST(colours.text, "text");
    }

    // The grid model: the factory flag colours only the main balance; campaign rows are bold and take
    // the campaign colour unless a RENK row style follows; stock states show their hover texts, staff
    // see the open orders of items on their way.
    void gridModelLooks() {
        // The two order lines for A1 feed the hover text of row 0's stock state. The expected 6
        // and 4 line up with 10 less 4 on the G line and 5 less 1 on the C line.
        testsupport::TestServer server;
        server.exec("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, SUBE_KODU, STHAR_HTUR, "
                    "STHAR_GCKOD, STHAR_GCMIK, FIRMA_DOVTUT, "
                    "STHAR_MALFISK, FIRMA_DOVMAL, L_YEDEK9, STHAR_TARIH, STHAR_GCMIK2, KKMALF) "
                    "VALUES ('S1', '6', 'A1', 0, 'H', 'G', 10, 4, 0, 0, 0, '2026-12-01', 0, 0), "
                    "       ('S2', '6', 'A1', 0, 'H', 'C', 5, 1, 0, 0, 0, '2026-12-02', 0, 0)");
        StockGridModel model;
        // The model is handed a callable returning the connection rather than the connection
        // itself.
        model.setServer([&server] { return server.db(); }, "120.01.001");
        StockGridLook look;
        // Row style colours are kept in look.renk; row 1 is expected to show renk[1].
        look.renk[1] = QColor(200, 10, 10);
        look.plasiyermi = "E";
        model.setLook(look);
        // Row A1 has both balances at zero and TSTOKDURUM 1; row B2 holds 4 in stock and has a
        // RENK1 value.
        model.setRows(rows({"stok_kodu", "stok_bakiye", "stok_bakiye1", "TSTOKDURUM", "KAMPANYA", "RENK1",
                            "stok_durum", "stok_durum1", "STOKICON"},
                           {{"A1", 0.0, 0.0, 1, 1, 0, "3YOL", "3TOP", "14"},
                            {"B2", 4.0, 0.0, 0, 2, 2, "1VAR", "5YOK", "9"}}));
        const auto cell = [&](int row, const char* column) {
            return model.index(row, model.columnIndex(column));
        };
        // Only the first balance column turns factory blue; the second, also zero, stays red.
        QCOMPARE(cell(0, "grdAramaViewBakiye").data(Qt::BackgroundRole).value<QColor>(), QColor(9, 154, 233));
        QCOMPARE(cell(0, "grdAramaViewBakiye1").data(Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 91, 91));
        QCOMPARE(cell(0, "grdAramaViewStokAdi").data(Qt::BackgroundRole).value<QColor>(), look.campaign);
        QVERIFY(cell(0, "grdAramaViewStokAdi").data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(cell(1, "grdAramaViewStokAdi").data(Qt::BackgroundRole).value<QColor>(),
                 QColor(200, 10, 10));
        // For staff, the 3YOL state shows the order lines read from TBLSIPATRA instead of a fixed
        // text.
        QCOMPARE(cell(0, "grdAramaViewStokDurumu").data(Qt::ToolTipRole).toString(),
                 QString("Siparis Tarihi:1.12.2026 6 Adet\nMüşteri Siparişi :4 Adet"));
        QVERIFY(cell(0, "grdAramaViewStokDurumu1").data(Qt::ToolTipRole).isNull()); // 3TOP elsewhere: none
        QCOMPARE(cell(1, "grdAramaViewStokDurumu1").data(Qt::ToolTipRole).toString(), QString("Stok Yok"));
        QVERIFY(!cell(1, "grdAramaViewStokDurumu").data(Qt::DecorationRole).isNull());
        // Icon code 14 is expected to give a purchase text with a basket count of 0.
        QCOMPARE(cell(0, "grdAramaViewStokIcon").data(Qt::ToolTipRole).toString(),
                 QString("Bu Sene almış ve farklı sepetlerde 0 adet  var"));
        QVERIFY(cell(1, "grdAramaViewStokIcon").data(Qt::DecorationRole).isNull()); // not a code

        look.plasiyermi = "H"; // a dealer sees the plain texts, the factory one included
        model.setLook(look);
        QCOMPARE(cell(0, "grdAramaViewStokDurumu").data(Qt::ToolTipRole).toString(),
                 QString("Stok Tedarik Sürecinde"));
        // RawValueRole gives the cell's underlying value, here the stock code.
        QCOMPARE(cell(0, "grdAramaViewstokkodu").data(core::RawValueRole).toString(), QString("A1"));
    }

    // The criteria boxes' lists: a blank entry before the brands and the makes, nothing at all when the
    // server lists none (the box keeps what it holds), sub-categories of the chosen main category only.
    void searchLists() {
        testsupport::TestServer server;
        QVERIFY(readSupplierBrands(server.db()).isEmpty());
        QVERIFY(readVehicleMakes(server.db()).isEmpty());
        QVERIFY(readVehicleModels(server.db(), QString()).isEmpty());
        server.exec("INSERT INTO TB_MARKA (MARKA, SIRA, AKTIF) VALUES ('MANN', 2, 1), ('BOSCH', 1, 1)");
        server.exec("INSERT INTO TB_ARAC (ARAC_MARKA, ARAC_MODEL, SIRA) VALUES ('FORD', 'FOCUS', 0)");
        server.exec("INSERT INTO TB_KATEGORI (KATEGORI_KODU, ACIKLAMA, SEVIYE, UST_KODU, SIRA) VALUES "
                    "('01', 'YAĞ', 1, '', 1), ('02', 'HAVA', 1, '', 0), ('0101', 'MOTOR YAĞI', 2, '01', 0), "
                    "('0201', 'KABİN', 2, '02', 0)");
        // Brands and main categories come in SIRA order, not alphabetical: BOSCH (1) before MANN
        // (2), and HAVA (0) before YAĞ (1).
        QCOMPARE(readSupplierBrands(server.db()), (QStringList{"", "BOSCH", "MANN"}));
        QCOMPARE(readVehicleMakes(server.db()), (QStringList{"", "FORD"}));
        QCOMPARE(readVehicleModels(server.db(), "FORD"), QStringList{"FOCUS"});
        QCOMPARE(readMainCategories(server.db()),
                 (QList<CategoryEntry>{{"02", "HAVA"}, {"01", QStringLiteral("YAĞ")}}));
        // Only rows whose UST_KODU is 01 are returned; 0201 belongs to 02.
        QCOMPARE(readSubCategories(server.db(), "01"),
                 (QList<CategoryEntry>{{"0101", QStringLiteral("MOTOR YAĞI")}}));
        // None of the inserted categories is expected as a second sub-category.
        QVERIFY(readSecondSubCategories(server.db()).isEmpty());
    }

    // firstBrandStartingWith returns the row of the first brand whose start matches the prefix
    // under Turkish case rules, or -1 when none does.
    void brandStartingWith_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("row");
        QTest::newRow("lower finds capital") << "b" << 0;
        // i matches only dotted İ, so IŞIK at row 2 is passed over, and İZMİR OTO at row 3 wins
        // before isuzu.
        QTest::newRow("dotted i finds İ") << "i" << 3;
        QTest::newRow("dotless ı finds I") << "ı" << 2;
        // İS matches the start of isuzu but not İZMİR OTO, whose second letter is Z.
        QTest::newRow("capital İ finds lower i") << "İS" << 4;
        QTest::newRow("several letters") << "Çel" << 1;
        QTest::newRow("none") << "x" << -1;
        // An empty prefix matches nothing rather than the first row.
        QTest::newRow("empty prefix") << "" << -1;
    }
    void brandStartingWith() {
        QFETCH(QString, prefix);
        const QStringList brands{"BOSCH", "Çelik", "IŞIK", "İZMİR OTO", "isuzu"};
        QTEST(firstBrandStartingWith(brands, prefix), "row");
    }

    // Stock look-ups: a code the server does not hold leaves the record as it was and gives empty texts;
    // the open customer orders are for salesmen only; the information text is read in the ERP's letters.
    void stockLookups() {
        testsupport::TestServer server;
        TStokBilgi info;
        info.StokKodu = "YOK-123";
        info.StokAdi = "önceki";
        info.ListeFiat = 12;
        QVERIFY(!info.BilgiGetir(server.db(), "120.01.001"));
        QCOMPARE(info.StokAdi, QString("önceki"));
        QCOMPARE(info.ListeFiat, 12.0);
        QVERIFY(stocklookup::stokNotu(server.db(), "YOK-123").isEmpty());
        // The other-basket amount differs from the other empty texts: for an unknown code it comes
        // back as 0.
        QCOMPARE(stocklookup::digerSepetMiktari(server.db(), "YOK-123", "120.01.001"), QString("0"));
        QVERIFY(stocklookup::oemNumaralari(server.db(), "YOK-123").isEmpty());

        // Three open order lines for A1. Only the first fits the expected 4, as 5 less 1; the line
        // with C_YEDEK6 P and the one with SUBE_KODU 1 add nothing.
        server.exec("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, SUBE_KODU, STHAR_HTUR, "
                    "STHAR_GCKOD, STHAR_GCMIK, FIRMA_DOVTUT, "
                    "STHAR_MALFISK, FIRMA_DOVMAL, L_YEDEK9, STHAR_TARIH, STHAR_GCMIK2, KKMALF, C_YEDEK6) "
                    "VALUES ('S1', '6', 'A1', 0, 'H', 'C', 5, 1, 0, 0, 0, '2026-12-02', 0, 0, ''), "
                    "       ('S2', '6', 'A1', 0, 'H', 'C', 9, 0, 0, 0, 0, '2026-12-02', 0, 0, 'P'), "
                    "       ('S3', '6', 'A1', 1, 'H', 'C', 9, 0, 0, 0, 0, '2026-12-02', 0, 0, '')");
        QCOMPARE(stocklookup::acikMusteriSiparisi(server.db(), "A1", true),
                 QString("Müşteri Siparişi :4 Adet"));
        // With the flag false the text is empty, so the open orders are shown only when the caller
        // passes true.
        QVERIFY(stocklookup::acikMusteriSiparisi(server.db(), "A1", false).isEmpty());
        // acikSaticiSiparisi is expected to find nothing among these lines.
        QVERIFY(stocklookup::acikSaticiSiparisi(server.db(), "A1").isEmpty());

        server.exec(
            "INSERT INTO TBLSTOKBIL (STOK_KODU, BILGI) VALUES (:K, 'Montaj bilgisi')",
            QVariantMap{{"K", QString(QString(QChar(0xDE)) + "1")}}); // "Ş1" as the ERP keeps it (Latin-1 Þ)
        // The lookup is given the Unicode Ş and still finds the row stored with the ERP's Latin-1
        // character.
        QCOMPARE(stocklookup::stokBilgiMetni(server.db(), "Ş1"), QString("Montaj bilgisi"));
    }
};

// QTEST_MAIN supplies main and runs the private slots in the order they are declared.
QTEST_MAIN(tst_StockSearch)
#include "tst_StockSearch.moc"
