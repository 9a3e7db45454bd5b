/*
 * Runs the server's list procedures for the search page's criteria boxes and turns their rows into
 * plain lists. Brand, make and model boxes get names; category boxes get code and text pairs. Each
 * reader builds a core::db::Call and binds any parameter. All but the model reader then hand the
 * call to one of two helpers, which open it and walk the rows to the end.
 */
#include "searchlists.h"

#include "core/db/call.h"

namespace catalog {

namespace {

// The first column of every row, after a blank entry; nothing at all when there is no row.
QStringList withBlankEntry(core::db::Call& call, const QString& field = {}) {
    call.open();
    if (call.isEof())
        return {};
    // The leading empty string is added only after a first row is known to exist.
    QStringList names{QString()};
    // With no field name the first column is read, as for ap_AracMarka.
    for (; !call.isEof(); call.next())
        names << (field.isEmpty() ? call.field(0) : call.field(field)).asString();
    return names;
}

// Code in the first column, text in the second.
QList<CategoryEntry> categories(core::db::Call& call) {
    call.open();
    QList<CategoryEntry> entries;
    for (; !call.isEof(); call.next())
        entries.append({call.field(0).asString(), call.field(1).asString()});
    return entries;
}

} // namespace

QStringList readSupplierBrands(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("EXEC ap_Marka"));
    return withBlankEntry(call, QStringLiteral("MARKA"));
}

QStringList readVehicleMakes(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("EXEC ap_AracMarka"));
    return withBlankEntry(call);
}

QStringList readVehicleModels(const QSqlDatabase& db, const QString& make) {
    // An empty make returns before any call is built, so no procedure runs.
    if (make.isEmpty())
        return {};
    core::db::Call call(db, QStringLiteral("EXEC ap_AracModel :MARKA"));
    call.bind(QStringLiteral("MARKA"), make).open();
    QStringList models;
    for (; !call.isEof(); call.next())
        models << call.field(0).asString();
    return models;
}

QList<CategoryEntry> readMainCategories(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("EXEC ap_AnaKategori"));
    return categories(call);
}

QList<CategoryEntry> readSubCategories(const QSqlDatabase& db, const QString& mainCode) {
    core::db::Call call(db, QStringLiteral("EXEC ap_AltKategori :KOD"));
    // A trailing % is appended before binding; for example, main code 01 is sent as 01%.
    call.bind(QStringLiteral("KOD"), QString(mainCode + QLatin1Char('%')));
    return categories(call);
}

QList<CategoryEntry> readSecondSubCategories(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("EXEC ap_AltKategori2"));
    return categories(call);
}

} // namespace catalog
