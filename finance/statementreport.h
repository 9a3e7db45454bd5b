#pragma once

#include "accountstatement.h"
#include "core/printlayout.h"

class QPagedPaintDevice;

namespace finance {

// The printed account statement: A4 portrait with 10 mm margins; the company's title and the
// customer's header, the column headers on grey, one row per movement, the totals under the amounts
// and "Sayfa n / m" at the foot of each page. Pages after the first repeat the customer in one line.
// A statement whose totals could not be read prints, in place of the totals, that it is incomplete.
core::print::PagedReport statementReport(const Statement& statement);

// Paints the statement onto the device; progress is told after every page and may stop the print
// (core::print::PrintCancelled). Returns the number of pages.
int paintStatement(const Statement& statement, QPagedPaintDevice& device,
                   const core::print::PageProgress& progress = {});

// The text printed in place of the totals of an incomplete statement.
QString incompleteStatementText(const QString& error);

} // namespace finance
