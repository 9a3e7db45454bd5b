#pragma once

#include "accountmovements.h"
#include "core/db/resultset.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace login {
struct TProgramUser;
}

namespace finance {

// What a printed account statement shows: the header of the customer, its rows (TARIH, BELGE_NO,
// VADE_TARIHI, BORC, ALACAK, BAKIYE, ACIKLAMA) and the totals under them.
struct Statement {
    QString firmaUnvan;
    QString cariKod;
    QString cariIsim;
    QString cariAdres;
    QString cariIl;
    QString cariIlce;
    QString cariTel;
    MovementTotals totals;
    core::db::ResultSet rows;

    // The report's variables by name, as printed: the totals with Turkish separators, Bakiye debit
    // less credit with its sign (a credit balance is negative here, unlike on the screen). Totals
    // that could not be read are empty.
    QMap<QString, QString> variables() const;
};

// The current statement of a customer (ap_CariHareketDokumu); no rows: nothing to print.
std::optional<Statement> loadStatement(const QSqlDatabase& db, const QString& cariKod,
                                       const QString& firmaUnvan);

// The previous year's statement of the current customer; its header comes from the user's customer.
// No rows: nothing to print.
std::optional<Statement> loadPreviousYearStatement(const QSqlDatabase& db, const login::TProgramUser& user,
                                                   const QString& firmaUnvan);

// Whether the user may read the statement of the customer: the current customer (chosen within the
// user's scope), and besides it staff any, a salesman with a code the customers whose card names him,
// a dealer its own account and the accounts of its group.
bool mayReadAccount(const QSqlDatabase& db, const login::TProgramUser& user, const QString& cariKod);

} // namespace finance
