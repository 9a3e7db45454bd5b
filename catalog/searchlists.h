#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalog {

// The lists of the search page's criteria boxes, as the server gives them. Each is empty when the
// server lists nothing; the supplier brands and the vehicle makes then have no blank entry either, so
// that a box keeps what it holds.

// An entry of a category list: the value the search is given and the text the box shows.
struct CategoryEntry {
    QString code;
    QString text;
    bool operator==(const CategoryEntry&) const = default;
};

// The supplier brands (ap_Marka) after a blank entry that stands for "any brand".
QStringList readSupplierBrands(const QSqlDatabase& db);
// The vehicle makes (ap_AracMarka) after a blank entry.
QStringList readVehicleMakes(const QSqlDatabase& db);
// The models of a vehicle make (ap_AracModel); none for no make.
QStringList readVehicleModels(const QSqlDatabase& db, const QString& make);

QList<CategoryEntry> readMainCategories(const QSqlDatabase& db);
// The sub-categories under a main category: those whose code starts with its code.
QList<CategoryEntry> readSubCategories(const QSqlDatabase& db, const QString& mainCode);
QList<CategoryEntry> readSecondSubCategories(const QSqlDatabase& db);

} // namespace catalog
