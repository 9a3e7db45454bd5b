#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QSqlDatabase;
struct sqlite3;

// Demo data of the embedded server: a car-parts catalogue with prices, stock, customers, salesmen,
// orders and the ERP company's documents, made up from a fixed seed so that the same size always
// gives the same data.
namespace server::demodata {

inline constexpr int kDefaultItemCount = 20000;
inline constexpr std::uint64_t kDefaultSeed = 0x56454C4D4152ull;

struct Options {
    // Rows of the program's stock master (TB_STOKSABIT), "_K" variants included. Customers,
    // salesmen and documents grow with it.
    int itemCount = kDefaultItemCount;
    // The day the data is built around: campaigns run around it, invoices fall due around it,
    // waiting orders were placed on it. Every date of the data follows from it.
    QDate today = QDate::currentDate();
    std::uint64_t seed = kDefaultSeed;
};

// Long work reports how far it is (0..100) and what it is writing.
using Progress = std::function<void(int percent, const QString& step)>;

struct TableVolume {
    QString table; // "erp.TBLSTHAR" for the ERP company's tables
    std::int64_t rows = 0;
};

struct Summary {
    std::vector<TableVolume> tables; // every table the data wrote, in the order written
    std::int64_t elapsedMs = 0;
    std::int64_t rows(const QString& table) const;
    std::int64_t totalRows() const;
};

// Fills a freshly created embedded server. `db` is a program connection with the ERP company file
// attached as schema "erp" and the server's functions (TURKCE) installed. The tables must be empty.
// Raises core::db::DbError; the files are then unusable and should be removed.
Summary fill(sqlite3* db, const Options& options = {}, const Progress& progress = {});
Summary fill(const QSqlDatabase& db, const Options& options = {}, const Progress& progress = {});

// Creates a new embedded server in the two files (see server::EmbeddedServer) and fills it. The files
// must be missing or empty. When anything fails, the files this call made are removed again and the
// DbError is raised.
Summary createDemoServer(const QString& programFile, const QString& erpFile, const Options& options = {},
                         const Progress& progress = {});

// A search key as the server keeps it in the ARAMA_* columns: Turkish upper case reduced to plain
// Latin letters, every character other than a letter or a digit removed.
QString searchKey(const QString& text);
// The same for a name: its words stay apart by one blank.
QString searchWords(const QString& text);

} // namespace server::demodata
