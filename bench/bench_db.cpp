// A call through the data access layer against the same statement through SQLite's C API, on the
// same data: a 1 000-row result of ten columns read to the last cell. Both produce the values a Qt
// program works with (QString, qint64, double); the data access layer adds the statement rewriting,
// named binding, the command deadline and reading by column name.
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/sqlitebackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

using namespace core::db;

namespace {

constexpr int kItems = 100000;
constexpr int kRows = 1000;

const QString kStatement = QStringLiteral(
    "SELECT STOK_KODU, STOK_ADI, MARKA, GRUP, BIRIM, FIYAT, ISKONTO, BAKIYE, ASGARI, GUNCELLEME "
    "FROM TB_STOK WITH (NOLOCK) WHERE NO BETWEEN :ILK AND :SON ORDER BY NO");
// Names as callers write them: literals.
const QString kColumns[] = {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("MARKA"),
                            QStringLiteral("GRUP"), QStringLiteral("BIRIM")};

struct Data {
    QTemporaryDir dir;
    ConnectionSettings settings;
    QSqlDatabase db;
    sqlite3* raw = nullptr;

    Data() {
        settings.programFile = dir.filePath("bench.db");
        settings.erpFile = dir.filePath("bench_erp.db");
        for (const QString& f : {settings.programFile, settings.erpFile}) {
            QFile file(f);
            file.open(QIODevice::WriteOnly);
        }
        db = openConnection(settings, "bench");
        sqlite3* h = sqlite::handle(db);
        sqlite::execute(
            h, "CREATE TABLE TB_STOK (NO INTEGER PRIMARY KEY, STOK_KODU TEXT COLLATE TURKCE, STOK_ADI TEXT, "
               "MARKA TEXT, GRUP TEXT, BIRIM TEXT, FIYAT REAL, ISKONTO REAL, BAKIYE INTEGER, ASGARI "
               "INTEGER, GUNCELLEME TEXT)");
        sqlite::execute(h, "BEGIN");
        const QByteArray insert(
            "INSERT INTO TB_STOK VALUES (:NO, :KOD, :AD, :MARKA, :GRUP, 'ADET', :FIYAT, 12.5, "
            ":BAKIYE, 5, '2024-05-06 07:08:09')");
        for (int i = 0; i < kItems; ++i) {
            int offset = 0;
            sqlite::Statement st(h, insert, offset);
            st.bindByName({{"NO", i},
                           {"KOD", QStringLiteral("W%1/%2").arg(i).arg(i % 7)},
                           {"AD", QStringLiteral("Yağ filtresi Şanzıman %1 İç Gövde").arg(i)},
                           {"MARKA", QStringLiteral("MARKA%1").arg(i % 40)},
                           {"GRUP", QStringLiteral("FİLTRE")},
                           {"FIYAT", 100.0 + i * 0.25},
                           {"BAKIYE", i % 17}},
                          false, nullptr);
            st.run(nullptr);
        }
        sqlite::execute(h, "COMMIT");
        // A plain handle opened as Qt's driver opens its own (no mutex: one thread uses it).
        sqlite3_open_v2(QFile::encodeName(settings.programFile).constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    ~Data() {
        sqlite3_close_v2(raw);
        db = QSqlDatabase();
        closeConnection("bench");
    }
};

Data* data = nullptr;
constexpr int kFirst = 50000;

// Each reader returns a checksum of what it read, so that nothing can be left out.
double readByName() {
    Call call(data->db, kStatement);
    call.bind(":ILK", kFirst).bind(":SON", kFirst + kRows - 1).open();
    double sum = 0;
    for (; !call.isEof(); call.next()) {
        for (const QString& column : kColumns)
            sum += call.field(column).asString().size();
        sum +=
            call.field(QStringLiteral("FIYAT")).asFloat() + call.field(QStringLiteral("ISKONTO")).asFloat();
        sum += call.field(QStringLiteral("BAKIYE")).asLargeInt() +
               call.field(QStringLiteral("ASGARI")).asLargeInt();
        sum += call.field(QStringLiteral("GUNCELLEME")).asString().size();
    }
    return call.recordCount() == kRows ? sum : -1;
}

double readByPosition() {
    Call call(data->db, kStatement);
    call.bind(":ILK", kFirst).bind(":SON", kFirst + kRows - 1).open();
    const ResultSet& rows = call.result();
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < 5; ++c)
            sum += rows.field(r, c).asString().size();
        sum += rows.field(r, 5).asFloat() + rows.field(r, 6).asFloat() + rows.field(r, 7).asLargeInt() +
               rows.field(r, 8).asLargeInt();
        sum += rows.field(r, 9).asString().size();
    }
    return rows.rowCount() == kRows ? sum : -1;
}

// The same statement in SQLite's words, prepared, bound and read with the C API into the same Qt
// values.
double readRaw() {
    static const QByteArray sql =
        "SELECT STOK_KODU, STOK_ADI, MARKA, GRUP, BIRIM, FIYAT, ISKONTO, BAKIYE, ASGARI, "
        "GUNCELLEME FROM TB_STOK WHERE NO BETWEEN ?1 AND ?2 ORDER BY NO";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(data->raw, sql.constData(), int(sql.size()), &st, nullptr);
    sqlite3_bind_int(st, 1, kFirst);
    sqlite3_bind_int(st, 2, kFirst + kRows - 1);
    double sum = 0;
    int rows = 0;
    auto text = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < 5; ++c)
            sum += text(c).size();
        sum += sqlite3_column_double(st, 5) + sqlite3_column_double(st, 6) +
               double(sqlite3_column_int64(st, 7)) + double(sqlite3_column_int64(st, 8));
        sum += text(9).size();
    }
    sqlite3_finalize(st);
    return rows == kRows ? sum : -1;
}

template <double (*read)()> void run(benchmark::State& state) {
    for (auto _ : state) {
        const double sum = read();
        if (sum < 0)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
}

void RawSqlite(benchmark::State& state) {
    run<readRaw>(state);
}
void CallByName(benchmark::State& state) {
    run<readByName>(state);
}
void CallByPosition(benchmark::State& state) {
    run<readByPosition>(state);
}

BENCHMARK(RawSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(CallByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(CallByPosition)->Unit(benchmark::kMicrosecond);

// The ratio is measured with the readers taking turns, so that a busy machine slows all of them
// alike; each figure is the median of many turns.
double medianMicroseconds(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void printRatios() {
    constexpr int turns = 301;
    std::vector<double> raw, byName, byPosition;
    // The thread's own CPU time where the system offers it, so that other programs running on the
    // machine do not count; elsewhere (Windows) the steady clock, where they do.
#ifdef CLOCK_THREAD_CPUTIME_ID
    const char* measure = "CPU time";
#else
    const char* measure = "wall time";
#endif
    auto cpuMicroseconds = [] {
#ifdef CLOCK_THREAD_CPUTIME_ID
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
#else
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
#endif
    };
    auto time = [&](double (*read)(), std::vector<double>& into) {
        const double start = cpuMicroseconds();
        benchmark::DoNotOptimize(read());
        into.push_back(cpuMicroseconds() - start);
    };
    for (int i = 0; i < turns; ++i) {
        time(readRaw, raw);
        time(readByName, byName);
        time(readByPosition, byPosition);
    }
    const double base = medianMicroseconds(raw);
    std::printf("\n1 000-row result, ten columns, against the sqlite3 C API (median %s of %d turns, "
                "target <= 1.20x):\n",
                measure, turns);
    std::printf("  RawSqlite        %8.0f us\n", base);
    std::printf("  CallByName       %8.0f us  %.2fx\n", medianMicroseconds(byName),
                medianMicroseconds(byName) / base);
    std::printf("  CallByPosition   %8.0f us  %.2fx\n", medianMicroseconds(byPosition),
                medianMicroseconds(byPosition) / base);
    std::printf("  by name against by position: %.2fx (target <= 1.20x)\n",
                medianMicroseconds(byName) / medianMicroseconds(byPosition));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Data shared;
    data = &shared;
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    benchmark::Shutdown();
    data = nullptr;
    return 0;
}
