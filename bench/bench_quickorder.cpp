// The quick order on the catalogue of a million items, for one customer of the demo data (the dealer
// login), with a pasted list of 1 000 lines as dealers send them: 55 % stock codes (as written, in lower
// case, with other separators), 20 % OEM numbers with other separators, 10 % makers' numbers, 10 %
// previous codes, 5 % numbers the catalogue does not know; quantities written as "\t4", " x4", "4 adet "
// and ";4".
//   - reading the list (QuickOrderParser) and matching it (QuickOrder::match, the one call of
//     ap_HizliSiparisEslestir with the customer's prices and stock states); target 1 s. Compared with
//     the raw look-up of the same keys on the stock code index alone (one statement, no prices), and
//     with the quick search (ap_Liste) run once a line, timed on 50 lines and scaled to 1 000;
//   - writing the ready lines into the basket (QuickOrder::addToBasket, one transaction); target 1 s.
//     Compared with the same lines written one by one as the add-to-basket dialog writes them
//     (yeniSatir, a transaction each), timed on 100 lines and scaled.
// Median and 95th percentile. The lines written are removed again after each run (they are new lines
// of items that were not in the customer's basket), so the cached server does not grow.
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/turkishtext.h"
#include "dealerbasket.h"
#include "figures.h"
#include "orders/quickorder.h"
#include "orders/quickorderrow.h"
#include "server/demodata/demologins.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace db = core::db;

namespace {

const QString kConnection = QStringLiteral("bench_quickorder");
const QString kCustomer = server::demodata::logins::kDealer;
constexpr int kLines = 1000;

using bench::Figure;

QString g_list;                           // the pasted list
QStringList g_keys;                       // the stock-code keys of the list's code lines
QStringList g_searchTexts;                // 50 lines' part numbers, for the quick search
QList<orders::QuickOrderRequest> g_ready; // what "Sepete Ekle" writes after the match
login::TProgramUser g_dealer;
bench::Figures g_figures;

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

// The number as another program writes it: separators changed or dropped.
QString otherSeparators(const QString& number, int variant) {
    QString out = number;
    static const QRegularExpression separators(QStringLiteral("[-/. ]"));
    switch (variant % 3) {
    case 0:
        return out.replace(separators, QStringLiteral(" "));
    case 1:
        return out.remove(separators);
    default:
        return out.replace(separators, QStringLiteral("-")).toLower();
    }
}

QString withQuantity(const QString& part, int quantity, int form) {
    switch (form % 4) {
    case 0:
        return part + u'\t' + QString::number(quantity);
    case 1:
        return part + QStringLiteral(" x") + QString::number(quantity);
    case 2:
        return QString::number(quantity) + QStringLiteral(" adet ") + part;
    default:
        return part + u';' + QString::number(quantity);
    }
}

// The list, from active items of the catalogue that the customer's basket does not hold.
void makeList() {
    db::Call items(
        connection(),
        QStringLiteral("SELECT S.STOK_KODU, S.URETICI_KODU, S.ONCEKI_KOD, S.BR1_PAYDA, "
                       "(SELECT O.OEM_NO FROM TB_STOKOEM O WHERE O.STOK_KODU = S.STOK_KODU "
                       "ORDER BY O.SIRA LIMIT 1) "
                       "FROM TB_STOKSABIT S WHERE S.AKTIF = 1 AND NOT EXISTS "
                       "(SELECT 1 FROM tb_sepet B WHERE B.cari_kodu = :C AND B.stok_kodu = S.STOK_KODU) "
                       "ORDER BY S.rowid LIMIT 4000 OFFSET :N"));
    items.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("N"), bench::kItemCount * 2 / 5).open();
    struct Source {
        QString code, maker, previous, oem;
        int minimum;
    };
    std::vector<Source> sources, withPrevious, withOem, withMaker;
    for (; !items.isEof(); items.next()) {
        Source s{items.value(0).toString(), items.value(1).toString(), items.value(2).toString(),
                 items.value(4).toString(), qMax(1, items.value(3).toInt())};
        sources.push_back(s);
        if (!s.previous.isEmpty())
            withPrevious.push_back(s);
        if (!s.oem.isEmpty())
            withOem.push_back(s);
        if (!s.maker.isEmpty())
            withMaker.push_back(s);
    }
    if (sources.size() < std::size_t(kLines))
        throw std::runtime_error("fewer than 1000 active items");
    QStringList lines;
    std::size_t code = 0, previous = 0, oem = 0, maker = 0;
    for (int i = 0; i < kLines; ++i) {
        const int kind = i % 20;
        QString part;
        int minimum = 1;
        if (kind == 19) {
            part = QStringLiteral("QX-%1/%2").arg(700000 + i).arg(i % 7);
        } else if (kind >= 17 && !withPrevious.empty()) {
            const Source& s = withPrevious[previous++ % withPrevious.size()];
            part = s.previous;
            minimum = s.minimum;
        } else if (kind >= 15 && !withMaker.empty()) {
            const Source& s = withMaker[maker++ % withMaker.size()];
            part = otherSeparators(s.maker, i);
            minimum = s.minimum;
        } else if (kind >= 11 && !withOem.empty()) {
            const Source& s = withOem[oem++ % withOem.size()];
            part = otherSeparators(s.oem, i);
            minimum = s.minimum;
        } else {
            const Source& s = sources[code++ % sources.size()];
            part = i % 3 == 0 ? s.code : otherSeparators(s.code, i);
            minimum = s.minimum;
            g_keys << core::db::turkish::searchKey(part);
        }
        if (g_searchTexts.size() < 50 && i % 20 == 3)
            g_searchTexts << part;
        lines << withQuantity(part, minimum * (1 + i % 3), i / 20);
    }
    g_list = QStringLiteral("Parça No\tMiktar\n") + lines.join(u'\n');
}

QList<orders::QuickOrderRow> matchList() {
    const QList<orders::QuickOrderLine> lines = orders::QuickOrderParser::parseText(g_list);
    const auto found = orders::QuickOrder(connection(), g_dealer).match(lines);
    QList<orders::QuickOrderRow> rows;
    rows.reserve(lines.size());
    for (const orders::QuickOrderLine& line : lines)
        rows << orders::QuickOrderRow::of(line, found.value(line.lineNo));
    return rows;
}

// What the match left: the ready lines "Sepete Ekle" writes, and the rows' states in words.
QString takeReady(const QList<orders::QuickOrderRow>& rows) {
    std::map<orders::QuickOrderState, int> states;
    g_ready.clear();
    for (const orders::QuickOrderRow& row : rows) {
        const orders::QuickOrderRow::Verdict verdict = row.assess(false);
        ++states[verdict.state];
        if (verdict.state == orders::QuickOrderState::Ready)
            g_ready << orders::QuickOrderRequest{row.line.lineNo, row.item()->stokKodu,
                                                 verdict.quantityToWrite};
    }
    QStringList parts;
    for (const auto& [s, n] : states)
        parts << QStringLiteral("%1 %2").arg(n).arg(orders::stateText(s).toLower());
    return parts.join(QStringLiteral(", "));
}

void BM_Match(benchmark::State& state) {
    Figure& f = g_figures.at("match");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(matchList());
        const double ms = bench::msSince(start);
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_Parse(benchmark::State& state) {
    Figure& f = g_figures.at("parse");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(orders::QuickOrderParser::parseText(g_list));
        const double ms = bench::msSince(start);
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

// The floor: the code lines' keys found on the stock code index, one statement, nothing else.
void BM_RawCodeLookup(benchmark::State& state) {
    Figure& f = g_figures.at("raw");
    const QString keys = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(g_keys)).toJson());
    int found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        db::Call call(connection(), QStringLiteral("SELECT S.STOK_KODU FROM json_each(:K) J "
                                                   "CROSS JOIN TB_STOKSABIT S ON S.ARAMA_KODU = J.value"));
        call.bind(QStringLiteral("K"), keys).open();
        found = call.recordCount();
        const double ms = bench::msSince(start);
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    f.note = QStringLiteral("%1 keys, %2 items").arg(g_keys.size()).arg(found);
}

// A line at a time through the quick search, as a dealer typing the list would: 50 lines, scaled.
void BM_SearchPerLine(benchmark::State& state) {
    Figure& f = g_figures.at("per_line");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& text : std::as_const(g_searchTexts)) {
            db::Call call = db::Call::procedure(connection(), QStringLiteral("ap_Liste"));
            call.setTimeout(90);
            call.bind(QStringLiteral("@METIN"), text).bind(QStringLiteral("@CARIKOD"), kCustomer).open();
        }
        const double ms = bench::msSince(start) * kLines / double(g_searchTexts.size());
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

qint64 lastLine() {
    return bench::scalar(connection(), QStringLiteral("SELECT IFNULL(MAX(inckeyno), 0) FROM tb_sepet"))
        .toLongLong();
}

void removeLinesAfter(qint64 last) {
    bench::execute(connection(),
                   QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C AND inckeyno > :K"),
                   {{QStringLiteral("C"), kCustomer}, {QStringLiteral("K"), last}});
}

void BM_AddToBasket(benchmark::State& state) {
    Figure& f = g_figures.at("write");
    int lines = 0;
    for (auto _ : state) {
        const qint64 last = lastLine();
        const auto start = std::chrono::steady_clock::now();
        const QList<orders::QuickOrderWritten> written =
            orders::QuickOrder(connection(), g_dealer).addToBasket(g_ready);
        const double ms = bench::msSince(start);
        state.PauseTiming();
        lines = int(bench::scalar(connection(),
                                  QStringLiteral(
                                      "SELECT count(*) FROM tb_sepet WHERE cari_kodu = :C AND inckeyno > :K"),
                                  {{QStringLiteral("C"), kCustomer}, {QStringLiteral("K"), last}})
                        .toInt());
        removeLinesAfter(last);
        state.ResumeTiming();
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        benchmark::DoNotOptimize(written);
    }
    f.note = QStringLiteral("%1 ready lines, %2 basket lines written").arg(g_ready.size()).arg(lines);
}

// The same lines one by one as the add-to-basket dialog writes them: 100 lines, scaled.
void BM_OneByOne(benchmark::State& state) {
    Figure& f = g_figures.at("one_by_one");
    const int count = int(qMin<qsizetype>(100, g_ready.size()));
    for (auto _ : state) {
        const qint64 last = lastLine();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            orders::yeniSatir(connection(),
                              bench::dealerLine(g_ready[i].stokKodu, g_ready[i].miktar, QString()),
                              bench::dealerWriter());
        const double ms = bench::msSince(start) * double(g_ready.size()) / count;
        state.PauseTiming();
        removeLinesAfter(last);
        state.ResumeTiming();
        f.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int repeat = bench::repetitions(10, 2);
    try {
        db::openConnection(bench::openCatalogue(), kConnection);
        g_dealer.CariKodu = kCustomer;
        g_dealer.KullaniciKodu = kCustomer;
        g_dealer.Plasiyermi = QStringLiteral("H");
        g_dealer.TerninalNo = bench::dealerWriter().terminalNo;
        makeList();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup failed: %s\n", e.what());
        return 1;
    }

    g_figures.add("match",
                  QStringLiteral("quick order: read and match 1000 lines (one ap_HizliSiparisEslestir call)"),
                  1000);
    g_figures.at("match").note = takeReady(matchList()); // the first match also warms the caches
    g_figures.add("parse", QStringLiteral("  of which reading the list (QuickOrderParser)"), 0);
    g_figures.add("raw", QStringLiteral("  compared with: raw code-index look-up of the code lines' keys"),
                  0);
    g_figures.add("per_line", QStringLiteral("  compared with: ap_Liste once a line (50 lines timed, x20)"),
                  0);
    g_figures.add("write", QStringLiteral("quick order: the ready lines into the basket (one transaction)"),
                  1000);
    g_figures.add("one_by_one",
                  QStringLiteral("  compared with: the same lines one by one (yeniSatir; 100 timed, scaled)"),
                  0);

    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/match_1000", BM_Match), repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/parse_1000", BM_Parse), repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/raw_code_lookup", BM_RawCodeLookup),
                        repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/ap_Liste_per_line", BM_SearchPerLine),
                        qMax(2, repeat / 5));
    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/add_to_basket", BM_AddToBasket), repeat);
    bench::manualTiming(benchmark::RegisterBenchmark("BM_QuickOrder/one_by_one", BM_OneByOne),
                        qMax(2, repeat / 5));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::fprintf(stderr, "\nCustomer %s, %d items, a list of %d lines:\n", qPrintable(kCustomer),
                 bench::kItemCount, kLines);
    g_figures.print();
    db::closeConnection(kConnection);
    return 0;
}
