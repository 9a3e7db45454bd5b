/*
 * Reads the news texts for one addressee and shows them in turn on a timer. Each tick moves to the
 * next text and sets the next wait to that text's seconds. The list is read again only when an end
 * is reached and the cycle count has come round. The loading is a function passed in, so the
 * rotation does not touch the database itself.
 */
#include "newsline.h"

#include "contentlog.h"

#include "core/db/call.h"

namespace content {

QList<NewsText> loadNewsTexts(const QSqlDatabase& db, const NotificationAddressee& to) {
    core::db::Call call(db, QStringLiteral("EXEC ap_GetYuruyenYazi :PLAKODU,:CARIKOD"));
    call.bind(QStringLiteral("PLAKODU"), to.plaKodu).bind(QStringLiteral("CARIKOD"), to.cariKod).open();
    QList<NewsText> texts;
    for (; !call.isEof(); call.next())
        texts.append(
            {call.field(QStringLiteral("yazi")).asString(), call.field(QStringLiteral("sure")).asInteger()});
    return texts;
}

NewsRotation::NewsRotation(std::function<QList<NewsText>()> load, QObject* parent)
    : QObject(parent)
    , m_load(std::move(load)) {
    m_timer.setObjectName(QStringLiteral("tmrYuruyenYazi"));
    m_timer.setInterval(30000);
    connect(&m_timer, &QTimer::timeout, this, &NewsRotation::tick);
}

void NewsRotation::start(int repeatCycles) {
    m_repeatCycles = qMax(1, repeatCycles); // 0 would never read the list again
    m_timer.start();
}

void NewsRotation::tick() {
    // The timer is stopped for the tick and started again at its end even after an error, so the
    // new interval counts from here.
    m_timer.stop();
    try {
        if (m_open && !m_eof) {
            if (m_cursor + 1 < m_rows.size())
                ++m_cursor;
            else
                m_eof = true; // stays on the last text
        } else if (m_open) {
            m_cursor = 0;
            m_eof = m_rows.isEmpty();
        }
        if (!m_open || m_eof || m_rows.isEmpty()) {
            // Trace with 3 texts and repeatCycles 2: ticks 1 to 3 load and show texts 0, 1 and 2.
            // Tick 4 sets eof, moves cycle to 2 and shows text 2 again. Ticks 5 to 7 show 0, 1 and
            // 2. Tick 8 finds cycle 2, reads the list again and shows text 0.
            if (m_cycle != 0 && m_cycle != m_repeatCycles) {
                ++m_cycle;
            } else {
                m_rows = m_load();
                ++m_loads;
                m_open = true;
                m_cursor = 0;
                // An empty list leaves eof set, so later ticks come back here and count cycles
                // until the next read.
                m_eof = m_rows.isEmpty();
                m_cycle = 1;
            }
        }
        if (!m_rows.isEmpty()) {
            const NewsText& row = m_rows.at(m_cursor);
            m_text = row.yazi;
            Q_EMIT textChanged(m_text);
            // A sure of 0 or less waits one second.
            m_timer.setInterval(qMax(1, row.sure) * 1000);
        }
    } catch (const std::exception& error) {
        logContentError(m_timer.objectName(), QStringLiteral("Hata : ") + QString::fromUtf8(error.what()));
    }
    m_timer.start();
}

} // namespace content
