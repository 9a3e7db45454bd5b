/*
 * Backs the order tracking page. OrderTracking::load runs ap_Siparis and ap_SiparisDetay for one
 * customer and an approval flag, returning the order headers and every line of those orders.
 * orderColumns and lineColumns describe the two grids, and the approved variant adds columns.
 * SiparisTakipModel shows the date columns as text through tarihText. SiparisSatirFiltre narrows
 * the full line set to the order number it is given.
 */
#include "tracking.h"

#include "approval.h"
#include "core/db/call.h"
#include "core/itemroles.h"

namespace orders {

using core::db::Call;
using core::db::GridColumn;

namespace {

// Only these two exact, lowercase field names count as dates. columnOf, by contrast, ignores case.
bool isDateField(const QString& field) {
    return field == QLatin1String("tarih") || field == QLatin1String("onay_tarih");
}

} // namespace

// Returns the first column whose field matches regardless of case, or -1 when none does.
int SiparisTakipModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns().size(); ++i)
        if (columns()[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SiparisTakipModel::data(const QModelIndex& index, int role) const {
    // Only the display text of a date column is changed: tarihText gets the raw value. Every other
    // role and column goes to ResultModel unchanged.
    if (role == Qt::DisplayRole && index.isValid() && isDateField(columns().at(index.column()).field))
        return tarihText(ResultModel::data(index, core::RawValueRole));
    return ResultModel::data(index, role);
}

SiparisSatirFiltre::SiparisSatirFiltre(QObject* parent)
    : core::db::TurkishSortFilterProxy(parent) {}

void SiparisSatirFiltre::setSiparisNo(const QVariant& siparisNo) {
    m_siparisNo = siparisNo;
    // Re-runs the filter so that the rows shown follow the new order number at once.
    invalidateFilter();
}

bool SiparisSatirFiltre::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const auto* model = qobject_cast<const core::db::ResultModel*>(sourceModel());
    // With no source ResultModel, or before any order number is set, every row is rejected and the
    // line grid is empty.
    if (!model || !m_siparisNo.isValid())
        return false;
    // Both sides are compared as strings, so a numeric order number matches a text one. The base
    // class filter must also accept the row.
    return model->value(sourceRow, QStringLiteral("siparis_no")).toString() == m_siparisNo.toString() &&
           TurkishSortFilterProxy::filterAcceptsRow(sourceRow, sourceParent);
}

// ---- The store ------------------------------------------------------------------------------------------

OrderTracking::OrderTracking(QSqlDatabase db)
    : m_db(std::move(db)) {}

OrderTracking::Orders OrderTracking::load(const QString& cariKodu, bool approved) const {
    // Approved orders are asked for with "E", the rest with "H".
    const QString onay = approved ? QStringLiteral("E") : QStringLiteral("H");
    // The headers and the lines are two separate calls with the same parameters. Each is opened,
    // and its result is taken, before load returns.
    Call orders(m_db, QStringLiteral("EXEC ap_Siparis :CARIKOD,:ONAY"));
    orders.bind(QStringLiteral("CARIKOD"), cariKodu).bind(QStringLiteral("ONAY"), onay).open();
    Call lines(m_db, QStringLiteral("EXEC ap_SiparisDetay :CARIKOD,:ONAY"));
    lines.bind(QStringLiteral("CARIKOD"), cariKodu).bind(QStringLiteral("ONAY"), onay).open();
    return {orders.takeResult(), lines.takeResult()};
}

// Each entry gives field, caption, width, then an optional display format and alignment.
QList<GridColumn> OrderTracking::orderColumns(bool approved) {
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columns{
        {QStringLiteral("siparis_no"), QStringLiteral("Siparis No"), 80, {}, right},
        {QStringLiteral("tarih"), QStringLiteral("Tarih"), 115, {}, centre},
        {QStringLiteral("genel_toplam"), QStringLiteral("Genel Toplam"), 100, QStringLiteral(",0.00;-,0.00"),
         right},
        {QStringLiteral("siparis_not"), QStringLiteral("Mesaj"), 260},
    };
    // Approved orders get five more columns after the four common ones.
    if (approved)
        columns += QList<GridColumn>{
            {QStringLiteral("entegre_no"), QStringLiteral("Entegre No"), 100},
            {QStringLiteral("onaylayan"), QStringLiteral("Onaylayan"), 90},
            {QStringLiteral("AKTARAN"), QStringLiteral("Aktaran"), 90},
            {QStringLiteral("onay_tarih"), QStringLiteral("Aktarım Tarihi"), 115, {}, centre},
            {QStringLiteral("siparis_yanit"), QStringLiteral("Yanıt"), 220},
        };
    return columns;
}

QList<GridColumn> OrderTracking::lineColumns(bool approved) {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString amount = QStringLiteral(",0.00;-,0.00");
    QList<GridColumn> columns{
        {QStringLiteral("siparis_no"), QStringLiteral("Siparis No"), 70, {}, right, false},
        {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 120, {}, left},
        {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 260, {}, left},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110, {}, left},
        {QStringLiteral("miktar"), QStringLiteral("Miktar"), 60, QStringLiteral(",0.;-,0."), right},
        {QStringLiteral("net_fiat"), QStringLiteral("Net Fiyat"), 85, amount, right},
        {QStringLiteral("nettutar"), QStringLiteral("Net Tutar"), 90, amount, right},
        {QStringLiteral("kdvnettutar"), QStringLiteral("Kdv Dahil Net Tutar "), 132, amount, right},
    };
    // Approved lines add who saved and who sent them, after the eight common columns.
    if (approved)
        columns += QList<GridColumn>{
            {QStringLiteral("KAYIT_ID"), QStringLiteral("Kaydeden"), 90, {}, left},
            {QStringLiteral("GONDEREN_ID"), QStringLiteral("Gönderen"), 90, {}, left},
        };
    return columns;
}

} // namespace orders
