/*
 * Describes each analysis list: the statement and bound values that read it, a refusal text when
 * the criteria cannot be used, its grid columns and its footer totals. The intended order is
 * listRequest, then a check that refusal is empty, then runList. After that come listColumns for
 * the grid and totalsText over the rows shown. runList itself never looks at refusal. The
 * remaining functions decide what the salesman filter and a click on a row mean for a list.
 */
#include "analyses.h"

#include "core/db/call.h"
#include "core/displayformat.h"

namespace finance {
namespace {

using core::db::GridColumn;

// kAmount and kTotalFormat hold the same pattern. Columns use kAmount and footer sums use
// kTotalFormat, so changing one leaves the other as it is.
const QString kAmount = QStringLiteral(",0.00;-,0.00");
const QString kQuantity = QStringLiteral(",0.;-,0.");
const QString kTotalFormat = QStringLiteral(",0.00;-,0.00");

// Any month outside 1..12, such as an unset 0, gives kMonthsEmpty before the order is checked. A
// start of 5 with an end of 3 gives kMonthsReversed. An empty string means the months are
// accepted.
QString monthsRefusal(const ListCriteria& c) {
    if (c.startMonth < 1 || c.startMonth > 12 || c.endMonth < 1 || c.endMonth > 12)
        return QString::fromUtf8(kMonthsEmpty);
    if (c.startMonth > c.endMonth)
        return QString::fromUtf8(kMonthsReversed);
    return {};
}

// An invalid QDate, as a default-built one is, counts as empty. Equal dates pass, since only first
// > last is refused.
QString datesRefusal(const ListCriteria& c) {
    if (!c.first.isValid() || !c.last.isValid())
        return QString::fromUtf8(kDatesEmpty);
    if (c.first > c.last)
        return QString::fromUtf8(kDatesReversed);
    return {};
}

// The refusal is recorded but the values are bound anyway, in the order customer, salesman,
// months. The two flags must match the placeholders in statement.
ListRequest months(const char* statement, const ListCriteria& c, bool withCustomer, bool withSalesman) {
    ListRequest r;
    r.statement = QString::fromLatin1(statement);
    r.refusal = monthsRefusal(c);
    if (withCustomer)
        r.values.append({QStringLiteral(":CARIKOD"), c.customer});
    if (withSalesman)
        r.values.append({QStringLiteral(":PLASIYERKODU"), c.salesman});
    r.values.append({QStringLiteral(":STARTMONTH"), c.startMonth});
    r.values.append({QStringLiteral(":ENDMONTH"), c.endMonth});
    return r;
}

// Placeholder names differ between procedures, so they are passed in. Both dates are bound as the
// start of their day, so last is sent as midnight at the beginning of that day.
ListRequest dates(const char* statement, const ListCriteria& c, const char* salesman, const char* first,
                  const char* last) {
    ListRequest r;
    r.statement = QString::fromLatin1(statement);
    r.refusal = datesRefusal(c);
    r.values = {{QLatin1String(salesman), c.salesman},
                {QLatin1String(first), c.first.startOfDay()},
                {QLatin1String(last), c.last.startOfDay()}};
    return r;
}

// No refusal is set, so any customer value, empty included, is sent.
ListRequest customerOnly(const char* statement, const ListCriteria& c) {
    ListRequest r;
    r.statement = QString::fromLatin1(statement);
    r.values = {{QStringLiteral(":CARIKOD"), c.customer}};
    return r;
}

// :DAY is bound without any range check.
ListRequest customerDays(const char* statement, const ListCriteria& c) {
    ListRequest r = customerOnly(statement, c);
    r.values.append({QStringLiteral(":DAY"), c.days});
    return r;
}

// The span is checked only after the dates pass datesRefusal, so an empty date never reports a
// span that is too long. A span of exactly kArrivalsMaxDays days passes, and one day more is
// refused.
ListRequest arrivals(const ListCriteria& c) {
    ListRequest r;
    r.statement = QStringLiteral("EXEC ap_BUGUNGIREN :CARIKOD,:ILK,:SON");
    r.refusal = datesRefusal(c);
    if (r.refusal.isEmpty() && c.first.daysTo(c.last) > kArrivalsMaxDays)
        r.refusal = QString::fromUtf8(kArrivalsTooLong);
    r.values = {{QStringLiteral(":CARIKOD"), c.customer},
                {QStringLiteral(":ILK"), c.first.startOfDay()},
                {QStringLiteral(":SON"), c.last.startOfDay()}};
    return r;
}

// Field names are read as Latin-1 and headers as UTF-8, since the headers carry Turkish letters.
GridColumn col(const char* field, const char* header, int width, const QString& format = {}) {
    return {QString::fromLatin1(field), QString::fromUtf8(header), width, format};
}

QList<GridColumn> brandColumns(bool purchases) {
    return {col("marka", "MARKA", 180), purchases ? col("alis_tutari", "ALIŞ TUTARI", 140, kAmount)
                                                  : col("satis_tutari", "SATIŞ TUTARI", 140, kAmount)};
}

QList<GridColumn> bonusColumns() {
    QList<GridColumn> c = {col("TIPI", "Tipi", 100),         col("BELGE_NO", "Belge No", 100),
                           col("TARIH", "Tarih", 100),       col("VADE_TARIHI", "Vade", 100),
                           col("CARI_KOD", "Cari Kod", 100), col("CARI_ISIM", "Cari İsim", 250),
                           col("ACIKLAMA", "Açıklama", 150), col("TUTAR", "Tutar", 100, kAmount),
                           col("PRIM", "Prim", 100, kAmount)};
    return c;
}

// The columns every stock activity list starts with.
QList<GridColumn> stockColumns(bool lowerMaker) {
    // lowerMaker picks the lower-case uretici_kodu field name; only BugunGiren passes true.
    return {col("IMG", "Resim", 50), col("stok_kodu", "Stok Kodu", 120), col("stok_adi", "Ürün Adı", 240),
            lowerMaker ? col("uretici_kodu", "Üretici Kodu", 110) : col("URETICI_KODU", "Üretici Kodu", 110)};
}

} // namespace

// Lists that share a case get the same statement: PlsMarkaAnaliz with StdMarkaAnaliz, and PlsPrim
// with TumPlsPrim. A value outside these cases falls through to an empty request.
ListRequest listRequest(AnalysisList list, const ListCriteria& c) {
    switch (list) {
    case AnalysisList::MarkaSatis:
        return months("EXEC ap_CariMarkaAnaliz :CARIKOD,:STARTMONTH,:ENDMONTH", c, true, false);
    case AnalysisList::MarkaSatisDetay:
        return months("EXEC ap_CariMarkaAnalizDetay :CARIKOD,:STARTMONTH,:ENDMONTH", c, true, false);
    case AnalysisList::PlsMarkaAnaliz:
    case AnalysisList::StdMarkaAnaliz:
        return months("EXEC ap_PlsMarkaAnaliz :PLASIYERKODU,:STARTMONTH,:ENDMONTH", c, false, true);
    case AnalysisList::MarkaAlis:
        return months("EXEC ap_MarkaAlisAnaliz :STARTMONTH,:ENDMONTH", c, false, false);
    case AnalysisList::SiparisAnaliz:
        return dates("EXEC ap_SiparisAnaliz :PLASIYERKODU,:BASLANGIC,:BITIS", c, ":PLASIYERKODU",
                     ":BASLANGIC", ":BITIS");
    case AnalysisList::SiparisAnalizDetay:
        return dates("EXEC ap_SiparisAnalizDetay :PLASIYERKODU,:BASLANGIC,:BITIS", c, ":PLASIYERKODU",
                     ":BASLANGIC", ":BITIS");
    case AnalysisList::PlsPrim:
    case AnalysisList::TumPlsPrim:
        return dates("EXEC ap_PlasiyerPrim :PLASIYERKODU,:BASLAMA,:BITIS", c, ":PLASIYERKODU", ":BASLAMA",
                     ":BITIS");
    case AnalysisList::AramaSorgulama:
        return dates("EXEC ap_AramaSorgulama :PLAKODU,:BASTARIH,:BITTARIH", c, ":PLAKODU", ":BASTARIH",
                     ":BITTARIH");
    case AnalysisList::KayipTalep:
        return dates("EXEC ap_AramaBulunamayan :PLAKODU,:BASTARIH,:BITTARIH", c, ":PLAKODU", ":BASTARIH",
                     ":BITTARIH");
    case AnalysisList::Puan:
        return customerOnly("EXEC ap_Puan :CARIKOD", c);
    case AnalysisList::BugunGiren:
        return arrivals(c);
    case AnalysisList::CokSatan:
        return customerOnly("EXEC ap_CokSatan :CARIKOD", c);
    case AnalysisList::AlinanUrunler:
        return customerOnly("EXEC ap_AlinanUrunler :CARIKOD", c);
    case AnalysisList::HareketsizStok:
        return customerDays("EXEC ap_HareketsizStok :CARIKOD,:DAY", c);
    case AnalysisList::FiyatiDegisen:
        return customerDays("EXEC ap_FiyatiDegisen :CARIKOD,:DAY", c);
    }
    return {};
}

// Binds each pair in the request's order, then opens the call. Errors from Call reach the caller,
// and refusal is not checked here.
core::db::ResultSet runList(QSqlDatabase db, const ListRequest& request) {
    core::db::Call call(db, request.statement);
    for (const auto& [name, value] : request.values)
        call.bind(name, value);
    call.open();
    return call.takeResult();
}

// A user with KullaniciTipi 2 gets a null QVariant. A salesman gets its PlasiyerKodu trimmed, so "
// P01 " sends "P01". Anyone else, or a salesman with a blank code, gets no value.
std::optional<QVariant> salesmanScope(const login::TProgramUser& user) {
    if (user.KullaniciTipi == 2)
        return QVariant();
    const QString own = user.isSalesman() ? user.PlasiyerKodu.trimmed() : QString();
    if (own.isEmpty())
        return std::nullopt;
    return QVariant(own);
}

// Gives each list's columns in display order. Their field names are the keys that totalsText and
// rows.value() use.
QList<GridColumn> listColumns(AnalysisList list) {
    switch (list) {
    case AnalysisList::MarkaSatis:
    case AnalysisList::PlsMarkaAnaliz:
    case AnalysisList::StdMarkaAnaliz:
        return brandColumns(false);
    case AnalysisList::MarkaAlis:
        return brandColumns(true);
    case AnalysisList::MarkaSatisDetay:
        return {col("STOK_KODU", "Stok Kodu", 130), col("STOK_ADI", "Stok Adı", 260),
                col("MIKTAR", "Toplam Miktar", 100, kQuantity)};
    case AnalysisList::SiparisAnaliz:
        return {col("KOD1", "Bölge", 60),
                col("siparis_no", "Siparis No", 80),
                col("PLSKODU", "Cari Plasiyer Kodu", 90),
                col("cari_kod", "Cari Kod", 90),
                col("cari_isim", "Cari İsim", 200),
                col("tarih", "Tarih", 130),
                col("SEVKTIPI", "Sevk Tipi", 90),
                col("SEVKFIRMA", "Sevk Firma", 100),
                col("entegre_no", "Entegre No", 110),
                col("onaylanmis", "Onaylanmışmı?", 80),
                col("plasiyermi", "Plasiyermi?", 70),
                col("plasiyer_kodu", "Plasiyer Kodu", 80),
                col("genel_toplam", "Genel Toplam", 110, kAmount),
                col("siparis_not", "Mesaj", 160),
                col("siparis_yanit", "Yanıt", 160),
                col("IS_NOT", "Not ?", 50)};
    case AnalysisList::SiparisAnalizDetay:
        return {col("stok_kodu", "Stok Kodu", 110),
                col("stok_adi", "Stok Adı", 200),
                col("CARI_KODU", "Cari Kodu", 90),
                col("miktar", "Miktar", 70, kQuantity),
                col("STOK_DURUM", "Stok Durumu", 80),
                col("ISK1", "İsk 1", 50, kAmount),
                col("ISK2", "İsk 2", 50, kAmount),
                col("ISK3", "İsk 3", 50, kAmount),
                col("ISK4", "İsk 4", 50, kAmount),
                col("ISK5", "İsk 5", 50, kAmount),
                col("ISK6", "İsk 6", 50, kAmount),
                col("KAYIT_ID", "Kaydeden", 80),
                col("GONDEREN_ID", "Gönderen", 80),
                col("net_fiat", "Net Fiyat", 90, kAmount),
                col("nettutar", "Net Tutar", 100, kAmount),
                col("kdvnettutar", "Kdv Dahil Net Tutar ", 110, kAmount)};
    case AnalysisList::PlsPrim:
    case AnalysisList::TumPlsPrim:
        return bonusColumns();
    case AnalysisList::Puan:
        return {col("TARIH", "Tarih", 100), col("BELGE_NO", "Belge No", 130),
                col("ACIKLAMA", "Açıklama", 220), col("PUAN", "Puan", 90, QStringLiteral("###,##0.00"))};
    case AnalysisList::AramaSorgulama:
        return {col("KULLID", "Cari Kodu", 100), col("cari_isim", "Cari İsim", 220),
                col("ZAMANI", "Arama Zamanı", 140), col("KISIT1", "Arama Kısıtı", 220),
                col("SONUC", "Sonuç", 70, kQuantity)};
    case AnalysisList::KayipTalep:
        return {col("ARANAN", "Aranan", 240), col("ADET", "Arama Sayısı", 90, kQuantity),
                col("SON_TARIH", "Son Arama", 140), col("CARI_SAYISI", "Cari Sayısı", 80, kQuantity),
                col("CARILER", "Arayanlar", 300)};
    case AnalysisList::BugunGiren: {
        QList<GridColumn> c = stockColumns(true);
        // The Bakiye column is built but hidden, so its field stays in the column list without
        // being shown.
        GridColumn bakiye = col("STHAR_GCMIK", "Bakiye", 70, kQuantity);
        bakiye.visible = false;
        c << bakiye << col("muadil", "Muadil", 55) << col("stok_durum", "Stok Durum", 80)
          << col("marka", "Marka", 100) << col("arac_marka", "Araç", 140)
          << col("LISTE_FIAT", "Liste Fiyatı ", 100, kAmount);
        return c;
    }
    case AnalysisList::CokSatan:
        // stockColumns returns a temporary list, and each << appends to it in place and returns
        // it, so the chain builds a single list.
        return stockColumns(false) << col("stok_durum", "Stok Durum", 80) << col("marka", "Marka", 100)
                                   << col("arac_marka", "Araç", 140)
                                   << col("LISTE_FIAT", "Liste Fiyatı ", 100, kAmount);
    case AnalysisList::AlinanUrunler:
        return stockColumns(false) << col("stok_durum", "Stok Durum", 80) << col("marka", "Marka", 100)
                                   << col("STHAR_GCMIK", "Adet", 70, kQuantity)
                                   << col("STHAR_TARIH", "Tarih", 100)
                                   << col("LISTE_FIAT", "Liste Fiyatı ", 100, kAmount);
    case AnalysisList::HareketsizStok:
        return stockColumns(false) << col("stok_bakiye", "Stok Bakiye", 80, kQuantity)
                                   << col("marka", "Marka", 100) << col("arac_marka", "Araç", 140)
                                   << col("LISTE_FIAT", "Liste Fiyatı ", 100, kAmount);
    case AnalysisList::FiyatiDegisen:
        return stockColumns(false) << col("stok_durum", "Stok Durum", 80) << col("marka", "Marka", 100)
                                   << col("arac_marka", "Araç", 140)
                                   << col("FIAT1", "Önceki Fiyat", 100, kAmount)
                                   << col("LISTE_FIAT", "Liste Fiyatı ", 100, kAmount);
    }
    return {};
}

// Entries with the flag set count rows instead of summing them. Lists without a case here have no
// footer text.
QList<ListTotal> listTotals(AnalysisList list) {
    switch (list) {
    case AnalysisList::MarkaSatis:
    case AnalysisList::PlsMarkaAnaliz:
    case AnalysisList::StdMarkaAnaliz:
        return {{QStringLiteral("satis_tutari"), false, kTotalFormat}};
    case AnalysisList::MarkaAlis:
        return {{QStringLiteral("alis_tutari"), false, kTotalFormat}};
    case AnalysisList::SiparisAnaliz:
        return {{QStringLiteral("genel_toplam"), false, kTotalFormat},
                {QStringLiteral("siparis_no"), true, {}}};
    case AnalysisList::PlsPrim:
    case AnalysisList::TumPlsPrim:
        return {{QStringLiteral("TUTAR"), false, kTotalFormat},
                {QStringLiteral("PRIM"), false, kTotalFormat}};
    case AnalysisList::Puan:
        return {{QStringLiteral("PUAN"), false, QStringLiteral("###,##0.00")}};
    case AnalysisList::AramaSorgulama:
        return {{QStringLiteral("KULLID"), true, {}}};
    case AnalysisList::KayipTalep:
        return {{QStringLiteral("ADET"), false, kQuantity}, {QStringLiteral("ARANAN"), true, {}}};
    default:
        return {};
    }
}

// Each total takes its header from the last model column with the same field, or falls back to the
// field name. A count uses the number of sourceRows, so 12 rows shown give "Siparis No: 12 kayıt".
// A sum reads only sourceRows, and a value that is not numeric adds 0. The parts are joined by
// five spaces.
QString totalsText(AnalysisList list, const core::db::ResultModel& rows, const QList<int>& sourceRows) {
    QStringList parts;
    for (const ListTotal& total : listTotals(list)) {
        QString header = total.field;
        for (const GridColumn& c : rows.columns())
            if (c.field == total.field)
                header = c.header;
        if (total.count) {
            parts << QStringLiteral("%1: %2 kayıt").arg(header).arg(sourceRows.size());
            continue;
        }
        double sum = 0;
        for (int row : sourceRows)
            sum += rows.value(row, total.field).toDouble();
        parts << QStringLiteral("Toplam (%1): %2").arg(header, core::formatNumber(sum, total.format));
    }
    return parts.join(QStringLiteral("     "));
}

// PlsPrim decides by the row's tipi, and TumPlsPrim by its hareketTuru being B or C; every other
// list opens no invoice.
bool bonusRowOpensInvoice(AnalysisList list, const QString& tipi, const QString& hareketTuru) {
    if (list == AnalysisList::PlsPrim)
        return tipi == QLatin1String("Satis Prim");
    if (list == AnalysisList::TumPlsPrim)
        return hareketTuru == QLatin1String("B") || hareketTuru == QLatin1String("C");
    return false;
}

// IMG is checked first in every list, and it shows the picture only when img is 1. muadil acts
// only in BugunGiren and only when it is above 0. Any other field, muadil in other lists included,
// adds the row to the basket.
StockRowAction stockRowAction(AnalysisList list, const QString& field, int img, int muadil) {
    if (field == QLatin1String("IMG"))
        return img == 1 ? StockRowAction::Picture : StockRowAction::Nothing;
    if (list == AnalysisList::BugunGiren && field == QLatin1String("muadil"))
        return muadil > 0 ? StockRowAction::Equivalents : StockRowAction::Nothing;
    return StockRowAction::AddToBasket;
}

bool picturesStepThroughList(AnalysisList list) {
    return list == AnalysisList::BugunGiren || list == AnalysisList::CokSatan ||
           list == AnalysisList::AlinanUrunler;
}

} // namespace finance
