/*
 * A Qt Test case that builds one small demo server in a temporary folder during initTestCase and
 * then checks it from many sides. It checks that the data repeats for the same seed, that the
 * schema matches a new empty server, that references point at existing rows, that each case the
 * program shows occurs, that demo logins work, that prices agree with the pricing view, that
 * search keys follow their rule, and that dates lie before the build day. Data-driven slots pair a
 * _data function, which supplies queries, with a test that runs them. Most checks go through
 * number() on m_connection, which stays open from initTestCase until cleanupTestCase.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/utilities.h"
#include "server/demodata/demodata.h"
#include "server/demodata/demologins.h"
#include "server/demodata/sqlwriter.h"
#include "server/embeddedserver.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace core::db;
namespace demo = server::demodata;
namespace logins = server::demodata::logins;

namespace {

// sameOptionsGiveTheSameData requires TB_STOKSABIT to hold exactly this many rows.
constexpr int kItems = 300;

// A search key worked out here from the rule itself: Turkish letters to their plain Latin letters,
// upper case, only letters and digits kept.
QString expectedKey(const QString& text) {
    // The rule is written out again here, independently of the code under test, so that
    // searchKeysFollowTheRule does not compare that code with itself. Mapping happens before
    // filtering: "İZ-1234" becomes I, Z, then the dash is dropped, then 1234, giving "IZ1234". Any
    // other character is upper-cased and kept only if it is then a letter or a digit.
    QString key;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'ı':
        case u'i':
        case u'İ':
            c = u'I';
            break;
        case u'ş':
        case u'Ş':
            c = u'S';
            break;
        case u'ğ':
        case u'Ğ':
            c = u'G';
            break;
        case u'ç':
        case u'Ç':
            c = u'C';
            break;
        case u'ö':
        case u'Ö':
            c = u'O';
            break;
        case u'ü':
        case u'Ü':
            c = u'U';
            break;
        default:
            c = c.toUpper();
        }
        // Blanks, dashes, dots, slashes and brackets are dropped here, which is why a word made
        // only of separators yields an empty key.
        if (c.isLetterOrNumber())
            key += c;
    }
    return key;
}

} // namespace

// The demo data of a small server: the same every time, every reference pointing at a row that is
// there, every case the program shows present, prices coming from the server's pricing view.
class tst_DemoData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs these slots in the order they are declared, between initTestCase and
    // cleanupTestCase.
    void initTestCase();
    void cleanupTestCase();

    void sameOptionsGiveTheSameData();
    void schemaIsWhole();
    void referencesPointAtExistingRows_data();
    void referencesPointAtExistingRows();
    void dataCoversEveryCase_data();
    void dataCoversEveryCase();
    void everyStockStateOccurs();
    void demoLoginsWork_data();
    void demoLoginsWork();
    void everyItemHasACustomerPrice();
    void waitingOrdersAgreeWithThePricingView();
    void searchKeysFollowTheRule();
    void searchKeyOfTypedText_data();
    void searchKeyOfTypedText();
    void journalModeThatDoesNotTakeIsAnError();
    void documentsLieBeforeTheDayTheyAreMade_data();
    void documentsLieBeforeTheDayTheyAreMade();

private:
    // Opens the program file and the ERP file in the given folder under the connection name
    // "test".
    static std::unique_ptr<ScopedConnection> open(const QString& folder);
    qint64 number(const QString& sql, const QVariantMap& values = {});
    static QByteArray tableDigest(const QSqlDatabase& db, const QString& table);

    QTemporaryDir m_dir;
    demo::Options m_options;
    demo::Summary m_summary;
    std::unique_ptr<ScopedConnection> m_connection;
};

std::unique_ptr<ScopedConnection> tst_DemoData::open(const QString& folder) {
    ConnectionSettings settings;
    settings.programFile = folder + QStringLiteral("/siparis.db");
    settings.erpFile = folder + QStringLiteral("/siparis_erp.db");
    return std::make_unique<ScopedConnection>(settings, QStringLiteral("test"));
}

// Binds each named value, runs the query and reads the first column of the first row as a 64-bit
// integer, so each query given to it must return at least one row.
qint64 tst_DemoData::number(const QString& sql, const QVariantMap& values) {
    Call call(m_connection->database(), sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        call.bind(it.key(), it.value());
    call.open();
    return call.field(0).asLargeInt();
}

// Hashes every value of every row in the order the plain SELECT returns them, so equal digests
// need the same rows in the same order. The type id keeps the integer 1 apart from the text '1',
// and the "|" after each value keeps ("ab", "c") apart from ("a", "bc").
QByteArray tst_DemoData::tableDigest(const QSqlDatabase& db, const QString& table) {
    Call call(db, QStringLiteral("SELECT * FROM ") + table);
    call.open();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (; !call.isEof(); call.next())
        for (int c = 0; c < call.columnCount(); ++c) {
            const QVariant value = call.value(c);
            hash.addData(QByteArray::number(value.typeId()));
            hash.addData(value.toString().toUtf8());
            hash.addData(value.toByteArray());
            hash.addData("|");
        }
    return hash.result();
}

// The embedded server is registered before the demo server is created. today is the test machine's
// date, and the date checks below compare against it.
void tst_DemoData::initTestCase() {
    server::registerEmbeddedServer();
    m_options.itemCount = kItems;
    m_options.today = QDate::currentDate();
    const QString folder = m_dir.filePath(QStringLiteral("a"));
    QVERIFY(QDir().mkpath(folder));
    // The summary's per-table row counts are what sameOptionsGiveTheSameData compares the second
    // run with.
    m_summary = demo::createDemoServer(folder + "/siparis.db", folder + "/siparis_erp.db", m_options);
    m_connection = open(folder);
}

void tst_DemoData::cleanupTestCase() {
    m_connection.reset();
}

// Builds two more servers: folder b with the same options and folder c with the seed raised by
// one. Every table of the first summary must be non-empty and have the same count and digest in b.
void tst_DemoData::sameOptionsGiveTheSameData() {
    const QString same = m_dir.filePath(QStringLiteral("b"));
    const QString otherSeed = m_dir.filePath(QStringLiteral("c"));
    QVERIFY(QDir().mkpath(same));
    QVERIFY(QDir().mkpath(otherSeed));
    const demo::Summary again =
        demo::createDemoServer(same + "/siparis.db", same + "/siparis_erp.db", m_options);
    demo::Options changed = m_options;
    changed.seed += 1;
    demo::createDemoServer(otherSeed + "/siparis.db", otherSeed + "/siparis_erp.db", changed);

    QCOMPARE(m_summary.rows(QStringLiteral("TB_STOKSABIT")), qint64(kItems));
    QCOMPARE(again.tables.size(), m_summary.tables.size());
    const auto second = open(same);
    const auto third = open(otherSeed);
    for (const demo::TableVolume& volume : m_summary.tables) {
        QVERIFY2(volume.rows > 0, qPrintable(volume.table));
        QCOMPARE(again.rows(volume.table), volume.rows);
        QVERIFY2(tableDigest(m_connection->database(), volume.table) ==
                     tableDigest(second->database(), volume.table),
                 qPrintable(volume.table + QStringLiteral(" differs between two runs")));
    }
    // Only the item table is required to differ under another seed; the other tables may match.
    QVERIFY(tableDigest(m_connection->database(), QStringLiteral("TB_STOKSABIT")) !=
            tableDigest(third->database(), QStringLiteral("TB_STOKSABIT")));
}

// The loading takes indexes off big tables for speed; the filled server has every index, trigger and
// view of a new empty one.
void tst_DemoData::schemaIsWhole() {
    // Compares every non-table object (index, trigger, view), with its SQL text, across both
    // schemas, against a newly created empty server. Sorting by the whole line keeps creation
    // order out of the comparison. Because the SQL text is part of each line, an index rebuilt
    // after the load must come back with the same definition.
    const QString empty = m_dir.filePath(QStringLiteral("bos"));
    QVERIFY(QDir().mkpath(empty));
    server::EmbeddedServer::create(empty + "/siparis.db", empty + "/siparis_erp.db");
    const auto fresh = open(empty);
    auto objects = [](const QSqlDatabase& db) {
        Call call(db,
                  "SELECT 'main ' || type || ' ' || name || ' ' || IFNULL(sql, '') FROM main.sqlite_master "
                  "WHERE type <> 'table' UNION ALL "
                  "SELECT 'erp ' || type || ' ' || name || ' ' || IFNULL(sql, '') FROM erp.sqlite_master "
                  "WHERE type <> 'table' ORDER BY 1");
        call.open();
        QStringList list;
        for (; !call.isEof(); call.next())
            list << call.field(0).asString();
        return list;
    };
    const QStringList expected = objects(fresh->database());
    // Makes sure the expected list holds IX_TBLSTHAR_STOK once, so the comparison covers at least
    // one index on a big loaded table.
    QVERIFY(expected.filter(QStringLiteral(" index IX_TBLSTHAR_STOK ")).size() == 1);
    QCOMPARE(objects(m_connection->database()), expected);
}

// Each row names a table that must not be empty and a query that counts the rows breaking a
// reference; that count must be 0.
void tst_DemoData::referencesPointAtExistingRows_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("orphans");
    auto row = [](const char* name, const char* table, const char* orphans) {
        QTest::newRow(name) << QString::fromLatin1(table) << QString::fromLatin1(orphans);
    };
    row("basket item", "tb_sepet",
        "SELECT count(*) FROM tb_sepet B WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE S.STOK_KODU = "
        "B.stok_kodu)");
    row("basket customer", "tb_sepet",
        "SELECT count(*) FROM tb_sepet B WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = "
        "B.cari_kodu)");
    row("order customer", "tb_siparis",
        "SELECT count(*) FROM tb_siparis O WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = "
        "O.cari_kodu)");
    row("order line order", "tb_siparisdetay",
        "SELECT count(*) FROM tb_siparisdetay D WHERE NOT EXISTS (SELECT 1 FROM tb_siparis O WHERE "
        "O.siparis_no = D.siparis_no)");
    row("order line item", "tb_siparisdetay",
        "SELECT count(*) FROM tb_siparisdetay D WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE "
        "S.STOK_KODU = D.stok_kodu)");
    // Checks the reverse direction: every order header has at least one line.
    row("order without lines", "tb_siparis",
        "SELECT count(*) FROM tb_siparis O WHERE NOT EXISTS (SELECT 1 FROM tb_siparisdetay D WHERE "
        "D.siparis_no = O.siparis_no)");
    row("follow list item", "tb_stoktakiplistesi",
        "SELECT count(*) FROM tb_stoktakiplistesi T WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE "
        "S.STOK_KODU = T.STOK_KODU)"
        " OR NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = T.CARI_KODU)");
    row("campaign item", "TB_KAMPANYADETAY",
        "SELECT count(*) FROM TB_KAMPANYADETAY D WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE "
        "S.STOK_KODU = D.STOK_KODU)"
        " OR NOT EXISTS (SELECT 1 FROM TB_KAMPANYA K WHERE K.KAMPANYA_ID = D.KAMPANYA_ID)");
    // Targets are checked by HEDEF_TIPI: 'C' needs a customer and 'K' a condition. STOK_KODU and
    // MARKA are checked only when they are not empty.
    row("discount rule target", "TB_ISKONTO",
        "SELECT count(*) FROM TB_ISKONTO I WHERE (I.HEDEF_TIPI = 'C' AND NOT EXISTS (SELECT 1 FROM "
        "TB_CARISABIT C WHERE C.cari_kod = I.HEDEF_KODU))"
        " OR (I.HEDEF_TIPI = 'K' AND NOT EXISTS (SELECT 1 FROM TB_KOSUL K WHERE K.KOSUL_KODU = I.HEDEF_KODU))"
        " OR (I.STOK_KODU <> '' AND NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE S.STOK_KODU = "
        "I.STOK_KODU))"
        " OR (I.MARKA <> '' AND NOT EXISTS (SELECT 1 FROM TB_MARKA M WHERE M.MARKA = I.MARKA))");
    // ANA_KATEGORI must be a level-1 category, ALT_KATEGORI must have it as parent, and a
    // non-empty ALT_KATEGORI2 must have ALT_KATEGORI as parent.
    row("item brand and categories", "TB_STOKSABIT",
        "SELECT count(*) FROM TB_STOKSABIT S WHERE NOT EXISTS (SELECT 1 FROM TB_MARKA M WHERE M.MARKA = "
        "S.MARKA)"
        " OR NOT EXISTS (SELECT 1 FROM TB_KATEGORI K WHERE K.KATEGORI_KODU = S.ANA_KATEGORI AND K.SEVIYE = 1)"
        " OR NOT EXISTS (SELECT 1 FROM TB_KATEGORI K WHERE K.KATEGORI_KODU = S.ALT_KATEGORI AND K.UST_KODU = "
        "S.ANA_KATEGORI)"
        " OR (S.ALT_KATEGORI2 <> '' AND NOT EXISTS (SELECT 1 FROM TB_KATEGORI K WHERE K.KATEGORI_KODU = "
        "S.ALT_KATEGORI2 AND K.UST_KODU = S.ALT_KATEGORI))");
    row("item ERP card", "TB_STOKSABIT",
        "SELECT count(*) FROM TB_STOKSABIT S WHERE NOT EXISTS (SELECT 1 FROM erp.TBLSTSABIT E WHERE "
        "E.STOK_KODU = S.REEL_KOD)");
    row("OEM number item", "TB_STOKOEM",
        "SELECT count(*) FROM TB_STOKOEM O WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE S.STOK_KODU "
        "= O.STOK_KODU)");
    row("vehicle fit", "TB_STOKARAC",
        "SELECT count(*) FROM TB_STOKARAC A WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE S.STOK_KODU "
        "= A.STOK_KODU)"
        " OR NOT EXISTS (SELECT 1 FROM TB_ARAC V WHERE V.ARAC_ID = A.ARAC_ID AND V.ARAC_MODEL <> '')");
    row("complementary member", "tb_tamamlayici_urundetay",
        "SELECT count(*) FROM tb_tamamlayici_urundetay D WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S "
        "WHERE S.STOK_KODU = D.stok_kodu)"
        " OR NOT EXISTS (SELECT 1 FROM tb_tamamlayici_urun G WHERE G.tamamlayici_id = D.tamamlayici_id)");
    row("forced state item", "TB_STOKKONUMDURUM",
        "SELECT count(*) FROM TB_STOKKONUMDURUM D WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE "
        "S.STOK_KODU = D.STOK_KODU)");
    row("customer salesman, condition, group", "TB_CARISABIT",
        "SELECT count(*) FROM TB_CARISABIT C WHERE NOT EXISTS (SELECT 1 FROM TB_PLSKAYIT P WHERE P.KOD = "
        "C.PLASIYER_KODU)"
        " OR NOT EXISTS (SELECT 1 FROM TB_KOSUL K WHERE K.KOSUL_KODU = C.KOSUL_KODU)"
        " OR (C.AYNICARI <> '' AND NOT EXISTS (SELECT 1 FROM TB_CARISABIT M WHERE M.cari_kod = C.AYNICARI))"
        " OR (C.FATURA_CARIKODU <> '' AND NOT EXISTS (SELECT 1 FROM TB_CARISABIT M WHERE M.cari_kod = "
        "C.FATURA_CARIKODU))");
    row("customer ERP card", "TB_CARISABIT",
        "SELECT count(*) FROM TB_CARISABIT C WHERE NOT EXISTS (SELECT 1 FROM erp.TBLCASABIT E WHERE "
        "E.CARI_KOD = C.cari_kod)");
    row("customer rights", "TB_CARIYETKI",
        "SELECT count(*) FROM TB_CARIYETKI Y WHERE NOT EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod "
        "= Y.CARI_KOD)");
    row("user's customer card", "TB_PLASIYER",
        "SELECT count(*) FROM TB_PLASIYER P WHERE P.CARI_KOD IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
        "TB_CARISABIT C WHERE C.cari_kod = P.CARI_KOD)");
    // An approved order ('E') must have an ERP header with FTIRSIP '6' whose FATIRS_NO is the
    // order's entegre_no and whose ACIKLAMA is the order number as text.
    row("transferred order in the ERP", "tb_siparis",
        "SELECT count(*) FROM tb_siparis O WHERE O.onaylanmis = 'E' AND NOT EXISTS (SELECT 1 FROM "
        "erp.TBLSIPAMAS M"
        " WHERE M.FATIRS_NO = O.entegre_no AND M.ACIKLAMA = CAST(O.siparis_no AS TEXT) AND M.FTIRSIP = '6')");
    row("ERP order line header", "erp.TBLSIPATRA",
        "SELECT count(*) FROM erp.TBLSIPATRA T WHERE NOT EXISTS (SELECT 1 FROM erp.TBLSIPAMAS M WHERE "
        "M.FATIRS_NO = T.FISNO"
        " AND M.FTIRSIP = T.STHAR_FTIRSIP AND M.SUBE_KODU = T.SUBE_KODU)"
        " OR NOT EXISTS (SELECT 1 FROM erp.TBLSTSABIT S WHERE S.STOK_KODU = T.STOK_KODU)");
    row("ERP document account", "erp.TBLFATUIRS",
        "SELECT (SELECT count(*) FROM erp.TBLFATUIRS F WHERE NOT EXISTS (SELECT 1 FROM erp.TBLCASABIT C "
        "WHERE C.CARI_KOD = F.CARI_KODU))"
        " + (SELECT count(*) FROM erp.TBLSIPAMAS F WHERE NOT EXISTS (SELECT 1 FROM erp.TBLCASABIT C WHERE "
        "C.CARI_KOD = F.CARI_KODU))"
        " + (SELECT count(*) FROM erp.TBLCAHAR H WHERE NOT EXISTS (SELECT 1 FROM erp.TBLCASABIT C WHERE "
        "C.CARI_KOD = H.CARI_KOD))"
        " + (SELECT count(*) FROM erp.TBLCEKSENET H WHERE NOT EXISTS (SELECT 1 FROM erp.TBLCASABIT C WHERE "
        "C.CARI_KOD = H.CARI_KOD))");
    // Movements whose FISNO starts with DEVIR need only an item card; every other movement needs
    // an invoice header with the same number and FTIRSIP.
    row("stock movement", "erp.TBLSTHAR",
        "SELECT count(*) FROM erp.TBLSTHAR H WHERE NOT EXISTS (SELECT 1 FROM erp.TBLSTSABIT S WHERE "
        "S.STOK_KODU = H.STOK_KODU)"
        " OR (H.FISNO NOT LIKE 'DEVIR%' AND NOT EXISTS (SELECT 1 FROM erp.TBLFATUIRS F WHERE F.FATIRS_NO = "
        "H.FISNO"
        " AND F.FTIRSIP = H.STHAR_FTIRSIP))");
    // Each FTIRSIP '1' invoice needs a 'B' account movement with the same document number whose
    // BORC is within half a cent of GENELTOPLAM.
    row("invoice account movement", "erp.TBLFATUIRS",
        "SELECT count(*) FROM erp.TBLFATUIRS F WHERE F.FTIRSIP = '1' AND NOT EXISTS (SELECT 1 FROM "
        "erp.TBLCAHAR H"
        " WHERE H.BELGE_NO = F.FATIRS_NO AND H.HAREKET_TURU = 'B' AND ABS(H.BORC - F.GENELTOPLAM) < 0.005)");
    // Checked both ways: every document belongs to an item marked RESIM_VAR = 1, and every such
    // item has at least one document.
    row("picture item", "erp.TBLEVRAK",
        "SELECT (SELECT count(*) FROM erp.TBLEVRAK E WHERE NOT EXISTS (SELECT 1 FROM TB_STOKSABIT S WHERE "
        "S.REEL_KOD = E.KOD AND S.RESIM_VAR = 1))"
        " + (SELECT count(*) FROM TB_STOKSABIT S WHERE S.RESIM_VAR = 1 AND NOT EXISTS (SELECT 1 FROM "
        "erp.TBLEVRAK E WHERE E.KOD = S.REEL_KOD))");
    // For each BELGE_TIPI 7 series, SON_NO must equal the number of FTIRSIP '6' headers of that
    // branch whose number starts with the series.
    row("document series", "erp.TBLSERINO",
        "SELECT count(*) FROM erp.TBLSERINO N WHERE N.BELGE_TIPI = 7 AND N.SON_NO <> (SELECT count(*) FROM "
        "erp.TBLSIPAMAS M"
        " WHERE M.FTIRSIP = '6' AND M.SUBE_KODU = N.SUBE_KODU AND M.FATIRS_NO LIKE N.SERI || '%')");
}

// The non-empty check comes first because an empty table would pass the orphan count with 0.
void tst_DemoData::referencesPointAtExistingRows() {
    QFETCH(QString, table);
    QFETCH(QString, orphans);
    QVERIFY2(number(QStringLiteral("SELECT count(*) FROM ") + table) > 0, qPrintable(table + " is empty"));
    QCOMPARE(number(orphans), 0);
}

// Each query is a condition that SQLite yields as 1 when true and 0 when false, so a single
// comparison with 1 covers every row.
void tst_DemoData::dataCoversEveryCase_data() {
    QTest::addColumn<QString>("present");
    auto row = [](const char* name, const char* query) { QTest::newRow(name) << QString::fromUtf8(query); };
    row("about forty brands", "SELECT count(*) BETWEEN 35 AND 45 FROM TB_MARKA");
    row("\"_K\" variants on the ERP code",
        "SELECT count(*) > 0 FROM TB_STOKSABIT WHERE instr(STOK_KODU, '_K') > 0 AND REEL_KOD <> STOK_KODU"
        " AND EXISTS (SELECT 1 FROM TB_STOKSABIT B WHERE B.STOK_KODU = TB_STOKSABIT.REEL_KOD)");
    row("equivalence groups",
        "SELECT count(*) > 0 FROM (SELECT MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0"
        " GROUP BY MUADILID HAVING count(DISTINCT MARKA) >= 2)");
    row("complementary groups",
        "SELECT count(*) > 0 FROM (SELECT tamamlayici_id FROM tb_tamamlayici_urundetay"
        " GROUP BY tamamlayici_id HAVING count(*) >= 2)");
    row("every currency", "SELECT count(DISTINCT DOVIZ_ID) = 3 FROM TB_STOKSABIT");
    row("new items", "SELECT count(*) > 0 FROM TB_STOKSABIT WHERE YENI = 1");
    row("a header for every invoice of the movements",
        "SELECT count(*) = 0 FROM erp.TBLCAHAR H WHERE H.HAREKET_TURU = 'B' AND NOT EXISTS (SELECT 1 FROM"
        " erp.TBLFATUIRS F WHERE F.FATIRS_NO = H.BELGE_NO AND F.CARI_KODU = H.CARI_KOD)");
    row("additional fields of invoices and dispatch notes",
        "SELECT count(DISTINCT FKOD) = 2 FROM erp.TBLFATUEK WHERE FKOD IN ('1', '3') AND ACIK4 <> ''");
    row("pictures", "SELECT count(*) > 0 FROM erp.TBLEVRAK WHERE length(BILGI) BETWEEN 100 AND 20000");
    // The campaign rows are judged against datetime('now', 'localtime') at the moment the test
    // runs, not against m_options.today.
    row("campaign running", "SELECT count(*) > 0 FROM TB_KAMPANYA WHERE AKTIF = 1 AND BASLANGIC_ZAMANI <= "
                            "datetime('now', 'localtime') AND BITIS_ZAMANI >= datetime('now', 'localtime')");
    row("campaign ended",
        "SELECT count(*) > 0 FROM TB_KAMPANYA WHERE BITIS_ZAMANI < datetime('now', 'localtime')");
    row("campaign to come",
        "SELECT count(*) > 0 FROM TB_KAMPANYA WHERE BASLANGIC_ZAMANI > datetime('now', 'localtime')");
    row("campaign switched off", "SELECT count(*) > 0 FROM TB_KAMPANYA WHERE AKTIF = 0");
    row("customer free", "SELECT count(*) > 0 FROM TB_CARISABIT WHERE cari_durumu = ''");
    row("customer locked for invoices", "SELECT count(*) > 0 FROM TB_CARISABIT WHERE cari_durumu = 'B'");
    row("customer locked for all", "SELECT count(*) > 0 FROM TB_CARISABIT WHERE cari_durumu = 'C'");
    row("sibling accounts", "SELECT count(*) > 0 FROM (SELECT AYNICARI FROM TB_CARISABIT WHERE AYNICARI <> ''"
                            " GROUP BY AYNICARI HAVING count(*) >= 2)");
    row("customer rights per terminal", "SELECT count(DISTINCT TERMINAL_NO) >= 2 FROM TB_CARIYETKI");
    row("condition and customer discounts", "SELECT count(DISTINCT HEDEF_TIPI) = 2 FROM TB_ISKONTO");
    row("order waiting", "SELECT count(*) > 0 FROM tb_siparis WHERE onaylanmis = 'H'");
    row("order held by the office",
        "SELECT count(*) > 0 FROM tb_siparis WHERE onaylanmis = 'H' AND kilitli = 'E'");
    row("order transferred", "SELECT count(*) > 0 FROM tb_siparis WHERE onaylanmis = 'E'");
    row("order failed to transfer",
        "SELECT count(*) > 0 FROM tb_siparis WHERE onaylanmis = 'X' AND HATAACK <> ''");
    row("order deleted", "SELECT count(*) > 0 FROM tb_siparis WHERE onaylanmis = 'S'");
    row("open ERP customer order", "SELECT count(*) > 0 FROM VW_MUSTERI_SIPARIS");
    row("open supplier order",
        "SELECT count(*) > 0 FROM erp.TBLSIPATRA WHERE STHAR_GCKOD = 'G' AND STHAR_HTUR = 'H'");
    row("pending dispatch note", "SELECT count(*) > 0 FROM erp.TBLFATUIRS WHERE FTIRSIP = '3' AND TIPI = 2");
    row("invoices over months",
        "SELECT count(DISTINCT substr(TARIH, 1, 7)) >= 5 FROM erp.TBLFATUIRS WHERE FTIRSIP = '1'");
    row("customers owing", "SELECT count(*) > 0 FROM VW_CARIBAKIYE WHERE BAKIYE > 0");
    row("invoices paid and open",
        "SELECT count(DISTINCT V.BAKIYE > 0) = 2 FROM VW_CARIBAKIYE V"
        " WHERE EXISTS (SELECT 1 FROM erp.TBLCAHAR H WHERE H.CARI_KOD = V.CARI_KOD)");
    row("payments", "SELECT count(DISTINCT HAREKET_TURU) >= 4 FROM erp.TBLCAHAR WHERE ALACAK > 0");
    row("cheques held and collected", "SELECT count(DISTINCT DURUM) >= 2 FROM erp.TBLCEKSENET");
    row("account history of two years",
        "SELECT julianday(max(TARIH)) - julianday(min(TARIH)) > 700 FROM erp.TBLCAHAR H"
        " WHERE EXISTS (SELECT 1 FROM TB_CARISABIT C WHERE C.cari_kod = H.CARI_KOD)");
    row("carried balances stand as open invoices",
        "SELECT count(*) = 0 FROM erp.TBLCAHAR WHERE BELGE_NO = 'DEVİR'");
    row("demo dealer's cheque due today",
        "SELECT count(*) > 0 FROM erp.TBLCEKSENET WHERE CARI_KOD = '120.01.001' AND DURUM = 'P'"
        " AND date(VADE_TARIHI) = date('now', 'localtime')");
    row("shipment types and banks",
        "SELECT (SELECT count(*) FROM TB_SEVKTIPI) > 0 AND (SELECT count(*) FROM TB_BANKA) > 0");
    row("branches and stock locations",
        "SELECT (SELECT count(*) FROM TB_SUBELER) = 3 AND (SELECT count(*) FROM TB_STOKKONUM) = 3");
    row("currency rates", "SELECT count(*) = 2 FROM TB_DOVIZ WHERE DOVIZ_DEGER > 1");
    // At least two TB_STOKTABLO rows must have movements behind them: a year company with rows in
    // the archive, or the live 'TBLSTHAR' row while erp.TBLSTHAR has rows.
    row("movements of a closed year and of the live one",
        "SELECT count(*) >= 2 FROM TB_STOKTABLO T WHERE EXISTS (SELECT 1 FROM erp.TBLSTHAR_ARSIV A"
        " WHERE A.SIRKET = T.SIRKET) OR (T.SIRKET = 'TBLSTHAR' AND EXISTS (SELECT 1 FROM erp.TBLSTHAR))");
    // Needs an archived item that also has a live movement whose STHAR_HTUR is not 'A'.
    row("an item in both years", "SELECT count(*) > 0 FROM erp.TBLSTHAR_ARSIV A"
                                 " WHERE EXISTS (SELECT 1 FROM erp.TBLSTHAR L WHERE L.STOK_KODU = "
                                 "A.STOK_KODU AND L.STHAR_HTUR <> 'A')");
    row("last year's movements under the previous code",
        "SELECT count(*) > 0 FROM TB_STOKSABIT S WHERE S.ONCEKI_KOD <> ''"
        " AND EXISTS (SELECT 1 FROM erp.TBLSTHAR_ARSIV A WHERE A.STOK_KODU = S.ONCEKI_KOD)");
    // Counts file types by the last three characters of DOSYAADI, upper-cased, and needs four of
    // them, plus at least one code with three or more documents.
    row("pictures in every format, several for some items",
        "SELECT count(DISTINCT upper(substr(DOSYAADI, -3))) = 4 AND"
        " (SELECT count(*) FROM (SELECT KOD FROM erp.TBLEVRAK GROUP BY KOD HAVING count(*) >= 3)) > 0"
        " FROM erp.TBLEVRAK");
}

// Each query from the _data function yields 1 when its case is present.
void tst_DemoData::dataCoversEveryCase() {
    QFETCH(QString, present);
    QCOMPARE(number(present), 1);
}

// The main location must show exactly the eight states in every. The two other locations need at
// least 1VAR and 5YOK, some stock summed over both, and no negative balance anywhere.
void tst_DemoData::everyStockStateOccurs() {
    Call call(
        m_connection->database(),
        QStringLiteral("SELECT STOK_DURUM, STOK_DURUM1, STOK_DURUM2, STOK_BAKIYE, STOK_BAKIYE1, STOK_BAKIYE2 "
                       "FROM VW_STOKDURUM"));
    call.open();
    QSet<QString> main, others;
    double stockElsewhere = 0;
    for (; !call.isEof(); call.next()) {
        main << call.field(0).asString();
        others << call.field(1).asString() << call.field(2).asString();
        QVERIFY(call.field(3).asFloat() >= 0 && call.field(4).asFloat() >= 0 && call.field(5).asFloat() >= 0);
        stockElsewhere += call.field(4).asFloat() + call.field(5).asFloat();
    }
    const QSet<QString> every = {"1VAR", "2KRT", "3YOL", "3ARA", "3MAL", "3TOP", "4SU", "5YOK"};
    QCOMPARE(main, every);
    QVERIFY(others.contains("1VAR") && others.contains("5YOK"));
    QVERIFY(stockElsewhere > 0);
    QCOMPARE(number("SELECT count(*) FROM erp.TBLSTOKBAKIYE WHERE BAKIYE < 0"), 0);
}

// One row per demo login, named by its code.
void tst_DemoData::demoLoginsWork_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("terminal");
    for (const logins::DemoLogin& login : logins::all())
        QTest::newRow(qPrintable(login.code))
            << login.code << login.password << login.loginMode << login.userType << login.terminal;
}

// A mode 0 login is looked up in TB_PLASIYER by its entry code. User types 1 and 2 keep their own
// password hash and stop there; any other type goes on to check the customer card in CARI_KOD.
// Otherwise the code is itself the customer card.
void tst_DemoData::demoLoginsWork() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(int, terminal);
    // The stored passwords are MD5 hex digests, 32 characters long.
    const QString hash = core::Md5Hex(password);
    QCOMPARE(hash.size(), 32);
    QString card = code;
    if (mode == 0) {
        Call user(
            m_connection->database(),
            "SELECT sifre, KULLANICITIPI, CARI_KOD, AKTIF FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :KOD");
        user.bind(":KOD", code).open();
        QCOMPARE(user.recordCount(), 1);
        QCOMPARE(user.field("KULLANICITIPI").asInteger(), type);
        QCOMPARE(user.field("AKTIF").asString(), QStringLiteral("E"));
        if (type == 1 || type == 2) {
            QCOMPARE(user.field("sifre").asString(), hash);
            return;
        }
        card = user.field("CARI_KOD").asString();
    }
    // The password column is picked by terminal number: terminal 2 reads sifre2.
    Call customer(m_connection->database(),
                  QStringLiteral("SELECT sifre%1, cari_durumu, AKTIF FROM TB_CARISABIT WHERE cari_kod = :KOD")
                      .arg(terminal));
    customer.bind(":KOD", card).open();
    QCOMPARE(customer.recordCount(), 1);
    QCOMPARE(customer.field(0).asString(), hash);
    QCOMPARE(customer.field("AKTIF").asString(), QStringLiteral("E"));
    if (mode == 1) {
        // A mode 1 login must show the lock state its code stands for: 'B', 'C' or empty.
        const QString state = code == logins::kLockedInvoice ? "B" : code == logins::kLockedAll ? "C" : "";
        QCOMPARE(customer.field("cari_durumu").asString(), state);
    }
    // The sibling main account must be the AYNICARI of exactly three cards.
    if (code == logins::kSiblingMain)
        QCOMPARE(number("SELECT count(*) FROM TB_CARISABIT WHERE AYNICARI = :KOD", {{":KOD", code}}), 3);
}

// For both customers, every active item needs a view row with a positive list price and 0 <
// NETMALIYET <= LISTE_FIAT.
void tst_DemoData::everyItemHasACustomerPrice() {
    for (const QString& customer : {logins::kDealer, logins::kSiblingMain}) {
        const QVariantMap values{{":CARI", customer}};
        QCOMPARE(number("SELECT count(*) FROM TB_STOKSABIT S WHERE S.AKTIF = 1 AND NOT EXISTS (SELECT 1 FROM "
                        "VW_CARIFIYAT F "
                        "WHERE F.CARI_KOD = :CARI AND F.STOK_KODU = S.STOK_KODU AND F.LISTE_FIAT > 0 "
                        "AND F.NETMALIYET > 0 AND F.NETMALIYET <= F.LISTE_FIAT)",
                        values),
                 0);
        // the running campaigns of both kinds reach the customer's prices
        QCOMPARE(number("SELECT count(DISTINCT F.KAMPANYA) FROM TB_KAMPANYADETAY D JOIN VW_CARIFIYAT F "
                        "ON F.CARI_KOD = :CARI AND F.STOK_KODU = D.STOK_KODU WHERE F.KAMPANYA <> 0",
                        values),
                 2);
    }
}

// Lines of waiting orders ('H') must carry the view's current prices. The net price is NETMALIYET
// reduced by isk4 percent, so NETMALIYET 100 with isk4 5 must give 95, within 0.0001.
void tst_DemoData::waitingOrdersAgreeWithThePricingView() {
    const char* lines = "FROM tb_siparisdetay D JOIN tb_siparis O ON O.siparis_no = D.siparis_no "
                        "JOIN VW_CARIFIYAT F ON F.CARI_KOD = O.cari_kodu AND F.STOK_KODU = D.stok_kodu "
                        "WHERE O.onaylanmis = 'H'";
    QVERIFY(number(QStringLiteral("SELECT count(*) ") + lines) > 0);
    QCOMPARE(number(QStringLiteral("SELECT count(*) ") + lines +
                    " AND (ABS(D.netfiyat - F.NETMALIYET * (1 - D.isk4 / 100.0)) > 0.0001"
                    " OR ABS(D.brutfiyat - F.BRUTFIYAT) > 0.0001 OR D.liste_fiat <> F.LISTE_FIAT)"),
             0);
    // This totals check covers every order, not only waiting ones. brut_toplam is the cent-rounded
    // sum of gross × quantity; genel_toplam less freight is the rounded net sum plus the rounded
    // VAT sum, allowing 0.011.
    QCOMPARE(number("SELECT count(*) FROM tb_siparis O WHERE ABS(O.brut_toplam - (SELECT "
                    "ROUND(SUM(D.brutfiyat * D.miktar), 2)"
                    " FROM tb_siparisdetay D WHERE D.siparis_no = O.siparis_no)) > 0.01"
                    " OR ABS(O.genel_toplam - O.NAKLIYE_TUTAR - (SELECT ROUND(SUM(D.netfiyat * D.miktar), 2)"
                    " + ROUND(SUM(D.netfiyat * D.miktar * D.kdv_orani / 100.0), 2)"
                    " FROM tb_siparisdetay D WHERE D.siparis_no = O.siparis_no)) > 0.011"),
             0);
}

// Columns come in pairs of text and key: code 0 with 1, manufacturer code 2 with 3, and previous
// code 4 with 5.
void tst_DemoData::searchKeysFollowTheRule() {
    Call items(m_connection->database(), "SELECT STOK_KODU, ARAMA_KODU, URETICI_KODU, ARAMA_URETICI, "
                                         "ONCEKI_KOD, ARAMA_ONCEKI, STOK_ADI, ARAMA_ADI "
                                         "FROM TB_STOKSABIT");
    items.open();
    int reduced = 0;
    for (; !items.isEof(); items.next()) {
        for (int c = 0; c < 6; c += 2)
            QCOMPARE(items.field(c + 1).asString(), expectedKey(items.field(c).asString()));
        // Names are keyed word by word: words whose key is empty are dropped, and the rest are
        // joined with one blank.
        const QString name = items.field(6).asString();
        QStringList words;
        for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
            if (!expectedKey(word).isEmpty())
                words << expectedKey(word);
        QCOMPARE(items.field(7).asString(), words.join(u' '));
        if (items.field(1).asString() != items.field(0).asString())
            ++reduced;
    }
    QVERIFY(reduced > 0); // codes with separators or Turkish letters are among them
    Call oem(m_connection->database(), "SELECT OEM_NO, ARAMA_OEM FROM TB_STOKOEM");
    oem.open();
    QVERIFY(oem.recordCount() > 0);
    for (; !oem.isEof(); oem.next())
        QCOMPARE(oem.field(1).asString(), expectedKey(oem.field(0).asString()));
}

// name selects searchWords, which keeps words apart, over searchKey, which joins everything into
// one key.
void tst_DemoData::searchKeyOfTypedText_data() {
    QTest::addColumn<bool>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::newRow("slash") << false << "W75/3"
                           << "W753";
    QTest::newRow("blank and dash, lower case") << false << "w 75-3"
                                                << "W753";
    QTest::newRow("dotted") << false << "24.4512.07"
                            << "24451207";
    QTest::newRow("Turkish capitals") << false << "İZ-1234 ÇŞĞÖÜ"
                                      << "IZ1234CSGOU";
    QTest::newRow("Turkish small letters") << false << "ışık"
                                           << "ISIK";
    QTest::newRow("nothing but separators") << false << " /-. "
                                            << "";
    QTest::newRow("name: words stay apart") << true << "  FREN   BALATASI ÖN "
                                            << "FREN BALATASI ON";
    QTest::newRow("name: punctuation inside a word") << true << "ROT BAŞI (2012-2018) 1.4"
                                                     << "ROT BASI 20122018 14";
    QTest::newRow("name: a word of separators drops") << true << "FAR - SAĞ"
                                                      << "FAR SAG";
}

void tst_DemoData::searchKeyOfTypedText() {
    QFETCH(bool, name);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(name ? demo::searchWords(typed) : demo::searchKey(typed), key);
}

// Each row is a table and its date column, named "table.column".
void tst_DemoData::documentsLieBeforeTheDayTheyAreMade_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    auto row = [](const char* table, const char* column) {
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(table, column))) << table << column;
    };
    row("tb_siparis", "tarih");
    row("tb_siparisdetay", "kayit_tarih");
    row("tb_sepet", "kayit_zamani");
    row("tb_stoktakiplistesi", "KAYIT_ZAMANI");
    row("tb_siparisbakiyeislem", "KAYIT_ZAMANI");
    row("tb_siparisbakiyeislem", "kapatma_tarihi");
    row("erp.TBLSIPAMAS", "TARIH");
    row("erp.TBLFATUIRS", "TARIH");
    row("erp.TBLSTHAR", "STHAR_TARIH");
    row("erp.TBLCAHAR", "TARIH");
    row("TB_SANALPOSISLEM", "ISLEMTARIHI");
    row("TB_ZIYARET", "cikistarih");
}

// The demo data is made on the day of its `today`: every order, basket line and ERP document lies
// before that day, so that an order placed on it at any hour is the newest (the approval list and the
// new-order announcement show it first, not a demo order "placed" later in the day).
void tst_DemoData::documentsLieBeforeTheDayTheyAreMade() {
    // MAX is compared as text with the ISO date of today: a value starting with today's date is
    // longer and sorts after it, so a time on today fails, while any earlier day sorts before. A
    // column with only NULLs gives '' and passes.
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QString today = m_options.today.toString(Qt::ISODate);
    Call call(m_connection->database(),
              QStringLiteral("SELECT count(*), count(%2), IFNULL(MAX(%2), '') FROM %1").arg(table, column));
    call.open();
    QVERIFY2(call.field(0).asInteger() > 0, qPrintable(table + " is empty"));
    QVERIFY2(call.field(2).asString() < today, qPrintable(call.field(2).asString()));
}

// The bulk load puts the files' journal modes back after the fill; SQLite answers a mode it cannot
// take with the old one and no error, which must not pass unnoticed.
void tst_DemoData::journalModeThatDoesNotTakeIsAnError() {
    // An in-memory SQLite database accepts only the memory or off journal modes, so asking for WAL
    // gets the old mode back, which setJournalMode must report as DbError. OFF does take, and
    // SQLite reports it in lower case.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    QVERIFY_THROWS_EXCEPTION(DbError, demo::setJournalMode(db, "main", "WAL"));
    demo::setJournalMode(db, "main", "OFF");
    QCOMPARE(demo::journalMode(db, "main"), QStringLiteral("off"));
    sqlite3_close(db);
}

QTEST_GUILESS_MAIN(tst_DemoData)
#include "tst_DemoData.moc"
