#pragma once

#include "core/db/dialect.h"

#include <QSqlDatabase>
#include <QStringList>

namespace core::db {
class ResultSet;
}

namespace login {

// The salesman's quick customer list: every customer, those with a basket, those whose program runs
// now, or those whose code or name contains a text.
enum class PanelFilter { Tumu, Sepet, Online, Ara };

// The statement of RefreshCustomerPanel for both server kinds. The search text is bound (:ARA), so a
// quote in it is only a character. Whose program runs now is read from SQL Server's connection list
// (the application names of the connections) or from the embedded server's sessions. The salesman's
// restriction lines come from the server's own user records and are appended as they stand.
core::db::DialectText customerPanelStatement(PanelFilter filter, const QStringList& restrictions);

// Runs it: "Vadesi Geçmiş" counts debts more than vadeDays past due; database names the program
// database on SQL Server (the connection list holds every database's programs).
core::db::ResultSet RefreshCustomerPanel(const QSqlDatabase& db, PanelFilter filter,
                                         const QString& searchText, const QStringList& restrictions,
                                         int vadeDays, const QString& database);

} // namespace login
