#include "bannerloader.h"

#include "core/db/connection.h"

namespace content {

BannerLoader::BannerLoader(core::db::ConnectionSettings settings, BannerPosition position, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_position(position) {}

BannerLoader::~BannerLoader() {
    if (!m_thread)
        return;
    // A page of ten rows is the longest the close waits for.
    m_cancelled = true;
    m_thread->wait();
}

void BannerLoader::start() {
    if (m_thread)
        return;
    m_cancelled = false;
    m_thread.reset(QThread::create([this, settings = m_settings, position = m_position] {
        QList<BannerRow> rows;
        QString error;
        try {
            const core::db::ScopedConnection connection(settings, QStringLiteral("banner"));
            loadBannerRows(connection.database(), position, m_cancelled, rows);
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        // Queued to the loader's own thread; dropped with the loader when it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, rows, error] { threadDone(rows, error); }, Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("banner-%1").arg(positionCode(m_position)));
    m_thread->start();
}

void BannerLoader::threadDone(const QList<BannerRow>& rows, const QString& error) {
    m_thread->wait();
    m_thread.reset();
    Q_EMIT finished(rows, error);
}

} // namespace content
