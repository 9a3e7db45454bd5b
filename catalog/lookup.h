#pragma once

#include "core/db/resultset.h"
#include "core/db/settings.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace catalog {

// The kinds of lookup ("rehber") a window can open; the values are fixed (0 to 10).
enum TRehberListType {
    rbCari,
    rbStok,
    rbPlsAcikSepet,
    rbTumAcikSepet,
    rbMusteriAcikSepet,
    rbBekleyenSip,
    rbMusteriSiparis,
    rbMuadil,
    rbTamamlayici,
    rbMusteri,
    rbMarka,
};
inline constexpr int kRehberKindCount = rbMarka + 1;

// One filter field of a lookup: its filter box, and the result column of the same field.
struct RehberField {
    RehberField() = default;
    RehberField(QString fieldName, QString fieldCaption, int fieldWidth, QString displayFormat = {})
        : name(std::move(fieldName))
        , caption(std::move(fieldCaption))
        , width(fieldWidth)
        , format(std::move(displayFormat)) {}

    QString name;    // the source's column; also the filter box's object name
    QString caption; // label and column header
    int width = 100; // result column width
    QString format;  // display format of the result column; empty: the value as it is
};

// What a lookup kind shows and searches.
struct RehberDescription {
    QString title;
    // A view or table followed by a fixed first condition, so that every further condition starts with "and".
    QString tableName;
    QString returnField; // the key handed back for the chosen row
    QList<RehberField> fields;
    QString sortField;        // may carry "DESC"; empty: no ORDER BY
    QString focusControlName; // the filter box that gets the focus (exact name); empty: none
    int width = 682;          // window width
};

const RehberDescription& rehberDescription(TRehberListType kind);

// A search statement with its values: every filter text is bound as :F<n>, n being the field's position.
struct RehberStatement {
    QString text; // SQL Server form; the call object turns it for the embedded server
    QVariantMap values;
};

// The search of a lookup: every field of `fields` selected from `tableName`; for every non-empty text of
// `filterTexts` (parallel to `fields`) the condition that the field contains it, letters compared
// without regard to Turkish or plain Latin spelling or case; then `restriction`; then the sort.
// "%" and "_" typed in a filter keep their wildcard meaning; anything else is just text.
RehberStatement BuildRehberStatement(const QString& tableName, const QList<RehberField>& fields,
                                     const QStringList& filterTexts, const QString& restriction,
                                     const QString& sortField);
RehberStatement BuildRehberStatement(const RehberDescription& description, const QStringList& filterTexts,
                                     const QString& restriction = {});

// The restriction lines of a caller joined into one condition text (each line brings its own "AND").
QString JoinRehberRestriction(const QStringList& lines);

// A filter value as the server's LIKE must read it so that both servers read it alike: on SQL Server
// "[" opens a character class ("[a-z]"), so it is written "[[]" there; the embedded server reads it
// as it is. "%" and "_" stay wildcards on both.
QString RehberFilterValue(const QString& pattern, core::db::Backend backend);

// Runs a search statement, its filter values written for the connection's server (RehberFilterValue).
// Raises core::db::DbError.
core::db::ResultSet RunRehberSearch(const QSqlDatabase& db, const RehberStatement& statement);

} // namespace catalog
