/*
 * Draws a text that moves from right to left across a dark band. A timer advances an offset, and
 * the text is drawn with its left edge at the width minus the offset.
 */
#include "newslinewidget.h"

#include <QPainter>

namespace content::ui {

TNewsLine::TNewsLine(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ledHaber"));
    setFixedHeight(26);
    m_scroll.setInterval(40);
    connect(&m_scroll, &QTimer::timeout, this, &TNewsLine::step);
}

void TNewsLine::setText(const QString& text) {
    m_text = text;
    setToolTip(text);
    // A new text starts readable at the left; once it has run out it comes in from the right.
    m_offset = width() - 8;
    update();
}

void TNewsLine::setScrollDelay(int ms) {
    m_scroll.setInterval(qBound(10, ms, 1000));
}

void TNewsLine::startScrolling() {
    m_scroll.start();
}

void TNewsLine::stopScrolling() {
    m_scroll.stop();
}

void TNewsLine::step() {
    const int run = width() + fontMetrics().horizontalAdvance(m_text);
    // The offset wraps over the width plus the text width, so the text fully leaves on the left
    // before it comes back. For example, width 400 and text 600 give a run of 1000, and offset 999
    // plus the step of 3 becomes 2.
    m_offset = run > 0 ? (m_offset + 3) % run : 0;
    update();
}

void TNewsLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x1f, 0x3d, 0x66));
    back.setColorAt(1, QColor(0x17, 0x2f, 0x4f));
    p.fillRect(rect(), back);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(0xff, 0xd8, 0x6b));
    p.drawText(QRect(width() - m_offset, 0, p.fontMetrics().horizontalAdvance(m_text) + 10, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace content::ui
