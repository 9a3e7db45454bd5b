/*
 * Reads, writes and interprets the per-user column profile. profileTable picks the table, key
 * column and key value from whether the user is a salesman. LoadColumnProfile and
 * SaveColumnProfile build their statements from that choice and from the flag lists, so the column
 * names in the SQL are exactly the list entries. ColumnVisibility turns a loaded profile into a
 * map from control name to shown. The location-dependent columns and the panels are derived from
 * other entries of that map.
 */
#include "columnprofile.h"

#include "core/db/call.h"

#include <algorithm>

namespace catalog {

namespace {

struct ProfileTable {
    QString table;
    QString keyColumn;
    QString key;
};

// Salesmen are keyed by their login code in TB_PLASIYER; everybody else by the customer code in
// TB_CARISABIT.
ProfileTable profileTable(const login::TProgramUser& user) {
    if (user.isSalesman())
        return {QStringLiteral("TB_PLASIYER"), QStringLiteral("plasiyer_giris_kodu"), user.KullaniciKodu};
    return {QStringLiteral("TB_CARISABIT"), QStringLiteral("cari_kod"), user.CariKodu};
}

} // namespace

// This list's order is the column order of the SELECT and of the UPDATE's SET clause. Its entries
// are pasted into the SQL as written, so only fixed column names belong here.
const QStringList& ColumnProfileEditableFlags() {
    static const QStringList flags = {
        QStringLiteral("kl_resim"),
        QStringLiteral("kl_stok_kodu"),
        QStringLiteral("kl_stok_adi"),
        QStringLiteral("kl_marka"),
        QStringLiteral("kl_arac"),
        QStringLiteral("kl_ureticikodu"),
        QStringLiteral("kl_muadil"),
        QStringLiteral("kl_stoknot"),
        QStringLiteral("kl_tamamlayici"),
        QStringLiteral("kl_birim"),
        QStringLiteral("kl_min_siparisadet"),
        QStringLiteral("KL_KOLIADEDI"),
        QStringLiteral("kl_stok_durumu"),
        QStringLiteral("kl_bakiye"),
        QStringLiteral("kl_kampanya"),
        QStringLiteral("kl_liste_fiyati"),
        QStringLiteral("kl_kampanya_fiyati"),
        QStringLiteral("kl_dovizfiat"),
        QStringLiteral("kl_doviztipi"),
        QStringLiteral("kl_isk1"),
        QStringLiteral("kl_isk2"),
        QStringLiteral("kl_isk3"),
        QStringLiteral("kl_isk4"),
        QStringLiteral("kl_isk5"),
        QStringLiteral("kl_isk6"),
        QStringLiteral("kl_isk7"),
        QStringLiteral("kl_net_maliyet"),
        QStringLiteral("kl_kdv_dahil_net_maliyet"),
        QStringLiteral("kl_sizin_fiyatiniz"),
        QStringLiteral("kl_isk_fiat"),
        QStringLiteral("kl_rafkodu"),
    };
    return flags;
}

// kl_TedarikciDurum is appended after the editable flags, so LoadColumnProfile reads it but
// SaveColumnProfile never writes it.
const QStringList& ColumnProfileFlags() {
    static const QStringList flags =
        ColumnProfileEditableFlags() + QStringList{QStringLiteral("kl_TedarikciDurum")};
    return flags;
}

ColumnProfile LoadColumnProfile(const QSqlDatabase& db, const login::TProgramUser& user) {
    const ProfileTable where = profileTable(user);
    // The table and column names come from fixed strings; only the key is a bound value.
    const QString statement = QStringLiteral("SELECT kl_baslik,kl_carpan,kl_iskcarpan,") +
                              ColumnProfileFlags().join(u',') + QStringLiteral(" FROM ") + where.table +
                              QStringLiteral(" WHERE ") + where.keyColumn + QStringLiteral(" = :KODU");
    core::db::Call call(db, statement);
    call.bind(QStringLiteral(":KODU"), where.key).open();

    ColumnProfile profile;
    // Without a row the default profile is returned with an empty flag map, so shown() is false
    // for every flag.
    if (call.isEof())
        return profile;
    profile.found = true;
    profile.baslik = call.field(QStringLiteral("kl_baslik")).asString();
    profile.carpan = call.field(QStringLiteral("kl_carpan")).asFloat();
    profile.iskCarpan = call.field(QStringLiteral("kl_iskcarpan")).asFloat();
    for (const QString& flag : ColumnProfileFlags())
        profile.flags.insert(flag, call.field(flag).asInteger());
    return profile;
}

void SaveColumnProfile(const QSqlDatabase& db, const login::TProgramUser& user,
                       const ColumnProfile& profile) {
    const ProfileTable where = profileTable(user);
    // Placeholders repeat the column names, e.g. kl_isk1=:kl_isk1, which lets the bind loop below
    // form each placeholder as ':' plus the flag.
    QStringList assignments = {QStringLiteral("kl_baslik=:kl_baslik"), QStringLiteral("kl_carpan=:kl_carpan"),
                               QStringLiteral("kl_iskcarpan=:kl_iskcarpan")};
    for (const QString& flag : ColumnProfileEditableFlags())
        assignments << flag + QStringLiteral("=:") + flag;
    const QString statement = QStringLiteral("UPDATE ") + where.table + QStringLiteral(" SET ") +
                              assignments.join(u',') + QStringLiteral(" WHERE ") + where.keyColumn +
                              QStringLiteral("=:kod");
    core::db::Call call(db, statement);
    call.bind(QStringLiteral(":kl_baslik"), profile.baslik)
        .bind(QStringLiteral(":kl_carpan"), profile.carpan)
        .bind(QStringLiteral(":kl_iskcarpan"), profile.iskCarpan)
        .bind(QStringLiteral(":kod"), where.key);
    // flag() returns 0 for a missing entry, so saving a profile loaded without a row writes 0 into
    // every editable column.
    for (const QString& flag : ColumnProfileEditableFlags())
        call.bind(u':' + flag, profile.flag(flag));
    call.execute();
}

QHash<QString, bool> ColumnVisibility(const ColumnProfile& profile, int locationCount, bool puanAktif,
                                      bool puanUrun) {
    // A count of 0 or less counts as 1, and 5 counts as 3. The second and third location columns
    // then need locations >= 2 and >= 3.
    const int locations = std::clamp(locationCount, 1, 3);
    QHash<QString, bool> shown;
    // set writes one visibility to each listed control. follow takes that visibility from a single
    // flag through shown(), so a flag of 2 hides a column just as 0 does.
    auto set = [&shown](std::initializer_list<const char*> controls, bool visible) {
        for (const char* control : controls)
            shown.insert(QString::fromLatin1(control), visible);
    };
    auto follow = [&](const char* flag, std::initializer_list<const char*> controls) {
        set(controls, profile.shown(QString::fromLatin1(flag)));
    };

    follow("kl_resim", {"grdAramaViewResim"});
    follow("kl_stok_kodu", {"grdAramaViewstokkodu"});
    follow("kl_stok_adi", {"grdAramaViewStokAdi"});
    follow("kl_marka", {"grdAramaViewMarka"});
    follow("kl_arac", {"grdAramaViewArac"});
    follow("kl_birim", {"grdAramaViewBirim", "grdv_Spt_birim"});
    follow("kl_min_siparisadet", {"grdAramaViewMinSipAdet"});
    follow("KL_KOLIADEDI", {"grdAramaViewKoliAdet"});

    // Status and balance columns exist per location; those beyond the location count stay hidden.
    const bool status = profile.shown(QStringLiteral("kl_stok_durumu"));
    set({"grdAramaViewStokDurumu", "grdv_Spt_stokdurum"}, status);
    set({"grdAramaViewStokDurumu1", "grdv_Spt_stokdurum1"}, status && locations >= 2);
    set({"grdAramaViewStokDurumu2", "grdv_Spt_stokdurum2"}, status && locations >= 3);

    follow("kl_TedarikciDurum", {"grdAramaViewFabrikaStok", "grdSepetViewFabrikaStok"});

    const bool balance = profile.shown(QStringLiteral("kl_bakiye"));
    set({"grdAramaViewBakiye", "Grdv_Spt_Bakiye", "grdv_sb_StokBakiye"}, balance);
    set({"grdAramaViewBakiye1", "Grdv_Spt_Bakiye1"}, balance && locations >= 2);
    set({"grdAramaViewBakiye2", "Grdv_Spt_Bakiye2"}, balance && locations >= 3);

    follow("kl_liste_fiyati", {"grdAramaViewListeFiyati", "Grdv_Spt_ListeFiyati"});
    follow("kl_kampanya_fiyati", {"grdAramaViewKampanyaFiyati"});
    // kl_isk1 to kl_isk3 also drive numGenel1..3, and kl_isk4 to kl_isk6 drive numSatir1..3. The
    // panel checks further down read these back from the map.
    follow("kl_isk1", {"grdAramaViewIsk1", "grdv_Spt_isk1", "lblGenel1", "numGenel1"});
    follow("kl_isk2", {"grdAramaViewIsk2", "grdv_spt_isk2", "lblGenel2", "numGenel2"});
    follow("kl_isk3", {"grdAramaViewIsk3", "grdv_spt_isk3", "lblGenel3", "numGenel3"});
    follow("kl_isk4", {"grdAramaViewIsk4", "grdv_spt_isk4", "lblSatir1", "numSatir1"});
    follow("kl_isk5", {"grdAramaViewIsk5", "grdv_spt_isk5", "lblSatir2", "numSatir2"});
    follow("kl_isk6", {"grdAramaViewIsk6", "grdv_spt_KmpIsk", "lblSatir3", "numSatir3"});
    follow("kl_isk7", {"grdAramaViewIsk7", "grdv_spt_isk7", "lblSatir4", "numSatir4"});
    follow("kl_net_maliyet", {"grdAramaViewNetMaliyet", "Grdv_Spt_NetFiyat"});
    follow("kl_kdv_dahil_net_maliyet",
           {"grdAramaViewKDVDahilMaliyet", "grdv_Spt_KDVNetFiyat", "Grdv_Spt_KDVNetToplam"});
    follow("kl_sizin_fiyatiniz", {"grdAramaViewSizinFiat"});
    follow("kl_isk_fiat", {"grdAramaViewIskFiat"});
    follow("kl_muadil", {"grdAramaViewmuadil"});
    follow("kl_tamamlayici", {"grdAramaViewtamamlayici"});
    follow("kl_ureticikodu", {"grdAramaViewUreticiKodu", "grdv_spt_ureticikodu"});
    follow("kl_rafkodu", {"grdAramaViewRafKodu", "grdSepetViewRafKodu"});
    follow("kl_kampanya", {"grdAramaViewKampanya"});
    follow("kl_stoknot", {"grdAramaViewStokNot"});
    follow("kl_dovizfiat", {"grdAramaViewDovizFiat"});
    follow("kl_doviztipi", {"grdAramaViewDovizTipi"});

    // The panel's two column pairs disappear when none of their first three rate fields is shown.
    const bool general = shown.value(QStringLiteral("numGenel1")) ||
                         shown.value(QStringLiteral("numGenel2")) || shown.value(QStringLiteral("numGenel3"));
    set({"pnlGenel1", "pnlGenel2"}, general);
    const bool line = shown.value(QStringLiteral("numSatir1")) || shown.value(QStringLiteral("numSatir2")) ||
                      shown.value(QStringLiteral("numSatir3"));
    set({"pnlSatir1", "pnlSatir2"}, line);

    set({"grdAramaViewPuan", "tabPuan"}, puanAktif);
    set({"grdAramaViewPuanDeger"}, puanUrun);
    // A control name this function does not set has no entry, so value() on it gives false.
    return shown;
}

} // namespace catalog
