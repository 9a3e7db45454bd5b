#pragma once

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// Places the dealer's ticked basket lines as a waiting order the way the basket page does (every
// ticked line, balance tracking on, shipment "KARGO" from branch 1, warehouse 1); the new order number.
int placeDealerBasket(const QSqlDatabase& db, const QString& cariKodu);

} // namespace testsupport
