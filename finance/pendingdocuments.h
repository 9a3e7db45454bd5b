#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>

namespace finance {

// The customer's pending cheques and notes ("Beklemedeki Evrak Listesi").
core::db::ResultSet loadPendingDocuments(const QSqlDatabase& db, const QString& cariKod);
// Those of them that fall due today.
core::db::ResultSet loadDueToday(const QSqlDatabase& db, const QString& cariKod);
// The warning about documents due today, from the first row's kind; empty when there are none.
QString dueTodayMessage(const core::db::ResultSet& dueToday);

// The columns of the list: the endorsement date is shown to salesmen, the endorsee to staff.
QList<core::db::GridColumn> pendingDocumentColumns(bool salesman, bool staff);

} // namespace finance
