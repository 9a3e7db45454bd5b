#pragma once

#include <QString>

struct sqlite3;

namespace server {

// The per-item summary of the stock lists (TB_STOKDURUM_OZET) of a program connection with the ERP
// file attached and the server's views installed.

// True when the summary agrees with the ERP file's change counter.
bool stockStatesCurrent(sqlite3* db);

// Builds the summary again from the sources when it is not current (or always, with force). Runs in
// a transaction of its own unless one is open. Raises DbError.
void refreshStockStates(sqlite3* db, bool force = false);

// Rows in which a table the server keeps differs, either way, from the view that computes it from the
// sources (0 when it is right). Both are named by the caller, never by outside input.
int keptRowDifferences(sqlite3* db, const QString& table, const QString& view);

// Rows of the summary that differ from a full computation from the sources, either way (0 when it is
// right). Reads the whole catalogue.
int stockSummaryDifferences(sqlite3* db);

// Removes the connection's triggers that keep the summary, for a bulk load that refreshes it at the
// end; the connection keeps no summary until it is opened again.
void suspendStockStateTriggers(sqlite3* db);

} // namespace server
