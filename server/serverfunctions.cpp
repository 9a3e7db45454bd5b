/*
 * Registers two SQL scalar functions on program connections. Each call prepares, steps and
 * finalizes one query on the calling connection. Both report a failed prepare or step as an SQL
 * error that carries the connection's error message. Both are registered without
 * SQLITE_DETERMINISTIC, because their results follow table contents.
 */
#include "serverfunctions.h"

#include "core/db/sqlitebackend.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>

namespace server {
namespace {

void agingTotal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const double balance = sqlite3_value_double(argv[1]);
    // A NULL customer or a balance of zero or less gives 0 without running the query.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || balance <= 0) {
        sqlite3_result_double(ctx, 0);
        return;
    }
    const int dueDays = std::max(0, sqlite3_value_int(argv[2]));
    // Negative day counts are raised to 0, and the horizon is raised to at least the due period,
    // so the horizon window always covers the due window.
    const int horizonDays = std::max(dueDays, sqlite3_value_int(argv[3]));
    static const char* sql =
        "SELECT IFNULL(SUM(BORC), 0) FROM erp.TBLCAHAR "
        " WHERE CARI_KOD = ?1 AND BORC > 0"
        "   AND date(TARIH) >= date('now', 'localtime', '-' || ?3 || ' days')"
        "   AND date(IFNULL(VADE_TARIHI, TARIH)) > date('now', 'localtime', '-' || ?2 || ' days')";
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(statement, 1, argv[0]);
    sqlite3_bind_int(statement, 2, dueDays);
    sqlite3_bind_int(statement, 3, horizonDays);
    // The query sums the debits of the last horizonDays days whose due date (or movement date) is
    // later than dueDays days ago, that is, debits not yet overdue. Example: balance 1000, dueDays
    // 30 and one debit of 400 due 10 days ago give 1000 − 400 = 600.
    double notYetOverdue = 0;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        notYetOverdue = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    // When recent debits exceed the balance, the difference is negative and the result is held at
    // 0.
    sqlite3_result_double(ctx, std::max(0.0, balance - notYetOverdue));
}

// af_EBelge(document number, customer): how many e-documents (with an identifier) the document has.
void eDocumentCount(sqlite3_context* ctx, int, sqlite3_value** argv) {
    static const char* sql =
        "SELECT COUNT(*) FROM TB_EBELGE WHERE BELGE_NO = ?1 AND CARI_KOD = ?2 AND UUID <> ''";
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(statement, 1, argv[0]);
    sqlite3_bind_value(statement, 2, argv[1]);
    const int rc = sqlite3_step(statement);
    // Only rows with a non-empty UUID are counted. On a failed step the count stays 0, and an
    // error is reported instead.
    const sqlite3_int64 count = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_result_int64(ctx, count);
}

} // namespace

void installServerFunctions(sqlite3* handle, core::db::ConnectionRole role) {
    if (role != core::db::ConnectionRole::Program)
        return;
    core::db::sqlite::createFunction(handle, "af_YaslandirmaToplami", 4, SQLITE_UTF8, agingTotal);
    core::db::sqlite::createFunction(handle, "af_EBelge", 2, SQLITE_UTF8, eDocumentCount);
}

} // namespace server
