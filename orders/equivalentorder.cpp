/*
 * Serves the equivalents order window. It lists one equivalence group's items for the user's
 * current customer, checks a typed quantity, and writes the chosen item into that customer's
 * basket through the basket functions.
 */
#include "equivalentorder.h"

#include "core/db/call.h"
#include "orders/basket.h"

namespace orders::equivalents {

using core::db::Call;

core::db::ResultSet items(const QSqlDatabase& db, const login::TProgramUser& user, const QString& muadilId) {
    Call call(db, QStringLiteral("EXEC ap_MuadilStok :CARIKOD,:MUADILID,:ISPLASIYER"));
    call.bind(QStringLiteral("CARIKOD"), user.CariKodu)
        .bind(QStringLiteral("MUADILID"), muadilId)
        .bind(QStringLiteral("ISPLASIYER"), user.isSalesman())
        .open();
    return call.takeResult();
}

Refusal check(double quantity, double minimum) {
    // The minimum check comes first, so a quantity failing both checks gets the minimum refusal
    // with its message rather than the silent one.
    if (!rules::isMultipleOfMinimum(quantity, minimum))
        return Refusal::NotMultipleOfMinimum;
    if (quantity < 1)
        return Refusal::NoQuantity;
    return Refusal::None;
}

void add(const QSqlDatabase& db, const login::TProgramUser& user, const QString& stokKodu, double quantity) {
    catalog::TStokBilgi line;
    line.StokKodu = stokKodu;
    line.GonderimYeri = kFromBasket; // no "already in the basket" text: the quantity is simply replaced
    // Loads any existing line. Yeni and KayitNumarasi then choose between a new line and an update
    // of that line, and the line's own discount, note and special price are reused.
    SepetKotrol(line, db, user.CariKodu);
    const BasketLine values{user.CariKodu, stokKodu, quantity, line.CepIsk, line.SatirNot, line.OzelFiyat};
    const WriterValues writer = WriterValues::of(user);
    if (line.Yeni)
        yeniSatir(db, values, writer);
    else
        satirGuncelle(db, line.KayitNumarasi, values, writer);
}

} // namespace orders::equivalents
