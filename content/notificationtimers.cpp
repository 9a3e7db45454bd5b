/*
 * Drives the two periodic notification channels and the login notification through hooks the owner
 * supplies for the database, the addressee, the display and the modal check. Each timer's timeout
 * calls tick with its own source. tick fetches a notification and hands it to present, which shows
 * it first and records the display afterwards.
 */
#include "notificationtimers.h"

#include "contentlog.h"

#include "core/prompts.h"

namespace content {

NotificationTimers::NotificationTimers(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks)) {
    m_reklam.setObjectName(QStringLiteral("tmrReklam"));
    m_reklam.setInterval(kReklamMs);
    m_reklam2.setObjectName(QStringLiteral("tmrReklam2"));
    m_reklam2.setInterval(kReklam2Ms);
    // Both timers share tick. The source captured in each lambda selects the timer, the interval
    // and the stored procedure that a timeout uses.
    connect(&m_reklam, &QTimer::timeout, this, [this] { tick(NotificationSource::Periodic); });
    connect(&m_reklam2, &QTimer::timeout, this, [this] { tick(NotificationSource::Second); });
}

void NotificationTimers::start() {
    m_reklam.start(kReklamMs);
    m_reklam2.start(kReklam2Ms);
}

void NotificationTimers::stop() {
    m_reklam.stop();
    m_reklam2.stop();
}

void NotificationTimers::showLoginNotification() {
    try {
        if (const auto notification =
                fetchNotification(m_hooks.db(), m_hooks.addressee(), NotificationSource::Login))
            present(*notification);
    } catch (const std::exception& error) {
        core::ShowMessageDialog(QStringLiteral("Hata : ") + QString::fromUtf8(error.what()),
                                core::MessageAttention);
    }
}

void NotificationTimers::tick(NotificationSource source) {
    QTimer& own = timer(source);
    const int interval = source == NotificationSource::Second ? kReklam2Ms : kReklamMs;
    // The timer is stopped before the fetch and the modal show, so a window left open for a long
    // time cannot pile up timeouts. Both paths below start the timer again.
    own.stop();
    if (m_hooks.modalOpen && m_hooks.modalOpen()) {
        // While a modal window is open, nothing is fetched. The same source is asked again after
        // kModalRetryMs (5000 ms) instead of its full interval.
        own.start(kModalRetryMs);
        return;
    }
    try {
        if (const auto notification = fetchNotification(m_hooks.db(), m_hooks.addressee(), source))
            present(*notification);
    } catch (const std::exception& error) {
        // The timer's object name, tmrReklam or tmrReklam2, tells the log which channel failed.
        logContentError(own.objectName(), QStringLiteral("Hata : ") + QString::fromUtf8(error.what()));
    }
    own.start(interval);
}

void NotificationTimers::present(const Notification& notification) {
    // The show hook may be unset. The display is then recorded without any window having been
    // shown.
    if (m_hooks.show)
        m_hooks.show(notification);
    recordDisplay(m_hooks.db(), notification, m_hooks.addressee());
}

} // namespace content
