/*
 * Builds the benchmark catalogue once and reuses it, and supplies the helpers the benchmarks
 * share. openCatalogue takes its folder from cacheFolder and writes a demo server there unless the
 * folder already holds a complete one of the compiled schema version. The statement helpers bind
 * every entry of a value map before running. middleItem picks its search texts from an item in the
 * middle of the active rows. percentile backs both the printed figure lines and the p95 statistic
 * handed to the benchmark library.
 */
#include "catalogue.h"

#include "core/db/call.h"
#include "server/demodata/demodata.h"
#include "server/embeddedserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace bench {

// Hashing the schema text means a changed schema gives a new folder name even at the same version:
// v<version>-1000000-<first 12 hex digits of the SHA-1>.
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

core::db::ConnectionSettings openCatalogue() {
    server::registerEmbeddedServer();
    const QString folder = cacheFolder();
    core::db::ConnectionSettings settings;
    settings.programFile = folder + QStringLiteral("/siparis.db");
    settings.erpFile = folder + QStringLiteral("/siparis_erp.db");
    // Written last: a folder without it holds a server whose writing was cut short.
    const QString done = folder + QStringLiteral("/tamam");
    // Reuse needs all three checks to pass: the marker exists and both files report the compiled
    // schema version. Any failure discards the whole folder.
    const bool reusable = QFile::exists(done) &&
                          server::EmbeddedServer::fileVersion(
                              settings.programFile, QStringLiteral("program")) == server::kSchemaVersion &&
                          server::EmbeddedServer::fileVersion(settings.erpFile, QStringLiteral("erp")) ==
                              server::kSchemaVersion;
    if (!reusable) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::fprintf(stderr, "writing the demo server of %d items: %s\n", kItemCount, qPrintable(folder));
        QElapsedTimer clock;
        clock.start();
        server::demodata::Options options;
        options.itemCount = kItemCount;
        server::demodata::createDemoServer(settings.programFile, settings.erpFile, options);
        // The marker is created only after createDemoServer has returned, so a run cut short while
        // writing leaves a folder that the next call rebuilds.
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        std::fprintf(stderr, "demo server written in %.1f s\n", double(clock.elapsed()) / 1000.0);
    }
    return settings;
}

// Takes the vector by value so that sorting leaves the caller's timings in order. For
// {10,20,30,40,50} and p 0.95, rank is 3.8, low 3, high 4, giving 40 + 10*0.8 = 48.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double rank = p * double(values.size() - 1);
    const auto low = std::size_t(rank);
    // The min keeps high in range when rank falls on the last index, such as p 1 or a single
    // value, where high's weight is 0.
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - double(low));
}

double median(const std::vector<double>& values) {
    return percentile(values, 0.5);
}

double p95(const std::vector<double>& values) {
    return percentile(values, 0.95);
}

QString figureLine(const QString& what, const std::vector<double>& ms, double targetMs) {
    QString line = QStringLiteral("%1: median %2 ms, p95 %3 ms")
                       .arg(what)
                       .arg(median(ms), 0, 'f', 2)
                       .arg(p95(ms), 0, 'f', 2);
    // The verdict tests p95 before the median. For median 40 and p95 60 against a 50 ms target,
    // the line reads "median met, p95 over".
    if (targetMs > 0)
        line += QStringLiteral(" (target %1 ms: %2)")
                    .arg(targetMs, 0, 'g', 4)
                    .arg(p95(ms) <= targetMs      ? QStringLiteral("met")
                         : median(ms) <= targetMs ? QStringLiteral("median met, p95 over")
                                                  : QStringLiteral("MISSED"));
    line += QStringLiteral(" [%1 runs]").arg(ms.size());
    return line;
}

void printLine(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

int execute(const QSqlDatabase& db, const QString& text, const QVariantMap& values) {
    core::db::Call call(db, text);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.bind(it.key(), it.value());
    return call.execute();
}

QVariant scalar(const QSqlDatabase& db, const QString& text, const QVariantMap& values) {
    core::db::Call call(db, text);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.bind(it.key(), it.value());
    call.open();
    // An empty result gives an invalid QVariant, which toInt reads as 0 in the count queries
    // below.
    return call.isEof() ? QVariant() : call.value(0);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes the row at offset active/2 among active rows in rowid order; with 1000 active items that
// is the 501st.
SearchSample middleItem(const QSqlDatabase& db) {
    const int active =
        scalar(db, QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE AKTIF = 1")).toInt();
    core::db::Call item(db,
                        QStringLiteral("SELECT STOK_KODU, ARAMA_KODU, MARKA, ANA_KATEGORI, ARAMA_ADI "
                                       "FROM TB_STOKSABIT WHERE AKTIF = 1 ORDER BY rowid LIMIT 1 OFFSET :N"));
    item.bind(QStringLiteral(":N"), active / 2).open();
    SearchSample sample;
    sample.code = item.value(0).toString();
    sample.key = item.value(1).toString();
    sample.brand = item.value(2).toString();
    sample.category = item.value(3).toString();

    const auto prefixCount = [&db](const QString& prefix) {
        return scalar(
                   db,
                   QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE ARAMA_KODU >= :K AND ARAMA_KODU < "
                                  ":K || char(1114111)"),
                   {{QStringLiteral(":K"), prefix}})
            .toInt();
    };
    // The loop shortens the prefix while 20 or fewer items share it, but never below 2 characters.
    // A key ABCDEF starts at ABCDE; if only 5 items match it, ABCD is tried next.
    sample.prefix = sample.key.left(sample.key.size() - 1);
    while (sample.prefix.size() > 2 && prefixCount(sample.prefix) <= 20)
        sample.prefix.chop(1);

    int wordCount = 0;
    // Only words of 4 or more characters count. The first such word takes the slot, and a later
    // one replaces it only with strictly fewer matching names, so on a tie the earlier word stays.
    for (const QString& w : item.value(4).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (w.size() < 4)
            continue;
        const int count =
            scalar(db, QStringLiteral("SELECT count(*) FROM TB_STOKSABIT WHERE instr(ARAMA_ADI, :W) > 0"),
                   {{QStringLiteral(":W"), w}})
                .toInt();
        if (sample.word.isEmpty() || count < wordCount) {
            sample.word = w;
            wordCount = count;
        }
    }
    return sample;
}

// With SIPARIS_BENCH_REPEAT=1 and least 2 the result is 2. An unparsable value reads 0 and is also
// raised to least.
int repetitions(int byDefault, int least) {
    return qEnvironmentVariableIsSet("SIPARIS_BENCH_REPEAT")
               ? qMax(least, qEnvironmentVariableIntValue("SIPARIS_BENCH_REPEAT"))
               : byDefault;
}

// Each repetition is one call that the case times itself. Only the aggregates are reported, in
// milliseconds, including the p95 from this file.
benchmark::internal::Benchmark* manualTiming(benchmark::internal::Benchmark* b, int repetitions) {
    return b->Iterations(1)
        ->Repetitions(repetitions)
        ->ComputeStatistics("p95", p95)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
