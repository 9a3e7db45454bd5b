#pragma once

#include "programuser.h"

#include "core/db/settings.h"
#include "core/properties.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <array>
#include <optional>

namespace login {

// Settings of the server's table that switch parts of the screen directly rather than rules.
struct ScreenSettings {
    bool rowFound = false;
    bool katalogVisible = false; // ISKATALOG: the catalogue button
    QString katalogName;         // KATALOG_NAME: its caption
    QString prgBilgi;            // the status bar's information panel
    bool sepetKarsilanabilir = false;
    bool katalogGorunum = false;               // start the search in catalogue view
    std::array<std::optional<QColor>, 3> renk; // row styles; empty: the default colour
    bool iadeAktif = false;
    QByteArray posImage; // PNG, empty when none
    bool musteriIsim = false;
    bool yuruyenYazi = false;
    bool altBanner = false;
    bool fiyatSekmesi = false;
    bool ustBanner = false;
};

// Reads the settings row into the settings object (the server-side fields) and returns what the
// screen applies itself. A missing column raises DbError; what was read before it stays applied.
ScreenSettings LoadProgramSettings(const QSqlDatabase& db, core::TProperties& properties);

// Whether the user works with the ERP company database itself: office staff (user type 2) only.
bool MayUseErpDatabase(const TProgramUser& user);

// The login of the ERP company database (host, user, the password decoded from its radix-64 form,
// company database), read from the settings row for the one call that opens that database; the caller
// keeps it no longer than that call. For a user who may not use the ERP database nothing is read and
// nothing returned; nor when the settings row is missing.
std::optional<core::db::ErpLogin> ReadErpLogin(const QSqlDatabase& db, const TProgramUser& user);

// A shipment branch: caption, value (branch code followed by warehouse code) and warehouse code.
struct Branch {
    QString caption;
    QString value;
    int depoKodu = 0;
};
// The branches of a multi-branch installation, or the single branch of the settings row.
QList<Branch> LoadBranches(const QSqlDatabase& db, bool multiple);

// The rate of a currency; 0 when it has none.
double GetCurrencyRate(const QSqlDatabase& db, int currencyId);

// A colour stored the Windows way (blue in the high byte) as a colour.
QColor colourFromStored(qint64 value);

} // namespace login
