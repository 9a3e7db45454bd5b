/*
 * Draws the demo's pictures with QPainter on small RGB32 images and returns them as encoded bytes.
 * The helpers disc, block, cylinder and lamp share one metal colour and dark outline and take an
 * accent from a table of six. partPicture and bannerPicture combine these helpers and pass the
 * image to encode, and drawingPicture passes its image to encodeAs. turningPicture paints six
 * rotated discs for animatedGif, which maps every frame onto one fixed palette and feeds
 * GifWriter: the constructor writes header and colour table, frame appends each image, finish
 * closes the file.
 */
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

// JPEG at quality 70 only when asked for and a JPEG writer exists, PNG otherwise; the format check
// is a function-local static, so it runs once per process.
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

// Five dark holes of radius 0.07r sit on a circle of 0.55r, 72 degrees apart and rotated by turn
// radians, around an accent hub of 0.35r. Leaves brush and pen changed; the other helpers set both
// again before drawing.
void disc(QPainter& p, const QPointF& centre, double radius, const QColor& accent, double turn = 0) {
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
        const double a = turn + i * 2 * 3.14159265 / 5;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.55, radius * 0.07,
                      radius * 0.07);
    }
}

// For the 84x52 box of partPicture the metal band is 67.2 by 6.24 pixels, starting 35% down.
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

// The highlight at 45% of the width makes it read as round; the 6-pixel stem sits above r, so the
// shape reaches a quarter of the height beyond the rectangle.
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

QByteArray encodeAs(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// A GIF89a of indexed frames sharing one 256-colour table, looping for ever. The pixels are written
// as 9-bit literal codes with a clear code before the table would grow: larger than real LZW output,
// but every decoder reads it and no compressor is needed.
class GifWriter {
public:
    // Pads palettes shorter than 256 with black and ignores entries past 256; ends with the
    // looping extension, so it must precede the first frame.
    GifWriter(QSize size, const QList<QRgb>& palette)
        : m_size(size) {
        m_bytes.append("GIF89a");
        word(size.width());
        word(size.height());
        m_bytes.append(char(0xF7)); // global table of 256 colours, 8 bits per primary
        m_bytes.append(char(0));
        m_bytes.append(char(0));
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
            m_bytes.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
        m_bytes.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // indexed must be Format_Indexed8 and at least m_size, because each scan line is read as one
    // palette index per pixel for the stored width and height.
    void frame(const QImage& indexed, int delayHundredths) {
        m_bytes.append("\x21\xF9\x04\x00", 4);
        word(delayHundredths);
        m_bytes.append("\x00\x00", 2);
        m_bytes.append(char(0x2C));
        word(0);
        word(0);
        word(m_size.width());
        word(m_size.height());
        m_bytes.append(char(0));
        m_bytes.append(char(8)); // minimum code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        // Packs codes least significant bit first. Example: clear code 256 gives bits 256, count
        // 9, emits 0x00 and keeps bits 1, count 1; a following index 5 makes bits 11, count 10,
        // emits 0x0B and keeps count 2.
        const auto code = [&](int value) {
            bits |= quint32(value) << count;
            count += 9;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        int sinceClear = 0;
        code(256);
        for (int y = 0; y < m_size.height(); ++y) {
            const uchar* line = indexed.constScanLine(y);
            for (int x = 0; x < m_size.width(); ++x) {
                if (sinceClear == 254) {
                    code(256);
                    sinceClear = 0;
                }
                code(line[x]);
                ++sinceClear;
            }
        }
        code(257);
        if (count > 0)
            data.append(char(bits & 0xFF));
        // Data goes out in sub-blocks of at most 255 bytes, each after its length: 600 bytes
        // become 255, 255 and 90, then the zero block that ends the image.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            m_bytes.append(char(block.size()));
            m_bytes.append(block);
        }
        m_bytes.append(char(0));
    }

    QByteArray finish() {
        m_bytes.append(char(0x3B));
        return m_bytes;
    }

private:
    // Little-endian, low 16 bits only, so a delay above 65535 wraps.
    void word(int value) {
        m_bytes.append(char(value & 0xFF));
        m_bytes.append(char((value >> 8) & 0xFF));
    }

    QSize m_size;
    QByteArray m_bytes;
};

// 216 evenly spread colours and 40 greys.
QList<QRgb> gifPalette() {
    // Each channel takes 0, 51, 102, 153, 204 or 255; greys step by i*255/39 in integer division
    // (i = 1 gives 6, i = 39 gives 255); 216 + 40 fills the table exactly.
    QList<QRgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 40; ++i)
        palette.append(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
    return palette;
}

} // namespace

// Every frame is written at the first frame's size, so all must match it; converting against the
// same palette the writer holds makes the indexes line up with the global table.
QByteArray animatedGif(const std::vector<QImage>& frames, int delayHundredths) {
    const QList<QRgb> palette = gifPalette();
    GifWriter gif(frames.front().size(), palette);
    for (const QImage& frame : frames)
        gif.frame(frame.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither),
                  delayHundredths);
    return gif.finish();
}

QByteArray turningPicture(Random& random) {
    // Accent and radius (26 to 31) are drawn once, so only the angle changes between frames.
    const QColor accent = kAccents[random.below(6)];
    const double radius = 26 + random.below(6);
    std::vector<QImage> frames;
    // Six steps of a fifth of a turn: the five holes make the last frame lead into the first.
    for (int f = 0; f < 6; ++f) {
        QImage image(96, 72, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 240));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Each frame turns 2π/30, 12 degrees: frame 5 is at 60, and the next step, 72, matches
        // frame 0.
        disc(p, QPointF(48, 36), radius, accent, f * 2 * 3.14159265 / 30);
        p.end();
        frames.push_back(image);
    }
    return animatedGif(frames, 12);
}

QByteArray drawingPicture(Random& random, const char* format) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(250, 252, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 70, 150);
    p.setPen(QPen(QColor(210, 225, 245), 1));
    for (int x = 0; x < 160; x += 10)
        p.drawLine(x, 0, x, 120);
    for (int y = 0; y < 120; y += 10)
        p.drawLine(0, y, 160, y);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    // Left and top fall in 30..39 and width in 80..99, so the right dimension line lies at most at
    // 39 + 99 + 12 = 150, inside the 160-pixel image.
    const QRectF body(30 + random.below(10), 30 + random.below(10), 80 + random.below(20), 50);
    p.drawRoundedRect(body, 6, 6);
    p.drawEllipse(body.center(), 14, 14);
    p.setPen(QPen(ink, 1, Qt::DashLine));
    p.drawLine(QPointF(body.left(), body.bottom() + 14), QPointF(body.right(), body.bottom() + 14));
    p.drawLine(QPointF(body.right() + 12, body.top()), QPointF(body.right() + 12, body.bottom()));
    p.end();
    return encodeAs(image, format);
}

QByteArray partPicture(int mainCategory, Random& random) {
    QImage image(128, 96, QImage::Format_RGB32);
    const int tone = 236 + random.below(16);
    image.fill(QColor(tone, tone, tone + random.below(4)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = kAccents[random.below(6)];
    const double dx = random.between(-8, 8);
    const double dy = random.between(-5, 5);
    // A negative mainCategory gives a remainder of 0 or below, and the negative remainders fall to
    // the default case.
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

// The gradient covers the whole image, so no fill is needed first. Circles sit at 15, 40, 65 and
// 90% of the width with radii cycling 0.25, 0.40, 0.55 of the height by (theme + i) % 3; the
// disc's centre is 0.6h from the right edge.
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
