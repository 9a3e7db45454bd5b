#pragma once

#include "core/db/resultmodel.h"
#include "login/programuser.h"

#include <QList>
#include <QSqlDatabase>
#include <QUrl>

// The shipment lists of the sales-support page and the return request.
namespace orders {

// "Sevke Hazır": open ERP order lines the stock can ship; "Sevk Edilemeyen": those it cannot.
enum class ShipmentList { Ready, NotShippable };

// The list's rows from the server ("EXEC ap_SevkeHazirStok" or "EXEC ap_SevkEdilemeyenStok"); raises
// DbError.
core::db::ResultSet loadShipmentList(QSqlDatabase db, ShipmentList list);

// The grid columns of a list: the common ones, then the stock (ready) or the supplier orders (not
// shippable), then the remaining amount.
QList<core::db::GridColumn> shipmentColumns(ShipmentList list);

// The text shown while the return request is recorded and the browser opens.
inline const char* const kIadeBekleyiniz =
    "İade işlemine  tarayıcıdan devam edilecektir, Lütfen bekleyiniz..";

// Records a return request for the current customer (ap_IadeIstekKaydet: a dealer's terminal and name,
// a salesman's code) and returns the returns page's address with its number. Raises DbError.
QUrl returnRequestUrl(QSqlDatabase db, const login::TProgramUser& user, const QString& iadeUrl);

} // namespace orders
