#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace catalog {

// The brands of the stock list, as the brand picker ("Tedarikçi Listesi") shows them.

// The distinct non-empty brands of the stock list, ascending.
QStringList readStockBrands(const QSqlDatabase& db);

// The first of `brands` that starts with `prefix` without regard to Turkish case ("i" finds "İZMİR",
// "ı" finds "IŞIK"); -1 when none does or the prefix is empty.
int firstBrandStartingWith(const QStringList& brands, const QString& prefix);

} // namespace catalog
