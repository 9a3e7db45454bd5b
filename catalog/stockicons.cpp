/*
 * Draws the grids' pictures from the SVG files under :/catalog/icons and keeps each result in a
 * function-local cache for the rest of the run. stockIcon renders one named glyph at a square
 * size. purchaseCodeIcon builds a strip of four fixed places, one for each digit 1 to 4 of the
 * code.
 */
#include "stockicons.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace catalog {
namespace {

qreal pixelRatio() {
    // Without a QGuiApplication the ratio is taken as 1, which the callers then raise to 2.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap render(const QString& name, QSize size) {
    // Never below 2: on a ratio-1 screen a 16 pixel icon is drawn as 32×32 and marked with ratio
    // 2, so it still paints at 16 logical pixels.
    const qreal ratio = qMax<qreal>(2.0, pixelRatio());
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/catalog/icons/%1.svg").arg(name));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QPixmap stockIcon(const QString& name, int size) {
    static QHash<QString, QPixmap> cache;
    // The key holds both name and size, e.g. "x@16", so one glyph at two sizes makes two entries.
    const QString key = name + QLatin1Char('@') + QString::number(size);
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    return *cache.insert(key, render(name, QSize(size, size)));
}

QPixmap purchaseCodeIcon(const QString& code) {
    static QHash<QString, QPixmap> cache;
    auto found = cache.constFind(code);
    if (found != cache.cend())
        return *found;
    // Four places side by side: bought this year, last year, in the customer's basket, in other baskets.
    static const char* const glyphs[] = {"alis_buyil", "alis_gecenyil", "sepet_bende", "sepet_diger"};
    constexpr int glyph = 14;
    const qreal ratio = qMax<qreal>(2.0, pixelRatio());
    QPixmap pixmap(QSize(4 * glyph, glyph + 1) * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    for (int place = 0; place < 4; ++place) {
        const QRectF box(place * glyph, 0, glyph, glyph);
        // Place 0 looks for '1' and place 3 for '4'. For "13", places 0 and 2 get glyphs and
        // places 1 and 3 a faint dot; other characters and the digits' order do not matter.
        if (code.contains(QChar(u'1' + place))) {
            QSvgRenderer(QStringLiteral(":/catalog/icons/%1.svg").arg(QLatin1String(glyphs[place])))
                .render(&painter, box);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 28));
            painter.drawEllipse(box.center(), 1.5, 1.5);
        }
    }
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return *cache.insert(code, pixmap);
}

} // namespace catalog
