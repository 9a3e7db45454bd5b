#pragma once

#include "invoicedetail.h"

#include "core/printlayout.h"

class QPagedPaintDevice;

namespace finance {

// The printed invoice: A4 with 10 mm margins, filling the distributor's pre-printed form, so the
// lines carry no captions. The customer and the document at the top of every page, one line per item
// (code, name, quantity, four discounts, gross price, gross amount), then the amount in words beside
// the totals, and "P09-FROI" with "Sayfa n / m" at the foot.
core::print::PagedReport invoiceReport(const InvoiceDetail& detail);

// Paints the invoice onto the device; returns the number of pages.
int paintInvoice(const InvoiceDetail& detail, QPagedPaintDevice& device,
                 const core::print::PageProgress& progress = {});

} // namespace finance
