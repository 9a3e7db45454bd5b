#pragma once

#include "catalog/criticalstockreport.h"
#include "core/db/turkishsortfilterproxy.h"

#include <QSqlDatabase>
#include <QWidget>

class QPushButton;
class QTableView;

namespace core::ui {
class GridNavigator;
}

namespace catalog::ui {

// The page "Kritik Stok Raporu": items at or below their minimum stock. "Yenile" runs the report;
// the grid keeps the last result until then. Below the grid a navigator (first, previous, next, last,
// set and go to a bookmark, a filter box); the grid's context menu exports to Excel.
class KritikStokRaporu : public QWidget {
    Q_OBJECT
public:
    explicit KritikStokRaporu(QSqlDatabase db, QWidget* parent = nullptr);

    // "Yenile": runs the report again. A database error is raised to the caller.
    void btnKritikStokClick();

    QTableView* grid() const { return m_grid; }
    const catalog::CriticalStockReport& model() const { return *m_model; }
    core::db::TurkishSortFilterProxy& filter() const { return *m_filter; }
    // The stock code of the grid's current row; empty without one.
    QString currentStockCode() const;

    void first();
    void prior();
    void next();
    void last();
    // Remembers the current row's item; goToBookmark() comes back to it (also after a refresh or a
    // filter change, as long as the item is listed). False when there is nothing to go to.
    void setBookmark();
    bool goToBookmark();
    void setFilterText(const QString& text);

private:
    QSqlDatabase m_db;
    catalog::CriticalStockReport* m_model;
    core::db::TurkishSortFilterProxy* m_filter;
    QPushButton* m_btnKritikStok;
    QTableView* m_grid;
    core::ui::GridNavigator* m_navigator;
};

} // namespace catalog::ui
