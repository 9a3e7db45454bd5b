/*
 * Keeps the stock summary table in step with the ERP file's change counter. stockStatesCurrent
 * compares the stored counter with the ERP one. refreshStockStates rebuilds the table from its
 * computing view and records the new counter. keptRowDifferences compares any kept table with its
 * view, row by row, in both directions.
 */
#include "stockstates.h"

#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "serverresources.h"

#include <QStringList>
#include <sqlite3.h>

namespace sqlite = core::db::sqlite;

namespace server {

namespace {

core::db::ResultSet rowsOf(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    int offset = 0;
    sqlite::Statement statement(db, utf8, offset);
    core::db::ResultSet rows;
    statement.run(&rows);
    return rows;
}

// IS compares NULL-safely. Two missing counters count as current; a counter missing on one side
// only does not.
const QString kCurrent = QStringLiteral("SELECT (SELECT ERP_SAYAC FROM main.TB_STOKDURUM_OZET_SAYAC) IS "
                                        "(SELECT SAYAC FROM erp.TBLSTOKDURUM_SAYAC)");

// The steps run in this order: empty the table, refill it from the view, then record the ERP
// counter that the fill matches.
const QString kRebuild = QStringLiteral(
    "DELETE FROM main.TB_STOKDURUM_OZET;"
    "INSERT INTO main.TB_STOKDURUM_OZET SELECT * FROM temp.VW_STOKDURUM_OZET_HESAP;"
    "UPDATE main.TB_STOKDURUM_OZET_SAYAC SET ERP_SAYAC = (SELECT SAYAC FROM erp.TBLSTOKDURUM_SAYAC);");

} // namespace

bool stockStatesCurrent(sqlite3* db) {
    const core::db::ResultSet rows = rowsOf(db, kCurrent);
    return rows.rowCount() > 0 && rows.at(0, 0).toInt() == 1;
}

void refreshStockStates(sqlite3* db, bool force) {
    // A connection opened before the server was registered lacks the views the summary is built from.
    if (rowsOf(db, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE name = 'VW_STOKDURUM_HESAP'"))
            .rowCount() == 0)
        sqlite::execute(db, resourceText(QStringLiteral(":/sql/schema/crossviews.sql")));
    if (!force && stockStatesCurrent(db))
        return;
    // When the caller already has a transaction open, the rebuild joins it, and commit or rollback
    // is left to the caller.
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (!own) {
        sqlite::execute(db, kRebuild);
        return;
    }
    // BEGIN IMMEDIATE takes the write lock before the second check. Two connections therefore
    // cannot both find the summary stale and rebuild it at the same time.
    sqlite::execute(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Another program may have built it meanwhile.
        if (force || !stockStatesCurrent(db))
            sqlite::execute(db, kRebuild);
        sqlite::execute(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // Rolls back only while the transaction is still open, then rethrows the original
        // exception.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int keptRowDifferences(sqlite3* db, const QString& table, const QString& view) {
    // Counts the distinct rows each side has that the other lacks, and adds the two counts.
    // Example: table rows {X} and view rows {X, Y} give 0 + 1 = 1.
    return rowsOf(db,
                  QStringLiteral("SELECT (SELECT count(*) FROM (SELECT * FROM %1 EXCEPT SELECT * FROM %2)) + "
                                 "(SELECT count(*) FROM (SELECT * FROM %2 EXCEPT SELECT * FROM %1))")
                      .arg(table, view))
        .at(0, 0)
        .toInt();
}

int stockSummaryDifferences(sqlite3* db) {
    return keptRowDifferences(db, QStringLiteral("main.TB_STOKDURUM_OZET"),
                              QStringLiteral("temp.VW_STOKDURUM_OZET_HESAP"));
}

void suspendStockStateTriggers(sqlite3* db) {
    const core::db::ResultSet rows = rowsOf(
        db, QStringLiteral(
                "SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND name LIKE 'TR_OZET_%'"));
    QStringList drops;
    for (int row = 0; row < rows.rowCount(); ++row)
        drops << QStringLiteral("DROP TRIGGER temp.\"%1\";").arg(rows.at(row, 0).toString());
    if (!drops.isEmpty())
        sqlite::execute(db, drops.join(u' '));
}

} // namespace server
