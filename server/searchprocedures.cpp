/*
 * Registers three SQL scalar functions on program connections through the procedure registry, and
 * compares the kept search-key table with the view that computes it. Each function reads its
 * arguments as UTF-8 text, with NULL read as an empty string. It works on QStrings with the
 * Turkish search helpers and returns its result as a UTF-8 string that SQLite copies.
 * af_AramaKelimeleri also reads tb_robot on the calling connection each time it runs; the other
 * two depend only on their arguments.
 */
#include "searchprocedures.h"

#include "core/db/sqlitebackend.h"
#include "core/db/turkishtext.h"
#include "procedureregistry.h"
#include "stockstates.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace server {
namespace {

// NULL gives an empty QString. The byte count is passed, so the conversion does not depend on a
// terminating zero.
QString argumentText(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed when
    // this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void searchKeyFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, core::db::turkish::searchKey(argumentText(argv[0])));
}

// Wrong form (search key) → correct word in search form, read from tb_robot.
bool loadCorrections(sqlite3* db, QHash<QString, QString>& corrections) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT d_kelime, y_kelime FROM main.tb_robot", -1, &statement, nullptr) !=
        SQLITE_OK)
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    int rc = SQLITE_ROW;
    // The first column, put in search form, is the replacement. The second column may hold several
    // forms split by commas, semicolons or blanks, and each form's search key maps to that
    // replacement. Rows with an empty replacement are skipped, and a later row with the same key
    // overwrites an earlier one.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString right = core::db::turkish::searchWords(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        const QString wrong =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        if (right.isEmpty())
            continue;
        for (const QString& form : wrong.split(separators, Qt::SkipEmptyParts)) {
            const QString key = core::db::turkish::searchKey(form);
            if (!key.isEmpty())
                corrections.insert(key, right);
        }
    }
    sqlite3_finalize(statement);
    // True only when stepping reached the end of the rows. An error part way through gives false
    // even if some entries were already inserted.
    return rc == SQLITE_DONE;
}

void searchWordsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString words = core::db::turkish::searchWords(argumentText(argv[0]));
    if (words.isEmpty()) {
        resultText(ctx, words);
        return;
    }
    // The corrections are read again on every call from the connection the function runs on. The
    // result therefore depends on table contents, and the function is registered without
    // SQLITE_DETERMINISTIC.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    QHash<QString, QString> corrections;
    if (!loadCorrections(db, corrections)) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    QStringList out;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        out << corrections.value(word, word);
    resultText(ctx, out.join(u' '));
}

void wordsPresentFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The leading blank lets a short word match the start of the first name word too. Example: for
    // "FREN BALATA", "BA" matches " BA", "EN" does not match, and "ATA" matches anywhere.
    const QString name = u' ' + argumentText(argv[0]);
    const QStringList words = argumentText(argv[1]).split(u' ', Qt::SkipEmptyParts);
    // An empty word list gives 0. Otherwise the first word that is not found ends the loop with 0.
    if (words.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    for (const QString& word : words) {
        const bool found = word.size() >= 3 ? name.contains(word) : name.contains(u' ' + word);
        if (!found) {
            sqlite3_result_int(ctx, 0);
            return;
        }
    }
    sqlite3_result_int(ctx, 1);
}

void installFunctions(sqlite3* handle, core::db::ConnectionRole role) {
    // Only program connections get the functions; other roles return at once.
    if (role != core::db::ConnectionRole::Program)
        return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    using core::db::sqlite::createFunction;
    createFunction(handle, "af_AramaAnahtari", 1, flags, searchKeyFunction);
    createFunction(handle, "af_AramaKelimeleri", 1, SQLITE_UTF8, searchWordsFunction);
    createFunction(handle, "af_KelimelerVar", 2, flags, wordsPresentFunction);
}

} // namespace

void installSearchProcedures(ProcedureRegistry& registry) {
    registry.addConnectionSetup(installFunctions);
}

int searchKeyStartDifferences(sqlite3* db) {
    return keptRowDifferences(db, QStringLiteral("main.TB_STOKARAMA_BAS"),
                              QStringLiteral("main.VW_STOKARAMA_BAS_HESAP"));
}

} // namespace server
