/*
 * Reads the BA/BS rows through ap_BABS for one customer code and gives the grid columns that show
 * them. loadBaBs binds the code, runs the call and hands its result over. baBsColumns gives each
 * field a caption and width, and gives the document count and total a number format and right
 * alignment.
 */
#include "babs.h"

#include "core/db/call.h"

namespace finance {

core::db::ResultSet loadBaBs(const QSqlDatabase& db, const QString& cariKod) {
    core::db::Call call(db, QStringLiteral("EXEC ap_BABS :CARIKOD"));
    // An empty code is bound as a null value rather than an empty string, and that null is what
    // asks for every customer.
    call.bind(QStringLiteral(":CARIKOD"), cariKod.isEmpty() ? QVariant() : QVariant(cariKod)).open();
    return call.takeResult();
}

QList<core::db::GridColumn> baBsColumns() {
    return {
        {QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu"), 110},
        {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 260},
        {QStringLiteral("vergi_dairesi"), QStringLiteral("Veri Dairesi"), 130},
        {QStringLiteral("vergi_no"), QStringLiteral("Vergi No"), 110},
        {QStringLiteral("AY"), QStringLiteral("Ay"), 50, {}, Qt::AlignCenter},
        {QStringLiteral("BELGE_ADEDI"), QStringLiteral("Belge Adedi"), 80, QStringLiteral(",0.;-,0."),
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("TIP"), QStringLiteral("Tip"), 50, {}, Qt::AlignCenter},
        {QStringLiteral("NETTOPLAM"), QStringLiteral("Toplam"), 120, QStringLiteral(",0.00;-,0.00"),
         Qt::AlignRight | Qt::AlignVCenter},
    };
}

} // namespace finance
