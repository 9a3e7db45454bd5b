#pragma once

#include "core/db/resultmodel.h"

#include <QSqlDatabase>

namespace catalog {

// The critical stock report: the items at or below their minimum stock, in the columns its grid
// shows. It keeps the last result until the next refresh.
class CriticalStockReport : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit CriticalStockReport(QObject* parent = nullptr);

    static QList<core::db::GridColumn> gridColumns();

    // Runs the report again. A database error is raised to the caller.
    void refresh(const QSqlDatabase& db);
    QString stockCode(int row) const;
};

} // namespace catalog
