#pragma once

#include "orders/basket.h"

#include <QSqlDatabase>
#include <QString>

namespace bench {

// The demo dealer's basket as the order benchmarks fill it: lines written as the dealer writes them,
// each carrying the benchmark's mark in its note so that a run removes exactly what it wrote.
orders::WriterValues dealerWriter();
orders::BasketLine dealerLine(const QString& item, double quantity, const QString& marker);
void removeMarkedLines(const QSqlDatabase& db, const QString& marker);
// Places the ticked lines of the dealer's whole basket as one order with the mark as its note, as
// "Sipariş Gönder" does; the new order's number.
qint64 placeDealerOrder(const QSqlDatabase& db, const QString& marker);

} // namespace bench
