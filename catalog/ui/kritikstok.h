#pragma once

#include "core/db/resultmodel.h"

#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace catalog::ui {

// Rows whose shown text contains the filter text anywhere, without regard to Turkish case.
class TurkishTextFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString& text);
    const QString& text() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_text; // upper case
};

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
    const core::db::ResultModel& model() const { return *m_model; }
    TurkishTextFilter& filter() const { return *m_filter; }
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
    void moveTo(int row);
    void updateNavigator();

    QSqlDatabase m_db;
    core::db::ResultModel* m_model;
    TurkishTextFilter* m_filter;
    QString m_bookmark;
    QPushButton* m_btnKritikStok;
    QTableView* m_grid;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QToolButton* m_bookmarkSet;
    QToolButton* m_bookmarkGo;
    QLineEdit* m_filterBox;
    QLabel* m_count;
};

} // namespace catalog::ui
