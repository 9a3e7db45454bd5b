#include "bannerrotation.h"

#include "contentlog.h"

namespace content {
namespace {

QString timerName(BannerPosition position) {
    switch (position) {
    case BannerPosition::Left:
        return QStringLiteral("tmrBannerLeft");
    case BannerPosition::Right:
        return QStringLiteral("tmrBannerRight");
    case BannerPosition::Footer:
        break;
    }
    return QStringLiteral("tmrFooter");
}

// The prefix of a tick's error: "Hata L: ", "Hata R: ", or "Hata : " for the footer.
QString tickErrorPrefix(BannerPosition position) {
    const QString code = positionCode(position);
    return code.isEmpty() ? QStringLiteral("Hata : ") : QStringLiteral("Hata %1: ").arg(code);
}

} // namespace

BannerRotation::BannerRotation(BannerPosition position, core::db::ConnectionSettings settings,
                               QObject* parent)
    : QObject(parent)
    , m_position(position)
    , m_loader(std::move(settings), position) {
    m_timer.setObjectName(timerName(position));
    m_timer.setInterval(18000);
    connect(&m_timer, &QTimer::timeout, this, &BannerRotation::tick);
    connect(&m_loader, &BannerLoader::finished, this, &BannerRotation::loadFinished);
}

void BannerRotation::start(int seconds, int reloadCount) {
    m_reloadCount = reloadCount;
    m_running = true;
    m_timer.setInterval(qMax(1, seconds) * 1000);
    m_timer.start();
    tick();
}

void BannerRotation::stop() {
    m_running = false;
    m_timer.stop();
}

const BannerRow* BannerRotation::current() const {
    if (!m_attached || m_current < 0 || m_current >= m_rows.size())
        return nullptr;
    return &m_rows.at(m_current);
}

void BannerRotation::tick() {
    // An error of one tick is written to the log; the next tick comes as usual.
    try {
        if (!m_open) {
            startLoad();
            return;
        }
        step();
        ++m_tickCount;
        Q_EMIT currentChanged();
        if (m_tickCount == m_reloadCount)
            startLoad();
    } catch (const std::exception& error) {
        logContentError(timerName(m_position), tickErrorPrefix(m_position) + QString::fromUtf8(error.what()));
    }
}

void BannerRotation::step() {
    if (m_hitEnd) {
        m_current = 0;
        m_hitEnd = false;
    } else if (m_current + 1 < m_rows.size()) {
        ++m_current;
    } else {
        m_hitEnd = true;
    }
}

void BannerRotation::next() {
    if (m_open)
        step();
    Q_EMIT currentChanged();
}

void BannerRotation::prior() {
    if (m_open && m_current > 0)
        --m_current;
    m_hitEnd = false;
    Q_EMIT currentChanged();
}

void BannerRotation::startLoad() {
    m_timer.stop();
    m_attached = false;
    Q_EMIT currentChanged();
    const int noted = int(m_rows.size());
    m_loader.start();
    // The reload rule: a first load (no rows yet) or a small set reloads every 1000 ticks from now on.
    if (noted <= 4)
        m_reloadCount = 1000;
    m_tickCount = 1;
}

void BannerRotation::loadFinished(const QList<BannerRow>& rows, const QString& error) {
    if (!error.isEmpty()) {
        // One line per run of failures: a server that stays away does not fill the log.
        if (!m_failureLogged)
            logContentError(timerName(m_position),
                            QStringLiteral("Resimler okunamadı (%1): %2").arg(m_timer.objectName(), error));
        m_failureLogged = true;
    } else {
        m_failureLogged = false;
    }
    // A failed load that brought nothing keeps the pictures the position had.
    if (error.isEmpty() || !rows.isEmpty())
        m_rows = rows;
    m_open = true;
    m_current = 0;
    m_hitEnd = false;
    m_attached = true;
    if (m_running)
        m_timer.start();
    Q_EMIT loaded();
    Q_EMIT currentChanged();
}

void BannerRotation::activate(const BannerActions& actions) {
    m_timer.stop();
    const BannerRow* row = current();
    bool searched = false;
    if (row && row->runsSearch() && actions.search) {
        actions.search(row->aramaText, row->marka);
        searched = true;
    }
    if (row && row->opensLink() && actions.openLink)
        actions.openLink(row->link.left(300));
    if (m_running && !m_loader.isRunning())
        m_timer.start();
    // The banners always leave the criteria empty; the footer only after a search of its own.
    if ((m_position != BannerPosition::Footer || searched) && actions.clearSearch)
        actions.clearSearch();
}

} // namespace content
