#pragma once

#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QString>

namespace content {

// The salesman's notices (ap_PlasiyerBildirim) as a tree: one top row per notice ("Başlık",
// "Açıklama") with the lines of its order under it ("Stok Kodu", "Stok Adı", "Cari Kodu", "Miktar",
// "Stok Durumu", the legend of the item's stock state). Raises DbError.
void loadSalesmanNotices(const QSqlDatabase& db, const QString& salesmanCode, QStandardItemModel& model);

} // namespace content
