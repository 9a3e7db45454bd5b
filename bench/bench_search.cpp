// The stock list's search (ap_Liste) on a catalogue of a million items with a customer's prices:
// an exact stock code, a code prefix, a fragment from the middle of codes, a word of the item name
// and a brand with a main category. The search texts are read from the generated data, so that each
// finds a realistic number of rows. Targets: 5 ms for exact codes and prefixes, 20 ms for fragments
// and words (median and 95th percentile of the call as the program makes it).
//
// The demo server takes about 100 s to create; it is kept in bench_search_cache/ next to the
// executable and reused while its schema is the one compiled in.
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/sqlitebackend.h"
#include "server/demodata/demodata.h"
#include "server/embeddedserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace demo = server::demodata;
namespace db = core::db;

namespace {

constexpr int kItemCount = 1000000;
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

// A folder per schema text: a changed schema (an index added) makes a new server.
QString cacheFolder() {
    const server::SchemaDefinition schema = server::SchemaDefinition::builtIn();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(schema.program.toUtf8());
    hash.addData(schema.erp.toUtf8());
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/bench_search_cache/v%1-%2-%3")
               .arg(server::kSchemaVersion)
               .arg(kItemCount)
               .arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

db::ConnectionSettings openServer() {
    const QString folder = cacheFolder();
    db::ConnectionSettings settings;
    settings.programFile = folder + QStringLiteral("/siparis.db");
    settings.erpFile = folder + QStringLiteral("/siparis_erp.db");
    const QString done = folder + QStringLiteral("/tamam");
    const bool reusable = QFile::exists(done) &&
                          server::EmbeddedServer::fileVersion(
                              settings.programFile, QStringLiteral("program")) == server::kSchemaVersion &&
                          server::EmbeddedServer::fileVersion(settings.erpFile, QStringLiteral("erp")) ==
                              server::kSchemaVersion;
    if (!reusable) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::fprintf(stderr, "%d stok kartlık örnek sunucu yazılıyor: %s\n", kItemCount, qPrintable(folder));
        QElapsedTimer clock;
        clock.start();
        demo::Options options;
        options.itemCount = kItemCount;
        demo::createDemoServer(settings.programFile, settings.erpFile, options);
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        std::fprintf(stderr, "örnek sunucu %.1f s'de yazıldı\n", double(clock.elapsed()) / 1000.0);
    }
    return settings;
}

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

QVariant scalar(const QString& query, const QVariantMap& values = {}) {
    db::Call call(connection(), query);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.bind(it.key(), it.value());
    call.open();
    return call.recordCount() > 0 ? call.value(0) : QVariant();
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

// Items whose code search key starts with `prefix`.
int prefixCount(const QString& prefix) {
    return scalar(QStringLiteral(
                      "SELECT count(*) FROM TB_STOKSABIT WHERE ARAMA_KODU >= :K AND ARAMA_KODU < :K || "
                      "char(1114111)"),
                  {{QStringLiteral(":K"), prefix}})
        .toInt();
}

// The search texts, read from the data.
void chooseCases() {
    g_customer =
        scalar(QStringLiteral("SELECT C.CARI_KOD FROM TB_CARISABIT C WHERE EXISTS (SELECT 1 FROM "
                              "VW_CARIFIYAT F WHERE F.CARI_KOD = C.CARI_KOD) ORDER BY C.CARI_KOD LIMIT 1"))
            .toString();
    const int active = scalar(QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE AKTIF = 1")).toInt();
    // An item from the middle of the catalogue.
    db::Call item(connection(),
                  QStringLiteral("SELECT STOK_KODU, ARAMA_KODU, MARKA, ANA_KATEGORI, ARAMA_ADI "
                                 "FROM TB_STOKSABIT WHERE AKTIF = 1 ORDER BY rowid LIMIT 1 OFFSET :N"));
    item.bind(QStringLiteral(":N"), active / 2).open();
    const QString code = item.value(0).toString();
    const QString key = item.value(1).toString();
    addCase("exact_code", 5, code);

    // The longest prefix of the item's code that more than 20 items share.
    QString prefix = key.left(key.size() - 1);
    while (prefix.size() > 2 && prefixCount(prefix) <= 20)
        prefix.chop(1);
    addCase("code_prefix", 5, prefix);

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

    // The word of the item's name (4 letters or more) that the fewest items have.
    QString word;
    int wordCount = 0;
    for (const QString& w : item.value(4).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (w.size() < 4)
            continue;
        const int count =
            scalar(QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE instr(ARAMA_ADI, :W) > 0"),
                   {{QStringLiteral(":W"), w}})
                .toInt();
        if (word.isEmpty() || count < wordCount) {
            word = w;
            wordCount = count;
        }
    }
    addCase("name_word", 20, word);

    addCase("brand_category", 0, {}, item.value(2).toString(), item.value(3).toString().left(2) + u'%');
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
    QFile file(QStringLiteral(":/sql/procedures/ap_Liste.sql"));
    file.open(QIODevice::ReadOnly);
    const QByteArray text = "EXPLAIN QUERY PLAN " + file.readAll();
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

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double rank = p * double(values.size() - 1);
    const auto low = std::size_t(rank);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - double(low));
}

double p95(const std::vector<double>& v) {
    return percentile(v, 0.95);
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
        db::openConnection(openServer(), kConnection);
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
        const int repetitions = qEnvironmentVariableIsSet("SIPARIS_BENCH_REPEAT")
                                    ? qMax(2, qEnvironmentVariableIntValue("SIPARIS_BENCH_REPEAT"))
                                    : 40;
        for (const std::string& name : g_order) {
            Case& c = g_cases.at(name);
            c.rows = liste(c).recordCount(); // warms the page cache
            benchmark::RegisterBenchmark(("BM_Liste/" + name).c_str(), BM_Liste, name)
                ->Iterations(1)
                ->Repetitions(repetitions)
                ->ComputeStatistics("p95", p95)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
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
        for (const auto& [figure, p] : {std::pair{"median", 0.5}, std::pair{"p95", 0.95}}) {
            const double ms = percentile(c.ms, p);
            if (c.targetMs > 0)
                std::fprintf(stderr, "    %-15s %-6s %8.2f ms  hedef %4.0f ms  %s\n", name.c_str(), figure,
                             ms, c.targetMs, ms <= c.targetMs ? "tamam" : "ASILDI");
            else
                std::fprintf(stderr, "    %-15s %-6s %8.2f ms  (hedef yok)\n", name.c_str(), figure, ms);
        }
    }
    db::closeConnection(kConnection);
    return 0;
}
