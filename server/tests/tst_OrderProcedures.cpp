/*
 * Exercises the order stored procedures end to end against a fresh test server for every case.
 * init seeds customers, stock, discounts, a campaign and two customers' baskets; each slot then
 * calls one procedure through Call and reads the results back as rows keyed by upper-case column
 * name. The basket helper captures the ap_Sepet view and its totals before an order is placed, so
 * placeTickedLines can check the written order against what the basket showed. addOrders seeds
 * orders in every state for the waiting-list, lock and tracking cases. Money is compared in
 * rounded cents, and the concurrent press uses two threads on separate connections released
 * together by a latch.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "testsupport/testserver.h"

#include <QCryptographicHash>
#include <QTest>
#include <cmath>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

using core::db::Call;
using core::db::DbError;

namespace {

using Row = QVariantMap;

// Who places or views the basket; the fields are bound unchanged to both ap_Sepet and
// ap_SiparisKaydetDepo. When plasiyermi is "E", place sends plasiyerKodu as the sender. With tumu
// true the whole basket is taken rather than only the placer's own lines at that terminal, as the
// placeTickedLines rows show.
struct Placer {
    QString plasiyermi, plasiyerKodu;
    int terminal = 0;
    bool tumu = true;
};

// The basket page's view of a basket: rows by upper-case column name and its totals.
struct Basket {
    QList<Row> rows;
    // The four totals are the procedure's output parameters, read after its rows.
    double brut = 0, satirIsk = 0, toplamIsk = 0, kdv = 0;
};

// Walks the result from its first row to EOF and copies every column under its upper-cased name,
// so lookups like "STOK_KODU" work whatever case the procedure returns. The cursor is left at EOF.
QList<Row> rowsOf(Call& call) {
    QList<Row> rows;
    for (call.first(); !call.isEof(); call.next()) {
        Row row;
        for (int i = 0; i < call.columnCount(); ++i)
            row.insert(call.columnName(i).toUpper(), call.value(i));
        rows << row;
    }
    return rows;
}

// Returns one column across all rows, in row order. A row without that column contributes an
// invalid QVariant, so the comparison against the expected list fails instead of skipping the row.
QVariantList column(const QList<Row>& rows, const char* name) {
    QVariantList values;
    for (const Row& row : rows)
        values << row.value(name);
    return values;
}

// Rounds to whole cents, e.g. 624.2399999 becomes 62424, so money sums that differ only by
// floating error compare equal.
qint64 cents(const QVariant& amount) {
    return std::llround(amount.toDouble() * 100);
}

// Hex SHA-256 digest of a fixed word. addOrders stores it as order 2's lock secret, and
// lockAndUnlock uses it as the lock holder's key.
const QString kDigest =
    QString::fromLatin1(QCryptographicHash::hash("gizli", QCryptographicHash::Sha256).toHex());

} // namespace

// Each slot runs against a new TestServer built in init and destroyed in cleanup; m_server is the
// only state the helpers share.
class tst_OrderProcedures : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;

    // Opens ap_Sepet for the customer and the placer, copies its rows, then reads the four output
    // totals into the snapshot.
    Basket basket(const QString& cari, const Placer& p) {
        Call call = Call::procedure(m_server->db(), "ap_Sepet");
        call.bind("@CARIKOD", cari)
            .bind("@PLASIYERMI", p.plasiyermi)
            .bind("@PLASIYERKODU", p.plasiyerKodu)
            .bind("@TERMINALNO", p.terminal)
            .bind("@TUMU", p.tumu);
        call.open();
        Basket b;
        b.rows = rowsOf(call);
        b.brut = call.output("@BRUTTUTAR").asFloat();
        b.satirIsk = call.output("@SATIRISK").asFloat();
        b.toplamIsk = call.output("@TOPLAMISK").asFloat();
        b.kdv = call.output("@KDV").asFloat();
        return b;
    }

    // Places an order the way the client does; returns the call for its outputs.
    static Call place(const QSqlDatabase& db, const QString& cari, const Placer& p,
                      const QString& note = "Not", bool nakliye = false) {
        // Branch, depot and shipping values are fixed. The sender is the salesman code when
        // plasiyermi is "E", otherwise the customer code. The method is static and takes the
        // database explicitly, so samePressFromTwoConnections can run it on each thread's own
        // connection.
        Call call = Call::procedure(db, "ap_SiparisKaydetDepo");
        call.bind("@CARIKOD", cari)
            .bind("@PLASIYERMI", p.plasiyermi)
            .bind("@PLASIYERKODU", p.plasiyerKodu)
            .bind("@TERMINALNO", p.terminal)
            .bind("@TUMU", p.tumu)
            .bind("@SIPARISNOT", note)
            .bind("@SEVKTIPI", "BVAR")
            .bind("@SEVKFIRMA", "KARGO")
            .bind("@NAKLIYE", nakliye)
            .bind("@SUBEKODU", "2")
            .bind("@DEPOKODU", 3)
            .bind("@MESAJ", QString())
            .bind("@GONDERENID", p.plasiyermi == "E" ? p.plasiyerKodu : cari);
        call.execute();
        return call;
    }

    // Binds each map entry as a named parameter (the key has no colon, e.g. "c" for :c), opens the
    // statement and returns all rows.
    QList<Row> query(const QString& sql, const QVariantMap& values = {}) {
        Call call(m_server->db(), sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            call.bind(it.key(), it.value());
        call.open();
        return rowsOf(call);
    }

    // Maps stock code to quantity in one customer's basket. QVariantMap keeps its keys sorted, so
    // keys() is alphabetical; that is why the expected leftover lists are alphabetical, e.g.
    // {"A","B","D"}.
    QVariantMap quantities(const QString& cari) {
        QVariantMap map;
        for (const Row& row :
             query("SELECT stok_kodu, miktar FROM tb_sepet WHERE cari_kodu = :c", {{"c", cari}}))
            map.insert(row.value("STOK_KODU").toString(), row.value("MIKTAR"));
        return map;
    }

    // The table name is pasted into the SQL text, so callers pass fixed table names only.
    int count(const QString& table) { return m_server->scalar("SELECT COUNT(*) FROM " + table).toInt(); }

    // Orders in every state, written directly: 1 waiting, 2 waiting and locked (older than 1), 3 failed,
    // 4 transferred, 5 deleted (all C1); 6 transferred and 7 waiting of C2.
    void addOrders() {
        // onaylanmis gives each order's state: H waiting, X failed, E transferred, S deleted.
        // Order 2 is written an hour before order 1 and is the only locked one, holding kDigest as
        // its secret.
        m_server->exec(
            "INSERT INTO tb_siparis (siparis_no, tarih, cari_kodu, kosul_kodu, plasiyermi, plasiyer_kodu, "
            "onaylanmis, kilitli, kilit_sifre, kilit_aciklama, kilit_kullanici, HATAACK, genel_toplam, "
            "siparis_not, SUBE_KODU, DEPO_KODU, entegre_no, aktaran) VALUES "
            "(1, '2026-01-01 10:00:00', 'C1', 'K1', 'H', '', 'H', 'H', '', '', '', '', 120, 'Acil', '1', 1, "
            "'', ''), "
            "(2, '2026-01-01 09:00:00', 'C1', 'K1', 'E', 'PLS1', 'H', 'E', :digest, 'Sayım', 'ayse', '', 80, "
            "'', "
            "'1', 2, '', ''), "
            "(3, '2026-01-02 08:00:00', 'C1', 'K1', 'H', '', 'X', 'H', '', '', '', 'Bağlantı koptu', 50, '', "
            "'2', 1, "
            "'', ''), "
            "(4, '2025-12-30 08:00:00', 'C1', 'K1', 'H', '', 'E', 'H', '', '', '', '', 70, '', '1', 1, "
            "'NS-4', "
            "'mehmet'), "
            "(5, '2026-01-03 08:00:00', 'C1', 'K1', 'H', '', 'S', 'H', '', '', '', '', 10, '', '1', 1, '', "
            "''), "
            "(6, '2026-01-04 08:00:00', 'C2', '', 'H', '', 'E', 'H', '', '', '', '', 10, '', '1', 1, 'NS-6', "
            "''), "
            "(7, '2026-01-05 08:00:00', 'C2', '', 'H', '', 'H', 'H', '', '', '', '', 10, '', '1', 1, '', '')",
            {{"digest", kDigest}});
        // Order 1 gets two lines, inserted B before A, with A's price 12.345 used in tracking's
        // rounding check. Orders 4, 5 and 6 get one line each. Orders 2, 3 and 7 have none, so the
        // waiting tab's lines all belong to order 1.
        m_server->exec(
            "INSERT INTO tb_siparisdetay (siparis_no, stok_kodu, miktar, netfiyat, kdv_orani, kayit_id, "
            "gonderen_id) VALUES (1, 'B', 1, 45, 10, 'C1', 'C1'), (1, 'A', 2, 12.345, 20, 'C1', 'C1'), "
            "(4, 'D', 3, 60, 20, 'PLS1', 'PLS1'), (5, 'C', 1, 150, 20, 'C1', 'C1'), "
            "(6, 'B', 1, 50, 10, 'C2', 'C2')");
        // A branch name is keyed by branch and depot together: order 1 ('1',1), order 2 ('1',2)
        // and order 3 ('2',1) each read a different name, as waitingList checks.
        m_server->exec(
            "INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES ('1', 1, 'Merkez Depo'), "
            "('1', 2, 'Yan Depo'), ('2', 1, 'Ankara')");
    }

private Q_SLOTS:
    // A fresh server for every case. C1 has a 10 % general discount and a 20 % line discount on A;
    // D is on a net price campaign (60.00). C1's basket: A 3 with pocket discount 5 %, B 4 (both by
    // salesman PLS1 at terminal 1), C 1 at the special price 150.00 (by the dealer at terminal 2),
    // D 2 not ticked (PLS1, terminal 1). C2 (general discounts 10, 5 and 2 %) has B 2 ticked and
    // D 1 not ticked (dealer, terminal 5). C3 pays by card first.
    void init() {
        // A new server per case, so no case sees another's rows or temp triggers.
        m_server = std::make_unique<testsupport::TestServer>();
        auto& s = *m_server;
        s.exec("INSERT INTO TB_KOSUL (KOSUL_KODU, VADE_GUNU) VALUES ('K1', 60)");
        // C1's FATURA_CARIKODU, FIYAT_CARPANI and NAKLIYE_UCRETI, together with K1's VADE_GUNU,
        // become headerValues' KAYIT_CARIKODU, CARICARPAN, NAKLIYE_TUTAR and VADE. C3's
        // PESIN_ODEME 1 and fee of 30 drive paymentFirst.
        s.exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, IL, ILCE, KOSUL_KODU, GENEL_ISK1, GENEL_ISK2, "
               "GENEL_ISK3, FATURA_CARIKODU, FIYAT_CARPANI, NAKLIYE_UCRETI, PESIN_ODEME) VALUES "
               "('C1', 'Birinci Oto', 'İzmir', 'Bornova', 'K1', 10, NULL, NULL, 'C1M', 1.05, 25, 0), "
               "('C2', 'İkinci Oto', 'Ankara', 'Çankaya', '', 10, 5, 2, '', 1, 0, 0), "
               "('C3', 'Üçüncü Oto', '', '', '', NULL, NULL, NULL, '', 1, 30, 1)");
        s.exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, ACIKLAMA, PLASIYER_KODU) "
               "VALUES ('pls1', 'Ali Veli', 'PLS1')");
        s.exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, DOVIZ_FIAT, KDV_ORANI) VALUES "
               "('A', 'Fren Balatası', 'U-A', 100, 20), ('B', 'Yağ Filtresi', 'U-B', 50, 10), "
               "('C', 'Hava Filtresi', 'U-C', 200, 20), ('D', 'Şanzıman Takozu', 'U-D', 80, 20)");
        // ORAN4 20 for C1 on A is the 20 % line discount, the 0.80 factor in placeTickedLines'
        // hand calculation.
        s.exec(
            "INSERT INTO TB_ISKONTO (HEDEF_TIPI, HEDEF_KODU, STOK_KODU, ORAN4) VALUES ('C', 'C1', 'A', 20)");
        // The campaign window runs from one day before to one day after the current local time, so
        // D's net price applies whenever the test runs.
        s.exec("INSERT INTO TB_KAMPANYA (KAMPANYA_ID, ACIKLAMA, BASLANGIC_ZAMANI, BITIS_ZAMANI) VALUES "
               "(1, 'Net', datetime('now', 'localtime', '-1 day'), datetime('now', 'localtime', '+1 day'))");
        s.exec("INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, KAMPANYA_TIPI, NET_FIAT) VALUES (1, "
               "'D', 1, 60)");
        s.exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)");
        // sp_onay 1 marks a ticked line; the D lines have 0 and are never ordered. kayit_zamani
        // sets the basket order, so C, written a minute before A, comes first in the placed order.
        s.exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
               "cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay, kayit_zamani) VALUES "
               "('C1', 'A', 3, 'E', 'PLS1', 1, 5, 'PLS1', 'acele', 0, 1, '2026-01-05 10:00:00'), "
               "('C1', 'B', 4, 'E', 'PLS1', 1, 0, 'PLS1', '', 0, 1, '2026-01-05 10:01:00'), "
               "('C1', 'C', 1, 'H', '', 2, 0, 'C1', '', 150, 1, '2026-01-05 09:59:00'), "
               "('C1', 'D', 2, 'E', 'PLS1', 1, 0, 'PLS1', '', 0, 0, '2026-01-05 10:03:00'), "
               "('C2', 'B', 2, 'H', '', 5, 0, 'C2', '', 0, 1, '2026-01-05 09:00:00'), "
               "('C2', 'D', 1, 'H', '', 5, 0, 'C2', '', 0, 0, '2026-01-05 09:01:00')");
    }

    // Drops the server after each case, before the next init builds a new one.
    void cleanup() { m_server.reset(); }

    void placeTickedLines_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<QString>("plasiyerKodu");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<QStringList>("ordered"); // in the basket's order (time written)
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<double>("genelToplam");

        // By hand (TL), net + VAT:
        //   A  100 * 0.80 * 0.95 * 0.90 = 68.40 * 3 = 205.20 + 41.04;  B  45.00 * 4 = 180.00 + 18.00;
        //   C  special price 150.00 + 30.00;
        //   C2's B  50 * 0.90 * 0.95 * 0.98 = 41.895 * 2 = 83.79 + 8.38
        QTest::newRow("whole basket")
            << "C1"
            << "E"
            << "PLS1" << 1 << true << QStringList{"C", "A", "B"} << QStringList{"D"} << 624.24;
        // Only PLS1's lines at terminal 1, A and B: 205.20 + 41.04 + 180.00 + 18.00 = 444.24. The
        // whole basket adds C's 150.00 + 30.00 for 624.24.
        QTest::newRow("salesman's own lines")
            << "C1"
            << "E"
            << "PLS1" << 1 << false << QStringList{"A", "B"} << QStringList{"C", "D"} << 444.24;
        // Only the dealer's line at terminal 2, C: 150.00 + 30.00 = 180.00.
        QTest::newRow("dealer's own lines")
            << "C1"
            << "H"
            << "" << 2 << false << QStringList{"C"} << QStringList{"A", "B", "D"} << 180.00;
        // C2's ticked B: 83.79 + 8.38 = 92.17; the unticked D stays in the basket.
        QTest::newRow("three general discounts")
            << "C2"
            << "H"
            << "" << 5 << false << QStringList{"B"} << QStringList{"D"} << 92.17;
    }

    // The order holds exactly the ticked lines of the view at the basket's prices, its totals are
    // the basket's totals, and those lines (only those) leave the basket.
    void placeTickedLines() {
        QFETCH(QString, cari);
        QFETCH(QString, plasiyermi);
        QFETCH(QString, plasiyerKodu);
        QFETCH(int, terminal);
        QFETCH(bool, tumu);
        QFETCH(QStringList, ordered);
        QFETCH(QStringList, left);
        QFETCH(double, genelToplam);
        const Placer placer{plasiyermi, plasiyerKodu, terminal, tumu};
        // The other customer's basket is captured first, so the end can prove that placing touched
        // only this customer's lines.
        const QString other = cari == "C1" ? "C2" : "C1";
        const QVariantMap otherBasket = quantities(other);

        // Read before placing because the placed lines leave tb_sepet. KAYIT_ID and TERMINAL_NO
        // must match what was written, not the placer.
        QHash<QString, Row> written; // the basket lines' writer columns
        for (const Row& row : query("SELECT * FROM tb_sepet WHERE cari_kodu = :c", {{"c", cari}}))
            written.insert(row.value("STOK_KODU").toString(), row);
        // The view and totals as the basket page shows them just before the press; every price and
        // total below is checked against this snapshot.
        const Basket before = basket(cari, placer);
        QHash<QString, Row> basketLine;
        for (const Row& row : before.rows)
            basketLine.insert(row.value("STOK_KODU").toString(), row);

        Call call = place(m_server->db(), cari, placer);
        const int no = call.output("@SIPARISNO").asInteger();
        QVERIFY(no > 0);
        // The message embeds the new order number after a leading space.
        QCOMPARE(call.output("@MESAJ").asString(), QStringLiteral(" Sipariş No : %1").arg(no));

        const QList<Row> headers = query("SELECT * FROM tb_siparis");
        // Exactly one header, since a fresh server starts with no orders.
        QCOMPARE(headers.size(), 1);
        const Row& h = headers[0];
        QCOMPARE(h.value("SIPARIS_NO").toInt(), no);
        QCOMPARE(cents(h.value("BRUT_TOPLAM")), cents(before.brut));
        QCOMPARE(cents(h.value("ISKONTO")), cents(before.toplamIsk));
        QCOMPARE(cents(h.value("KDV")), cents(before.kdv));
        // The grand total must equal gross minus total discount plus VAT from the snapshot, and
        // also the hand-computed figure.
        QCOMPARE(cents(h.value("GENEL_TOPLAM")), cents(before.brut - before.toplamIsk + before.kdv));
        QCOMPARE(cents(h.value("GENEL_TOPLAM")), cents(genelToplam));
        // The general discounts' amounts are the part of the discount the line discounts do not give.
        QCOMPARE(cents(h.value("ISKONTO")) - cents(h.value("GENEL_ISK1T")) - cents(h.value("GENEL_ISK2T")) -
                     cents(h.value("GENEL_ISK3T")),
                 cents(before.satirIsk));
        // Rates come from the first basket row's ORAN1 to ORAN3. An amount must be positive
        // exactly when its rate is: C1 has only ORAN1 10, so GENEL_ISK2T and GENEL_ISK3T must be
        // zero.
        for (int i = 1; i <= 3; ++i) {
            const double rate = before.rows.value(0).value(QStringLiteral("ORAN%1").arg(i)).toDouble();
            QCOMPARE(h.value(QStringLiteral("GENEL_ISK%1O").arg(i)).toDouble(), rate);
            QCOMPARE(cents(h.value(QStringLiteral("GENEL_ISK%1T").arg(i))) > 0, rate > 0);
        }

        // Sorted by sira, so the codes follow the order in which the lines were written.
        const QList<Row> lines =
            query("SELECT * FROM tb_siparisdetay WHERE siparis_no = :n ORDER BY sira", {{"n", no}});
        QStringList codes;
        for (const Row& line : lines) {
            const QString code = line.value("STOK_KODU").toString();
            codes << code;
            // A code missing from the snapshot yields an empty row, so a stray order line fails on
            // its quantity.
            const Row& b = basketLine[code];
            QCOMPARE(line.value("MIKTAR").toDouble(), b.value("MIKTAR").toDouble());
            QCOMPARE(line.value("NETFIYAT").toDouble(), b.value("NETMALIYET").toDouble());
            QCOMPARE(line.value("LISTE_FIAT").toDouble(), b.value("LISTE_FIAT").toDouble());
            // A special price replaces the pocket discount: C, with OZELFIYAT 150, must have ISK4
            // 0, while A keeps its 5.
            QCOMPARE(line.value("ISK4").toDouble(),
                     b.value("OZELFIYAT").toDouble() > 0 ? 0 : b.value("CEP_ISK").toDouble());
            QCOMPARE(line.value("SP_NOT").toString(), b.value("SP_NOT").toString());
            QCOMPARE(line.value("KAYIT_ID").toString(), written[code].value("KAYIT_ID").toString());
            QCOMPARE(line.value("TERMINAL_NO").toInt(), written[code].value("TERMINAL_NO").toInt());
            QCOMPARE(line.value("CARI_KODU").toString(), cari);
        }
        // Compared against the basket's write order, e.g. C, A, B for the whole basket.
        QCOMPARE(codes, ordered);

        // The tracking page shows the same line amounts the basket showed.
        Call detail(m_server->db(), "EXEC ap_SiparisDetay :CARIKOD,:ONAY");
        // Reads the customer's lines that are not yet transferred ("H"). Right after the press on
        // a fresh server, these are exactly the new order's lines.
        detail.bind("CARIKOD", cari).bind("ONAY", "H").open();
        const QList<Row> tracked = rowsOf(detail);
        QCOMPARE(tracked.size(), ordered.size());
        for (const Row& row : tracked) {
            const Row& b = basketLine[row.value("STOK_KODU").toString()];
            QCOMPARE(cents(row.value("NETTUTAR")), cents(b.value("NETTOPLAM")));
            QCOMPARE(cents(row.value("KDVNETTUTAR")), cents(b.value("KDVLINETTOPLAM")));
        }

        // The leftover codes, alphabetical. The other customer's basket must be unchanged,
        // quantities included.
        QCOMPARE(quantities(cari).keys(), left);
        QCOMPARE(quantities(other), otherBasket);
    }

    // What the header takes from the call and the customer card.
    void headerValues() {
        // 290 copies of one letter plus 10 digits make exactly 300 characters. The trailing word
        // brings the note to 308, and the 300-character limit must cut it off.
        const QString note = QString(290, QChar(u'ş')) + QStringLiteral("0123456789ÇIKMAYAN");
        // Transport flag set, and placed by PLS1 with tumu false, so only A and B are ordered.
        place(m_server->db(), "C1", {"E", "PLS1", 1, false}, note, true);
        const Row h = query("SELECT * FROM tb_siparis").value(0);
        // Traced from init: KAYIT_CARIKODU is C1's FATURA_CARIKODU C1M, NAKLIYE_TUTAR is its fee
        // of 25 because the flag is set, VADE is K1's 60 days, and CARICARPAN is FIYAT_CARPANI.
        const QVariantMap expected{{"CARI_KODU", "C1"},
                                   {"KAYIT_CARIKODU", "C1M"},
                                   {"PLASIYERMI", "E"},
                                   {"PLASIYER_KODU", "PLS1"},
                                   {"KOSUL_KODU", "K1"},
                                   {"GONDEREN_ID", "PLS1"},
                                   {"TERMINAL_NO", 1},
                                   {"SEVKTIPI", "BVAR"},
                                   {"SEVKFIRMA", "KARGO"},
                                   {"ISNAKLIYE", 1},
                                   {"NAKLIYE_TUTAR", 25.0},
                                   {"SUBE_KODU", "2"},
                                   {"DEPO_KODU", 3},
                                   {"VADE", 60},
                                   {"CARICARPAN", 1.05},
                                   {"ONAYLANMIS", "H"},
                                   {"KILITLI", "H"},
                                   {"MUHASEBE_ONAY", "H"},
                                   {"SIPARIS_NOT", note.left(300)}};
        // Compared as text, so the column's storage type need not match the expected variant's
        // type.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(h.value(it.key()).toString(), it.value().toString());
        // Without the transport flag no fee; the tracking list shows the order as not transferred.
        place(m_server->db(), "C1", {"H", "", 2, false});
        // The newest header is the second order, placed without the transport flag, so its fee is
        // zero even though C1 has a fee of 25.
        QCOMPARE(m_server->scalar("SELECT NAKLIYE_TUTAR FROM tb_siparis ORDER BY siparis_no DESC").toDouble(),
                 0.0);
        Call orders(m_server->db(), "EXEC ap_Siparis :CARIKOD,:ONAY");
        orders.bind("CARIKOD", "C1").bind("ONAY", "H").open();
        // Neither order is transferred, so the "H" tab lists both.
        QCOMPARE(orders.recordCount(), 2);
    }

    // A second press, or a retry after a lost answer, finds no ticked line: it refuses and writes nothing.
    void secondCallRefused() {
        // The first press moves A, B and C out of the basket, leaving only the unticked D.
        place(m_server->db(), "C1", {"E", "PLS1", 1, true});
        try {
            place(m_server->db(), "C1", {"E", "PLS1", 1, true});
            QFAIL("the second call placed an order");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("Sepette işaretli ürün yok."));
        }
        // Still only the first order's header and its three lines.
        QCOMPARE(count("tb_siparis"), 1);
        QCOMPARE(count("tb_siparisdetay"), 3);
        QCOMPARE(quantities("C1").keys(), QStringList{"D"});
    }

    // Two workstations press at the same moment: one order, the other is refused.
    void samePressFromTwoConnections() {
        // Each thread opens its own connection to the same program and ERP files, so the two
        // placements really run on separate connections.
        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        // Count 2: each thread arrives only after its connection is open, and neither places until
        // both have arrived, so the two calls overlap as closely as possible.
        std::latch start(2);
        QStringList errors;
        std::mutex errorLock;
        // Both threads may append at once, so errors are collected under errorLock.
        auto press = [&](int n) {
            try {
                core::db::ScopedConnection own(settings, QStringLiteral("basan-%1").arg(n));
                start.arrive_and_wait();
                place(own.database(), "C1", {"E", "PLS1", 1, true});
            } catch (const DbError& e) {
                std::lock_guard guard(errorLock);
                errors << e.message();
            }
        };
        std::thread one(press, 1), two(press, 2);
        one.join();
        two.join();
        // Exactly one refusal, with the empty-basket message. The other press succeeded, which
        // matches one header and three lines.
        QCOMPARE(errors, QStringList{"Sepette işaretli ürün yok."});
        QCOMPARE(count("tb_siparis"), 1);
        QCOMPARE(count("tb_siparisdetay"), 3);
        QCOMPARE(quantities("C1").keys(), QStringList{"D"});
    }

    void failureKeepsBasket_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("lineFails");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown customer") << "YOK" << 1 << false << "Cari bulunamadı.";
        // Terminal 9 has no basket line, and with tumu false only the placer's own lines at that
        // terminal count, so nothing is ticked.
        QTest::newRow("no ticked line of the view") << "C1" << 9 << false << "Sepette işaretli ürün yok.";
        // The trigger below aborts the insert of B's detail line.
        QTest::newRow("a line cannot be written") << "C1" << 1 << true << "disk dolu";
    }

    // A refused or failing placement leaves no order and the basket as it was.
    void failureKeepsBasket() {
        QFETCH(QString, cari);
        QFETCH(int, terminal);
        QFETCH(bool, lineFails);
        QFETCH(QString, message);
        // SQLite keeps a TEMP trigger on the creating connection only, which is the connection
        // place uses here. It fires only for B's line, after the header and possibly A's line were
        // inserted.
        if (lineFails) // fails after the header was written
            m_server->exec("CREATE TEMP TRIGGER satir_yazilamaz BEFORE INSERT ON tb_siparisdetay "
                           "WHEN NEW.stok_kodu = 'B' BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
        // C1's basket before the attempt. It is also compared for the unknown-customer and
        // terminal-9 rows, proving nothing moved.
        const QVariantMap before = quantities("C1");
        try {
            place(m_server->db(), cari, {"E", "PLS1", terminal, false});
            QFAIL("placed");
        } catch (const DbError& e) {
            // Matched by substring, so the raised text still passes when the driver wraps it in a
            // longer message.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // Zero headers proves the header written before the failing line was rolled back along
        // with it.
        QCOMPARE(count("tb_siparis"), 0);
        QCOMPARE(count("tb_siparisdetay"), 0);
        QCOMPARE(quantities("C1"), before);
    }

    void waitingList_data() {
        QTest::addColumn<QVariant>("kilit");
        QTest::addColumn<QVariantList>("orders");

        // 'H' leaves out order 2, the only locked one.
        QTest::newRow("locked left out") << QVariant("H") << QVariantList{1, 3, 7};
        // A null parameter and an empty string both mean no filter. Oldest first, so 2 precedes 1
        // by an hour; 3 and 7 follow.
        QTest::newRow("no value: all") << QVariant() << QVariantList{2, 1, 3, 7};
        QTest::newRow("empty: all") << QVariant("") << QVariantList{2, 1, 3, 7};
    }

    // Waiting and failed orders of every customer, oldest first; the lock secret never leaves.
    void waitingList() {
        QFETCH(QVariant, kilit);
        QFETCH(QVariantList, orders);
        addOrders();
        Call call(m_server->db(), "EXEC ap_BekleyenSiparis :KILIT");
        call.bind("KILIT", kilit).open();
        const QList<Row> rows = rowsOf(call);
        // The exact list proves oldest-first order and the exclusion of transferred orders 4 and 6
        // and deleted order 5.
        QCOMPARE(column(rows, "SIPARIS_NO"), orders);
        QHash<int, Row> byNo;
        for (const Row& row : rows) {
            byNo.insert(row.value("SIPARIS_NO").toInt(), row);
            // Every row's lock secret must come back empty, order 2's included.
            QCOMPARE(row.value("KILIT_SIFRE").toString(), QString());
        }
        const Row one = byNo[1];
        QCOMPARE(one.value("ONAYLANMIS").toString(), QStringLiteral("Beklemede"));
        QCOMPARE(one.value("ONAY_KODU").toString(), QStringLiteral("H"));
        // Order 1 has two detail lines.
        QCOMPARE(one.value("KALEMADEDI").toInt(), 2);
        QCOMPARE(one.value("SUBEADI").toString(), QStringLiteral("Merkez Depo"));
        QCOMPARE(one.value("CARI_ISIM").toString(), QStringLiteral("Birinci Oto"));
        QCOMPARE(one.value("IL").toString(), QStringLiteral("İzmir"));
        // IS_NOT is E for order 1, which has a note, and H for order 3, whose note is empty.
        QCOMPARE(one.value("IS_NOT").toString(), QStringLiteral("E"));
        QCOMPARE(one.value("KILIT_SEBEP").toString(), QString());
        const Row three = byNo[3];
        QCOMPARE(three.value("ONAYLANMIS").toString(), QStringLiteral("Hata Aktarılamadı"));
        QCOMPARE(three.value("ONAY_KODU").toString(), QStringLiteral("X"));
        QCOMPARE(three.value("HATAACK").toString(), QStringLiteral("Bağlantı koptu"));
        QCOMPARE(three.value("SUBEADI").toString(), QStringLiteral("Ankara"));
        QCOMPARE(three.value("IS_NOT").toString(), QStringLiteral("H"));
        // Order 2 appears only when locked orders are not filtered out.
        if (byNo.contains(2)) {
            const Row two = byNo[2];
            QCOMPARE(two.value("KILITLI").toString(), QStringLiteral("E"));
            QCOMPARE(two.value("KILIT_ACIKLAMA").toString(), QStringLiteral("Sayım"));
            // The lock reason joins the lock user and the description with ": ".
            QCOMPARE(two.value("KILIT_SEBEP").toString(), QStringLiteral("ayse: Sayım"));
            QCOMPARE(two.value("SUBEADI").toString(), QStringLiteral("Yan Depo"));
            // An order placed with plasiyermi E shows the TB_PLASIYER description found by its
            // PLS1 code, after a prefix.
            QCOMPARE(two.value("YETKILI").toString(), QStringLiteral("Plasiyer Ali Veli"));
        }
        // The full column set must come back. It is checked on order 1's row, which every data row
        // includes.
        for (const char* name :
             {"KILIT_SEBEP", "SIPARIS_NO", "SUBEADI",     "TARIH",          "SEVKTIPI",      "SEVKFIRMA",
              "KILITLI",     "CARI_KODU",  "KOSUL_KODU",  "KALEMADEDI",     "PLASIYER_KODU", "MUHASEBE_ONAY",
              "CARI_ISIM",   "ILCE",       "IL",          "GENEL_TOPLAM",   "SIPARIS_NOT",   "IS_NOT",
              "ONAYLANMIS",  "YETKILI",    "KILIT_SIFRE", "KILIT_ACIKLAMA", "HATAACK",       "ONAY_KODU"})
            QVERIFY2(one.contains(name), name);
    }

    // The client's lock and unlock statements: a claim whose row count tells who holds the lock.
    void lockAndUnlock() {
        addOrders();
        // Always targets order 1. The description and user are bound only for the statement that
        // uses them (lock). Returns execute's affected-row count.
        auto run = [&](const QString& sql, const QString& digest) {
            Call call(m_server->db(), sql);
            call.bind("digest", digest).bind("no", 1);
            if (sql.contains(":aciklama"))
                call.bind("aciklama", "Kontrol").bind("kullanici", "veli");
            return call.execute();
        };
        // Changes the row only when it is not already locked, so a count of 1 means this caller
        // took the lock and 0 means someone else holds it.
        const QString lock =
            "UPDATE tb_siparis SET kilitli='E', kilit_sifre=:digest, kilit_aciklama=:aciklama, "
            "kilit_kullanici=:kullanici WHERE siparis_no=:no AND kilitli<>'E'";
        // Releases the lock only for the digest that took it. A wrong digest matches no row, and
        // the lock stays.
        const QString unlock = "UPDATE tb_siparis SET kilitli='H', kilit_sifre='' WHERE siparis_no=:no AND "
                               "kilitli='E' AND kilit_sifre=:digest";
        const QString other =
            QString::fromLatin1(QCryptographicHash::hash("baska", QCryptographicHash::Sha256).toHex());
        // Order 1 starts unlocked ('H'), so the first claim takes it.
        QCOMPARE(run(lock, kDigest), 1);
        QCOMPARE(run(lock, other), 0); // already held
        QCOMPARE(m_server->scalar("SELECT kilit_sifre FROM tb_siparis WHERE siparis_no = 1").toString(),
                 kDigest);
        // Another key cannot release the lock, and kilitli stays E.
        QCOMPARE(run(unlock, other), 0);
        QCOMPARE(m_server->scalar("SELECT kilitli FROM tb_siparis WHERE siparis_no = 1").toString(), "E");
        // The holder's key releases the lock and clears the secret, leaving "H|".
        QCOMPARE(run(unlock, kDigest), 1);
        QCOMPARE(m_server->scalar("SELECT kilitli || '|' || kilit_sifre FROM tb_siparis WHERE siparis_no = 1")
                     .toString(),
                 "H|");
    }

    void tracking_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("onay");
        QTest::addColumn<QVariantList>("orders"); // newest first
        QTest::addColumn<QVariantList>("lineOrders");
        QTest::addColumn<QStringList>("lineNames");

        // Newest first: 3 is the latest, then 1, then 2, an hour older than 1. Only order 1 has
        // lines, and tracking lists A before B.
        QTest::newRow("not transferred: waiting and failed")
            << "C1"
            << "H" << QVariantList{3, 1, 2} << QVariantList{1, 1}
            << QStringList{"Fren Balatası", "Yağ Filtresi"};
        // Of C1's orders only 4 is transferred; deleted 5 never shows.
        QTest::newRow("transferred") << "C1"
                                     << "E" << QVariantList{4} << QVariantList{4}
                                     << QStringList{"Şanzıman Takozu"};
        // C2's transferred 6 only; its waiting 7 belongs to the other tab.
        QTest::newRow("another customer")
            << "C2"
            << "E" << QVariantList{6} << QVariantList{6} << QStringList{"Yağ Filtresi"};
    }

    // The order page's two tabs; deleted orders never show.
    void tracking() {
        QFETCH(QString, cari);
        QFETCH(QString, onay);
        QFETCH(QVariantList, orders);
        QFETCH(QVariantList, lineOrders);
        QFETCH(QStringList, lineNames);
        addOrders();
        Call call(m_server->db(), "EXEC ap_Siparis :CARIKOD,:ONAY");
        call.bind("CARIKOD", cari).bind("ONAY", onay).open();
        const QList<Row> rows = rowsOf(call);
        QCOMPARE(column(rows, "SIPARIS_NO"), orders);
        // In C1's transferred tab the single row is order 4, carrying its transfer number and
        // transferring user.
        if (onay == "E" && cari == "C1") {
            QCOMPARE(rows[0].value("ENTEGRE_NO").toString(), QStringLiteral("NS-4"));
            QCOMPARE(rows[0].value("AKTARAN").toString(), QStringLiteral("mehmet"));
        }
        for (const char* name :
             {"TARIH", "GENEL_TOPLAM", "SIPARIS_NOT", "ONAYLAYAN", "ONAY_TARIH", "SIPARIS_YANIT"})
            QVERIFY2(rows.value(0).contains(name), name);

        Call detail(m_server->db(), "EXEC ap_SiparisDetay :CARIKOD,:ONAY");
        detail.bind("CARIKOD", cari).bind("ONAY", onay).open();
        const QList<Row> lines = rowsOf(detail);
        QCOMPARE(column(lines, "SIPARIS_NO"), lineOrders);
        QStringList names;
        for (const Row& line : lines)
            names << line.value("STOK_ADI").toString();
        QCOMPARE(names, lineNames);
        if (onay == "H") { // A: 2 * 12.345 = 24.69, VAT 4.938 -> 4.94
            QCOMPARE(cents(lines[0].value("NETTUTAR")), 2469);
            // 24.69 + 4.938 = 29.628, rounded to 2963 cents.
            QCOMPARE(cents(lines[0].value("KDVNETTUTAR")), 2963);
            QCOMPARE(lines[0].value("URETICI_KODU").toString(), QStringLiteral("U-A"));
            QCOMPARE(lines[0].value("KAYIT_ID").toString(), QStringLiteral("C1"));
        }
    }

    void paymentFirst_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<bool>("nakliye");
        QTest::addColumn<bool>("salesman");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("mustPay");
        QTest::addColumn<double>("amount");

        // C3 has PESIN_ODEME 1, so it must pay first; the amount comes back as 100.10.
        QTest::newRow("pays by card first") << "C3" << false << false << 1 << true << 100.10;
        // Adds C3's transport fee of 30: 100.10 + 30 = 130.10.
        QTest::newRow("with the transport fee") << "C3" << true << false << 1 << true << 130.10;
        // A salesman is never sent to payment, but the amount still comes back.
        QTest::newRow("salesman never diverted") << "C3" << false << true << 1 << false << 100.10;
        // C1 does not pay first.
        QTest::newRow("ordinary customer") << "C1" << false << false << 1 << false << 100.10;
        // An unknown customer yields no row at all.
        QTest::newRow("unknown customer") << "YOK" << false << false << 0 << false << 0.0;
    }

    void paymentFirst() {
        QFETCH(QString, cari);
        QFETCH(bool, nakliye);
        QFETCH(bool, salesman);
        QFETCH(int, rows);
        QFETCH(bool, mustPay);
        QFETCH(double, amount);
        Call call(m_server->db(), "EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI");
        call.bind("CARIKOD", cari)
            .bind("TUTAR", 100.10)
            .bind("NAKLIYE", nakliye)
            .bind("PLASIYERMI", salesman);
        call.open();
        QCOMPARE(call.recordCount(), rows);
        if (rows) {
            // Field 0 is the pay-first flag, field 1 the amount to pay.
            QCOMPARE(call.field(0).asBoolean(), mustPay);
            QCOMPARE(cents(call.field(1).value()), cents(amount));
        }
    }

    // Every request gets its own number; the request keeps the order inputs; the basket stays.
    void paymentRequest() {
        const QVariantMap basketBefore = quantities("C3");
        auto request = [&](const QString& cari, const QString& note, double nakliye, const QVariant& depo,
                           double tutar) {
            Call call = Call::procedure(m_server->db(), "ap_OdemeIstekKaydet");
            call.bind("@CARIKOD", cari)
                .bind("@PLASIYERMI", "H")
                .bind("@PLASIYERKODU", "")
                .bind("@TERMINALNO", 2)
                .bind("@TUMU", true)
                .bind("@SIPARISNOT", note)
                .bind("@SEVKTIPI", "")
                .bind("@SEVKFIRMA", "")
                .bind("@GONDERENID", cari)
                .bind("@NAKLIYE", nakliye)
                .bind("@SUBEKODU", "1")
                .bind("@DEPOKODU", depo)
                .bind("@TUTAR", tutar);
            call.execute();
            return call.output("@ODEMENO");
        };
        // The first request has no depot and a zero amount. The second has depot 1 and 130.10; its
        // row is the one checked below.
        const auto first = request("C3", "DIREK POS", 0, QString(), 0);
        const auto second = request("C3", "Sipariş notu", 1.0, 1, 130.10);
        QVERIFY(!first.isNull() && !second.isNull());
        QVERIFY(first.asInteger() > 0);
        // Numbers increase with each request.
        QVERIFY(second.asInteger() > first.asInteger());
        const Row r =
            query("SELECT * FROM TB_ODEMEISTEK WHERE ODEMENO = :n", {{"n", second.asInteger()}}).value(0);
        QCOMPARE(r.value("CARI_KOD").toString(), QStringLiteral("C3"));
        QCOMPARE(r.value("SIPARIS_NOT").toString(), QStringLiteral("Sipariş notu"));
        QCOMPARE(r.value("NAKLIYE").toDouble(), 1.0);
        QCOMPARE(r.value("DEPO_KODU").toString(), QStringLiteral("1"));
        QCOMPARE(r.value("TUMU").toInt(), 1);
        QCOMPARE(cents(r.value("TUTAR")), 13010);
        // A new request is stored with DURUM 'B'.
        QCOMPARE(r.value("DURUM").toString(), QStringLiteral("B"));

        // An unknown customer raises and stores no request, so the count stays 2.
        QVERIFY_THROWS_EXCEPTION(DbError, request("YOK", "DIREK POS", 0, QString(), 0));
        QCOMPARE(count("TB_ODEMEISTEK"), 2);
        // Payment requests neither change the basket nor create orders.
        QCOMPARE(quantities("C3"), basketBefore);
        QCOMPARE(count("tb_siparis"), 0);
    }

    void shipmentTypes_data() {
        QTest::addColumn<bool>("salesman");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<QStringList>("types");

        // A dealer sees only the types with MUSTERI_GORUR 1, ordered by SIRA, after a leading
        // "Seçiniz" row.
        QTest::newRow("dealer") << false << true << QStringList{"Seçiniz", "KARGO", "GEL AL"};
        // A salesman also sees SERVİS, whose SIRA 1 puts it first. AMBAR has AKTIF 0 and never
        // appears, despite its SIRA 0.
        QTest::newRow("salesman") << true << true << QStringList{"Seçiniz", "SERVİS", "KARGO", "GEL AL"};
        // With no types defined, not even the "Seçiniz" row comes back.
        QTest::newRow("none defined") << false << false << QStringList{};
    }

    void shipmentTypes() {
        QFETCH(bool, salesman);
        QFETCH(bool, defined);
        QFETCH(QStringList, types);
        if (defined)
            m_server->exec(
                "INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, MUSTERI_GORUR, PLASIYER_GORUR, SIRA, "
                "AKTIF) VALUES ('SERVİS', 'Firma aracı', 0, 1, 1, 1), ('KARGO', 'Anlaşmalı kargo', 1, 1, "
                "2, 1), ('GEL AL', 'Müşteri alır', 1, 1, 3, 1), ('AMBAR', 'Kapalı', 1, 1, 0, 0)");
        // C1's KARGO orders: 8 is the last one; 9 is deleted, 10 belongs to C2.
        m_server->exec(
            "INSERT INTO tb_siparis (siparis_no, tarih, cari_kodu, SEVKFIRMA, onaylanmis) VALUES "
            "(7, '2026-01-03 10:00:00', 'C1', 'KARGO', 'E'), (8, '2026-02-10 11:00:00', 'C1', 'KARGO', "
            "'H'), (9, '2026-03-01 10:00:00', 'C1', 'KARGO', 'S'), (10, '2026-03-02 10:00:00', 'C2', "
            "'KARGO', 'H')");
        Call call(m_server->db(), "EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP");
        // TIP is bound from the bool, true for the salesman view.
        call.bind("CARIKOD", "C1").bind("TIP", salesman).open();
        const QList<Row> rows = rowsOf(call);
        QStringList got;
        for (const Row& row : rows)
            got << row.value("SEVK_TIPI").toString();
        QCOMPARE(got, types);
        for (const Row& row : rows) {
            const QString type = row.value("SEVK_TIPI").toString();
            // Only KARGO carries a detail: C1's latest non-deleted KARGO order, 8, with its date
            // as day.month.year. Order 9 is deleted and 10 belongs to C2, so both are skipped.
            QCOMPARE(row.value("SEVK_DETAY").toString(),
                     type == "KARGO" ? QStringLiteral("10.02.2026 - Sipariş No : 8") : QString());
            if (type == "KARGO")
                QCOMPARE(row.value("SEVK_ACIKLAMA").toString(), QStringLiteral("Anlaşmalı kargo"));
        }
    }
};

// Runs the test slots without creating a GUI application.
QTEST_GUILESS_MAIN(tst_OrderProcedures)
#include "tst_OrderProcedures.moc"
