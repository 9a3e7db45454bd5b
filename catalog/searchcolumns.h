#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace catalog {

// How a column of the stock grids shows its value.
enum class CellKind {
    Text,
    Number,
    Picture,       // list view: a glyph when the value is 1; catalogue view: the item's picture
    Note,          // a note glyph when 1
    PurchaseCode,  // purchase and basket code
    Equivalent,    // 1 in stock, 2 not in stock, 0 none
    Complementary, // a glyph when 1
    CampaignFlag,  // a glyph when 1
    Campaign,      // 1 net-price, 2 percentage campaign
    StockState,    // a stock state code of a location
    Factory,       // factory stock when 1
    Balance,       // a quantity on a coloured cell
    Tick,          // the user's tick (sp_onay), the only editable cell
};

// One column of the search grid: its object name, field, header, width and display.
struct SearchColumn {
    QString name;
    QString field;
    QString header;
    int width = 64;
    CellKind kind = CellKind::Text;
    QString format;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString headerHint; // the header's own hover text
    bool neverShown = false;
};

// The search grid's columns in their fixed order; headers are the design-time ones, which the
// installation's settings replace at start.
QList<SearchColumn> searchGridColumns();

} // namespace catalog
