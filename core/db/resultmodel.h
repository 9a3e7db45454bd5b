#pragma once

#include "resultset.h"

#include <QAbstractTableModel>
#include <QList>

namespace core::db {

// One column of a grid: which result column it shows, its header, width and display format.
struct GridColumn {
    QString field;
    QString header;
    int width = 100;
    QString format; // a display format (",0.00;-,0.00"); empty: the value as it is
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
};

// A read-only grid model over a result: the columns of its column table, each value formatted for
// display, the raw value for sorting and export, numbers right-aligned unless a column says otherwise.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QList<GridColumn> columns, QObject* parent = nullptr);

    void setResult(ResultSet result);
    const ResultSet& result() const { return m_result; }
    const QList<GridColumn>& columns() const { return m_columns; }
    // The raw value of a row's field, by result column name; invalid when there is no such field.
    QVariant value(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns; // result column of each grid column, -1 when the result has none
    ResultSet m_result;
};

} // namespace core::db
