#pragma once

#include "aging.h"
#include "core/printlayout.h"

class QPagedPaintDevice;

namespace finance {

// What the printed aging report shows besides the report itself.
struct AgingReportHeading {
    QString firmaUnvan;     // the distributor's trade title, centred on top
    bool showKosul = false; // the payment condition code: for salesmen only
};

// Paints the aging report ("YaslandirmaReport") as A4 pages: the customer's card, the open items
// with their running total, the debt total with the delay days and the acceptable payment date, and
// "Sayfa n / m" on each page. A report whose totals could not be read says so in place of them.
// Returns the number of pages.
int paintAgingReport(const AgingReport& report, const AgingReportHeading& heading, QPagedPaintDevice& device);

// The print job's name: "Yaşlandırma Raporu <code>".
QString agingReportJobName(const QString& cariKodu);

// Prints the aging report of a customer (YaslandirmaRaporu): reads it, shows "Hata : " and the
// reason when its totals could not be read (the report still goes out, marked incomplete), shows
// "Müşterinin borcu bulunmamaktadır." when there is no debt, otherwise hands the pages to the output.
// Returns whether a report went to the output. Server errors go to the caller.
bool YaslandirmaRaporu(const AgingStore& store, const QString& cariKodu, const AgingReportHeading& heading,
                       const core::print::PrintOutput& output);

} // namespace finance
