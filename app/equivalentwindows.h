#pragma once

#include "orders/ui/muadilsiparis.h"

#include <functional>

class QWidget;

namespace catalog::ui {
class TabArama;
}
namespace orders::ui {
class TabSepet;
}

namespace app {

class ProgramSession;

// What the equivalents window shows when opened from the search grid: the grid's status and balance
// columns as they are shown now, its balance headers and its box quantity column.
orders::ui::EquivalentColumns searchGridColumns(const catalog::ui::TabArama& search);
// From the basket: the basket's status and balance columns, the search grid's balance headers.
orders::ui::EquivalentColumns basketGridColumns(orders::ui::TabSepet& basket,
                                                const catalog::ui::TabArama& search);

// Opens "Muadil" for the group modally; basketChanged runs when a line was written.
void openEquivalentOrder(ProgramSession& session, QWidget* parent, const QString& muadilKod,
                         const orders::ui::EquivalentColumns& columns,
                         std::function<void(const QString&, const QString&)> showPicture,
                         const std::function<void()>& basketChanged);

} // namespace app
