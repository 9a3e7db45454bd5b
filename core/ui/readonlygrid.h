#pragma once

#include "core/db/resultmodel.h"

#include <QList>
#include <Qt>

class QTableView;

namespace core::ui {

// Where a read-only grid departs from the program's usual look.
struct GridLook {
    int rowHeight = 24;
    int headerHeight = 30; // 0: as the style makes it
    Qt::Alignment headerAlignment = Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap);
    bool rowIndicator = true; // the narrow column at the left that marks the current row
    bool stretchLastColumn = true;
    // A column too narrow for its (bold) caption is widened to it.
    bool widenToCaptions = false;
};

// A grid that shows rows and is not edited in place: one whole row selected at a time, no editing
// keys, alternating row colours, one line per row of fixed height, a flat header that stays in order.
void setUpReadOnlyGrid(QTableView* grid, const GridLook& look = {});

// The same, with the widths and the hidden columns of the grid's column table. Set the grid's model
// first.
void setUpReadOnlyGrid(QTableView* grid, const QList<core::db::GridColumn>& columns,
                       const GridLook& look = {});

} // namespace core::ui
