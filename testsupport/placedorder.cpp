/*
 * Places an order by calling the ap_SiparisKaydetDepo procedure with fixed dealer-basket
 * parameters, and returns the number it reports in @SIPARISNO.
 */
#include "placedorder.h"

#include "core/db/call.h"

namespace testsupport {

int placeDealerBasket(const QSqlDatabase& db, const QString& cariKodu) {
    core::db::Call call = core::db::Call::procedure(db, QStringLiteral("ap_SiparisKaydetDepo"));
    // The dealer code is bound twice, as @CARIKOD and @GONDERENID. @TUMU true takes every ticked
    // line, and @MESAJ gets a null QString.
    call.bind(QStringLiteral("@CARIKOD"), cariKodu)
        .bind(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
        .bind(QStringLiteral("@PLASIYERKODU"), QStringLiteral(""))
        .bind(QStringLiteral("@TERMINALNO"), 1)
        .bind(QStringLiteral("@TUMU"), true)
        .bind(QStringLiteral("@SIPARISNOT"), QStringLiteral(""))
        .bind(QStringLiteral("@SEVKTIPI"), QStringLiteral("BVAR"))
        .bind(QStringLiteral("@SEVKFIRMA"), QStringLiteral("KARGO"))
        .bind(QStringLiteral("@NAKLIYE"), false)
        .bind(QStringLiteral("@SUBEKODU"), QStringLiteral("1"))
        .bind(QStringLiteral("@DEPOKODU"), 1)
        .bind(QStringLiteral("@MESAJ"), QString())
        .bind(QStringLiteral("@GONDERENID"), cariKodu);
    call.execute();
    // The output value is read only after execute, and converted with asInteger.
    return call.output(QStringLiteral("@SIPARISNO")).asInteger();
}

} // namespace testsupport
