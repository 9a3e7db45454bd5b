#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>

namespace finance {

// The sales dispatch notes not yet invoiced (ap_PlsIrsaliye) of a salesman's customers; an empty
// salesman code asks for all salesmen, which the server allows staff only.
core::db::ResultSet loadPendingDispatches(const QSqlDatabase& db, const QString& plasiyerKodu);

QList<core::db::GridColumn> pendingDispatchColumns();

} // namespace finance
