#pragma once

#include "orders/quickorder.h"
#include "orders/quickorderparser.h"

#include <QList>
#include <QString>
#include <optional>

namespace orders {

enum class QuickOrderState {
    Unreadable, // the line holds no part number or an unreadable quantity
    Heading,    // a heading row
    NotFound,   // no item, or only items no longer on sale
    Choose,     // several items: none is taken until the user chooses
    Refused,    // the chosen item and quantity break a basket rule
    Skipped,    // could go into the basket, the user has not ticked it
    Ready,      // goes into the basket with "Sepete Ekle"
    Added,      // is in the basket
};

// One line of the list with what the server found for it and what the user made of it.
struct QuickOrderRow {
    QuickOrderLine line;
    QList<QuickOrderItem> items; // the better match first; equivalents (MUADIL) last
    int chosen = -1;             // index into items; -1: none taken
    bool take = false;           // the user's tick
    double quantity = 0;         // as the user has it now
    std::optional<QuickOrderWritten> written;
    bool repeated = false; // another ready row takes the same item

    // The row as the match leaves it: its one item taken; an item out of stock or no longer on sale
    // replaced by its equivalent with the most stock, marked; several items taken none. An item with a
    // warning is not ticked: the user reads the warning and ticks it.
    static QuickOrderRow of(const QuickOrderLine& line, const QList<QuickOrderItem>& items);

    const QuickOrderItem* item() const;
    // Chooses an item (-1: none) and ticks the row unless the item has a warning.
    void choose(int index);

    struct Verdict {
        QuickOrderState state = QuickOrderState::Unreadable;
        QString reason;
        double quantityToWrite = 0;
    };
    // The state and the reason the grid shows, by the basket's rules: a list price above 0, a whole
    // quantity above 0 that is a multiple of the minimum order quantity; the box completed when
    // `completeBoxes` and the quantity is at least half a box.
    Verdict assess(bool completeBoxes) const;
};

// The state's word in the grid.
QString stateText(QuickOrderState state);
// How an item was found, in words.
QString matchText(const QString& eslesme);

} // namespace orders
