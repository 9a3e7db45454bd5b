// Creation of the demo embedded server (schema, demo data, both files) at the demo size and at a
// million stock items, with the files it leaves. The figure it is held against: SQLite's C API
// writing the same number of rows into one plain table (no index, no trigger, one short text and a
// number per row) in one transaction on this machine, measured in the same run.
#include "server/demodata/demodata.h"
#include "server/embeddedserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace demo = server::demodata;

namespace {

double megabytes(const QString& file) {
    return double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

// Seconds SQLite's C API takes to write `rows` rows into one plain table of a new file.
double plainInsertSeconds(const QString& folder, std::int64_t rows) {
    const QString file = folder + QStringLiteral("/plain.db");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; CREATE TABLE T (A INTEGER PRIMARY "
                 "KEY, B TEXT, C REAL)",
                 nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T (A, B, C) VALUES (?, ?, ?)", -1, &insert, nullptr);
    char text[32];
    for (std::int64_t i = 0; i < rows; ++i) {
        const int length = std::snprintf(text, sizeof text, "KOD-%lld", static_cast<long long>(i));
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, text, length, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, double(i) * 0.5);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    QFile::remove(file);
    return seconds;
}

void BM_CreateDemoServer(benchmark::State& state) {
    demo::Options options;
    options.itemCount = int(state.range(0));
    const QString base = qEnvironmentVariable("SIPARIS_BENCH_DIR", QDir::tempPath());
    demo::Summary summary;
    double programMb = 0;
    double erpMb = 0;
    double plainSeconds = 0;
    double seconds = 0;
    std::map<QString, double> steps; // seconds per step of the last run
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(base + QStringLiteral("/ornekveri-XXXXXX"));
        const QString program = dir.filePath(QStringLiteral("siparis.db"));
        const QString erp = dir.filePath(QStringLiteral("siparis_erp.db"));
        steps.clear();
        QElapsedTimer clock;
        QString step;
        qint64 stepStart = 0;
        const demo::Progress progress = [&](int, const QString& text) {
            if (text == step)
                return;
            if (!step.isEmpty())
                steps[step] += double(clock.elapsed() - stepStart) / 1000.0;
            step = text;
            stepStart = clock.elapsed();
        };
        state.ResumeTiming();

        clock.start();
        summary = demo::createDemoServer(program, erp, options, progress);
        seconds = double(clock.elapsed()) / 1000.0;

        state.PauseTiming();
        programMb = megabytes(program);
        erpMb = megabytes(erp);
        plainSeconds = plainInsertSeconds(dir.path(), summary.totalRows());
        state.ResumeTiming();
    }
    state.counters["items"] = double(options.itemCount);
    state.counters["rows"] = double(summary.totalRows());
    state.counters["program_MB"] = programMb;
    state.counters["erp_MB"] = erpMb;
    state.counters["rows_per_s"] = double(summary.totalRows()) / seconds;
    state.counters["x_plain_insert"] = seconds / plainSeconds;
    std::fprintf(stderr,
                 "\n%d stok kartı: %.1f s, %lld satır; program dosyası %.1f MB, ERP dosyası %.1f MB; "
                 "aynı sayıda satırın düz tabloya yazılması %.1f s (oran %.1f)\n",
                 options.itemCount, seconds, static_cast<long long>(summary.totalRows()), programMb, erpMb,
                 plainSeconds, seconds / plainSeconds);
    for (const auto& [name, spent] : steps)
        std::fprintf(stderr, "    %s %7.1f s\n", qPrintable(name.leftJustified(56, u'.')), spent);
}

} // namespace

BENCHMARK(BM_CreateDemoServer)
    ->Arg(demo::kDefaultItemCount)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_CreateDemoServer)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the picture plug-ins load through it
    server::registerEmbeddedServer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
