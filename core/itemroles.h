#pragma once

#include <Qt>

namespace core {

// Roles every grid model of the program answers beside the display text, so exports and sorting
// work on values rather than on formatted text.
enum ItemRole {
    RawValueRole = Qt::UserRole + 500, // the unformatted value (number, date, text)
    NumberFormatRole,                  // header data: the column's display format, e.g. ",0.00 TL;-,0.00 TL"
};

} // namespace core
