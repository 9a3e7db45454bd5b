#pragma once

class QAbstractItemView;

namespace core::ui {

// "Excel'e Aktar" of every grid: asks for a file name and writes the grid's visible columns, in the
// order the user sees them, with all rows, as an .xlsx workbook, showing progress on long lists.
// Cancelling the file dialog does nothing.
void SaveToExcel(QAbstractItemView* grid);

} // namespace core::ui
