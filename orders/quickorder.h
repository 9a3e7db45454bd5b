#pragma once

#include "login/programuser.h"
#include "orders/quickorderparser.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace orders {

// An item a quick-order line found, with what the row shows of it.
struct QuickOrderItem {
    QString eslesme; // how it was found: KOD, ONCEKI, URETICI, OEM, MUADIL
    QString yerine;  // an equivalent: the item it stands in for
    QString stokKodu;
    QString stokAdi;
    QString marka;
    QString birim;
    QString uyari; // asked before the item enters a basket
    QString stokDurum;
    int minSiparis = 1;
    int koliAdedi = 1;
    bool aktif = true;
    double listeFiyat = 0;
    double netFiyat = 0;
    double kdvNetFiyat = 0;
    double bakiye = 0;
    double sepetMiktar = 0; // in the customer's basket when the list was matched
};

// A line's quantity of an item, to go into the basket.
struct QuickOrderRequest {
    int lineNo = 0;
    QString stokKodu;
    double miktar = 0;
};

// What the write did for a request: the item's basket quantity before and after it.
struct QuickOrderWritten {
    int lineNo = 0;
    QString stokKodu;
    double before = 0;
    double after = 0;
};

// The quick order's server work for the current customer: matching a whole list in one call, and
// putting the accepted lines into the basket in one transaction.
class QuickOrder {
public:
    QuickOrder(QSqlDatabase db, const login::TProgramUser& user);

    // The items each readable line finds (line number → items, the better match first); a line that
    // finds nothing has no entry. One server call for the whole list.
    QHash<int, QList<QuickOrderItem>> match(const QList<QuickOrderLine>& lines) const;

    // Adds each request's quantity to the item's basket line, as one line per item: a line already
    // in the basket, or a second request of the same item, adds to it and keeps the line's discount,
    // note and special price. Written through the basket's own line write with the user as writer,
    // all in one transaction: a failure leaves the basket as it was and is raised.
    QList<QuickOrderWritten> addToBasket(const QList<QuickOrderRequest>& requests) const;

private:
    QSqlDatabase m_db;
    const login::TProgramUser& m_user;
};

} // namespace orders
