#pragma once

#include "core/db/resultset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <vector>

namespace core::db {

// A read-only copy of a result kept column by column, each column in the narrowest form its values
// allow: a large grid result costs a fraction of the ResultSet it came from. Cells read back exactly as
// the ResultSet gave them (type and value). Reading is safe from several threads at once.
class CompactResult {
public:
    CompactResult() = default;
    explicit CompactResult(const ResultSet& rows); // encodes every column; the ResultSet can go afterwards

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return int(m_columns.size()); }
    const QStringList& columns() const { return m_columns; }
    // Names match without regard to case, as ResultSet::columnIndex; -1 when there is none. Looks up
    // without allocating.
    int columnIndex(const QString& name) const;

    QVariant at(int row, int column) const;   // the ResultSet's value; NULL as QVariant()
    double number(int row, int column) const; // NULL and text that is no number: 0
    QString text(int row, int column) const;  // NULL: empty
    bool isNull(int row, int column) const;
    // Whether the cell holds a date or a date-time (the server's dates read as such).
    bool isDate(int row, int column) const;
    size_t bytes() const; // heap bytes held

private:
    enum class Encoding : quint8 {
        Null,       // every cell NULL
        Integer,    // whole numbers, `width` bytes each
        Hundredths, // numbers with at most two decimals, as whole hundredths, `width` bytes each
        Double,     // 8-byte doubles
        Dictionary, // text: an index of `width` bytes into `dictionary`
        Text,       // text: UTF-8 in `data`, row i from offsets[i] to offsets[i + 1]
        Blob,       // bytes, laid out as Text
        Generic,    // mixed kinds: one QVariant per cell
    };
    struct Column {
        Encoding encoding = Encoding::Null;
        quint8 width = 0;
        int typeId = 0;            // what numbers read back as: QMetaType::LongLong, Int or Double
        std::vector<quint8> nulls; // one bit per row, set for NULL; empty when the column has none
        std::vector<char> fixed;   // fixed-width numbers or dictionary indices
        std::vector<quint32> offsets;
        std::vector<char> data;
        std::vector<QString> dictionary;
        std::vector<double> dictionaryNumbers; // each dictionary entry read as a number
        std::vector<QVariant> cells;
    };

    static Column encode(const ResultSet& rows, int column);
    static bool encodeNumbers(Column& out, const std::vector<QVariant>& values, int typeId);
    static bool encodeText(Column& out, const std::vector<QVariant>& values);
    static bool encodeBytes(Column& out, const std::vector<QVariant>& values, Encoding encoding);
    qint64 fixedAt(const Column& c, int row) const;
    double numberAt(const Column& c, int row) const; // Integer, Hundredths, Double

    void buildIndex();
    int m_rowCount = 0;
    QStringList m_columns;
    std::vector<QString> m_upper; // the names in upper case
    std::vector<Column> m_data;
    std::vector<int> m_slots; // open addressing over names folded to upper case; -1 empty
    bool m_plainNames = true; // every column name is ASCII
};

} // namespace core::db
