/*
 * Handles the server side of the sales-support shipment lists and the return request.
 * loadShipmentList runs one of two stored procedures and hands back its result set.
 * shipmentColumns describes the matching grid columns as field name, caption, width and optional
 * display format. returnRequestUrl records a return request through a stored procedure and builds
 * the returns page address from the number the procedure returns.
 */
#include "shipments.h"

#include "core/db/call.h"

using core::db::Call;
using core::db::GridColumn;

namespace orders {

core::db::ResultSet loadShipmentList(QSqlDatabase db, ShipmentList list) {
    // Any value other than Ready runs the not-shippable procedure.
    Call c(db, list == ShipmentList::Ready ? QStringLiteral("EXEC ap_SevkeHazirStok")
                                           : QStringLiteral("EXEC ap_SevkEdilemeyenStok"));
    c.open();
    return c.takeResult();
}

QList<GridColumn> shipmentColumns(ShipmentList list) {
    // One display format shared by every quantity column.
    const QString quantity = QStringLiteral(",0.;-,0.");
    QList<GridColumn> c = {
        {QStringLiteral("kod1"), QStringLiteral("Bölge"), 70},
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80},
        {QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kodu"), 90},
        {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200},
        {QStringLiteral("fisno"), QStringLiteral("Sipariş No"), 130},
        {QStringLiteral("tarih"), QStringLiteral("Tarih"), 125},
        {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110},
        {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100},
        {QStringLiteral("MARKA"), QStringLiteral("Marka"), 80},
        {QStringLiteral("GRUP_KODU"), QStringLiteral("Grup Kodu"), 80},
        {QStringLiteral("KOD_1"), QStringLiteral("Kod 1"), 60},
        {QStringLiteral("KOD_2"), QStringLiteral("Kod 2"), 60},
        {QStringLiteral("KOD_3"), QStringLiteral("Kod 3"), 60},
        {QStringLiteral("miktar"), QStringLiteral("Sipariş Miktarı"), 70, quantity},
        {QStringLiteral("TESLIMMIK"), QStringLiteral("Sevk Edilen"), 70, quantity},
        {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 70, quantity},
        {QStringLiteral("durumu"), QStringLiteral("Durumu"), 170},
    };
    // Exactly one list-specific column sits between the common columns and the final
    // remaining-amount column.
    if (list == ShipmentList::Ready)
        c.append({QStringLiteral("BAKIYE"), QStringLiteral("Stok Bakiye"), 70, quantity});
    else
        c.append({QStringLiteral("stok_satsipmik"), QStringLiteral("Satıcı Siparişi"), 70, quantity});
    c.append(
        {QStringLiteral("kalantutar"), QStringLiteral("Kalan Tutar"), 90, QStringLiteral(",0.00;-,0.00")});
    return c;
}

QUrl returnRequestUrl(QSqlDatabase db, const login::TProgramUser& user, const QString& iadeUrl) {
    const bool salesman = user.isSalesman();
    // User bindings depend on the role. A salesman sends his salesman code and an empty name.
    // Anyone else sends the terminal number as text and the customer name.
    Call c = Call::procedure(db, QStringLiteral("ap_IadeIstekKaydet"));
    c.bind(QStringLiteral("@CARIKOD"), user.CariKodu).bind(QStringLiteral("@ROLE"), user.IadeYetki);
    c.bind(QStringLiteral("@KULLID"), salesman ? user.PlasiyerKodu : QString::number(user.TerninalNo));
    c.bind(QStringLiteral("@KULLISIM"), salesman ? QString() : user.Cariisim);
    c.bind(QStringLiteral("@PLASIYERMI"), salesman).execute();
    // The @IADENO output parameter is read only after execute, and is appended as the iadegirisid
    // query value to the given base address.
    return QUrl(iadeUrl + QStringLiteral("?iadegirisid=") +
                QString::number(c.output(QStringLiteral("@IADENO")).asLargeInt()));
}

} // namespace orders
