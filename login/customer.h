#pragma once

#include "programuser.h"

#include <QSqlDatabase>

namespace login {

// Makes the customer with this code the current one (MusteriYukle, the data part): reads its card
// and fills the user object. A code without a card becomes current with empty name and address.
void loadCustomerCard(const QSqlDatabase& db, TProgramUser& user, const QString& code);

// The status bar's five customer panels, in order.
QStringList customerStatusTexts(const TProgramUser& user);

// True when the group holds more than one account (a dealer may then switch between them).
bool HasSiblingAccounts(const QSqlDatabase& db, const QString& groupCode);

// Every salesman code that customer cards name, in order (the salesman pickers of the search page
// and of the bonus lists are filled from it).
QStringList LoadSalesmanList(const QSqlDatabase& db);

// The message a locked customer gets when it becomes current; empty for a customer that is free.
QString lockMessage(const QString& durumu);

// The customer's representative: name, mobile telephone and mail; empty when there is none.
struct Representative {
    QString name;
    QString mobile;
    QString mail;
};
Representative LoadRepresentative(const QSqlDatabase& db, const QString& salesmanCode);

} // namespace login
