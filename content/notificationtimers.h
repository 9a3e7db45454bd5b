#pragma once

#include "notifications.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace content {

// The two periodic notification channels (tmrReklam every 405 s, tmrReklam2 every 360 s) and the
// login notification. A tick keeps its timer off while it runs and always starts it again; its
// errors go to the log. While a modal window is open a periodic notification waits and is asked for
// again a few seconds later, so it never covers the window the user works in.
class NotificationTimers : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QSqlDatabase()> db;
        std::function<NotificationAddressee()> addressee;
        // Shows the notification modally; returns when the user closed it.
        std::function<void(const Notification&)> show;
        // True while a modal window is open.
        std::function<bool()> modalOpen;
    };

    explicit NotificationTimers(Hooks hooks, QObject* parent = nullptr);

    // The notification right after login; its error is shown as "Hata : " and the message.
    void showLoginNotification();
    // Both periodic timers on (end of the first show) or off (close).
    void start();
    void stop();

    // One tick of a periodic channel.
    void tick(NotificationSource source);

    QTimer& timer(NotificationSource source) {
        return source == NotificationSource::Second ? m_reklam2 : m_reklam;
    }

    static constexpr int kReklamMs = 405000;
    static constexpr int kReklam2Ms = 360000;
    static constexpr int kModalRetryMs = 5000;

private:
    void present(const Notification& notification);

    Hooks m_hooks;
    QTimer m_reklam;
    QTimer m_reklam2;
};

} // namespace content
