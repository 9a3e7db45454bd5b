/*
 * Paints one image stretched over the whole widget, ignoring its proportions. With no image it
 * fills a pale background, and when marked broken it also draws a framed picture with a diagonal
 * through it. setPicture, setBroken and clear each set the image and the broken flag together and
 * schedule a repaint, so the three states never mix. A left-button double-click emits
 * doubleClicked.
 */
#include "bannerpicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace content::ui {

BannerPicture::BannerPicture(const QString& objectName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setToolTip(QStringLiteral("Detaylar için çift tıklayınız.."));
    setCursor(Qt::PointingHandCursor);
}

void BannerPicture::setPicture(const QImage& picture) {
    m_picture = picture;
    // A real picture always ends the broken state, so the placeholder cannot show behind a later
    // picture.
    m_broken = false;
    update();
}

void BannerPicture::setBroken() {
    m_picture = QImage();
    m_broken = true;
    update();
}

void BannerPicture::clear() {
    m_picture = QImage();
    m_broken = false;
    update();
}

void BannerPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
        return;
    }
    p.fillRect(rect(), QColor(0xee, 0xf1, 0xf5));
    if (!m_broken)
        return;
    // A framed picture with a diagonal through it: a picture is due here but could not be shown.
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is a third of the shorter side, centred: on a 345×152 banner side is 50, and the
    // diagonal is inset by side/5 = 10 pixels at each end.
    const int side = qMin(height(), width()) / 3;
    const QRect mark(rect().center() - QPoint(side / 2, side / 2), QSize(side, side));
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb1), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(mark, 3, 3);
    p.drawLine(mark.bottomLeft() + QPoint(side / 5, -side / 5),
               mark.topRight() + QPoint(-side / 5, side / 5));
}

void BannerPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

} // namespace content::ui
