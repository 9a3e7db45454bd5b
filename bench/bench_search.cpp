// The stock list's search (ap_Liste) on a catalogue of a million items with a customer's prices:
// an exact stock code, a code prefix, a fragment from the middle of codes, a rare and a common word
// of the item name, a brand with a main category, and the lists without a text: a main category
// alone, new items alone, one character, two digits, a stock state alone. The search texts are read from the
// generated data, so that each finds a realistic number of rows. Each case prints the median and 95th
// percentile of the call as the program makes it, against its target, and beside it the floor: the
// same rows read by one plain SQLite statement by code from the items and their summary.
//
// SIPARIS_BENCH_DUMP=<file>: writes every row of every case, cell by cell, to the file (the rows of a
// build before and after a change compare with diff).
// SIPARIS_BENCH_CHECK=1: first compares the per-item summary and the first characters of the search
// keys with a full computation from the sources and prints the number of rows that differ.
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/sqlitebackend.h"
#include "server/embeddedserver.h"
#include "server/procedureregistry.h"
#include "server/searchprocedures.h"
#include "server/stockstates.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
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
    QString state;    // STOKDURUM
    bool onlyNew = false;
    int rows = 0;
    std::vector<double> ms;
    std::vector<double> floorMs;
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
        .bind(QStringLiteral(":STOKDURUM"), c.state)
        .bind(QStringLiteral(":KMP"), false)
        .bind(QStringLiteral(":YENI"), c.onlyNew)
        .bind(QStringLiteral(":ISPLASIYER"), false);
    // A slow case on a busy machine is measured, not given up.
    call.setTimeout(600);
    call.open();
    return call;
}

Case& addCase(const char* name, double targetMs, const QString& text, const QString& brand = {},
              const QString& category = {}) {
    g_order.push_back(name);
    Case c;
    c.name = name;
    c.targetMs = targetMs;
    c.text = text;
    c.brand = brand;
    c.category = category;
    return g_cases.emplace(name, std::move(c)).first->second;
}

QString label(const Case& c) {
    return QStringLiteral("METIN='%1' MARKA='%2' ANAGRUP='%3' STOKDURUM='%4' YENI=%5")
        .arg(c.text, c.brand, c.category, c.state)
        .arg(c.onlyNew ? 1 : 0);
}

// The floor of a case: its rows, by code, read with one plain statement from the items and their
// summary through SQLite's C API, each cell made the Qt value the program reads.
double readFloor(const QStringList& codes) {
    static const QByteArray sql =
        "SELECT S.*, O.* FROM json_each(?1) J CROSS JOIN TB_STOKSABIT S ON S.STOK_KODU = J.value "
        "LEFT JOIN TB_STOKDURUM_OZET O ON O.STOK_KODU = S.STOK_KODU ORDER BY J.key";
    sqlite3* handle = db::sqlite::handle(connection());
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr);
    const QByteArray list = QJsonDocument(QJsonArray::fromStringList(codes)).toJson(QJsonDocument::Compact);
    sqlite3_bind_text(st, 1, list.constData(), int(list.size()), SQLITE_STATIC);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int col = 0; col < sqlite3_column_count(st); ++col) {
            if (sqlite3_column_type(st, col) == SQLITE_TEXT)
                sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                         sqlite3_column_bytes(st, col))
                           .size();
            else
                sum += sqlite3_column_double(st, col);
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return bench::msSince(start);
}

QStringList codesOf(const db::Call& call) {
    QStringList codes;
    const int column = call.columnIndex(QStringLiteral("stok_kodu"));
    for (int row = 0; row < call.recordCount(); ++row)
        codes << call.result().at(row, column).toString();
    return codes;
}

// Every row of every case, one line a row, cells apart by tabs.
void dump(const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the dump file");
    QTextStream text(&out);
    for (const std::string& name : g_order) {
        const Case& c = g_cases.at(name);
        const db::Call call = liste(c);
        text << "== " << name.c_str() << ' ' << label(c) << ": " << call.recordCount() << " rows\n";
        for (int row = 0; row < call.recordCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < call.columnCount(); ++col)
                cells << call.columnName(col) + u'=' + call.result().at(row, col).toString();
            text << cells.join(u'\t') << '\n';
        }
    }
}

// A word of four letters or more that more than a thousand names hold: the list fills to its limit.
QString commonWord() {
    db::Call names(connection(), QStringLiteral("SELECT ARAMA_ADI FROM TB_STOKSABIT WHERE AKTIF = 1 "
                                                "ORDER BY rowid LIMIT 200"));
    names.open();
    std::map<QString, int> seen;
    for (; !names.isEof(); names.next())
        for (const QString& w : names.value(0).toString().split(u' ', Qt::SkipEmptyParts))
            if (w.size() >= 4)
                ++seen[w];
    QString best;
    for (const auto& [word, count] : seen)
        if (best.isEmpty() || count > seen[best])
            best = word;
    return best;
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
    addCase("name_word_full", 20, commonWord());

    addCase("brand_category", 20, {}, item.brand, item.category.left(2) + u'%');
    addCase("category_alone", 50, {}, {}, item.category.left(2) + u'%');
    addCase("new_alone", 50, {}).onlyNew = true;
    addCase("one_letter", 50, QStringLiteral("K"));
    addCase("one_digit", 50, QStringLiteral("4"));
    addCase("two_digits", 50, QStringLiteral("40"));
    addCase("state_alone", 100, {}).state = QStringLiteral("S1");
    addCase("rare_state_alone", 100, {}).state = QStringLiteral("S3");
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
        c.floorMs.push_back(readFloor(codesOf(call)));
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = c.rows;
    state.SetLabel(qPrintable(label(c)));
}

// EXPLAIN QUERY PLAN of each of the procedure's statements with the case's values (after one call,
// which makes the temporary tables the statements read).
void printPlan(const Case& c) {
    liste(c);
    sqlite3* handle = db::sqlite::handle(connection());
    const std::map<QByteArray, QString> texts = {{":METIN", c.text},
                                                 {":MARKA", c.brand},
                                                 {":CARIKOD", g_customer},
                                                 {":ANAGRUP", c.category},
                                                 {":STOKDURUM", c.state}};
    std::fprintf(stderr, "\n%s:\n", c.name);
    for (const QByteArray& step :
         server::ProcedureRegistry::builtIn().statements(QStringLiteral("ap_Liste"))) {
        const QByteArray text = "EXPLAIN QUERY PLAN " + step;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
            return;
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const QByteArray name = sqlite3_bind_parameter_name(statement, i);
            const auto found = texts.find(name);
            if (name == ":KMP" || name == ":YENI" || name == ":ISPLASIYER") {
                sqlite3_bind_int(statement, i, name == ":YENI" && c.onlyNew ? 1 : 0);
            } else {
                const QByteArray value = found == texts.end() ? QByteArray() : found->second.toUtf8();
                sqlite3_bind_text(statement, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
        }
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
        if (qEnvironmentVariableIsSet("SIPARIS_BENCH_CHECK")) {
            const auto start = std::chrono::steady_clock::now();
            const int differences = server::stockSummaryDifferences(db::sqlite::handle(connection()));
            std::fprintf(stderr, "summary check: %d rows differ from a full computation (%.1f s)\n",
                         differences, bench::msSince(start) / 1000.0);
            std::fprintf(stderr,
                         "first characters of the search keys: %d rows differ from a full computation\n",
                         server::searchKeyStartDifferences(db::sqlite::handle(connection())));
        }
        chooseCases();
        if (qEnvironmentVariableIsSet("SIPARIS_BENCH_DUMP")) {
            dump(qEnvironmentVariable("SIPARIS_BENCH_DUMP"));
            std::fprintf(stderr, "rows written to %s\n",
                         qPrintable(qEnvironmentVariable("SIPARIS_BENCH_DUMP")));
        }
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
        std::fprintf(stderr, "  %s (%s): %d satır\n", name.c_str(), qPrintable(label(c)), c.rows);
        bench::printLine(
            QStringLiteral("    ") + bench::figureLine(QString::fromLatin1(name.c_str()), c.ms, c.targetMs) +
            QStringLiteral("; floor (plain SQLite, same rows): median %1 ms, p95 %2 ms, x%3")
                .arg(bench::median(c.floorMs), 0, 'f', 2)
                .arg(bench::p95(c.floorMs), 0, 'f', 2)
                .arg(bench::median(c.ms) / std::max(0.001, bench::median(c.floorMs)), 0, 'f', 1));
    }
    db::closeConnection(kConnection);
    return 0;
}
