#pragma once

// The documents of the ERP print with the program's report layout.
#include "core/printlayout.h"

namespace netsis::print {
using core::print::amountText;
using core::print::Band;
using core::print::Canvas;
using core::print::PagedReport;
using core::print::PaintJob;
using core::print::paintReport;
using core::print::prepareA4;
using core::print::PrintOutput;
using core::print::quantityText;
using core::print::reportFont;
using core::print::TextMeasure;
} // namespace netsis::print
