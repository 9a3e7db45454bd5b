#pragma once

#include "login/programuser.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace content {

// Where a notification comes from: the login, the periodic timer or the second periodic channel.
enum class NotificationSource { Login, Periodic, Second };

// A notification row: TIP "M" a text message, "R" a picture (PNG); any other kind shows an empty window.
struct Notification {
    int inckeyno = 0;
    QString tip;
    QString aciklama;
    QByteArray resim;
    NotificationSource source = NotificationSource::Login;

    bool isMessage() const { return tip == QStringLiteral("M"); }
    bool isPicture() const { return tip == QStringLiteral("R"); }
    // Only periodic notifications leave a display record.
    bool isRecorded() const { return source != NotificationSource::Login; }
};

// The salesman and customer codes the notification calls send: a salesman his own code and no
// customer, a customer its code and no salesman.
struct NotificationAddressee {
    QString plaKodu;
    QString cariKod;
    int terminalNo = 1;
    // The display records' user: the salesman code for salesmen, the customer code otherwise.
    QString userId() const { return plaKodu.isEmpty() ? cariKod : plaKodu; }
};
NotificationAddressee addresseeOf(const login::TProgramUser& user);

// The notification the server has for the user now (ap_GetMessage / ap_GetMessage2); none when the
// result is empty. Raises DbError.
std::optional<Notification> fetchNotification(const QSqlDatabase& db, const NotificationAddressee& to,
                                              NotificationSource source);

// Records that the user saw the notification on the terminal: one row per notification, user and
// terminal, whose display time is brought up to now on every later display. Raises DbError.
void recordDisplay(const QSqlDatabase& db, const Notification& notification, const NotificationAddressee& to);

} // namespace content
