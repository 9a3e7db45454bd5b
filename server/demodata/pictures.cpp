#include "pictures.h"

#include "random.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace server::demodata {

namespace {

const QColor kMetal(150, 156, 164);
const QColor kDark(52, 58, 66);
const QColor kAccents[] = {QColor(200, 40, 40), QColor(36, 96, 180),  QColor(236, 150, 20),
                           QColor(40, 140, 80), QColor(120, 60, 150), QColor(20, 150, 160)};

QByteArray encode(const QImage& image, bool preferJpeg) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    static const bool jpeg = QImageWriter::supportedImageFormats().contains("jpeg");
    if (preferJpeg && jpeg) {
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(70);
        writer.write(image);
    } else {
        QImageWriter writer(&buffer, "png");
        writer.write(image);
    }
    return bytes;
}

void disc(QPainter& p, const QPointF& centre, double radius, const QColor& accent) {
    QRadialGradient metal(centre, radius);
    metal.setColorAt(0, kMetal.lighter(130));
    metal.setColorAt(1, kMetal.darker(120));
    p.setBrush(metal);
    p.setPen(QPen(kDark, 2));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(accent);
    p.drawEllipse(centre, radius * 0.35, radius * 0.35);
    p.setBrush(kDark);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * 3.14159265 / 5;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.55, radius * 0.07,
                      radius * 0.07);
    }
}

void block(QPainter& p, const QRectF& r, const QColor& accent) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, accent.lighter(140));
    g.setColorAt(1, accent.darker(130));
    p.setBrush(g);
    p.setPen(QPen(kDark, 2));
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(kMetal);
    p.drawRect(
        QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.35, r.width() * 0.8, r.height() * 0.12));
}

void cylinder(QPainter& p, const QRectF& r, const QColor& accent) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, accent.darker(140));
    g.setColorAt(0.45, accent.lighter(150));
    g.setColorAt(1, accent.darker(150));
    p.setBrush(g);
    p.setPen(QPen(kDark, 2));
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    p.setBrush(kMetal);
    p.drawRect(QRectF(r.center().x() - 3, r.top() - r.height() * 0.25, 6, r.height() * 0.25));
}

void lamp(QPainter& p, const QRectF& r, const QColor& accent) {
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    path.cubicTo(r.left(), r.top(), r.right(), r.top(), r.right(), r.center().y() - r.height() * 0.1);
    path.lineTo(r.right(), r.bottom());
    path.cubicTo(r.center().x(), r.bottom(), r.left(), r.bottom(), r.left(), r.center().y());
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(235, 240, 248));
    g.setColorAt(1, accent);
    p.setBrush(g);
    p.setPen(QPen(kDark, 2));
    p.drawPath(path);
}

} // namespace

QByteArray partPicture(int mainCategory, Random& random) {
    QImage image(128, 96, QImage::Format_RGB32);
    const int tone = 236 + random.below(16);
    image.fill(QColor(tone, tone, tone + random.below(4)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = kAccents[random.below(6)];
    const double dx = random.between(-8, 8);
    const double dy = random.between(-5, 5);
    switch (mainCategory % 6) {
    case 0:
        disc(p, QPointF(64 + dx, 48 + dy), 34 + random.below(6), accent);
        break;
    case 1:
        cylinder(p, QRectF(46 + dx, 24 + dy, 36, 58), accent);
        break;
    case 2:
        block(p, QRectF(22 + dx, 22 + dy, 84, 52), accent);
        break;
    case 3:
        lamp(p, QRectF(24 + dx, 18 + dy, 80, 60), accent);
        break;
    case 4:
        cylinder(p, QRectF(30 + dx, 30 + dy, 22, 50), accent);
        cylinder(p, QRectF(70 + dx, 30 + dy, 22, 50), accent);
        break;
    default:
        disc(p, QPointF(44 + dx, 50 + dy), 22, accent);
        block(p, QRectF(64 + dx, 30 + dy, 44, 40), accent);
        break;
    }
    p.end();
    return encode(image, true);
}

QByteArray bannerPicture(QSize size, int theme) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = kAccents[theme % 6];
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, accent.lighter(160));
    g.setColorAt(1, accent.darker(110));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    for (int i = 0; i < 4; ++i) {
        const double r = size.height() * (0.25 + 0.15 * ((theme + i) % 3));
        p.drawEllipse(QPointF(size.width() * (0.15 + 0.25 * i), size.height() * 0.5), r, r);
    }
    disc(p, QPointF(size.width() - size.height() * 0.6, size.height() * 0.5), size.height() * 0.38, accent);
    p.end();
    return encode(image, false);
}

} // namespace server::demodata
