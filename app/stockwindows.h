#pragma once

#include "catalog/productpictures.h"

#include <QString>
#include <optional>

class QWidget;

namespace catalog::ui {
class TabArama;
}

namespace app {

class ProgramSession;

// "Cari Bazda Stok Hareket" (currentCustomerOnly) or "Stok Hareket" for the item, modally.
void openStockMovements(ProgramSession& session, QWidget* parent, const QString& stokKodu,
                        const QString& stokAdi, bool currentCustomerOnly);
// "Stok Resim" for the item, modally; with steps it steps through the opener's rows.
void openPictures(ProgramSession& session, QWidget* parent, const QString& stokKodu, const QString& stokAdi,
                  std::optional<catalog::PictureSteps> steps = std::nullopt);
// The search page's picture and movement entries open those windows.
void wireStockWindows(ProgramSession& session, catalog::ui::TabArama& search, QWidget* parent);

} // namespace app
