/*
 * Reads a customer's pending cheques and notes and those due today, through two procedures that
 * share one helper. The helper binds :CARIKOD, opens the call and takes the result.
 * dueTodayMessage turns the due-today set into a warning text. pendingDocumentColumns describes
 * the list, with two columns whose last member depends on the caller's role.
 */
#include "pendingdocuments.h"

#include "core/db/call.h"

namespace finance {

using core::db::Call;

namespace {

// Both procedures take only the customer code, so they share this bind-open-take sequence.
core::db::ResultSet run(const QSqlDatabase& db, const QString& text, const QString& cariKod) {
    Call call(db, text);
    call.bind(QStringLiteral(":CARIKOD"), cariKod).open();
    return call.takeResult();
}

} // namespace

core::db::ResultSet loadPendingDocuments(const QSqlDatabase& db, const QString& cariKod) {
    return run(db, QStringLiteral("EXEC ap_CekSenet :CARIKOD"), cariKod);
}

core::db::ResultSet loadDueToday(const QSqlDatabase& db, const QString& cariKod) {
    return run(db, QStringLiteral("EXEC ap_CekSenet_BuGun :CARIKOD"), cariKod);
}

QString dueTodayMessage(const core::db::ResultSet& dueToday) {
    // No due rows gives an empty string, so a caller can test isEmpty() before showing anything.
    if (dueToday.rowCount() == 0)
        return {};
    // Only the first row's kind is used. A missing EVRAK_TIPI column still yields the message,
    // with an empty kind. A kind of "Çek" gives "Ödemesi gelen Çek Bulunmaktadır." followed by the
    // fixed sentence.
    const int column = dueToday.columnIndex(QStringLiteral("EVRAK_TIPI"));
    const QString kind = column < 0 ? QString() : core::db::Field(dueToday, 0, column).asString();
    return QStringLiteral("Ödemesi gelen ") + kind + QStringLiteral(" Bulunmaktadır.") +
           QStringLiteral(
               " Senet-Çek bilgilerinize  Finans – Beklemedeki evrak listesi bölümünden ulaşabilirsiniz ");
}

QList<core::db::GridColumn> pendingDocumentColumns(bool salesman, bool staff) {
    // The two role-dependent rows skip the format with {} and so must spell out the alignment to
    // reach their final member.
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("EVRAK_TIPI"), QStringLiteral("Evrak Tipi"), 80},
        {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 110},
        {QStringLiteral("VADETARIH"), QStringLiteral("Vade Tarihi"), 90},
        {QStringLiteral("ASIL_BORCLU"), QStringLiteral("Asıl Borçlu"), 220},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 110, QStringLiteral(",0.00;-,0.00"),
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("EVRAK_BILGI"), QStringLiteral("Bankası / Düzenlendiği Yer"), 190},
        {QStringLiteral("CIRO_TARIH"), QStringLiteral("Ciro Tarihi"), 90, {}, left, salesman},
        {QStringLiteral("CIRO_ISIM"), QStringLiteral("Ciro Edilen"), 200, {}, left, staff},
        {QStringLiteral("SERINO"), QStringLiteral("Seri No"), 80},
    };
}

} // namespace finance
