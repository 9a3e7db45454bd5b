#pragma once

#include "login/programuser.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalog {

// A user's column profile: which columns of the stock grids the user sees. One per customer account
// (TB_CARISABIT) and one per salesman login (TB_PLASIYER), in the same kl_* columns. Every flag is
// 0 (hidden by the user), 1 (shown) or 2 (locked off: hidden, and the settings dialog does not offer it).
struct ColumnProfile {
    bool found = false; // the user has a profile row
    QString baslik;     // header of the sales price column
    double carpan = 0;
    double iskCarpan = 0;
    // Keyed by the column name as the table spells it ("kl_resim", "KL_KOLIADEDI", "kl_TedarikciDurum", ...);
    // a null value reads 0.
    QHash<QString, int> flags;

    // The flag's value; 0 when the profile does not hold it.
    int flag(const QString& name) const { return flags.value(name, 0); }
    // A column is shown unless its flag is 0 (or null) or 2.
    bool shown(const QString& name) const {
        const int value = flag(name);
        return value != 0 && value != 2;
    }
};

// The flags the column settings dialog offers, in its order (every flag except kl_TedarikciDurum).
const QStringList& ColumnProfileEditableFlags();
// Every flag of the profile: the editable ones and kl_TedarikciDurum.
const QStringList& ColumnProfileFlags();

// Reads the user's profile: customers (Plasiyermi other than "E") from TB_CARISABIT by cari_kod =
// user.CariKodu, everybody else from TB_PLASIYER by plasiyer_giris_kodu = user.KullaniciKodu.
// Without a row the profile is empty (found false, every flag 0, empty header).
ColumnProfile LoadColumnProfile(const QSqlDatabase& db, const login::TProgramUser& user);

// Writes the header, both multipliers and every editable flag back to the user's row with one UPDATE
// (kl_TedarikciDurum is left alone). A flag the profile does not hold is written as 0.
void SaveColumnProfile(const QSqlDatabase& db, const login::TProgramUser& user, const ColumnProfile& profile);

// Which controls the profile shows: control object name -> shown, for every control the profile governs
// (search grid, basket grid, order-balance grid and the product information panel), given the number of
// stock locations shown (1..3; outside that range it counts as the nearest) and the point settings.
// Columns of a location beyond the count are hidden. The header of grdAramaViewSizinFiat is
// profile.baslik as stored.
QHash<QString, bool> ColumnVisibility(const ColumnProfile& profile, int locationCount, bool puanAktif,
                                      bool puanUrun);

} // namespace catalog
