#pragma once

#include <QPixmap>
#include <QString>

namespace catalog {

// The pictures of the stock grids, drawn from the program's own artwork at the screen's pixel ratio.
// Each is made once and kept.
QPixmap stockIcon(const QString& name, int size = 16);
// The purchase and basket code's picture: one small glyph per digit, in fixed places, so that every
// one of the fifteen codes has a picture of its own.
QPixmap purchaseCodeIcon(const QString& code);

} // namespace catalog
