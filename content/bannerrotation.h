#pragma once

#include "bannerloader.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace content {

// What a double-click on a picture does outside the rotation.
struct BannerActions {
    // Puts the text into the quick search and the brand into the brand criterion and searches.
    std::function<void(const QString& aramaText, const QString& marka)> search;
    // Empties the quick search and the brand criterion.
    std::function<void()> clearSearch;
    // Opens a web address (checked by the caller before it reaches a browser).
    std::function<void(const QString& address)> openLink;
};

// One position's rotation: its timer, its pictures and when they are read again. The first tick
// loads the pictures; later ticks step through them (the last one stays for two ticks before the
// first comes back) and every reloadCount ticks the pictures are read again. While a load runs the
// timer is off and no picture is shown.
class BannerRotation : public QObject {
    Q_OBJECT
public:
    BannerRotation(BannerPosition position, core::db::ConnectionSettings settings, QObject* parent = nullptr);

    // Starts the timer with the interval and runs one tick at once (which starts the first load).
    // reloadCount is the installation's BANNER_TEKRAR; the first load replaces it.
    void start(int seconds, int reloadCount);
    void stop();
    void tick();
    // "İleri" and "Geri": step without touching the timer.
    void next();
    void prior();
    // The double-click: the row's search or web page, then the timer goes on.
    void activate(const BannerActions& actions);

    BannerPosition position() const { return m_position; }
    // The picture shown now; null while loading or when there is none.
    const BannerRow* current() const;
    // A load has finished once (the table is open).
    bool isOpen() const { return m_open; }
    int rowCount() const { return int(m_rows.size()); }
    int tickCount() const { return m_tickCount; }
    int reloadCount() const { return m_reloadCount; }
    bool isLoading() const { return m_loader.isRunning(); }
    QTimer& timer() { return m_timer; }

Q_SIGNALS:
    // The shown picture changed (or went away while loading).
    void currentChanged();
    // A load ended and the rotation runs again.
    void loaded();

private:
    void startLoad();
    void loadFinished(const QList<BannerRow>& rows, const QString& error);
    void step();

    BannerPosition m_position;
    BannerLoader m_loader;
    QTimer m_timer;
    QList<BannerRow> m_rows;
    bool m_open = false;     // a load has finished once
    bool m_attached = false; // the picture shows the current row
    bool m_hitEnd = false;   // the last step found no next row
    int m_current = 0;
    int m_tickCount = 0;
    int m_reloadCount = 100;
    bool m_failureLogged = false;
    bool m_running = false; // between start() and stop(): a finished load starts the timer again
};

} // namespace content
