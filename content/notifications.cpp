/*
 * Reads the notification the server holds for a user and records that it was shown. addresseeOf
 * turns the logged-in user into the salesman or customer code and terminal that the calls send.
 * fetchNotification runs the stored procedure that fits the source and maps the first row of its
 * result. recordDisplay keeps one display row per notification, user and terminal, but only for
 * notifications that came from a timer.
 */
#include "notifications.h"

#include "core/db/call.h"
#include "core/db/transaction.h"

namespace content {

NotificationAddressee addresseeOf(const login::TProgramUser& user) {
    NotificationAddressee to;
    // A salesman is addressed by his salesman code and a customer by its customer code. The other
    // field stays empty, and userId relies on that empty field to pick the display user.
    if (user.isSalesman())
        to.plaKodu = user.PlasiyerKodu;
    else
        to.cariKod = user.CariKodu;
    to.terminalNo = user.TerninalNo;
    return to;
}

std::optional<Notification> fetchNotification(const QSqlDatabase& db, const NotificationAddressee& to,
                                              NotificationSource source) {
    // The Second channel calls ap_GetMessage2, which takes no YERI parameter. The login and the
    // periodic timer share ap_GetMessage.
    core::db::Call call =
        source == NotificationSource::Second
            ? core::db::Call(db, QStringLiteral("EXEC ap_GetMessage2 :PLAKODU,:CARIKOD,:TERMINALNO"))
            : core::db::Call(db, QStringLiteral("EXEC ap_GetMessage :PLAKODU,:CARIKOD,:TERMINALNO,:YERI"));
    call.bind(QStringLiteral("PLAKODU"), to.plaKodu)
        .bind(QStringLiteral("CARIKOD"), to.cariKod)
        .bind(QStringLiteral("TERMINALNO"), to.terminalNo);
    // YERI tells ap_GetMessage which place is asking: A for the login and P for the periodic
    // timer.
    if (source != NotificationSource::Second)
        call.bind(QStringLiteral("YERI"),
                  source == NotificationSource::Login ? QStringLiteral("A") : QStringLiteral("P"));
    call.open();
    // Only the first row of the result is mapped. An empty result means there is nothing to show.
    if (call.isEof())
        return std::nullopt;
    Notification notification;
    notification.inckeyno = call.field(QStringLiteral("INCKEYNO")).asInteger();
    notification.tip = call.field(QStringLiteral("TIP")).asString();
    notification.aciklama = call.field(QStringLiteral("ACIKLAMA")).asString();
    // The picture comes as raw bytes and is left undecoded here. The window decides later what to
    // do with them.
    notification.resim = call.value(QStringLiteral("RESIM")).toByteArray();
    notification.source = source;
    return notification;
}

void recordDisplay(const QSqlDatabase& db, const Notification& notification,
                   const NotificationAddressee& to) {
    if (!notification.isRecorded())
        return;
    // The update and the fallback insert share one transaction, which is committed only after both
    // have run.
    core::db::Transaction transaction(db);
    const int updated =
        core::db::Call(db, QStringLiteral("UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() "
                                          "WHERE REKLAM_ID=:REKLAM_ID AND TERMINAL_NO=:TERMINAL_NO "
                                          "AND MUSTERI_ID=:MUSTERI_ID"))
            .bind(QStringLiteral("REKLAM_ID"), notification.inckeyno)
            .bind(QStringLiteral("TERMINAL_NO"), to.terminalNo)
            .bind(QStringLiteral("MUSTERI_ID"), to.userId())
            .execute();
    // If no row was updated, this user has not yet seen this notification on this terminal, so the
    // row is created. Its GOSTERIM_ZAMANI is not set by the insert.
    if (updated == 0)
        core::db::Call(db, QStringLiteral("insert into tb_reklamdetay(reklam_id,terminal_no,musteri_id) "
                                          "values (:REKLAM_ID,:TERMINAL_NO,:MUSTERI_ID)"))
            .bind(QStringLiteral("REKLAM_ID"), notification.inckeyno)
            .bind(QStringLiteral("TERMINAL_NO"), to.terminalNo)
            .bind(QStringLiteral("MUSTERI_ID"), to.userId())
            .execute();
    transaction.commit();
}

} // namespace content
