/*
 * Runs ap_PlsIrsaliye for a salesman code and returns its rows unchanged. It also supplies the
 * grid columns that name the procedure's result fields: count and total are right-aligned, and the
 * total carries a TL suffix.
 */
#include "pendingdispatches.h"

#include "core/db/call.h"

namespace finance {

core::db::ResultSet loadPendingDispatches(const QSqlDatabase& db, const QString& plasiyerKodu) {
    core::db::Call call(db, QStringLiteral("EXEC ap_PlsIrsaliye :PLASIYERKODU"));
    // An empty code is bound as null rather than as an empty string.
    call.bind(QStringLiteral(":PLASIYERKODU"), plasiyerKodu.isEmpty() ? QVariant() : QVariant(plasiyerKodu))
        .open();
    return call.takeResult();
}

QList<core::db::GridColumn> pendingDispatchColumns() {
    return {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 100},
        {QStringLiteral("FATIRS_NO"), QStringLiteral("Belge No"), 100},
        {QStringLiteral("ACIK4"), QStringLiteral("Sevk Tipi"), 200},
        {QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kod"), 140},
        {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 300},
        {QStringLiteral("PLA_KODU"), QStringLiteral("Plasiyer Kodu"), 100},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Sevk No"), 60},
        {QStringLiteral("FATKALEM_ADEDI"), QStringLiteral("Kalem Adedi"), 50, QStringLiteral(",0.;-,0."),
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("GENELTOPLAM"), QStringLiteral("Genel toplam"), 120,
         QStringLiteral(",0.00 TL;-,0.00 TL"), Qt::AlignRight | Qt::AlignVCenter},
    };
}

} // namespace finance
