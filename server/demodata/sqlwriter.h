#pragma once

#include <QByteArray>
#include <QString>
#include <QStringBuilder>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server::demodata {

// A NULL value for Insert::row.
struct Null {};

// One prepared INSERT into a table, run once per row with the values in the order of the columns.
// The demo data writes hundreds of thousands of rows; binding by position on a statement prepared
// once is what keeps that fast.
class Insert {
public:
    Insert(sqlite3* db, const char* table, std::initializer_list<const char*> columns);
    ~Insert();
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    template <typename... Values> void row(const Values&... values) {
        checkCount(static_cast<int>(sizeof...(Values)));
        int index = 0;
        (bind(++index, values), ...);
        step();
    }

    // The last row's rowid (the value of an INTEGER PRIMARY KEY AUTOINCREMENT column).
    std::int64_t lastId() const;
    std::int64_t rows() const { return m_rows; }

private:
    void bind(int index, const QString& value);
    template <typename A, typename B> void bind(int index, const QStringBuilder<A, B>& value) {
        bind(index, QString(value));
    }
    void bind(int index, const char* value);
    template <std::integral T> void bind(int index, T value) {
        bindInteger(index, static_cast<std::int64_t>(value));
    }
    void bindInteger(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, const QByteArray& blob);
    void bind(int index, Null);
    void bind(int index, const std::optional<double>& value);
    void bind(int index, const std::optional<QString>& value);
    void checkCount(int count) const;
    void step();

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    QString m_text;
    int m_columns = 0;
    std::int64_t m_rows = 0;
};

// One prepared query run again and again with new text parameters; the first row's columns are read
// as numbers.
class Lookup {
public:
    Lookup(sqlite3* db, const QString& sql);
    ~Lookup();
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    // False when the query yields no row.
    bool run(const QString& first, const QString& second);
    double number(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    QString m_text;
};

// Takes the indexes of big tables off while they are loaded and builds them again afterwards: one
// sort per index instead of a seek into it for every row. Tables are named with their schema where it
// is not main ("erp.TBLSTHAR"). Keys of primary keys stay, so look-ups by key keep working.
class DeferredIndexes {
public:
    DeferredIndexes(sqlite3* db, std::initializer_list<const char*> tables);
    DeferredIndexes(const DeferredIndexes&) = delete;
    DeferredIndexes& operator=(const DeferredIndexes&) = delete;
    // Builds every index again; DbError when one cannot be (a unique index over duplicates).
    void restore();

private:
    struct Index {
        QString schema;
        QString name;
        QString sql;
    };
    sqlite3* m_db;
    std::vector<Index> m_indexes;
};

// Runs statements without parameters; DbError when one fails.
void execute(sqlite3* db, const QString& sql);
// The first column of the first row of a query as an integer (0 when there is no row).
std::int64_t scalar(sqlite3* db, const QString& sql);
// The journal mode of an attached schema ("main", "erp").
QString journalMode(sqlite3* db, const QString& schema);
// Sets the journal mode of a schema. SQLite answers a change it cannot make (another connection
// reading the file) with the old mode and no error: that is a DbError here.
void setJournalMode(sqlite3* db, const QString& schema, const QString& mode);

// BEGIN on creation, COMMIT by commit(), ROLLBACK when left without a commit.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* m_db;
    bool m_open = true;
};

} // namespace server::demodata
