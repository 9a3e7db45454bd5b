/*
 * Reads one order with its lines, figures and salesmen, and changes it under a guard against
 * concurrent edits. Every change statement appends the shared changeable condition and binds the
 * user as KULLANICI. A change that matches no row throws OrderChangedError. Line changes and
 * deletions run in a transaction together with writeTotals, which recomputes the header totals
 * from the order's general discount rates and lines and writes them under the same condition, so
 * lines and totals commit together. SiparisKalemModel shows the lines with the stock-balance
 * colours, and with a red background for lines that carry a fourth discount.
 */
#include "orderdetail.h"

#include "catalog/stockcodes.h"
#include "core/db/call.h"
#include "core/db/transaction.h"

#include <QColor>

namespace orders {

using core::db::Call;
using core::db::GridColumn;
using core::db::ResultSet;

namespace {

// What makes an order changeable by this user: still waiting, not claimed by a transfer (a claim left
// by a stopped transfer is cleared only by the transfer, which may have saved the ERP document), and
// not locked by someone else. Every change statement carries it.
const QString kChangeable = QStringLiteral("onaylanmis = 'H' AND COALESCE(AKTARIM_SAHIBI, '') = '' AND "
                                           "(kilitli <> 'E' OR kilit_kullanici = :KULLANICI)");

// Zero affected rows means the guard did not match: the order was approved, claimed or locked by
// someone else, or the addressed row is gone.
void requireChanged(int rows) {
    if (rows == 0)
        throw OrderChangedError();
}

} // namespace

// ISKOSUL is 1 when the customer card has a non-empty condition code. satir_isk is the order's
// discount minus its three general discount amounts, so 100 with general amounts 20, 10 and 5
// gives 65. aratoplam is gross minus discount. The caller must bind :siparis_no.
QString orderHeaderQuery(bool withAddress) {
    QString sql = QStringLiteral(
        "select CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS "
        "ISKOSUL,"
        "tb_siparis.siparis_no,tb_siparis.cari_kodu,TB_CARISABIT.cari_isim,tb_siparis.tarih,tb_siparis."
        "plasiyermi,"
        "tb_siparis.plasiyer_kodu,tb_siparis.muhasebe_onay,tb_siparis.kosul_kodu,tb_siparis.ISNAKLIYE,"
        "TB_CARISABIT.PLASIYER_KODU AS kart_plasiyer_kodu,tb_siparis.siparis_not,tb_siparis.brut_toplam,"
        "tb_siparis.iskonto,tb_siparis.CARICARPAN,tb_siparis.SUBE_KODU,tb_siparis.DEPO_KODU,"
        "tb_siparis.NAKLIYE_TUTAR,"
        "tb_siparis.iskonto - tb_siparis.genel_isk1t - tb_siparis.genel_isk2t - tb_siparis.genel_isk3t AS "
        "satir_isk,"
        "tb_siparis.brut_toplam - tb_siparis.iskonto AS aratoplam,tb_siparis.kdv,tb_siparis.genel_toplam,"
        "tb_siparis.vade,tb_siparis.genel_isk1t,tb_siparis.genel_isk2t,tb_siparis.genel_isk3t,"
        "tb_siparis.genel_isk1o,tb_siparis.genel_isk2o,tb_siparis.genel_isk3o,tb_siparis.kayit_carikodu,"
        "tb_siparis.SEVKTIPI,tb_siparis.SEVKFIRMA,tb_siparis.onaylanmis,tb_siparis.kilitli");
    // The address columns are appended before FROM, so they stay inside the select list.
    if (withAddress)
        sql += QStringLiteral(",TB_CARISABIT.ADRES1,TB_CARISABIT.IL,TB_CARISABIT.ILCE");
    sql += QStringLiteral(" from tb_siparis join TB_CARISABIT on tb_siparis.cari_kodu = TB_CARISABIT.cari_kod"
                          " where tb_siparis.siparis_no = :siparis_no");
    return sql;
}

// what() carries the same fixed text as message(), so either one can be shown.
OrderChangedError::OrderChangedError()
    : std::runtime_error(message().toStdString()) {}

QString OrderChangedError::message() {
    return QStringLiteral("Sipariş başka bir kullanıcı tarafından değiştirildi.");
}

// ---- The lines grid -------------------------------------------------------------------------------------

SiparisKalemModel::SiparisKalemModel(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent) {}

QList<GridColumn> SiparisKalemModel::gridColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral(",0.00;-,0.00");
    QList<GridColumn> columns{
        {QStringLiteral("SIRA"), QStringLiteral("Sira"), 40, {}, right},
        {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110},
        {QStringLiteral("stok_adi"), QStringLiteral("Ürün Adı"), 190},
        {QStringLiteral("sp_not"), QStringLiteral("Not"), 70},
        {QStringLiteral("marka"), QStringLiteral("Marka"), 80},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 90},
        {QStringLiteral("RAF_KODU"), QStringLiteral("Raf Kodu"), 60},
        {QStringLiteral("brutfiyat"), QStringLiteral("Brüt Fiyatı"), 80, amount, right},
        {QStringLiteral("miktar"), QStringLiteral("Miktar"), 50, QStringLiteral("0"), right},
    };
    // Three general discount columns, then six line discounts, placed between the quantity and the
    // net price.
    for (int i = 1; i <= 3; ++i)
        columns.append(
            {QStringLiteral("genel_isk%1").arg(i), QStringLiteral("Genel %1 %").arg(i), 50, {}, right});
    for (int i = 1; i <= 6; ++i)
        columns.append({QStringLiteral("isk%1").arg(i), QStringLiteral("İsk%1 %").arg(i), 44, {}, right});
    columns += QList<GridColumn>{
        {QStringLiteral("netfiyat"), QStringLiteral("Net Fiyat"), 80, QStringLiteral(",0.000;-,0.000"),
         right},
        {QStringLiteral("nettoplam"), QStringLiteral("Net Toplam"), 90, amount, right},
        {QStringLiteral("stok_bakiye"), QStringLiteral("Stok Bakiye"), 70, QStringLiteral(",0.;-,0."), right},
    };
    return columns;
}

QColor SiparisKalemModel::redLine() {
    return QColor(255, 138, 138);
}

// Values that do not convert to a number add 0, and an empty model sums to 0.
double SiparisKalemModel::sum(const QString& field) const {
    double total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += value(row, field).toDouble();
    return total;
}

// Sums gross price times quantity per row, with no discount applied. For example, rows of 10 × 3
// and 4 × 5 give 50.
double SiparisKalemModel::grossSum() const {
    double total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += value(row, QStringLiteral("brutfiyat")).toDouble() *
                 value(row, QStringLiteral("miktar")).toDouble();
    return total;
}

QVariant SiparisKalemModel::data(const QModelIndex& index, int role) const {
    // Only the background and text colour roles of valid, in-range cells are handled specially;
    // everything else comes from the base model.
    if ((role != Qt::BackgroundRole && role != Qt::ForegroundRole) || !index.isValid() ||
        index.row() >= rowCount())
        return ResultModel::data(index, role);
    const int row = index.row();
    // Compared by field name, so the balance colours follow the stok_bakiye column wherever it
    // sits.
    if (columns().at(index.column()).field == QLatin1String("stok_bakiye")) {
        // The stock balance cell has the colours of every stock list.
        const catalog::CellColours colours =
            catalog::balanceColours(value(row, QStringLiteral("stok_bakiye")).toDouble(), false);
        return role == Qt::BackgroundRole ? colours.background : colours.text;
    }
    // Every other cell of a line whose isk4 is above 0 gets the red background. Its text colour
    // stays the base model's.
    if (role == Qt::BackgroundRole && value(row, QStringLiteral("isk4")).toDouble() > 0)
        return redLine();
    return ResultModel::data(index, role);
}

// ---- The store ------------------------------------------------------------------------------------------

OrderDetail::OrderDetail(QSqlDatabase db, QString kullanici)
    : m_db(std::move(db))
    , m_kullanici(std::move(kullanici)) {}

ResultSet OrderDetail::header(int siparisNo) const {
    // Runs the header query with the address columns. An unknown order yields an empty result.
    Call call(m_db, orderHeaderQuery(true));
    call.bind(QStringLiteral("siparis_no"), siparisNo).open();
    return call.takeResult();
}

ResultSet OrderDetail::lines(int siparisNo) const {
    Call call(m_db, QStringLiteral("EXEC ap_SiparisDetayKalem :siparis_no"));
    call.bind(QStringLiteral("siparis_no"), siparisNo).open();
    return call.takeResult();
}

bool OrderDetail::isWaiting(int siparisNo) const {
    // Only onaylanmis = 'H' counts as waiting. Locks and transfer claims are not checked here,
    // unlike in the change statements.
    Call call(m_db, QStringLiteral(
                        "select siparis_no from tb_siparis where onaylanmis='H' and siparis_no=:siparis_no"));
    call.bind(QStringLiteral("siparis_no"), siparisNo).open();
    return !call.isEof();
}

CustomerDebt OrderDetail::customerDebt(const QString& kayitCariKodu) const {
    // The CASE turns a negative sum, and the NULL sum of a customer without movements, into 0, so
    // neither figure is ever negative.
    Call call(m_db, QStringLiteral("SELECT case when sum(borc)>0 then sum(borc) else 0 end TBORC "
                                   ",case when sum(alacak)>0 then sum(alacak) else 0 end TALACAK "
                                   " from tblcahar where cari_kod=:cari_kod"));
    call.bind(QStringLiteral("cari_kod"), kayitCariKodu).open();
    CustomerDebt debt;
    if (!call.isEof()) {
        debt.borc = call.field(QStringLiteral("TBORC")).asFloat();
        debt.alacak = call.field(QStringLiteral("TALACAK")).asFloat();
    }
    return debt;
}

std::optional<QString> OrderDetail::profitGrade(int siparisNo) const {
    Call call(m_db, QStringLiteral(
                        "select sum(D.netfiyat*D.miktar) nettoplam,sum(S.alis_fiat1*D.miktar) as alistoplam "
                        "from tb_siparisdetay D join tb_stoksabit S on S.stok_kodu = D.stok_kodu "
                        "where D.siparis_no=:siparis_no"));
    call.bind(QStringLiteral("siparis_no"), siparisNo).open();
    // SUM over no rows is NULL, so an order without lines, or an unknown order, has no grade.
    // Lines whose stock code has no stock card drop out of both sums through the join.
    if (call.isEof() || call.field(QStringLiteral("nettoplam")).isNull())
        return std::nullopt;
    return orders::profitGrade(call.field(QStringLiteral("nettoplam")).asFloat(),
                               call.field(QStringLiteral("alistoplam")).asFloat());
}

ResultSet OrderDetail::salesmen() const {
    Call call(m_db, QStringLiteral("EXEC ap_GetPlasiyer"));
    call.open();
    return call.takeResult();
}

// Opens no transaction itself. Callers run it inside one, so the new totals land together with the
// line change that caused them.
OrderTotals OrderDetail::writeTotals(int siparisNo) const {
    Call rates(m_db,
               QStringLiteral(
                   "SELECT genel_isk1o, genel_isk2o, genel_isk3o FROM tb_siparis WHERE siparis_no = :NO"));
    rates.bind(QStringLiteral("NO"), siparisNo).open();
    // A vanished order reads no rates and is reported as changed, before any line is read.
    if (rates.isEof())
        throw OrderChangedError();
    const std::array<double, 3> oran{rates.field(QStringLiteral("genel_isk1o")).asFloat(),
                                     rates.field(QStringLiteral("genel_isk2o")).asFloat(),
                                     rates.field(QStringLiteral("genel_isk3o")).asFloat()};

    Call rows(m_db,
              QStringLiteral(
                  "SELECT liste_fiat, brutfiyat, miktar, kdv_orani, isk1, isk2, isk3, isk4, isk5, "
                  "isk6, genel_isk1, genel_isk2, genel_isk3 FROM tb_siparisdetay WHERE siparis_no = :NO"));
    rows.bind(QStringLiteral("NO"), siparisNo).open();
    QList<TotalsLine> lines;
    // Every line of the order is read, whatever its state, and passed as plain values to
    // computeOrderTotals together with the three header rates.
    for (rows.first(); !rows.isEof(); rows.next()) {
        TotalsLine line;
        line.listeFiat = rows.field(QStringLiteral("liste_fiat")).asFloat();
        line.brutFiyat = rows.field(QStringLiteral("brutfiyat")).asFloat();
        line.miktar = rows.field(QStringLiteral("miktar")).asFloat();
        line.kdvOrani = rows.field(QStringLiteral("kdv_orani")).asFloat();
        for (int i = 0; i < 6; ++i)
            line.isk[size_t(i)] = rows.field(QStringLiteral("isk%1").arg(i + 1)).asFloat();
        for (int i = 0; i < 3; ++i)
            line.genel[size_t(i)] = rows.field(QStringLiteral("genel_isk%1").arg(i + 1)).asFloat();
        lines << line;
    }
    const OrderTotals totals = computeOrderTotals(lines, oran);

    // The totals are written only while the order is still changeable. Otherwise requireChanged
    // throws after the computation, and the caller's commit is never reached.
    Call update(
        m_db, QStringLiteral("UPDATE tb_siparis SET brut_toplam = :BRUT, iskonto = :ISKONTO, kdv = :KDV, "
                             "genel_toplam = :GENEL, genel_isk1t = :T1, genel_isk2t = :T2, genel_isk3t = :T3 "
                             "WHERE siparis_no = :NO AND ") +
                  kChangeable);
    update.bind(QStringLiteral("BRUT"), totals.brut)
        .bind(QStringLiteral("ISKONTO"), totals.iskonto)
        .bind(QStringLiteral("KDV"), totals.kdv)
        .bind(QStringLiteral("GENEL"), totals.genelToplam)
        .bind(QStringLiteral("T1"), totals.genelTutar[0])
        .bind(QStringLiteral("T2"), totals.genelTutar[1])
        .bind(QStringLiteral("T3"), totals.genelTutar[2])
        .bind(QStringLiteral("NO"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    requireChanged(update.execute());
    return totals;
}

OrderTotals OrderDetail::recomputeTotals(int siparisNo) const {
    // For a caller that only needs fresh totals; the commit follows a successful write.
    core::db::Transaction transaction(m_db);
    const OrderTotals totals = writeTotals(siparisNo);
    transaction.commit();
    return totals;
}

namespace {

// The line statements reach the line only through an order the user may change.
QString lineOfChangeableOrder() {
    // The line must belong to order :NO, and that order must pass the changeable condition, so a
    // line of a locked, claimed or approved order matches no row.
    return QStringLiteral(" WHERE inckeyno = :ID AND siparis_no = :NO AND EXISTS (SELECT 1 FROM tb_siparis "
                          "WHERE tb_siparis.siparis_no = :NO AND ") +
           kChangeable + QStringLiteral(")");
}

} // namespace

void OrderDetail::deleteLine(int siparisNo, qint64 inckeyno) const {
    core::db::Transaction transaction(m_db);
    Call remove(m_db, QStringLiteral("DELETE FROM tb_siparisdetay") + lineOfChangeableOrder());
    remove.bind(QStringLiteral("ID"), inckeyno)
        .bind(QStringLiteral("NO"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    // The delete and the totals rewrite share the transaction. The commit is reached only when
    // both have succeeded.
    requireChanged(remove.execute());
    writeTotals(siparisNo);
    transaction.commit();
}

void OrderDetail::updateLine(int siparisNo, qint64 inckeyno, const LineChange& change) const {
    core::db::Transaction transaction(m_db);
    // This read is not guarded by the changeable condition; the guard comes with the UPDATE below.
    Call line(m_db,
              QStringLiteral("SELECT brutfiyat, genel_isk1, genel_isk2, genel_isk3 FROM tb_siparisdetay "
                             "WHERE inckeyno = :ID AND siparis_no = :NO"));
    line.bind(QStringLiteral("ID"), inckeyno).bind(QStringLiteral("NO"), siparisNo).open();
    if (line.isEof())
        throw OrderChangedError();
    const std::array<double, 3> genel{line.field(QStringLiteral("genel_isk1")).asFloat(),
                                      line.field(QStringLiteral("genel_isk2")).asFloat(),
                                      line.field(QStringLiteral("genel_isk3")).asFloat()};
    // The net price is recomputed from the stored gross price and general discounts together with
    // the six new line discounts, so the caller never supplies it.
    const double netFiyat =
        lineNetPrice(line.field(QStringLiteral("brutfiyat")).asFloat(), change.isk, genel);

    Call update(
        m_db, QStringLiteral("UPDATE tb_siparisdetay SET miktar = :MIKTAR, isk1 = :ISK1, isk2 = :ISK2, "
                             "isk3 = :ISK3, isk4 = :ISK4, isk5 = :ISK5, isk6 = :ISK6, netfiyat = :NETFIYAT") +
                  lineOfChangeableOrder());
    update.bind(QStringLiteral("MIKTAR"), change.miktar);
    for (int i = 0; i < 6; ++i)
        update.bind(QStringLiteral("ISK%1").arg(i + 1), change.isk[size_t(i)]);
    update.bind(QStringLiteral("NETFIYAT"), netFiyat)
        .bind(QStringLiteral("ID"), inckeyno)
        .bind(QStringLiteral("NO"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    requireChanged(update.execute());
    // The header totals are rewritten from all lines, including the one just changed, in the same
    // transaction.
    writeTotals(siparisNo);
    transaction.commit();
}

void OrderDetail::approveForAccounting(int siparisNo) const {
    // Only an order not yet approved for accounting (muhasebe_onay 'H') matches, so a second
    // approval throws OrderChangedError.
    Call update(m_db, QStringLiteral("update tb_siparis set muhasebe_onay='E',onaylayan=:onaylayan "
                                     "where siparis_no=:siparis_no and muhasebe_onay='H' and ") +
                          kChangeable);
    update.bind(QStringLiteral("onaylayan"), m_kullanici)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    requireChanged(update.execute());
}

void OrderDetail::deleteOrder(int siparisNo) const {
    // The order is marked onaylanmis = 'S' instead of being removed, with the user and the
    // server's current time as approver. Since the guard requires 'H', any later change to the
    // order throws.
    Call update(m_db, QStringLiteral(
                          "update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() "
                          "where siparis_no=:siparis_no and ") +
                          kChangeable);
    update.bind(QStringLiteral("ONAYLAYAN"), m_kullanici)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    requireChanged(update.execute());
}

void OrderDetail::setSalesman(int siparisNo, const QString& plasiyerKodu) const {
    Call update(m_db,
                QStringLiteral(
                    "update tb_siparis set plasiyer_kodu=:plasiyer_kodu where siparis_no=:siparis_no and ") +
                    kChangeable);
    // Only the header's salesman changes; the totals are not rewritten.
    update.bind(QStringLiteral("plasiyer_kodu"), plasiyerKodu)
        .bind(QStringLiteral("siparis_no"), siparisNo)
        .bind(QStringLiteral("KULLANICI"), m_kullanici);
    requireChanged(update.execute());
}

} // namespace orders
