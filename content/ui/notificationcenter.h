#pragma once

#include "content/notificationtimers.h"

#include <QObject>
#include <functional>

class QWidget;

namespace content::ui {

// The notification windows of the program: the login notification and the two periodic channels,
// each shown in TfrmBildirim over the window, never over another modal window. The window must
// outlive it.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    NotificationCenter(std::function<QSqlDatabase()> db, std::function<NotificationAddressee()> addressee,
                       std::function<QString()> caption, std::function<QString()> heading, QWidget* window);

    NotificationTimers& timers() { return m_timers; }

private:
    NotificationTimers m_timers;
};

// True while a modal window of the program is open.
bool modalWindowOpen();

} // namespace content::ui
