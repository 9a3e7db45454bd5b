/*
 * Builds and runs the notification dialog. The constructor picks the content from the
 * notification: a text notification gets a panel with a heading and a message whose widgets pass
 * clicks on, and a picture notification decodes its picture and sizes the window to it. paintEvent
 * draws the picture stretched over the whole window, or else the light body, the heading band for
 * messages and a frame. Any mouse release, on the dialog or on a watched child, accepts it.
 */
#include "bildirim.h"

#include "content/serverpicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace content::ui {

TfrmBildirim::TfrmBildirim(const Notification& notification, const QString& caption, const QString& heading,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_notification(notification) {
    setObjectName(QStringLiteral("frmBildirim"));
    setWindowTitle(caption);
    setModal(true);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A notification that is neither a message nor a picture keeps this size and shows only the
    // painted background.
    QSize size = kDefaultSize;
    if (notification.isMessage()) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("pnlMesaj"));
        auto* lines = new QVBoxLayout(panel);
        lines->setContentsMargins(24, 18, 24, 24);
        auto* title = new QLabel(heading, panel);
        title->setObjectName(QStringLiteral("lblMesajBaslik"));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 600; color: white;"));
        auto* message = new QLabel(notification.aciklama, panel);
        message->setObjectName(QStringLiteral("lblMesaj"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setStyleSheet(QStringLiteral("font-size: 14px; color: #1f2a38;"));
        lines->addWidget(title);
        lines->addSpacing(26);
        lines->addWidget(message, 1);
        layout->addWidget(panel);
        // The panel and labels cover the dialog, so their releases would not reach
        // mouseReleaseEvent; the filter catches them instead.
        for (QWidget* child : {panel, static_cast<QWidget*>(title), static_cast<QWidget*>(message)})
            child->installEventFilter(this);
    } else if (notification.isPicture()) {
        m_picture = decodeServerPicture(notification.resim);
        // The window takes the picture's size, within the screen; without a picture the fixed size.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Example: an available area of 1920×1040 gives a room of 1728×936, so a 2000×800 picture
        // opens at 1728×800 and is stretched, its aspect not kept. Without a screen the room is
        // 1200×900.
        const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1200, 900);
        size = m_picture.isNull() ? kBrokenPictureSize : m_picture.size().boundedTo(room);
    }
    resize(size);
    // Centring comes after resize because rect() must already have the final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmBildirim::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
        return;
    }
    // The window's own background: a band for the heading over a light body.
    p.fillRect(rect(), QColor(0xf6, 0xf8, 0xfb));
    if (m_notification.isMessage()) {
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0, QColor(0x25, 0x5d, 0xa6));
        band.setColorAt(1, QColor(0x3d, 0x7c, 0xc9));
        p.fillRect(QRect(0, 0, width(), 56), band);
    }
    p.setPen(QColor(0x1d, 0x4b, 0x88));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TfrmBildirim::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBildirim::mouseReleaseEvent(QMouseEvent*) {
    accept();
}

} // namespace content::ui
