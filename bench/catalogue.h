#pragma once

// The demo catalogue of a million items with customer prices that the benchmarks run on, and the
// figures they print.
//
// The demo server takes a few minutes to write; it is kept in bench_search_cache/ next to the
// executable (every benchmark of the build folder finds the same files) and reused while its schema
// is the one compiled in: a folder per schema version and schema text, so a changed schema makes a
// new server.

#include "core/db/settings.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace bench {

inline constexpr int kItemCount = 1000000;

// The cache folder of the build's schema.
QString cacheFolder();

// The settings of the cached catalogue, written first when the folder has no complete server of the
// current schema. Installs the embedded server's procedures. Raises DbError when writing fails.
core::db::ConnectionSettings openCatalogue();

// A statement with named values on the benchmark's connection: the rows changed, or the first column of
// the first row (invalid when there is none).
int execute(const QSqlDatabase& db, const QString& text, const QVariantMap& values = {});
QVariant scalar(const QSqlDatabase& db, const QString& text, const QVariantMap& values = {});
double msSince(std::chrono::steady_clock::time_point start);

// An active item from the middle of the catalogue and the search texts made from it: its code, the
// longest prefix of its code search key that more than 20 items share, and the word of its name
// (4 letters or more) that the fewest names hold.
struct SearchSample {
    QString code;
    QString key;
    QString brand;
    QString category;
    QString prefix;
    QString word;
};
SearchSample middleItem(const QSqlDatabase& db);

// The p-quantile (0..1) of the values, interpolated between neighbours; 0 for none.
double percentile(std::vector<double> values, double p);
double median(const std::vector<double>& values);
double p95(const std::vector<double>& values);

// Runs of each case: SIPARIS_BENCH_REPEAT when set (at least `least`), else the default.
int repetitions(int byDefault, int least = 2);

// A case timed by hand, one call an iteration, reported as its aggregates with a 95th percentile.
benchmark::internal::Benchmark* manualTiming(benchmark::internal::Benchmark* b, int repetitions);

// One figure line: "<what>: median 31.2 ms, p95 35.0 ms (target 50 ms: met)". targetMs 0: no target.
QString figureLine(const QString& what, const std::vector<double>& ms, double targetMs);
// Prints a line to stderr (the benchmark's own table goes to stdout).
void printLine(const QString& line);

} // namespace bench
