/*
 * Implements the bottom-right desktop alert as a frameless tool window painted entirely in
 * paintEvent. One repeating timer drives step through three phases, with a new interval for each:
 * fade in, stay, fade out, then close, which frees the alert because of WA_DeleteOnClose.
 * PopupMessage sets the click action, places the alert and starts it. A left click stops the
 * timer, closes the alert and runs the action.
 */
#include "desktopalert.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace core::ui {

namespace {
constexpr int kWidth = 330;
constexpr int kHeight = 96;
// These are the fixed size in pixels and the gap kept from the screen's available edges.
constexpr int kMargin = 12;
} // namespace

DesktopAlert::DesktopAlert(const QString& message, const QString& count, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_header(QStringLiteral("%1 (%2)").arg(QStringLiteral("Uyari"), count))
    , m_message(message)
    , m_picture(QIcon(QStringLiteral(":/core/icons/zil.svg")).pixmap(QSize(48, 48), 2.0)) {
    setObjectName(QStringLiteral("DesktopAlert"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kWidth, kHeight);
    setToolTip(m_message);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &DesktopAlert::step);
}

DesktopAlert* DesktopAlert::PopupMessage(const QString& message, const QString& count,
                                         std::function<void()> onClick) {
    // It has no parent, so only WA_DeleteOnClose frees it.
    auto* alert = new DesktopAlert(message, count);
    alert->setOnClick(std::move(onClick));
    alert->placeInCorner();
    alert->start();
    return alert;
}

void DesktopAlert::placeInCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // QRect right and bottom are one less than the edge, hence the +1. For an area 0..1919 wide, x
    // = 1919 - 330 - 12 + 1 = 1578, so the alert spans 1578..1907 and leaves 12 pixels free.
    move(area.right() - width() - kMargin + 1, area.bottom() - height() - kMargin + 1);
}

void DesktopAlert::start() {
    m_phase = Phase::In;
    m_step = 0;
    setWindowOpacity(0.0);
    show();
    m_timer.start(kFadeInStepMs);
}

// With these constants the fade in takes 10 × 25 ms = 250 ms, the stay 3000 ms and the fade out 10
// × 50 ms = 500 ms.
void DesktopAlert::step() {
    switch (m_phase) {
    case Phase::In:
        ++m_step;
        setWindowOpacity(double(m_step) / kFadeInSteps);
        if (m_step >= kFadeInSteps) {
            m_phase = Phase::Stay;
            m_timer.start(kStayMs);
        }
        break;
    case Phase::Stay:
        m_phase = Phase::Out;
        m_step = 0;
        m_timer.start(kFadeOutStepMs);
        break;
    case Phase::Out:
        ++m_step;
        setWindowOpacity(1.0 - double(m_step) / kFadeOutSteps);
        if (m_step >= kFadeOutSteps) {
            m_timer.stop();
            close();
        }
        break;
    }
}

void DesktopAlert::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_timer.stop();
    // The action is copied before close, so it runs from a local value and not from a member of an
    // alert that is closed and scheduled for deletion.
    const std::function<void()> onClick = m_onClick;
    close();
    if (onClick)
        onClick();
}

void DesktopAlert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased one-pixel border sharp and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    back.setColorAt(1, QColor(0xe4, 0xec, 0xf7));
    p.fillRect(rect(), back);

    constexpr int headerHeight = 26;
    QLinearGradient head(0, 0, 0, headerHeight);
    head.setColorAt(0, QColor(0x3d, 0x7c, 0xc9));
    head.setColorAt(1, QColor(0x25, 0x5d, 0xa6));
    p.fillRect(QRect(0, 0, width(), headerHeight), head);
    p.setPen(QColor(0x1d, 0x4b, 0x88));
    p.drawRect(frame);

    QFont headerFont = font();
    headerFont.setBold(true);
    p.setFont(headerFont);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 0, width() - 20, headerHeight), Qt::AlignVCenter | Qt::AlignLeft, m_header);

    // Centres the 48-pixel picture below the header: (96 - 26 - 48) / 2 = 11, so y = 37.
    const QRect pictureRect(12, headerHeight + (height() - headerHeight - 48) / 2, 48, 48);
    p.drawPixmap(pictureRect, m_picture);

    QFont body = font();
    body.setPointSizeF(body.pointSizeF() * 1.05);
    p.setFont(body);
    p.setPen(QColor(0x1f, 0x2a, 0x38));
    const QRect textRect(pictureRect.right() + 12, headerHeight + 4, width() - pictureRect.right() - 24,
                         height() - headerHeight - 8);
    // The picture's right edge is 59, so the text box is 330 - 59 - 24 = 247 px wide. The text is
    // elided at 2 × 247 - 20 = 474 px, about two wrapped lines.
    const QString text = p.fontMetrics().elidedText(m_message, Qt::ElideRight, textRect.width() * 2 - 20);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
}

} // namespace core::ui
