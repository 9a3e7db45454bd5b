#pragma once

#include "catalog/searchcolumns.h"
#include "core/db/resultset.h"
#include "login/programuser.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace orders {

// The basket page's columns, in their order.
QList<catalog::SearchColumn> basketGridColumns();

// The server's totals of the ticked lines of a basket view.
struct BasketTotals {
    double brut = 0;
    double iskonto = 0;
    double kdv = 0;
    double satirIsk = 0;

    double araToplam() const { return brut - iskonto; }
    double genelToplam() const { return brut - iskonto + kdv; }
};

// What of the ticked lines the stock can meet ("Karşılanabilir Toplamlar").
struct AvailableTotals {
    double toplam = 0;
    double kdv = 0;

    double genelToplam() const { return toplam + kdv; }
};

struct BasketContents {
    core::db::ResultSet rows;
    BasketTotals totals;
};

// The current customer's basket as a page sees it: the user's own lines ("Kullanıcı Sepeti") or every
// workstation's ("Tüm Sepet"). Reads the lines with their totals and changes ticks and lines; every
// call names the customer and the writer of the user it was made for.
class BasketView {
public:
    BasketView(QSqlDatabase db, const login::TProgramUser& user);

    BasketContents load(bool tumSepet) const;
    // None when the server has no figures for the view.
    std::optional<AvailableTotals> availableTotals(bool tumSepet) const;

    void setTick(const QVariant& lineKey, bool ticked) const;
    void setAllTicks(bool ticked, bool tumSepet) const;
    void deleteLine(const QVariant& lineKey) const;
    void deleteAll(bool tumSepet) const;

    // The name of a customer the lines may move to; none when there is no such customer or it is
    // not one of the salesman's own.
    std::optional<QString> targetCustomerName(const QString& code) const;
    // Moves the ticked lines of the view to another customer.
    void moveTickedLines(const QString& newCode, bool tumSepet) const;

private:
    QSqlDatabase m_db;
    const login::TProgramUser& m_user;
};

} // namespace orders
