/*
 * Runs the critical stock procedure and shows its rows in a fixed set of columns. gridColumns
 * describes the grid once, at construction. refresh replaces the rows with the result of
 * ap_KritikStok, and stockCode reads a row's item code for callers that act on a chosen row.
 */
#include "criticalstockreport.h"

#include "core/db/call.h"

namespace catalog {

namespace {

// kQuantity is shared by every quantity column, and kPrice below by every price column.
const QString kQuantity = QStringLiteral(",0.;-,0.");
const QString kPrice = QStringLiteral(",0.00;-,0.00");

} // namespace

CriticalStockReport::CriticalStockReport(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent) {}

QList<core::db::GridColumn> CriticalStockReport::gridColumns() {
    // Field names are plain ASCII and read as Latin-1, while headers hold Turkish letters and are
    // read as UTF-8. Text columns keep an empty format.
    auto column = [](const char* field, const char* header, int width, const QString& format = {}) {
        core::db::GridColumn c;
        c.field = QString::fromLatin1(field);
        c.header = QString::fromUtf8(header);
        c.width = width;
        c.format = format;
        return c;
    };
    return {
        column("stok_kodu", "Stok Kodu", 110),
        column("stok_adi", "Stok Adı", 230),
        column("URETICI_KODU", "Üretici Kodu", 100),
        column("marka", "Marka", 90),
        column("KOD_2", "Kod 2", 70),
        column("KOD_3", "Kod 3", 70),
        column("GIRIS_MIK", "Giriş Mik.", 70, kQuantity),
        column("CIKIS_MIK", "Çıkış Mik.", 70, kQuantity),
        column("STOK_BAKIYE", "Stok Bakiye", 75, kQuantity),
        column("asgari_stok", "Asgari Miktar", 85, kQuantity),
        column("AZAMI_STOK", "Azami Miktar", 85, kQuantity),
        column("STOK_MUSSIPMIK", "Müşteri Sipariş", 95, kQuantity),
        column("stok_satsipmik", "Satıcı Sipariş", 90, kQuantity),
        column("SATIS_FIAT1", "Liste Fiyatı", 85, kPrice),
        column("SATIS_FIAT2", "Kampanya Fiyat", 95, kPrice),
        column("ALIS_FIAT1", "Alış Fiyatı 1", 85, kPrice),
        column("ALIS_FIAT2", "Alış Fiyatı 2", 85, kPrice),
    };
}

void CriticalStockReport::refresh(const QSqlDatabase& db) {
    // If open throws, setResult is never reached, so the grid keeps the rows of the last
    // successful refresh.
    core::db::Call call(db, QStringLiteral("EXEC ap_KritikStok"));
    call.open();
    setResult(call.takeResult());
}

QString CriticalStockReport::stockCode(int row) const {
    // The field name is lower case here, unlike the STOK_KODU of the equivalence list, and must
    // match the report's column as spelled.
    return value(row, QStringLiteral("stok_kodu")).toString();
}

} // namespace catalog
