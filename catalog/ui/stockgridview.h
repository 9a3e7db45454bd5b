#pragma once

#include "catalog/stockgridmodel.h"

#include <QKeySequence>

class QAction;
class QMenu;
class QTableView;

namespace catalog::ui {

// The view of a stock grid as every stock list of the program shows it: whole rows selected, read-only,
// alternating rows, a 35-pixel header of fixed columns with the column table's widths, the context menu
// on the right button.
QTableView* createStockGridView(const QString& objectName, StockGridModel* model);

// An entry of a grid's context menu. A shortcut of its own works while the grid has the focus; elsewhere
// the keys keep their ordinary meaning (Ctrl+C copies in an edit box).
QAction* addGridMenuEntry(QMenu* menu, QTableView* grid, const char* objectName, const QString& text,
                          const QKeySequence& key = {});

// "Stok Kodu Kopyala": the text of the grid's focused cell to the clipboard.
void copyFocusedCell(const QTableView* grid);

} // namespace catalog::ui
