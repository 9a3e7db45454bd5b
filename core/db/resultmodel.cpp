/*
 * Presents a ResultSet as a read-only table whose columns come from a fixed GridColumn list, not
 * from the result. setResult maps each grid column to its result column once, and data() reads
 * through that map, formatting values for display and returning them raw for the edit and
 * raw-value roles.
 */
#include "resultmodel.h"

#include "core/displayformat.h"
#include "core/itemroles.h"

namespace core::db {

ResultModel::ResultModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

void ResultModel::setResult(ResultSet result) {
    beginResetModel();
    m_result = std::move(result);
    // The map is rebuilt inside the reset, so views never see grid columns pointing at the old
    // result's positions. A field the result lacks maps to -1 and shows as empty.
    m_sourceColumns.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_sourceColumns << m_result.columnIndex(column.field);
    endResetModel();
}

QVariant ResultModel::value(int row, const QString& field) const {
    const int column = m_result.columnIndex(field);
    if (row < 0 || row >= m_result.rowCount() || column < 0)
        return {};
    return m_result.at(row, column);
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_result.rowCount();
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_result.rowCount())
        return {};
    const GridColumn& column = m_columns.at(index.column());
    const int source = m_sourceColumns.value(index.column(), -1);
    const QVariant raw = source < 0 ? QVariant() : m_result.at(index.row(), source);
    switch (role) {
    case Qt::DisplayRole:
        return formatDisplay(raw, column.format);
    case Qt::EditRole:
    case RawValueRole:
        return raw;
    case Qt::TextAlignmentRole: {
        // A column with a display format counts as numeric. Only the default left alignment is
        // turned to the right, so a column that set another alignment keeps it.
        const bool numeric = !column.format.isEmpty();
        return QVariant::fromValue(numeric && column.alignment == (Qt::AlignLeft | Qt::AlignVCenter)
                                       ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                       : column.alignment);
    }
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections out of range fall back to the base class's numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == NumberFormatRole)
        return m_columns.at(section).format;
    return {};
}

} // namespace core::db
