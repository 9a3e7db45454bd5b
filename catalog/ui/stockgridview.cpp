#include "stockgridview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace catalog::ui {

QTableView* createStockGridView(const QString& objectName, StockGridModel* model) {
    auto* grid = new QTableView;
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->horizontalHeader()->setFixedHeight(35);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) |
                                                  Qt::Alignment(Qt::TextWordWrap));
    const QList<SearchColumn>& columns = model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        grid->setColumnWidth(i, columns[i].width);
        grid->setColumnHidden(i, columns[i].neverShown);
    }
    return grid;
}

QAction* addGridMenuEntry(QMenu* menu, QTableView* grid, const char* objectName, const QString& text,
                          const QKeySequence& key) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(action);
    }
    return action;
}

void copyFocusedCell(const QTableView* grid) {
    const QModelIndex current = grid->currentIndex();
    if (current.isValid())
        QApplication::clipboard()->setText(current.data(Qt::DisplayRole).toString());
}

} // namespace catalog::ui
