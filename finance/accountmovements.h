#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

namespace core::db {
class Call;
}

namespace finance {

// The totals under the movement list, as the server gave them. When the totals could not be read
// the list still shows its rows; error says why.
struct MovementTotals {
    double borc = 0;
    double alacak = 0;
    bool read = false;
    QString error;

    // Debit less credit: positive is a debt of the customer.
    double balance() const { return borc - alacak; }
    // The screen shows the balance without its sign under "Borç Bakiye" or "Alacak Bakiye"; zero
    // counts as a credit balance.
    bool isDebt() const { return balance() > 0; }
    double shownBalance() const { return isDebt() ? balance() : -balance(); }
    QString balanceCaption() const;
};

struct MovementList {
    core::db::ResultSet rows;
    MovementTotals totals;
};

// The two float outputs of a movement procedure; a missing or NULL output leaves the totals unread.
MovementTotals readTotals(const core::db::Call& call, const QString& borc, const QString& alacak);

// The current year's account movements of a customer with the running balance and the totals.
MovementList loadMovements(const QSqlDatabase& db, const QString& cariKod);
// The monthly debt summary (SURE, BORCT).
core::db::ResultSet loadMonthlyDebt(const QSqlDatabase& db, const QString& cariKod);

// One point of the balance line: a month's first day and the balance at its end.
struct BalancePoint {
    QDate month;
    double balance = 0;
};
// The balance at the end of each of the last twelve months, the oldest first.
QList<BalancePoint> loadBalanceHistory(const QSqlDatabase& db, const QString& cariKod);

// The columns of the movement grid, in the order the double-click rules count them.
QList<core::db::GridColumn> movementColumns();
QList<core::db::GridColumn> monthlyDebtColumns();
inline constexpr int kEBelgeColumn = 8;
inline constexpr int kBalanceColumn = 7;

// What a double-click on a movement cell does.
enum class MovementCellAction { None, OpenEDocument, OpenInvoice };
MovementCellAction movementCellAction(int column, const QString& ebelge, const QString& hareketTuru);

// The e-document viewer's page of one document; invalid unless the base is an http(s) address.
QUrl eDocumentUrl(const QString& base, const QString& musteriId, const QString& uuid, const QString& tip);

} // namespace finance
