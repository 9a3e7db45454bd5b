#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>

namespace finance {

// The BA/BS rows (ap_BABS): per counterparty, month and form (BA purchases, BS sales) the number of
// invoices and their total. An empty customer code asks for every customer, which the server allows
// staff only.
core::db::ResultSet loadBaBs(const QSqlDatabase& db, const QString& cariKod);

QList<core::db::GridColumn> baBsColumns();

} // namespace finance
