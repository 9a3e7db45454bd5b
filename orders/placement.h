#pragma once

#include "core/db/resultset.h"
#include "core/programsettings.h"
#include "login/programuser.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace orders {

// What the order information dialog answered.
struct OrderInfo {
    bool confirmed = false;
    QString sevkFirma; // the shipment type's text
    QString sevkTipi;  // balance tracking: "BVAR", "BYOK" or empty when the installation does not track
};

// The shipment types the order information dialog offers the customer (ap_CariSepetSevkTipiGetir), with
// their explanation and last order.
core::db::ResultSet shipmentTypes(const QSqlDatabase& db, const QString& cariKod, bool salesman);

// The shipment place chosen on the basket page.
struct ShipmentPlace {
    QString caption;
    QString value; // branch code followed by the warehouse code
    int depoKodu = 0;
};

// What placing an order reads from and does to the program around it.
struct PlacementContext {
    std::function<QSqlDatabase()> db;
    login::TProgramUser* user = nullptr;
    const core::ProgramSettings* settings = nullptr;
    std::function<void()> reloadCustomer; // MusteriYukle for the current customer: fresh rights and locks
    // The overdue-debt warning (the finance module's); it informs and never stops the order. Unset: none.
    std::function<void()> overdueWarning;
    std::function<double()> grandTotal; // the basket's "Genel Toplam" of the ticked lines
    std::function<bool()> basketHasRows;
    std::function<bool()> tumSepet;
    std::function<QString()> notes;
    std::function<void()> clearNotes;
    std::function<ShipmentPlace()> shipmentPlace;
    std::function<OrderInfo()> askOrderInfo;
    // The customer must pay first: the program shows its payment page for the request number.
    std::function<void(int odemeNo)> openPayment;
    std::function<void()> reloadBasket;
};

// "Sipariş Gönder": the checks in their fixed order, the payment diversion, the order information and
// the server's placement. Every refusal shows its message and writes nothing. One press places at most
// one order: a press while one runs is ignored, and the server takes the ordered lines out of the
// basket in the same transaction, so a retry finds nothing left to order.
class OrderPlacement {
public:
    enum class Outcome { Refused, Diverted, Placed, Failed, Busy };

    explicit OrderPlacement(PlacementContext context);

    Outcome actHemenSiparis();
    // The server's order number of the last placed order, 0 when none.
    int lastOrderNo() const { return m_lastOrderNo; }

private:
    bool checksPass(bool& nakliye);
    bool divertToPayment(bool nakliye, const ShipmentPlace& place);
    Outcome place(bool nakliye, const ShipmentPlace& place, const OrderInfo& info);

    PlacementContext m_context;
    bool m_busy = false;
    int m_lastOrderNo = 0;
};

} // namespace orders
