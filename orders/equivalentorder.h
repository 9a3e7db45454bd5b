#pragma once

#include "core/db/resultset.h"
#include "login/programuser.h"

#include <QSqlDatabase>
#include <QString>

namespace orders {

// The equivalents order window's data: the items of one equivalence group with the customer's prices,
// and "Ekle", which puts one of them into the customer's basket.
namespace equivalents {

// The group's items (ap_MuadilStok) for the user's current customer, in the server's order.
core::db::ResultSet items(const QSqlDatabase& db, const login::TProgramUser& user, const QString& muadilId);

// Why "Ekle" refuses a quantity; checked before any database work.
enum class Refusal {
    None,
    NotMultipleOfMinimum, // "Sipariş miktarı minimum adedin katları olmak zorunda"
    NoQuantity,           // below 1: refused without a message
};
// The quantity rounded up must be a multiple of the minimum rounded up (a minimum of 0 or below is no
// minimum), and at least 1.
Refusal check(double quantity, double minimum);

// Writes the item into the current customer's basket with the quantity: a new line without discount,
// note or special price, or the existing line with its quantity replaced and its own discount, note
// and special price kept. The writer columns are the user's.
void add(const QSqlDatabase& db, const login::TProgramUser& user, const QString& stokKodu, double quantity);

} // namespace equivalents
} // namespace orders
