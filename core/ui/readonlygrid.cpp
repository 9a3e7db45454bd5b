/*
 * Applies the program's read-only grid look to a QTableView: single whole-row selection, no
 * editing, fixed row height and a header that stays in order. The second overload runs the first,
 * then takes widths and hidden flags from a column list, where entry i sets grid column i. Model
 * columns past the end of the list keep their defaults.
 */
#include "readonlygrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace core::ui {

void setUpReadOnlyGrid(QTableView* grid, const GridLook& look) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);

    QHeaderView* header = grid->horizontalHeader();
    // A zero or negative height keeps the style's header height.
    if (look.headerHeight > 0)
        header->setFixedHeight(look.headerHeight);
    header->setDefaultAlignment(look.headerAlignment);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(look.stretchLastColumn);

    QHeaderView* rows = grid->verticalHeader();
    rows->setDefaultSectionSize(look.rowHeight);
    // Fixed mode keeps every row at rowHeight and stops the user from resizing rows.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumWidth(18);
    rows->setVisible(look.rowIndicator);
}

void setUpReadOnlyGrid(QTableView* grid, const QList<core::db::GridColumn>& columns, const GridLook& look) {
    setUpReadOnlyGrid(grid, look);
    QFont captionFont = grid->horizontalHeader()->font();
    captionFont.setBold(true);
    const QFontMetrics caption(captionFont);
    for (int i = 0; i < columns.size(); ++i) {
        const core::db::GridColumn& column = columns.at(i);
        // Captions are measured in bold, plus 16 pixels of padding. Example: a 40-pixel column
        // under a 95-pixel caption becomes 111.
        const int width = look.widenToCaptions
                              ? std::max(column.width, caption.horizontalAdvance(column.header) + 16)
                              : column.width;
        grid->setColumnWidth(i, width);
        grid->setColumnHidden(i, !column.visible);
    }
}

} // namespace core::ui
