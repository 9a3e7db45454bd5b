// The basket and order writes on the catalogue of a million items, for one customer of the demo data
// (the dealer login):
//   - one basket line written as the add-to-basket dialog writes it: a new item (the upsert) and a
//     change of a line that is there (the update by line number); target 10 ms;
//   - the basket page's ap_Sepet for a basket of 500 lines, its totals read; target 50 ms;
//   - order placement (ap_SiparisKaydetDepo) of 20 and of 500 ticked lines; target 50 ms for 500.
// Median and 95th percentile of the call alone; the basket is filled again before each placement
// outside the measured time. Everything written is removed again (the lines carry the note
// kMarker, the orders their number), so the cached server does not grow; lines the demo data had in
// the customer's basket are left out of the placements (unticked meanwhile) and ticked again after.
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "dealerbasket.h"
#include "figures.h"
#include "orders/basket.h"
#include "server/demodata/demologins.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace db = core::db;

namespace {

const QString kConnection = QStringLiteral("bench_orders");
const QString kMarker = QStringLiteral("bench_orders");
const QString kCustomer = server::demodata::logins::kDealer;

using bench::Figure;

std::vector<QString> g_items;   // active items not in the customer's basket
std::vector<qint64> g_unticked; // the demo basket's ticked lines, unticked while orders are placed
bench::Figures g_figures;
// What the customer's basket holds of this benchmark's writes now.
enum class Basket { Demo, UpdateLine, Lines500, Placing };
Basket g_basket = Basket::Demo;
int g_kayitNo = 0; // the line of Basket::UpdateLine

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

void removeOrder(qint64 number) {
    const QVariantMap n{{QStringLiteral("N"), number}};
    bench::execute(connection(), QStringLiteral("DELETE FROM tb_siparisdetay WHERE siparis_no = :N"), n);
    bench::execute(connection(), QStringLiteral("DELETE FROM tb_siparis WHERE siparis_no = :N"), n);
}

// What an earlier run cut short left behind.
void removeLeftovers() {
    bench::removeMarkedLines(connection(), kMarker);
    db::Call orders(
        connection(),
        QStringLiteral("SELECT siparis_no FROM tb_siparis WHERE cari_kodu = :C AND siparis_not = :M"));
    orders.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("M"), kMarker).open();
    for (; !orders.isEof(); orders.next())
        removeOrder(orders.value(0).toLongLong());
}

// A basket of `count` new lines, written as the dialog writes them, in one transaction.
void fillBasket(int count) {
    db::Transaction transaction(connection());
    for (int i = 0; i < count; ++i)
        orders::yeniSatir(connection(), bench::dealerLine(g_items[std::size_t(i)], 1 + i % 5, kMarker),
                          bench::dealerWriter());
    transaction.commit();
}

void setTicks(int tick) {
    for (const qint64 key : g_unticked)
        bench::execute(connection(), QStringLiteral("UPDATE tb_sepet SET sp_onay = :T WHERE inckeyno = :K"),
                       {{QStringLiteral("T"), tick}, {QStringLiteral("K"), key}});
}

// Brings the basket to the state a case needs: the demo basket alone, with one line of ours, with 500
// lines of ours, or with the demo lines unticked for placing orders.
void prepareBasket(Basket wanted) {
    if (g_basket == wanted)
        return;
    if (g_basket == Basket::Placing)
        setTicks(1);
    bench::removeMarkedLines(connection(), kMarker);
    g_basket = Basket::Demo;
    switch (wanted) {
    case Basket::Demo:
        break;
    case Basket::UpdateLine: {
        const QString item = g_items.back();
        orders::yeniSatir(connection(), bench::dealerLine(item, 1, kMarker), bench::dealerWriter());
        db::Call find(
            connection(),
            QStringLiteral("SELECT inckeyno FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S"));
        find.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("S"), item).open();
        g_kayitNo = find.value(0).toInt();
        break;
    }
    case Basket::Lines500:
        fillBasket(500);
        break;
    case Basket::Placing:
        setTicks(0);
        break;
    }
    g_basket = wanted;
}

void BM_YeniSatir(benchmark::State& state) {
    Figure& f = g_figures.at("new_line");
    prepareBasket(Basket::Demo);
    static std::size_t next = 0;
    for (auto _ : state) {
        // Items beyond the first 500 (those fill the basket of the other cases).
        const QString item = g_items[500 + next++ % (g_items.size() - 501)];
        const auto start = std::chrono::steady_clock::now();
        orders::yeniSatir(connection(), bench::dealerLine(item, 2, kMarker), bench::dealerWriter());
        const double ms = bench::msSince(start);
        state.PauseTiming();
        bench::execute(connection(),
                       QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S"),
                       {{QStringLiteral("C"), kCustomer}, {QStringLiteral("S"), item}});
        state.ResumeTiming();
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_SatirGuncelle(benchmark::State& state) {
    Figure& f = g_figures.at("update_line");
    prepareBasket(Basket::UpdateLine);
    static int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        orders::satirGuncelle(connection(), g_kayitNo,
                              bench::dealerLine(g_items.back(), 1 + ++round % 7, kMarker),
                              bench::dealerWriter());
        const double ms = bench::msSince(start);
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_Sepet(benchmark::State& state) {
    Figure& f = g_figures.at("sepet");
    prepareBasket(Basket::Lines500);
    int rows = 0;
    double brut = 0, iskonto = 0, kdv = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        db::Call call = db::Call::procedure(connection(), QStringLiteral("ap_Sepet"));
        call.setTimeout(90);
        call.bind(QStringLiteral("@CARIKOD"), kCustomer)
            .bind(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
            .bind(QStringLiteral("@PLASIYERKODU"), QString())
            .bind(QStringLiteral("@TERMINALNO"), 1)
            .bind(QStringLiteral("@TUMU"), true)
            .open();
        brut = call.output(QStringLiteral("@BRUTTUTAR")).asFloat();
        iskonto = call.output(QStringLiteral("@TOPLAMISK")).asFloat();
        kdv = call.output(QStringLiteral("@KDV")).asFloat();
        call.output(QStringLiteral("@SATIRISK")).asFloat();
        rows = call.recordCount();
        const double ms = bench::msSince(start);
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = rows;
    f.note = QStringLiteral("%1 rows, gross %2, discount %3, VAT %4")
                 .arg(rows)
                 .arg(brut, 0, 'f', 2)
                 .arg(iskonto, 0, 'f', 2)
                 .arg(kdv, 0, 'f', 2);
}

void BM_SiparisKaydet(benchmark::State& state, int lines, const std::string& key) {
    Figure& f = g_figures.at(key);
    prepareBasket(Basket::Placing);
    int orderLines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::removeMarkedLines(connection(), kMarker);
        fillBasket(lines);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const qint64 number = bench::placeDealerOrder(connection(), kMarker);
        const double ms = bench::msSince(start);
        state.PauseTiming();
        db::Call count(connection(),
                       QStringLiteral("SELECT count(*) FROM tb_siparisdetay WHERE siparis_no = :N"));
        count.bind(QStringLiteral("N"), number).open();
        orderLines = count.value(0).toInt();
        removeOrder(number);
        state.ResumeTiming();
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["order_lines"] = orderLines;
    f.note = QStringLiteral("%1 order lines written").arg(orderLines);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // SIPARIS_BENCH_REPEAT: runs per case (scaled down for the slow ones).
    const int repeat = bench::repetitions(40, 2);
    int demoLines = 0;
    try {
        db::openConnection(bench::openCatalogue(), kConnection);
        removeLeftovers();
        db::Call basket(connection(),
                        QStringLiteral("SELECT inckeyno, sp_onay FROM tb_sepet WHERE cari_kodu = :C"));
        basket.bind(QStringLiteral("C"), kCustomer).open();
        demoLines = basket.recordCount();
        for (; !basket.isEof(); basket.next())
            if (basket.value(1).toInt() != 0)
                g_unticked.push_back(basket.value(0).toLongLong());
        // Active items from the middle of the catalogue that the customer's basket does not hold.
        db::Call items(connection(),
                       QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT S WHERE AKTIF = 1 AND NOT EXISTS "
                                      "(SELECT 1 FROM tb_sepet B WHERE B.cari_kodu = :C AND B.stok_kodu = "
                                      "S.STOK_KODU) ORDER BY rowid LIMIT 600 OFFSET :N"));
        items.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("N"), bench::kItemCount / 2).open();
        for (; !items.isEof(); items.next())
            g_items.push_back(items.value(0).toString());
        if (g_items.size() < 500)
            throw std::runtime_error("fewer than 500 active items");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup failed: %s\n", e.what());
        return 1;
    }

    g_figures.add("new_line", QStringLiteral("basket line write, new item (yeniSatir)"), 10);
    g_figures.add("update_line", QStringLiteral("basket line write, existing line (satirGuncelle)"), 10);
    g_figures.add("sepet", QStringLiteral("ap_Sepet 500 lines (+%1 demo lines)").arg(demoLines), 50);
    g_figures.add("order_20", QStringLiteral("ap_SiparisKaydetDepo 20 ticked lines"), 0);
    g_figures.add("order_500", QStringLiteral("ap_SiparisKaydetDepo 500 ticked lines"), 50);

    bench::manualTiming(benchmark::RegisterBenchmark("BM_YeniSatir/new_item", BM_YeniSatir), 4 * repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_SatirGuncelle/existing_line", BM_SatirGuncelle),
                        4 * repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_Sepet/500_lines", BM_Sepet), repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_SiparisKaydetDepo/20_lines", BM_SiparisKaydet, 20,
                                                     std::string("order_20")),
                        repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_SiparisKaydetDepo/500_lines", BM_SiparisKaydet, 500,
                                                     std::string("order_500")),
                        qMax(2, repeat / 2));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    prepareBasket(Basket::Demo);

    std::fprintf(
        stderr,
        "\nCustomer %s, %d items, demo basket of %d lines (kept; unticked while orders are placed):\n",
        qPrintable(kCustomer), bench::kItemCount, demoLines);
    g_figures.print();
    db::closeConnection(kConnection);
    return 0;
}
