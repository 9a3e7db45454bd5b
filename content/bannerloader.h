#pragma once

#include "bannerstore.h"

#include "core/db/settings.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace content {

// Reads the pictures of one position on a thread of its own with a connection of its own; it never
// touches a window. finished() comes on the thread that owns the loader, after the thread has ended.
// Destroying the loader during a load stops it between two pages, waits for its thread and drops
// the result: finished() then never comes.
class BannerLoader : public QObject {
    Q_OBJECT
public:
    BannerLoader(core::db::ConnectionSettings settings, BannerPosition position, QObject* parent = nullptr);
    ~BannerLoader() override;

    // Starts a load; does nothing while one runs.
    void start();
    bool isRunning() const { return m_thread != nullptr; }

Q_SIGNALS:
    // The rows read; error is empty unless the load failed (the rows read before the failure come).
    void finished(const QList<content::BannerRow>& rows, const QString& error);

private:
    void threadDone(const QList<BannerRow>& rows, const QString& error);

    core::db::ConnectionSettings m_settings;
    BannerPosition m_position;
    std::atomic_bool m_cancelled{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace content
