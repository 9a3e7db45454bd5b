// The search page's "Bul" on the catalogue of a million items, whole: from the criteria to the grid
// model holding the rows (the search procedure, the model's compact copy of the rows, the focus on
// the first row, the product panel, the search log row written to TB_ARAMA and the history), against
// the same procedure called directly. Cases: a code prefix and a word of the item names, the texts
// read from the data. Target: the page takes at most 1.5 times the direct call or 5 ms more, whichever
// is larger.
//
// And the memory of the search grid's rows: 1000 rows of broad searches repeated to 100 000 rows,
// loaded into the grid model; its bytes per row (aim 250) beside the result's own size per row.
#include "catalog/stockgridmodel.h"
#include "catalog/stocksearch.h"
#include "catalog/ui/tabarama.h"
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/properties.h"
#include "login/programuser.h"
#include "server/demodata/demologins.h"
#include "testsupport/scriptedprompts.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace db = core::db;

namespace {

const QString kConnection = QStringLiteral("bench_searchgrid");
constexpr int kGridRows = 100000;
constexpr int kSourceRows = 1000;

struct Case {
    QString text;
    int rows = 0;
    std::vector<double> direct;
    std::vector<double> page;
};

QString g_customer;
std::map<std::string, Case> g_cases;
std::vector<std::string> g_order;
std::unique_ptr<catalog::ui::TabArama> g_page;
login::TProgramUser g_user;
std::unique_ptr<core::TProperties> g_properties;

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

QVariant scalar(const QString& query, const QVariantMap& values = {}) {
    return bench::scalar(connection(), query, values);
}

// The call runStockSearch makes for a quick-search text alone.
db::ResultSet liste(const QString& text) {
    catalog::SearchCriteria criteria;
    criteria.metin = text;
    return catalog::runStockSearch(connection(), QLatin1String(catalog::kListProcedure), criteria, g_customer,
                                   false);
}

// A code prefix and a name word of an item from the middle of the catalogue, chosen as the search
// benchmark chooses them.
void chooseCases() {
    const bench::SearchSample sample = bench::middleItem(connection());
    for (const auto& [name, text] :
         {std::pair{"code_prefix", sample.prefix}, std::pair{"name_word", sample.word}}) {
        g_order.push_back(name);
        g_cases[name].text = text;
    }
}

void BM_Direct(benchmark::State& state, const std::string& name) {
    Case& c = g_cases.at(name);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const db::ResultSet rows = liste(c.text);
        const double ms = bench::msSince(start);
        c.rows = rows.rowCount();
        c.direct.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = c.rows;
}

void BM_Page(benchmark::State& state, const std::string& name) {
    Case& c = g_cases.at(name);
    g_page->findChild<QLineEdit*>(QStringLiteral("edtHizliArama"))->setText(c.text);
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        g_page->actBul();
        rows = g_page->model().rowCount();
        const double ms = bench::msSince(start);
        c.page.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = rows;
    if (rows != c.rows)
        state.SkipWithError("the page holds another number of rows than the direct call gives");
}

// 1000 distinct rows of broad searches: at most 50 of each one or two letter text, so that the rows
// come from many parts of the catalogue (the procedure gives at most 1000 rows a search).
db::ResultSet sourceRows() {
    db::ResultSet rows;
    std::set<QString> codes;
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVYZ0123456789");
    for (int length = 1; length <= 2 && int(codes.size()) < kSourceRows; ++length) {
        for (int i = 0; i < letters.size() && int(codes.size()) < kSourceRows; ++i) {
            const QString text = length == 1 ? letters.mid(i, 1) : letters.mid(i, 1) + letters.mid(i, 1);
            const db::ResultSet found = liste(text);
            if (found.rowCount() == 0)
                continue;
            if (rows.columnCount() == 0)
                rows.setColumns(found.columns());
            const int code = found.columnIndex(QStringLiteral("stok_kodu"));
            for (int r = 0, taken = 0; r < found.rowCount() && taken < 50 && int(codes.size()) < kSourceRows;
                 ++r) {
                if (!codes.insert(found.at(r, code).toString()).second)
                    continue;
                ++taken;
                for (int col = 0; col < found.columnCount(); ++col)
                    rows.append(found.at(r, col));
            }
        }
    }
    return rows;
}

void gridMemory() {
    const db::ResultSet source = sourceRows();
    const int sourceCount = source.rowCount();
    if (sourceCount == 0) {
        bench::printLine(QStringLiteral("  grid memory: the broad searches found no rows"));
        return;
    }
    // Text bytes of the source rows, as the result keeps them (UTF-8).
    qint64 textBytes = 0;
    for (int r = 0; r < sourceCount; ++r)
        for (int col = 0; col < source.columnCount(); ++col) {
            const QVariant v = source.at(r, col);
            if (v.typeId() == QMetaType::QString)
                textBytes += v.toString().toUtf8().size();
            else if (v.typeId() == QMetaType::QByteArray)
                textBytes += v.toByteArray().size();
        }
    db::ResultSet rows;
    rows.setColumns(source.columns());
    for (int r = 0; r < kGridRows; ++r)
        for (int col = 0; col < source.columnCount(); ++col)
            rows.append(source.at(r % sourceCount, col));
    const double gridTextBytes = double(textBytes) * double(kGridRows) / double(sourceCount);

    catalog::StockGridModel model;
    const auto start = std::chrono::steady_clock::now();
    model.setRows(rows);
    const double loadMs = bench::msSince(start);
    const double modelPerRow = double(model.rows().bytes()) / double(model.rowCount());
    const double resultPerRow =
        (double(rows.rowCount()) * double(rows.columnCount()) * 16.0 + gridTextBytes) /
        double(rows.rowCount());
    bench::printLine(QStringLiteral("  grid model, %1 rows (%2 distinct rows of broad searches repeated, %3 "
                                    "columns): %4 bytes per row (aim 250: %5), loaded in %6 ms")
                         .arg(model.rowCount())
                         .arg(sourceCount)
                         .arg(rows.columnCount())
                         .arg(modelPerRow, 0, 'f', 1)
                         .arg(modelPerRow <= 250 ? QStringLiteral("met") : QStringLiteral("MISSED"))
                         .arg(loadMs, 0, 'f', 1));
    bench::printLine(
        QStringLiteral("  the same rows as a ResultSet (cells x 16 + text bytes): %1 bytes per row, "
                       "%2 of it text; the model keeps %3 % of that")
            .arg(resultPerRow, 0, 'f', 1)
            .arg(gridTextBytes / double(rows.rowCount()), 0, 'f', 1)
            .arg(100.0 * modelPerRow / resultPerRow, 0, 'f', 1));
    bench::printLine(
        QStringLiteral("  (the rows repeat %1 distinct rows: text kept once per distinct value stays "
                       "small; 100 000 distinct rows would cost the model more)")
            .arg(sourceCount));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // --no-memory / --memory-only: leave out or run only the grid memory figure.
    bool memory = true, timing = true;
    for (int i = 1; i < argc; ++i) {
        const bool noMemory = std::strcmp(argv[i], "--no-memory") == 0;
        const bool memoryOnly = std::strcmp(argv[i], "--memory-only") == 0;
        if (noMemory || memoryOnly) {
            memory = !noMemory;
            timing = !memoryOnly;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int repeat = bench::repetitions(40, 2);
    testsupport::ScriptedPrompts prompts; // installed while it lives: no window pops up
    qint64 lastLogRow = 0;
    try {
        db::openConnection(bench::openCatalogue(), kConnection);
        g_customer = server::demodata::logins::kDealer;
        lastLogRow = scalar(QStringLiteral("SELECT IFNULL(max(rowid), 0) FROM TB_ARAMA")).toLongLong();
        chooseCases();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup failed: %s\n", e.what());
        return 1;
    }

    g_user.CariKodu = g_customer;
    g_user.KullaniciKodu = g_customer;
    g_user.Plasiyermi = QStringLiteral("H");
    g_user.TerninalNo = server::demodata::logins::kTerminal;
    g_properties = std::make_unique<core::TProperties>();
    catalog::ui::SearchPageContext context;
    context.db = [] { return connection(); };
    context.user = &g_user;
    context.properties = g_properties.get();
    g_page = std::make_unique<catalog::ui::TabArama>(std::move(context));

    if (timing) {
        for (const std::string& name : g_order) {
            Case& c = g_cases.at(name);
            c.rows = liste(c.text).rowCount(); // warms the page cache
            bench::manualTiming(benchmark::RegisterBenchmark(("BM_Direct/" + name).c_str(), BM_Direct, name),
                                repeat);
            bench::manualTiming(benchmark::RegisterBenchmark(("BM_Page/" + name).c_str(), BM_Page, name),
                                repeat);
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();

    if (timing)
        std::fprintf(stderr, "\nSearch page \"Bul\" against %s called directly, %d items, customer %s:\n",
                     qPrintable(g_page->procedureName()), bench::kItemCount, qPrintable(g_customer));
    for (const std::string& name : g_order) {
        const Case& c = g_cases.at(name);
        if (c.direct.empty() || c.page.empty())
            continue;
        const double direct = bench::median(c.direct);
        const double page = bench::median(c.page);
        const double allowed = std::max(1.5 * direct, direct + 5.0);
        bench::printLine(QStringLiteral("  %1 METIN='%2' (%3 rows):")
                             .arg(QString::fromStdString(name), c.text)
                             .arg(c.rows));
        bench::printLine(QStringLiteral("    ") +
                         bench::figureLine(QStringLiteral("ap_Liste direct"), c.direct, 0));
        bench::printLine(
            QStringLiteral("    ") +
            bench::figureLine(QStringLiteral("page actBul (includes the TB_ARAMA log insert)"), c.page, 0));
        bench::printLine(
            QStringLiteral("    ratio of medians %1x, +%2 ms (target at most 1.5x or +5 ms, whichever is "
                           "larger: %3 ms): %4")
                .arg(page / direct, 0, 'f', 2)
                .arg(page - direct, 0, 'f', 2)
                .arg(allowed, 0, 'f', 2)
                .arg(page <= allowed ? QStringLiteral("met") : QStringLiteral("MISSED")));
    }
    if (memory) {
        try {
            gridMemory();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "grid memory failed: %s\n", e.what());
        }
    }
    g_page.reset();
    // The search log rows the page wrote go again, so the cached server does not grow.
    db::Call(connection(), QStringLiteral("DELETE FROM TB_ARAMA WHERE rowid > :N"))
        .bind(QStringLiteral("N"), lastLogRow)
        .execute();
    db::closeConnection(kConnection);
    return 0;
}
