// The stock list's search (ap_Liste) on a catalogue of a million items with a customer's prices:
// an exact stock code, a code prefix, a fragment from the middle of codes, a word of the item name
// and a brand with a main category. The search texts are read from the generated data, so that each
// finds a realistic number of rows. Targets: 5 ms for exact codes and prefixes, 20 ms for fragments
// and words (median and 95th percentile of the call as the program makes it).
//
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/sqlitebackend.h"
#include "server/embeddedserver.h"
#include "server/procedureregistry.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace db = core::db;

namespace {

using bench::kItemCount;
const QString kConnection = QStringLiteral("bench_search");
const QString kListe =
    QStringLiteral("EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,"
                   ":ARACMODEL,:MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER");

struct Case {
    const char* name;
    double targetMs;  // 0: none
    QString text;     // METIN
    QString brand;    // MARKA
    QString category; // ANAGRUP
    int rows = 0;
    std::vector<double> ms;
};

QString g_customer;
std::map<std::string, Case> g_cases;
std::vector<std::string> g_order;

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

QVariant scalar(const QString& query, const QVariantMap& values = {}) {
    return bench::scalar(connection(), query, values);
}

db::Call liste(const Case& c) {
    db::Call call(connection(), kListe);
    call.bind(QStringLiteral(":METIN"), c.text)
        .bind(QStringLiteral(":MARKA"), c.brand)
        .bind(QStringLiteral(":CARIKOD"), g_customer)
        .bind(QStringLiteral(":ANAGRUP"), c.category)
        .bind(QStringLiteral(":ALTGRUP1"), QString())
        .bind(QStringLiteral(":ALTGRUP2"), QString())
        .bind(QStringLiteral(":ARACMARKA"), QString())
        .bind(QStringLiteral(":ARACMODEL"), QString())
        .bind(QStringLiteral(":MUADIL"), QString())
        .bind(QStringLiteral(":TAMAMLAYICI"), QString())
        .bind(QStringLiteral(":STOKDURUM"), QString())
        .bind(QStringLiteral(":KMP"), false)
        .bind(QStringLiteral(":YENI"), false)
        .bind(QStringLiteral(":ISPLASIYER"), false);
    call.open();
    return call;
}

void addCase(const char* name, double targetMs, const QString& text, const QString& brand = {},
             const QString& category = {}) {
    g_order.push_back(name);
    Case c;
    c.name = name;
    c.targetMs = targetMs;
    c.text = text;
    c.brand = brand;
    c.category = category;
    g_cases.emplace(name, std::move(c));
}

// The search texts, read from the data.
void chooseCases() {
    g_customer =
        scalar(QStringLiteral("SELECT C.CARI_KOD FROM TB_CARISABIT C WHERE EXISTS (SELECT 1 FROM "
                              "VW_CARIFIYAT F WHERE F.CARI_KOD = C.CARI_KOD) ORDER BY C.CARI_KOD LIMIT 1"))
            .toString();
    const int active = scalar(QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE AKTIF = 1")).toInt();
    const bench::SearchSample item = bench::middleItem(connection());
    const QString key = item.key;
    addCase("exact_code", 5, item.code);
    addCase("code_prefix", 5, item.prefix);

    // Three or four characters from the middle of an item's code that find some rows, not a full list
    // (the fragment matches as the start of other codes and numbers and inside names).
    db::Call keys(connection(), QStringLiteral("SELECT ARAMA_KODU FROM TB_STOKSABIT WHERE AKTIF = 1 AND "
                                               "length(ARAMA_KODU) >= 7 ORDER BY rowid LIMIT 20 OFFSET :N"));
    keys.bind(QStringLiteral(":N"), active / 3).open();
    QString fragment;
    for (; !keys.isEof() && fragment.isEmpty(); keys.next()) {
        const QString k = keys.value(0).toString();
        for (int length : {3, 4}) {
            Case probe;
            probe.text = k.mid(k.size() / 2 - 1, length);
            const int rows = liste(probe).recordCount();
            if (rows >= 10 && rows <= 300) {
                fragment = probe.text;
                break;
            }
        }
    }
    if (fragment.isEmpty())
        fragment = key.mid(key.size() / 2 - 1, 3);
    addCase("code_fragment", 20, fragment);

    addCase("name_word", 20, item.word);

    addCase("brand_category", 0, {}, item.brand, item.category.left(2) + u'%');
}

void BM_Liste(benchmark::State& state, const std::string& name) {
    Case& c = g_cases.at(name);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const db::Call call = liste(c);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        c.rows = call.recordCount();
        c.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = c.rows;
    state.SetLabel(
        qPrintable(QStringLiteral("METIN='%1' MARKA='%2' ANAGRUP='%3'").arg(c.text, c.brand, c.category)));
}

// EXPLAIN QUERY PLAN of the procedure's statement with the case's values.
void printPlan(const Case& c) {
    const QByteArray text =
        "EXPLAIN QUERY PLAN " +
        server::ProcedureRegistry::builtIn().statements(QStringLiteral("ap_Liste")).value(0);
    sqlite3* handle = db::sqlite::handle(connection());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
        return;
    }
    const std::map<QByteArray, QString> texts = {
        {":METIN", c.text}, {":MARKA", c.brand}, {":CARIKOD", g_customer}, {":ANAGRUP", c.category}};
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
        const QByteArray name = sqlite3_bind_parameter_name(statement, i);
        const auto found = texts.find(name);
        if (name == ":KMP" || name == ":YENI" || name == ":ISPLASIYER") {
            sqlite3_bind_int(statement, i, 0);
        } else {
            const QByteArray value = found == texts.end() ? QByteArray() : found->second.toUtf8();
            sqlite3_bind_text(statement, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
    }
    std::fprintf(stderr, "\n%s:\n", c.name);
    std::map<int, int> depth;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int id = sqlite3_column_int(statement, 0);
        const int parent = sqlite3_column_int(statement, 1);
        depth[id] = depth[parent] + 1;
        std::fprintf(stderr, "%*s%s\n", 2 * depth[id], "",
                     reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    }
    sqlite3_finalize(statement);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    server::registerEmbeddedServer();
    // --plan: the query plan of each case instead of the measurement.
    bool plan = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plan") == 0) {
            plan = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    try {
        db::openConnection(bench::openCatalogue(), kConnection);
        // SIPARIS_BENCH_CACHE_MB: SQLite page cache of the connection for a comparison (default: the
        // connection's own setting).
        if (qEnvironmentVariableIsSet("SIPARIS_BENCH_CACHE_MB")) {
            const QByteArray pragma =
                "PRAGMA main.cache_size = -" +
                QByteArray::number(qEnvironmentVariableIntValue("SIPARIS_BENCH_CACHE_MB") * 1024) +
                "; PRAGMA erp.cache_size = -" +
                QByteArray::number(qEnvironmentVariableIntValue("SIPARIS_BENCH_CACHE_MB") * 1024);
            sqlite3_exec(db::sqlite::handle(connection()), pragma.constData(), nullptr, nullptr, nullptr);
        }
        chooseCases();
        if (plan) {
            for (const std::string& name : g_order)
                printPlan(g_cases.at(name));
            db::closeConnection(kConnection);
            return 0;
        }
        // SIPARIS_BENCH_REPEAT: calls per case (40); a slow search is measured fewer times.
        const int repetitions = bench::repetitions(40, 2);
        for (const std::string& name : g_order) {
            Case& c = g_cases.at(name);
            c.rows = liste(c).recordCount(); // warms the page cache
            bench::manualTiming(benchmark::RegisterBenchmark(("BM_Liste/" + name).c_str(), BM_Liste, name),
                                repetitions);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hazırlık başarısız: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::fprintf(stderr, "\nap_Liste, %d stok kartı, cari %s:\n", kItemCount, qPrintable(g_customer));
    for (const std::string& name : g_order) {
        const Case& c = g_cases.at(name);
        if (c.ms.empty())
            continue;
        std::fprintf(
            stderr, "  %s (%s): %d satır\n", name.c_str(),
            qPrintable(QStringLiteral("METIN='%1' MARKA='%2' ANAGRUP='%3'").arg(c.text, c.brand, c.category)),
            c.rows);
        bench::printLine(QStringLiteral("    ") +
                         bench::figureLine(QString::fromLatin1(name.c_str()), c.ms, c.targetMs));
    }
    db::closeConnection(kConnection);
    return 0;
}
