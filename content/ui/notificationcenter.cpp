/*
 * Wires the notification timers to the program's window. Each notification is shown in a
 * TfrmBildirim that runs modally until clicked, and modalWindowOpen is handed to the timers as
 * their test for an open modal window.
 */
#include "notificationcenter.h"

#include "bildirim.h"

#include <QApplication>

namespace content::ui {

bool modalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

NotificationCenter::NotificationCenter(std::function<QSqlDatabase()> db,
                                       std::function<NotificationAddressee()> addressee,
                                       std::function<QString()> caption, std::function<QString()> heading,
                                       QWidget* window)
    : QObject(nullptr)
    , m_timers({std::move(db), std::move(addressee),
                [caption, heading, window](const Notification& notification) {
                    TfrmBildirim form(notification, caption(), heading(), window);
                    form.exec();
                },
                &modalWindowOpen},
               this) {}

} // namespace content::ui
