/*
 * Shows the dealers now online as a grid model. The columns are fixed at construction, and each
 * refresh replaces the rows with a new result of ap_OnlineMusteri for a salesman and a brand.
 */
#include "onlinecustomerlist.h"

#include "core/db/call.h"

namespace login {

OnlineCustomerList::OnlineCustomerList(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent) {}

QList<core::db::GridColumn> OnlineCustomerList::gridColumns() {
    // One display format is shared by the count columns Terminal, Sorgu Adedi and Aktif Sure;
    // every other column passes an empty one.
    const QString count = QStringLiteral(",0.;-,0.");
    return {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kodu"), 110, {}},
            {QStringLiteral("cari_isim"), QStringLiteral("Cari Adı"), 280, {}},
            {QStringLiteral("UIP"), QStringLiteral("İp Adresi"), 120, {}},
            {QStringLiteral("UTERM"), QStringLiteral("Terminal"), 70, count},
            {QStringLiteral("UVERSIYON"), QStringLiteral("Versiyon"), 90, {}},
            {QStringLiteral("SORGU_SAYISI"), QStringLiteral("Sorgu Adedi"), 90, count},
            {QStringLiteral("AKTIF_SURE"), QStringLiteral("Aktif Sure (dk)"), 100, count},
            {QStringLiteral("UTIME"), QStringLiteral("Bağlantı Başlangıcı"), 140, {}},
            {QStringLiteral("PERIOD"), QStringLiteral("Süre"), 70, {}}};
}

void OnlineCustomerList::refresh(const QSqlDatabase& db, const QString& salesman, const QString& brand) {
    core::db::Call call(db, QStringLiteral("EXEC ap_OnlineMusteri :PLASIYERKODU,:COMPANY"));
    // The procedure reads a NULL salesman as "all customers".
    call.bind(QStringLiteral("PLASIYERKODU"), salesman.isEmpty() ? QVariant() : QVariant(salesman))
        .bind(QStringLiteral("COMPANY"), brand)
        .open();
    // The model takes the call's whole result. If binding or opening raises, this line is not
    // reached and the rows already shown stay.
    setResult(call.takeResult());
}

} // namespace login
