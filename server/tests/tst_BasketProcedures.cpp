/*
 * Tests the basket procedures through Call against a fresh TestServer for each case. init seeds
 * customers, a salesman, items, discounts, a campaign, stock movements and two baskets, and the
 * cases then call the procedures and compare rows, totals and table contents. Helper members read
 * a basket with its four output totals, a customer's quantities per item, or one basket line. The
 * last two cases open extra connections on other threads to check that two writers meet on one
 * line and that a writing procedure waits for the lock.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "testsupport/testserver.h"

#include <QScopeGuard>
#include <QTest>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

using core::db::Call;
using core::db::DbError;

namespace {

using Row = QVariantMap;

// The basket as the basket page reads it: rows by upper-case column name and the four totals.
struct Basket {
    QList<Row> rows;
    double brut = -1, satirIsk = -1, toplamIsk = -1, kdv = -1;
    bool nullTotal = false;

    // Item codes in row order. Used to compare the listed lines and to find a code's row index.
    QStringList codes() const {
        QStringList codes;
        for (const Row& row : rows)
            codes << row.value("STOK_KODU").toString();
        return codes;
    }
};

// The viewer parameters of the basket procedures. The defaults describe an unnamed dealer viewer
// at terminal 0 who sees the whole basket.
struct Viewer {
    QString plasiyermi, plasiyerKodu;
    int terminal = 0;
    bool tumu = true;
};

// Walks the call from its first row. Column names are upper-cased, so lookups do not depend on the
// case the procedure returns.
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

// The prefix is "@" for Call::procedure parameters and empty for the named placeholders of EXEC
// text.
void bindViewer(Call& call, const QString& prefix, const QString& cari, const Viewer& v) {
    call.bind(prefix + "CARIKOD", cari)
        .bind(prefix + "PLASIYERMI", v.plasiyermi)
        .bind(prefix + "PLASIYERKODU", v.plasiyerKodu)
        .bind(prefix + "TERMINALNO", v.terminal)
        .bind(prefix + "TUMU", v.tumu);
}

// An insert that conflicts on (cari_kodu, stok_kodu) updates the existing line. Because of the
// fixed values, cep_isk, sp_not and OZELFIYAT are reset to 0, '' and 0 on update too.
const QString kUpsert = QStringLiteral(
    "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, cep_isk, "
    "kayit_id, sp_not, OZELFIYAT) VALUES (:cari_kodu, :stok_kodu, :miktar, :plasiyermi, :plasiyer_kodu, "
    ":terminal_no, 0, :kayit_id, '', 0) ON CONFLICT (cari_kodu, stok_kodu) DO UPDATE SET "
    "miktar = excluded.miktar, cep_isk = excluded.cep_isk, plasiyermi = excluded.plasiyermi, "
    "plasiyer_kodu = excluded.plasiyer_kodu, terminal_no = excluded.terminal_no, kayit_id = "
    "excluded.kayit_id, "
    "sp_not = excluded.sp_not, OZELFIYAT = excluded.OZELFIYAT");

// Writes the line as a dealer ('H', empty salesman code), with the customer code as kayit_id.
void upsert(const QSqlDatabase& db, const QString& cari, const QString& stok, double miktar, int terminal) {
    Call call(db, kUpsert);
    call.bind("cari_kodu", cari)
        .bind("stok_kodu", stok)
        .bind("miktar", miktar)
        .bind("plasiyermi", "H")
        .bind("plasiyer_kodu", "")
        .bind("terminal_no", terminal)
        .bind("kayit_id", cari);
    call.execute();
}

} // namespace

class tst_BasketProcedures : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;

    // Calls ap_Sepet with "@"-prefixed viewer parameters. It reads the rows first, then the four
    // output totals.
    Basket basket(const QString& cari, const Viewer& v) {
        Call call = Call::procedure(m_server->db(), "ap_Sepet");
        bindViewer(call, "@", cari, v);
        call.open();
        Basket b;
        b.rows = rowsOf(call);
        const QVariant totals[] = {call.output("@BRUTTUTAR").value(), call.output("@SATIRISK").value(),
                                   call.output("@TOPLAMISK").value(), call.output("@KDV").value()};
        for (const QVariant& t : totals)
            b.nullTotal = b.nullTotal || t.isNull();
        b.brut = totals[0].toDouble();
        b.satirIsk = totals[1].toDouble();
        b.toplamIsk = totals[2].toDouble();
        b.kdv = totals[3].toDouble();
        return b;
    }

    // Quantity per item code of a customer's basket.
    QVariantMap quantities(const QString& cari) {
        Call call(m_server->db(),
                  "SELECT stok_kodu, miktar FROM tb_sepet WHERE cari_kodu = :c ORDER BY stok_kodu");
        call.bind("c", cari).open();
        QVariantMap map;
        for (; !call.isEof(); call.next())
            map.insert(call.value(0).toString(), call.value(1).toDouble());
        return map;
    }

    // Returns an empty row when no line matches, so the comparisons that follow fail instead of
    // crashing.
    Row line(const QString& cari, const QString& stok) {
        Call call(m_server->db(), "SELECT * FROM tb_sepet WHERE cari_kodu = :c AND stok_kodu = :s");
        call.bind("c", cari).bind("s", stok).open();
        const QList<Row> rows = rowsOf(call);
        return rows.value(0);
    }

private Q_SLOTS:
    // A fresh server for every case. C1 has a 10 % general discount and a 20 % line discount on A;
    // D is on a net price campaign (60.00). Main location balances: A 2, B 10, C -1, D 5.
    // C1's basket: A 3 with pocket discount 5 %, B 4 (both by salesman PLS1 at terminal 1), C 1 at
    // the special price 150.00 (by the dealer at terminal 2), D 2 not ticked (PLS1, terminal 1).
    // C2's basket: D 1, not ticked. C3 has none.
    void init() {
        // A new server for each case, so no case sees another's writes.
        m_server = std::make_unique<testsupport::TestServer>();
        auto& s = *m_server;
        s.exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, GENEL_ISK1) VALUES ('C1', 'Birinci Oto', 10), "
               "('C2', 'İkinci Oto', NULL), ('C3', 'Üçüncü Oto', NULL)");
        s.exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, ACIKLAMA, PLASIYER_KODU) "
               "VALUES ('pls1', 'Ali Veli', 'PLS1')");
        s.exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, DOVIZ_FIAT, KDV_ORANI, MUADILID) VALUES "
               "('A', 'Fren Balatası', 100, 20, 0), ('B', 'Yağ Filtresi', 50, 10, 6), "
               "('C', 'Hava Filtresi', 200, 20, 6), ('D', 'Şanzıman Takozu', 80, 20, 0)");
        s.exec(
            "INSERT INTO TB_ISKONTO (HEDEF_TIPI, HEDEF_KODU, STOK_KODU, ORAN4) VALUES ('C', 'C1', 'A', 20)");
        s.exec("INSERT INTO TB_KAMPANYA (KAMPANYA_ID, ACIKLAMA, BASLANGIC_ZAMANI, BITIS_ZAMANI) VALUES "
               "(1, 'Net', datetime('now', 'localtime', '-1 day'), datetime('now', 'localtime', '+1 day'))");
        s.exec("INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, KAMPANYA_TIPI, NET_FIAT) VALUES (1, "
               "'D', 1, 60)");
        // The stock movements below are on depot 1. Three entries ('G') and one exit ('C') give
        // the balances A 2, B 10, C -1 and D 5.
        s.exec("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)");
        s.exec(
            "INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, DEPO_KODU) VALUES "
            "('A', '2026-01-01 00:00:00', 2, 'G', 1), ('B', '2026-01-01 00:00:00', 10, 'G', 1), "
            "('C', '2026-01-01 00:00:00', 1, 'C', 1), ('D', '2026-01-01 00:00:00', 5, 'G', 1)");
        // sp_onay 0 marks D as not ticked for both customers. The kayit_zamani values order D's
        // lines, with C2's older than C1's.
        s.exec("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
               "cep_isk, kayit_id, OZELFIYAT, sp_onay, kayit_zamani) VALUES "
               "('C1', 'A', 3, 'E', 'PLS1', 1, 5, 'PLS1', 0, 1, '2026-01-05 10:00:00'), "
               "('C1', 'B', 4, 'E', 'PLS1', 1, 0, 'PLS1', 0, 1, '2026-01-05 10:01:00'), "
               "('C1', 'C', 1, 'H', '', 2, 0, 'C1', 150, 1, '2026-01-05 10:02:00'), "
               "('C1', 'D', 2, 'E', 'PLS1', 1, 0, 'PLS1', 0, 0, '2026-01-05 10:03:00'), "
               "('C2', 'D', 1, 'H', '', 5, 0, 'C2', 0, 0, '2026-01-05 09:00:00')");
    }

    // Dropping the server after each case releases its files before the next init.
    void cleanup() { m_server.reset(); }

    void totals_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<QString>("plasiyerKodu");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<QStringList>("codes");
        // Expected totals in output order: gross, line discount, total discount, VAT.
        QTest::addColumn<QList<double>>("expected"); // BRUTTUTAR, SATIRISK, TOPLAMISK, KDV

        // Ticked lines, by hand (TL):
        //   A  net unit 100 * 0.80 * 0.95 * 0.90 = 68.40; * 3 = 205.20; VAT 20 % 41.04;
        //      gross 300.00; after the line discounts 100 * 0.80 * 0.95 * 3 = 228.00
        //   B  net unit 50 * 0.90 = 45.00; * 4 = 180.00; VAT 10 % 18.00; gross 200.00, no line discount
        //   C  special price 150.00; * 1 = 150.00; VAT 30.00; gross 200.00;
        //      before the general discount 150 / 0.90 = 166.67
        //   all:       gross 700.00, net 535.20 -> discount 164.80, line 72.00 + 33.33 = 105.33, VAT 89.04
        //   PLS1 @ 1:  A, B: gross 500.00, net 385.20 -> 114.80, line 72.00, VAT 59.04
        //   dealer @ 2: C: gross 200.00, net 150.00 -> 50.00, line 33.33, VAT 30.00
        QTest::newRow("whole basket") << "C1"
                                      << "E"
                                      << "PLS1" << 1 << true << QStringList{"A", "B", "C", "D"}
                                      << QList<double>{700.00, 105.33, 164.80, 89.04};
        // With tumu false, only lines written by PLS1 at terminal 1 are listed: A, B and the
        // unticked D.
        QTest::newRow("salesman's own lines") << "C1"
                                              << "E"
                                              << "PLS1" << 1 << false << QStringList{"A", "B", "D"}
                                              << QList<double>{500.00, 72.00, 114.80, 59.04};
        // The dealer at terminal 2 sees only C, the line written with 'H' at that terminal.
        QTest::newRow("dealer's own lines")
            << "C1"
            << "H"
            << "" << 2 << false << QStringList{"C"} << QList<double>{200.00, 33.33, 50.00, 30.00};
        // The same salesman at another terminal sees no lines, and all totals are 0.
        QTest::newRow("other terminal has none")
            << "C1"
            << "E"
            << "PLS1" << 2 << false << QStringList{} << QList<double>{0, 0, 0, 0};
        // C2's only line is listed but not ticked, so its totals are 0.
        QTest::newRow("nothing ticked") << "C2"
                                        << "H"
                                        << "" << 5 << true << QStringList{"D"} << QList<double>{0, 0, 0, 0};
        // A customer with no basket gets zero totals, not NULL ones.
        QTest::newRow("empty basket") << "C3"
                                      << "H"
                                      << "" << 0 << true << QStringList{} << QList<double>{0, 0, 0, 0};
    }

    void totals() {
        QFETCH(QString, cari);
        QFETCH(QString, plasiyermi);
        QFETCH(QString, plasiyerKodu);
        QFETCH(int, terminal);
        QFETCH(bool, tumu);
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, expected);

        const Basket b = basket(cari, {plasiyermi, plasiyerKodu, terminal, tumu});
        QCOMPARE(b.codes(), codes);
        // Even an empty or unticked basket must return numbers for every total.
        QVERIFY(!b.nullTotal);
        QCOMPARE(b.brut, expected[0]);
        QCOMPARE(b.satirIsk, expected[1]);
        QCOMPARE(b.toplamIsk, expected[2]);
        QCOMPARE(b.kdv, expected[3]);

        // The page's Ara Toplam and Genel Toplam are the sums of the ticked rows' line totals.
        double net = 0, gross = 0;
        for (const Row& row : b.rows)
            if (row.value("SP_ONAY").toInt() == 1) {
                net += row.value("NETTOPLAM").toDouble();
                gross += row.value("KDVLINETTOPLAM").toDouble();
            }
        // Compared in whole cents with qRound64, so floating-point rounding cannot fail an equal
        // amount. Whole basket: 700.00 − 164.80 = 535.20 = 205.20 + 180 + 150.
        QCOMPARE(qRound64((b.brut - b.toplamIsk) * 100), qRound64(net * 100));
        QCOMPARE(qRound64((b.brut - b.toplamIsk + b.kdv) * 100), qRound64(gross * 100));
    }

    void lineColumns_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("netKdv");
        QTest::addColumn<double>("netToplam");
        QTest::addColumn<double>("kdvliToplam");
        QTest::addColumn<QString>("muadil");
        QTest::addColumn<QString>("kayit");
        // MUADIL is compared as text, exactly as the procedure returns it.
        QTest::addColumn<int>("kampanya");

        // B's equivalent C has nothing in stock, C's equivalent B has 10.
        QTest::newRow("pocket discount") << "A" << 68.4 << 82.08 << 205.2 << 246.24 << "0"
                                         << "PLS1 - Ali Veli" << 0;
        QTest::newRow("customer price") << "B" << 45.0 << 49.5 << 180.0 << 198.0 << "2"
                                        << "PLS1 - Ali Veli" << 0;
        QTest::newRow("special price") << "C" << 150.0 << 180.0 << 150.0 << 180.0 << "1"
                                       << "C1 - Birinci Oto" << 0;
        // D takes the campaign net price 60: 72.00 with VAT, and 120.00 or 144.00 for 2 pieces.
        QTest::newRow("net campaign") << "D" << 60.0 << 72.0 << 120.0 << 144.0 << "0"
                                      << "PLS1 - Ali Veli" << 1;
    }

    void lineColumns() {
        QFETCH(QString, code);
        QFETCH(double, net);
        QFETCH(double, netKdv);
        QFETCH(double, netToplam);
        QFETCH(double, kdvliToplam);
        QFETCH(QString, muadil);
        QFETCH(QString, kayit);
        QFETCH(int, kampanya);

        const Basket b = basket("C1", {"E", "PLS1", 1, true});
        // A missing code gives index -1. value(-1) returns an empty row, so the comparisons fail
        // instead of crashing.
        const Row row = b.rows.value(b.codes().indexOf(code));
        QCOMPARE(row.value("NETMALIYET").toDouble(), net);
        QCOMPARE(row.value("KDVNETMALIYET").toDouble(), netKdv);
        QCOMPARE(row.value("NETTOPLAM").toDouble(), netToplam);
        QCOMPARE(row.value("KDVLINETTOPLAM").toDouble(), kdvliToplam);
        QCOMPARE(row.value("MUADIL").toString(), muadil);
        QCOMPARE(row.value("SEPET_KAYIT").toString(), kayit);
        QCOMPARE(row.value("KAMPANYA").toInt(), kampanya);

        // Without a pocket discount or special price the basket shows the stock record's prices.
        if (row.value("CEP_ISK").toDouble() == 0 && row.value("OZELFIYAT").toDouble() == 0) {
            Call info(m_server->db(), "EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD");
            info.bind("STOK_KODU", code).bind("CARIKOD", "C1").open();
            QCOMPARE(row.value("LISTE_FIAT").toDouble(), info.value("LISTE_FIAT").toDouble());
            QCOMPARE(row.value("NETMALIYET").toDouble(), info.value("NETMALIYET").toDouble());
            QCOMPARE(row.value("KDVNETMALIYET").toDouble(), info.value("KDVNETMALIYET").toDouble());
        }
    }

    void satisfiableTotal_data() {
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<double>("toplam");
        QTest::addColumn<double>("kdv");

        // A: 2 of 3 in stock, 2 * 68.40 = 136.80, VAT 27.36; B: 4 of 10, 180.00, VAT 18.00;
        // C: balance -1 counts as none; D is not ticked.
        QTest::newRow("whole basket") << "E" << 1 << true << 316.80 << 45.36;
        // The dealer's only line is C, which has no stock, so both sums are 0.
        QTest::newRow("dealer's own lines") << "H" << 2 << false << 0.0 << 0.0;
    }

    void satisfiableTotal() {
        QFETCH(QString, plasiyermi);
        QFETCH(int, terminal);
        QFETCH(bool, tumu);
        QFETCH(double, toplam);
        QFETCH(double, kdv);

        Call call(m_server->db(),
                  "EXEC ap_SepetKarsilanabilirTutar :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU");
        // The salesman code is bound only for a salesman ('E'); a dealer gets an empty code.
        bindViewer(call, "", "C1", {plasiyermi, plasiyermi == "E" ? "PLS1" : "", terminal, tumu});
        call.open();
        QCOMPARE(call.recordCount(), 1);
        QCOMPARE(call.value("TOPLAMTUTAR").toDouble(), toplam);
        QCOMPARE(call.value("KDVTUTAR").toDouble(), kdv);
    }

    void deleteLines_data() {
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<QStringList>("left");

        // Deleting PLS1's lines at terminal 1 removes A, B and the unticked D, and leaves the
        // dealer's C.
        QTest::newRow("salesman's own lines") << false << QStringList{"C"};
        QTest::newRow("whole basket") << true << QStringList{};
    }

    void deleteLines() {
        QFETCH(bool, tumu);
        QFETCH(QStringList, left);

        Call call(m_server->db(), "EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU");
        bindViewer(call, "", "C1", {"E", "PLS1", 1, tumu});
        call.execute();
        QCOMPARE(quantities("C1").keys(), left);
        QCOMPARE(quantities("C2").keys(), QStringList{"D"}); // another customer's basket stays
    }

    void deleteById() {
        // Reads B's key first, so only that one line is deleted by key.
        const QVariant key =
            m_server->scalar("SELECT inckeyno FROM tb_sepet WHERE cari_kodu = 'C1' AND stok_kodu = 'B'");
        Call call(m_server->db(), "EXEC ap_SepetDeleteID :KEY");
        call.bind("KEY", key).execute();
        QCOMPARE(quantities("C1").keys(), (QStringList{"A", "C", "D"}));
        QCOMPARE(quantities("C2").keys(), QStringList{"D"});
    }

    void moveToCustomer_data() {
        QTest::addColumn<bool>("tumSepet");
        QTest::addColumn<QVariantMap>("oldLeft");
        QTest::addColumn<QVariantMap>("newLines");

        // C2 already has B (1): the moved 4 are added to it. D is not ticked and stays; C was written
        // by the dealer and moves only with the whole basket.
        QTest::newRow("salesman's lines") << false << QVariantMap{{"C", 1.0}, {"D", 2.0}}
                                          << QVariantMap{{"A", 3.0}, {"B", 5.0}, {"D", 1.0}};
        // The whole basket moves C as well; only the unticked D is left behind.
        QTest::newRow("whole basket")
            << true << QVariantMap{{"D", 2.0}} << QVariantMap{{"A", 3.0}, {"B", 5.0}, {"C", 1.0}, {"D", 1.0}};
    }

    void moveToCustomer() {
        QFETCH(bool, tumSepet);
        QFETCH(QVariantMap, oldLeft);
        QFETCH(QVariantMap, newLines);

        // Gives C2 an existing B line, so the move must add to it instead of making a second line.
        m_server->exec(
            "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, kayit_id) "
            "VALUES ('C2', 'B', 1, 'H', 5, 'C2')");
        Call call(m_server->db(),
                  "EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet");
        // The salesman is given in lower case ("pls1"). The moved lines must show PLS1, the
        // salesman code found for that login in TB_PLASIYER.
        call.bind("EskiCariKod", "C1").bind("YeniCariKod", "C2").bind("PLASIYERKODU", "pls1");
        call.bind("TumSepet", tumSepet).execute();

        QCOMPARE(quantities("C1"), oldLeft);
        QCOMPARE(quantities("C2"), newLines);
        for (const char* code : {"A", "B"}) {
            const Row moved = line("C2", code);
            QCOMPARE(moved.value("PLASIYERMI").toString(), "E");
            QCOMPARE(moved.value("PLASIYER_KODU").toString(), "PLS1"); // the login's salesman code
            QCOMPARE(moved.value("SP_ONAY").toInt(), 1);
        }
        QCOMPARE(line("C2", "A").value("CEP_ISK").toDouble(), 5.0); // the line keeps its discount
    }

    void moveRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");

        // "c1" is refused as the same customer, so the comparison with C1 ignores case.
        QTest::newRow("same customer") << "c1" << QStringLiteral("Sepet aynı cariye aktarılamaz.");
        QTest::newRow("unknown customer") << "C9" << QStringLiteral("Aktarılacak cari bulunamadı.");
        QTest::newRow("no customer") << "" << QStringLiteral("Aktarılacak cari seçilmemiş.");
    }

    void moveRefused() {
        QFETCH(QString, target);
        QFETCH(QString, message);

        const QVariantMap before = quantities("C1");
        Call call(m_server->db(),
                  "EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet");
        call.bind("EskiCariKod", "C1").bind("YeniCariKod", target).bind("PLASIYERKODU", "PLS1");
        call.bind("TumSepet", true);
        try {
            call.execute();
            QFAIL("the move was not refused");
        } catch (const DbError& e) {
            // The error message is compared word for word, as the caller shows it.
            QCOMPARE(e.message(), message);
        }
        // A refused move leaves C1's basket unchanged.
        QCOMPARE(quantities("C1"), before);
    }

    void orderIntoBasket() {
        // Order 1 of C2: D 3, B twice (2 + 1), an item the catalogue no longer has.
        m_server->exec("INSERT INTO tb_siparis (siparis_no, cari_kodu, onaylanmis) VALUES (1, 'C2', 'E')");
        m_server->exec(
            "INSERT INTO tb_siparisdetay (siparis_no, sira, stok_kodu, miktar, sp_not) VALUES "
            "(1, 1, 'D', 3, ''), (1, 2, 'B', 2, 'acil'), (1, 3, 'B', 1, ''), (1, 4, 'YOK', 4, '')");
        Call call(m_server->db(),
                  "EXEC ap_SiparisToSepet :SIPNO,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:KAYITID");
        call.bind("SIPNO", 1).bind("PLASIYERMI", "E").bind("PLASIYERKODU", "PLS1").bind("TERMINALNO", 7);
        call.bind("KAYITID", "PLS1").execute();

        // B's two order lines add up to 3. D's 3 is added to the D 1 C2 already had, giving 4. The
        // item missing from the catalogue is not added.
        QCOMPARE(quantities("C2"), (QVariantMap{{"B", 3.0}, {"D", 4.0}}));
        for (const char* code : {"B", "D"}) {
            const Row l = line("C2", code);
            QCOMPARE(l.value("SP_ONAY").toInt(), 1);
            QCOMPARE(l.value("PLASIYERMI").toString(), "E");
            QCOMPARE(l.value("PLASIYER_KODU").toString(), "PLS1");
            QCOMPARE(l.value("TERMINAL_NO").toInt(), 7);
            QCOMPARE(l.value("KAYIT_ID").toString(), "PLS1");
        }
        // When two order lines of one item merge, the line keeps the non-empty note 'acil'.
        QCOMPARE(line("C2", "B").value("SP_NOT").toString(), "acil");
        QCOMPARE(quantities("C1").value("D").toDouble(), 2.0); // other customers' baskets stay

        // Rebinds the same call to an order number that does not exist; the procedure must raise
        // DbError.
        call.bind("SIPNO", 99);
        QVERIFY_THROWS_EXCEPTION(DbError, call.execute());
    }

    void openOrderQuantity_data() {
        QTest::addColumn<QString>("stok");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<double>("expected");

        // B for C1: waiting order 5 + failed transfer 2 + ERP line 10 - 4 delivered + ERP line (second
        // unit kind) 3 - 1; transferred, deleted, closed, cancelled and supplier lines do not count.
        QTest::newRow("waiting and ERP") << "B"
                                         << "C1" << 15.0;
        // C2's only open quantity is order 4 with 11; the ERP lines belong to C1.
        QTest::newRow("other customer") << "B"
                                        << "C2" << 11.0;
        // C has no order lines, and the result is one row holding 0, not an empty result.
        QTest::newRow("nothing open") << "C"
                                      << "C1" << 0.0;
    }

    void openOrderQuantity() {
        QFETCH(QString, stok);
        QFETCH(QString, cari);
        QFETCH(double, expected);

        m_server->exec("INSERT INTO tb_siparis (siparis_no, cari_kodu, onaylanmis) VALUES "
                       "(1, 'C1', 'H'), (2, 'C1', 'E'), (3, 'C1', 'S'), (4, 'C2', 'H'), (5, 'C1', 'X')");
        m_server->exec("INSERT INTO tb_siparisdetay (siparis_no, stok_kodu, miktar) VALUES "
                       "(1, 'B', 5), (2, 'B', 7), (3, 'B', 9), (4, 'B', 11), (5, 'B', 2), (1, 'A', 1)");
        m_server->exec("INSERT INTO erp.TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, "
                       "STHAR_GCKOD, STHAR_HTUR, "
                       "STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, L_YEDEK9, STHAR_ACIKLAMA) VALUES "
                       "('F1', '6', 'B', '2026-01-01', 'C', 'H', 10, 0, 4, 0, 'C1'), "
                       "('F2', '6', 'B', '2026-01-01', 'C', 'K', 8, 0, 0, 0, 'C1'), "
                       "('F3', '6', 'B', '2026-01-01', 'C', 'H', 5, 0, 0, 0, 'C1'), "
                       "('F4', '6', 'B', '2026-01-01', 'C', 'H', 0, 3, 1, -1, 'C1'), "
                       "('T1', '7', 'B', '2026-01-01', 'G', 'H', 20, 0, 0, 0, '')");
        m_server->exec("INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, "
                       "kalan_miktar, islem) VALUES ('C1', '2026-01-02', 'B', 'F3', 5, 'IPTAL')");

        Call call(m_server->db(), "EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU");
        call.bind("STOKKODU", stok).bind("CARIKODU", cari).open();
        QCOMPARE(call.recordCount(), 1);
        QCOMPARE(call.value(0).toDouble(), expected);
    }

    void itemBasketList() {
        Call call(m_server->db(), "EXEC ap_StokSepetListesi :STOKKODU");
        call.bind("STOKKODU", "D").open();
        const QList<Row> rows = rowsOf(call);
        QCOMPARE(rows.size(), 2);
        // Rows are ordered by write time: C2's D line (09:00) comes before C1's (10:03).
        QCOMPARE(rows[0].value("CARI_ISIM").toString(), QStringLiteral("İkinci Oto")); // the older line first
        QCOMPARE(rows[0].value("MIKTAR").toDouble(), 1.0);
        QCOMPARE(rows[0].value("TERMINAL_NO").toInt(), 5);
        QCOMPARE(rows[1].value("CARI_ISIM").toString(), QStringLiteral("Birinci Oto"));
        QCOMPARE(rows[1].value("KAYIT_ID").toString(), "PLS1");
        QCOMPARE(rows[1].value("PLASIYERMI").toString(), "E");
        QCOMPARE(rows[1].value("STOK_ADI").toString(), QStringLiteral("Şanzıman Takozu"));
        // These columns only have to be present; their values are not checked.
        for (const char* column : {"KAYIT_ZAMANI", "STOK_KODU", "SP_NOT"})
            QVERIFY2(rows[1].contains(column), qPrintable(column));
    }

    // Two workstations add the same new item: the second write changes the line of the first, also
    // when it spells the codes in other case.
    void upsertFromTwoConnections() {
        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        {
            // Both connections close when this block ends, before the results are read through the
            // server.
            core::db::ScopedConnection first(settings, "ilk");
            core::db::ScopedConnection second(settings, "ikinci");
            upsert(first.database(), "C3", "A", 2, 1);
            // The same customer and item spelled in lower case update the first line: quantity 5
            // and terminal 2, not a second line.
            upsert(second.database(), "c3", "a", 5, 2);
        }
        QCOMPARE(quantities("C3"), (QVariantMap{{"A", 5.0}}));
        QCOMPARE(line("C3", "A").value("TERMINAL_NO").toInt(), 2);

        // At the same moment, each on its own thread and connection.
        std::latch start(2);
        QStringList errors;
        // errors is guarded, because both threads may add to it at once.
        std::mutex errorLock;
        auto add = [&](double miktar, int terminal) {
            try {
                core::db::ScopedConnection own(settings, QStringLiteral("esli-%1").arg(terminal));
                start.arrive_and_wait();
                upsert(own.database(), "C3", "B", miktar, terminal);
            } catch (const DbError& e) {
                std::lock_guard guard(errorLock);
                errors << e.message();
            }
        };
        std::thread one(add, 7.0, 3), two(add, 9.0, 4);
        one.join();
        two.join();
        // Neither writer may fail, for example with a busy or constraint error.
        QCOMPARE(errors, QStringList{});
        const Row b = line("C3", "B");
        QCOMPARE(m_server->scalar("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = 'C3' AND stok_kodu = 'B'")
                     .toInt(),
                 1);
        // Exactly one line remains, and its quantity belongs to whichever terminal wrote last: 7
        // for terminal 3, 9 for terminal 4.
        QVERIFY(b.value("MIKTAR").toDouble() == (b.value("TERMINAL_NO").toInt() == 3 ? 7.0 : 9.0));
    }

    // A procedure that reads and then writes while another workstation holds the write lock waits for
    // it instead of failing at once.
    void writingProcedureWaitsForAnotherWriter() {
        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        std::latch locked(2);
        std::thread other([&] {
            core::db::ScopedConnection own(settings, QStringLiteral("yazan"));
            // The other connection takes the write lock with BEGIN IMMEDIATE. It writes a line,
            // signals the latch, and holds the lock for 300 ms before committing.
            core::db::Call(own.database(), "BEGIN IMMEDIATE").execute();
            core::db::Call(own.database(), "UPDATE tb_sepet SET sp_not = 'başka' WHERE cari_kodu = 'C1'")
                .execute();
            locked.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            core::db::Call(own.database(), "COMMIT").execute();
        });
        // The guard joins the thread even when the procedure throws; destroying a joinable
        // std::thread would end the program.
        const auto joinOther = qScopeGuard([&other] { other.join(); }); // also when the call fails
        locked.arrive_and_wait();
        core::db::ScopedConnection mine(settings, QStringLiteral("bekleyen"));
        const int before =
            m_server->scalar("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = 'C1' AND sp_onay = 1").toInt();
        // Moving lines checks the customers first (reads), then moves them (writes).
        Call(mine.database(), "EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet")
            .bind("EskiCariKod", "C1")
            .bind("YeniCariKod", "C2")
            .bind("PLASIYERKODU", "PLS1")
            .bind("TumSepet", true)
            .execute();
        // There must have been ticked lines to move, or the count of 0 after the move would prove
        // nothing.
        QVERIFY(before > 0);
        // After waiting for the lock, the whole ticked basket has left C1.
        QCOMPARE(
            m_server->scalar("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = 'C1' AND sp_onay = 1").toInt(),
            0);
    }
};

// Runs the test cases without a GUI application object.
QTEST_GUILESS_MAIN(tst_BasketProcedures)
#include "tst_BasketProcedures.moc"
