/*
 * Helpers for the stock grids. createStockGridView turns the model's search columns into grid
 * columns and applies the shared read-only look. addGridMenuEntry adds context-menu actions whose
 * shortcuts are bound to the grid, and copyFocusedCell copies the current cell's text.
 */
#include "stockgridview.h"

#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTableView>

namespace catalog::ui {

QTableView* createStockGridView(const QString& objectName, StockGridModel* model) {
    auto* grid = new QTableView;
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QList<core::db::GridColumn> columns;
    for (const SearchColumn& column : model->columns())
        columns.append(
            {column.field, column.header, column.width, column.format, column.alignment, !column.neverShown});
    core::ui::GridLook look;
    look.headerHeight = 35; // two lines of caption
    look.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(grid, columns, look);
    return grid;
}

QAction* addGridMenuEntry(QMenu* menu, QTableView* grid, const char* objectName, const QString& text,
                          const QKeySequence& key) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the action to the grid too makes its shortcut fire from the grid while the menu
        // is closed.
        grid->addAction(action);
    }
    return action;
}

void copyFocusedCell(const QTableView* grid) {
    const QModelIndex current = grid->currentIndex();
    // With no current cell the clipboard is left unchanged.
    if (current.isValid())
        QApplication::clipboard()->setText(current.data(Qt::DisplayRole).toString());
}

} // namespace catalog::ui
