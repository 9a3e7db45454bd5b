/*
 * Loads a customer's account movements, monthly debt and balance history through server
 * procedures, and describes the movement grid and its double-click rules. loadMovements pulls the
 * rows and reads the debit and credit totals from the procedure's outputs through readTotals.
 * readTotals turns a NULL or a database error into an error text instead of letting it propagate.
 * The order of the column list fixes the indexes that movementCellAction tests, and eDocumentUrl
 * builds the viewer link for the E-Belge action.
 */
#include "accountmovements.h"

#include "core/db/call.h"
#include "core/db/dberror.h"

#include <QUrlQuery>

namespace finance {

using core::db::Call;
using core::db::GridColumn;

namespace {

const QString kAmount = QStringLiteral(",0.00;-,0.00");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

MovementTotals readTotals(const Call& call, const QString& borc, const QString& alacak) {
    MovementTotals totals;
    // Both outputs are fetched before either is stored, so a failure leaves borc and alacak at
    // zero with read false.
    try {
        const core::db::Field debit = call.output(borc);
        const core::db::Field credit = call.output(alacak);
        if (debit.isNull() || credit.isNull()) {
            totals.error = QStringLiteral("Borç ve alacak toplamları sunucudan okunamadı.");
            return totals;
        }
        // read turns true only after both values are stored.
        totals.borc = debit.asFloat();
        totals.alacak = credit.asFloat();
        totals.read = true;
    } catch (const core::db::DbError& e) {
        totals.error = e.message();
    }
    return totals;
}

QString MovementTotals::balanceCaption() const {
    return isDebt() ? QStringLiteral("Borç Bakiye") : QStringLiteral("Alacak Bakiye");
}

MovementList loadMovements(const QSqlDatabase& db, const QString& cariKod) {
    Call call = Call::procedure(db, QStringLiteral("ap_CariHareket"));
    // The two totals are bound as 0.0 so they exist as float parameters for the procedure to fill.
    call.bind(QStringLiteral("@CARIKOD"), cariKod)
        .bind(QStringLiteral("@TBORC"), 0.0)
        .bind(QStringLiteral("@TALACAK"), 0.0)
        .open();
    MovementList list;
    // With no rows the totals are never read: read stays false and error stays empty, which lets
    // the screen tell an empty list apart from a failed read.
    if (call.recordCount() > 0) {
        call.last(); // the outputs are there after the last row
        list.totals = readTotals(call, QStringLiteral("@TBORC"), QStringLiteral("@TALACAK"));
    }
    // takeResult is called only after the totals are read, because readTotals needs the call
    // positioned on its last row.
    list.rows = call.takeResult();
    return list;
}

core::db::ResultSet loadMonthlyDebt(const QSqlDatabase& db, const QString& cariKod) {
    Call call(db, QStringLiteral("EXEC ap_GetAylikBorc :CARIKOD"));
    call.bind(QStringLiteral(":CARIKOD"), cariKod).open();
    return call.takeResult();
}

QList<BalancePoint> loadBalanceHistory(const QSqlDatabase& db, const QString& cariKod) {
    Call call(db, QStringLiteral("EXEC ap_CariBakiyeSeyri :CARIKOD"));
    call.bind(QStringLiteral(":CARIKOD"), cariKod).open();
    QList<BalancePoint> points;
    // Each row gives one point, AY as the date and BAKIYE as the balance, in the order the
    // procedure returns them.
    for (; !call.isEof(); call.next())
        points.append(
            {call.field(QStringLiteral("AY")).asDate(), call.field(QStringLiteral("BAKIYE")).asFloat()});
    return points;
}

QList<GridColumn> movementColumns() {
    // Index order matters: TARIH is 0, BAKIYE is 7 and E-Belge is 8, matching kBalanceColumn and
    // kEBelgeColumn. The width-0 columns after them carry UUID, TIP and KARGOHTML without a
    // caption.
    QList<GridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 95},
        {QStringLiteral("BELGE_NO"), QStringLiteral("Belge No"), 130},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 280},
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 90},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi"), 95},
        {QStringLiteral("BORC"), QStringLiteral("Borç"), 105, kAmount, kRight},
        {QStringLiteral("ALACAK"), QStringLiteral("Alacak"), 105, kAmount, kRight},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 110, kAmount, kRight},
        {QStringLiteral("EBELGE"), QStringLiteral("E-Belge"), 70, {}, Qt::AlignCenter},
        {QStringLiteral("KARGO"),
         QStringLiteral("Kargo Nerede"),
         120,
         {},
         Qt::AlignLeft | Qt::AlignVCenter,
         false},
        {QStringLiteral("UUID"), QString(), 0, {}, Qt::AlignLeft | Qt::AlignVCenter, false},
        {QStringLiteral("TIP"), QString(), 0, {}, Qt::AlignLeft | Qt::AlignVCenter, false},
        {QStringLiteral("KARGOHTML"), QString(), 0, {}, Qt::AlignLeft | Qt::AlignVCenter, false},
    };
    return columns;
}

QList<GridColumn> monthlyDebtColumns() {
    return {
        {QStringLiteral("SURE"), QStringLiteral("Tarih Aralığı"), 190},
        {QStringLiteral("BORCT"), QStringLiteral("Borç"), 120, QStringLiteral(",0.00 TL;-,0.00 TL"), kRight}};
}

MovementCellAction movementCellAction(int column, const QString& ebelge, const QString& hareketTuru) {
    // The E-Belge column is checked first, so it only ever opens a document, and only when its
    // cell reads Getir. Columns 0 to 7 open the invoice for movement types B and C: column 5 with
    // type B gives OpenInvoice, while column 9, or any column with another type, gives None.
    if (column == kEBelgeColumn)
        return ebelge == QLatin1String("Getir") ? MovementCellAction::OpenEDocument
                                                : MovementCellAction::None;
    if (column >= 0 && column <= kBalanceColumn &&
        (hareketTuru == QLatin1String("B") || hareketTuru == QLatin1String("C")))
        return MovementCellAction::OpenInvoice;
    return MovementCellAction::None;
}

QUrl eDocumentUrl(const QString& base, const QString& musteriId, const QString& uuid, const QString& tip) {
    // A trailing slash is added so that resolving keeps the last path part. A base ending in app
    // resolves to app/home/index instead of having app replaced.
    QUrl url(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
    const QString scheme = url.scheme().toLower();
    // Only valid http and https bases are accepted. Anything else, including an empty base,
    // returns an empty QUrl.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    url = url.resolved(QUrl(QStringLiteral("home/index")));
    // QUrlQuery escapes the three values, so codes containing spaces or ampersands stay intact.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("MusteriId"), musteriId);
    query.addQueryItem(QStringLiteral("uuid"), uuid);
    query.addQueryItem(QStringLiteral("Tip"), tip);
    url.setQuery(query);
    return url;
}

} // namespace finance
