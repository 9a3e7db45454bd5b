#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace content {

// A catalogue of the Kataloglar page: its name and its web address.
struct CatalogueEntry {
    QString katalogisim;
    QString katalogadres;
};

// The catalogue list (ap_KatalogListesi). Raises DbError.
QList<CatalogueEntry> loadCatalogueList(const QSqlDatabase& db);

} // namespace content
