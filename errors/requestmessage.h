#pragma once

#include <QSqlDatabase>
#include <QString>

namespace errors {

// Stores a customer's request or suggestion on the server for the distributor to read; no mail is
// sent. cariKod: the current customer; kayitId: who writes (the customer code for a dealer, the
// salesman code for a salesman). Only an empty text is refused (false, nothing stored); blanks are a
// message like any other. A database error is raised to the caller.
bool storeRequestMessage(const QSqlDatabase& db, const QString& cariKod, const QString& kayitId,
                         const QString& message);

} // namespace errors
