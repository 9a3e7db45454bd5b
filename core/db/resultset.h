#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace core::db {

class ResultSet;

// One value of a result (or an output parameter), read in the type the caller wants. A field of a
// result reads the result's cell: keep the value it gives, not the field.
class Field {
public:
    explicit Field(QVariant value);
    Field(const ResultSet& rows, int row, int column);

    QVariant value() const;
    bool isNull() const;
    QString asString() const; // NULL: empty
    int asInteger() const;    // NULL or not a number: 0
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const; // numbers: ≠ 0; text "1"/"true": true
    QDateTime
    asDateTime() const; // date-time values, or text in the stored forms ("yyyy-MM-dd[ HH:mm:ss[.zzz]]")
    QDate asDate() const;

private:
    const ResultSet* m_rows = nullptr;
    int m_row = 0;
    int m_column = 0;
    std::optional<QVariant> m_value; // a value of its own; a cell of a result needs none
};

// The rows of one result, read to the end when the call ran: every backend gives its record count,
// and a result can be walked again (callers read output totals after moving to the last row).
// Cells are kept compact (numbers as they are, text as UTF-8 in one buffer) and turned into Qt values
// only when read, so a large result costs little more than SQLite's own reading.
class ResultSet {
public:
    ResultSet() = default;
    ~ResultSet();
    ResultSet(const ResultSet& other);
    ResultSet& operator=(const ResultSet& other);
    ResultSet(ResultSet&& other) noexcept = default;
    ResultSet& operator=(ResultSet&& other) noexcept;

    void setColumns(QStringList names);

    // Cells are added row by row, left to right.
    void appendNull() { m_cells.push_back(Cell{Kind::Null, 0, {0}}); }
    void appendInteger(qint64 value) { m_cells.push_back(Cell{Kind::Integer, 0, {value}}); }
    void appendFloat(double value) {
        Cell cell{Kind::Float, 0, {0}};
        cell.number = value;
        m_cells.push_back(cell);
    }
    void appendText(const char* utf8, qsizetype bytes) {
        Cell cell{Kind::Text, quint32(bytes), {0}};
        cell.offset = m_buffer.append(utf8, size_t(bytes));
        m_cells.push_back(cell);
    }
    void appendBlob(const char* bytes, qsizetype size) {
        appendText(bytes, size);
        m_cells.back().kind = Kind::Blob;
    }
    // A date or date-time in the embedded server's stored text form ("yyyy-MM-dd HH:mm:ss[.zzz]" or
    // "yyyy-MM-dd", isStoredDateTime): its value is a QDateTime (QDate for a day), as SQL Server gives
    // its dates, so grids and exports treat it as a date; asString() keeps the stored text.
    void appendDateTime(const char* utf8, qsizetype bytes) {
        appendText(utf8, bytes);
        m_cells.back().kind = Kind::DateTime;
    }
    // True when the text is a date in the stored form, digits and separators in their places.
    static bool isStoredDateTime(const char* utf8, qsizetype bytes) {
        if (bytes != 10 && bytes != 19 && bytes != 23)
            return false;
        static constexpr char shape[] = "0000-00-00 00:00:00.000";
        for (qsizetype i = 0; i < bytes; ++i) {
            const char c = utf8[i];
            if (shape[i] == '0' ? (c < '0' || c > '9') : c != shape[i])
                return false;
        }
        return true;
    }
    void append(const QVariant& value);
    void appendRow(std::initializer_list<QVariant> cells);

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size())); }

    Field field(int row, int column) const { return Field(*this, row, column); }
    QVariant at(int row, int column) const { return field(row, column).value(); }

    // The column's position, -1 when there is none. Names match without regard to case, as on SQL
    // Server; the first of two equal names wins.
    int columnIndex(const QString& name) const {
        const quint64 hash = addressHash(name);
        if (const Recent& first = m_recent[firstSlot(hash)]; first.holds(name))
            return first.index;
        if (const Recent& second = m_recent[secondSlot(hash)]; second.holds(name))
            return second.index;
        return lookUp(name);
    }

private:
    friend class Field;
    int lookUp(const QString& name) const;
    enum class Kind : quint8 { Null, Integer, Float, Text, Blob, DateTime, Other };
    struct Cell {
        Kind kind = Kind::Null;
        quint32 size = 0; // Text, Blob, DateTime: bytes in the buffer
        union {
            qint64 integer;
            double number;
            quint64 offset; // Text, Blob, DateTime: where in the buffer; Other: index into m_others
        };
    };
    const Cell& cell(int row, int column) const {
        return m_cells[size_t(row) * m_columns.size() + size_t(column)];
    }
    const char* bytes(const Cell& cell) const { return m_buffer.data + cell.offset; }

    // The text of all cells, one after another; grows without clearing what it adds.
    struct Buffer {
        char* data = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        Buffer() = default;
        Buffer(const Buffer& other);
        Buffer(Buffer&& other) noexcept { swap(other); }
        Buffer& operator=(Buffer other) noexcept {
            swap(other);
            return *this;
        }
        ~Buffer() { std::free(data); }
        void swap(Buffer& other) noexcept {
            std::swap(data, other.data);
            std::swap(size, other.size);
            std::swap(capacity, other.capacity);
        }
        quint64 append(const char* bytes, size_t n) {
            if (size + n > capacity)
                grow(size + n);
            std::memcpy(data + size, bytes, n);
            const size_t at = size;
            size += n;
            return at;
        }
        void grow(size_t needed);
    };
    // Storage of a result that went, kept per thread for the next one: a program reads many results
    // one after another, and fresh memory for each costs page faults and copies as it grows.
    struct Spare;
    static Spare* spare();
    void takeSpare();
    void recycle();

    QStringList m_columns;
    std::vector<Cell> m_cells;
    Buffer m_buffer;
    std::vector<QVariant> m_others;
    QHash<QString, int> m_index;
    // Recent look-ups: a name read in a loop is usually the same literal each time. Holding a shared
    // copy keeps its characters where they are, so the same address means the same name.
    struct Recent {
        QString name;
        int index = -1;
        bool holds(const QString& other) const {
            return index >= 0 && name.constData() == other.constData() && name.size() == other.size();
        }
    };
    // Each name has two places, from two parts of its multiplied address (literals sit close together;
    // multiplying spreads neighbouring addresses), so that two names of a loop that share one place do
    // not push each other out on every row.
    mutable Recent m_recent[64];
    static quint64 addressHash(const QString& name) {
        return quint64(quintptr(name.constData())) * 0x9E3779B97F4A7C15ull;
    }
    static size_t firstSlot(quint64 hash) { return size_t(hash >> 58); }
    static size_t secondSlot(quint64 hash) { return size_t((hash >> 52) & 63); }
};

} // namespace core::db
