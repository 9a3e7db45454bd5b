#pragma once

#include "notifications.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

namespace content {

// One text of the scrolling news line and the seconds it stays.
struct NewsText {
    QString yazi;
    int sure = 0;
};

// The news line's texts for the user (ap_GetYuruyenYazi). Raises DbError.
QList<NewsText> loadNewsTexts(const QSqlDatabase& db, const NotificationAddressee& to);

// The news line's timer (tmrYuruyenYazi): each tick shows the next text for its own seconds; the last
// text of a cycle stays for a second interval before the first comes back, and the list is read
// from the server again only every repeatCycles cycles. Tick errors go to the log; the timer goes on.
class NewsRotation : public QObject {
    Q_OBJECT
public:
    NewsRotation(std::function<QList<NewsText>()> load, QObject* parent = nullptr);

    // repeatCycles: YAZI_TEKRAR.
    void start(int repeatCycles);
    void stop() { m_timer.stop(); }
    void tick();

    QString text() const { return m_text; }
    int loads() const { return m_loads; }
    QTimer& timer() { return m_timer; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    std::function<QList<NewsText>()> m_load;
    QTimer m_timer;
    QList<NewsText> m_rows;
    bool m_open = false;
    bool m_eof = false;
    int m_cursor = 0;
    int m_cycle = 0;
    int m_repeatCycles = 0;
    int m_loads = 0;
    QString m_text;
};

} // namespace content
