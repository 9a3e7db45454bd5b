#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace core::db {

// The rows of one result, read to the end when the call ran: every backend gives its record count,
// and a result can be walked again (callers read output totals after moving to the last row).
class ResultSet {
public:
    void setColumns(QStringList names);
    // Cells of one row, in column order.
    void appendRow(std::vector<QVariant>&& cells);
    void reserveRows(int rows) { m_cells.reserve(size_t(rows) * size_t(m_columns.size())); }
    // Adds one cell; rows fill column by column, left to right.
    void append(QVariant&& cell) { m_cells.push_back(std::move(cell)); }

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size())); }
    const QVariant& at(int row, int column) const { return m_cells[size_t(row) * m_columns.size() + column]; }

    // The column's position, -1 when there is none. Names match without regard to case, as on SQL
    // Server; the first of two equal names wins. Repeated look-ups of a spelling cost one hash probe.
    int columnIndex(const QString& name) const;

private:
    QStringList m_columns;
    std::vector<QVariant> m_cells;
    QHash<QString, int> m_index;
    mutable QHash<QString, int> m_spellings;
};

} // namespace core::db
