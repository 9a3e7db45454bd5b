/*
 * Paints band-based reports onto a paged device. plan() first splits the body bands into pages by
 * height, within the room left by the page header and footer, and picks the page for the closing
 * bands. paintReport() then walks those pages, stacking bands from the top and giving each one a
 * Canvas placed at its strip. Canvas turns the band's millimetre coordinates into pixels with the
 * device's vertical logical DPI, and TextMeasure uses the same font and DPI, so sizes worked out
 * before painting match what gets drawn.
 */
#include "printlayout.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPen>
#include <algorithm>

namespace core::print {

namespace {

const QString kFontFamily = QStringLiteral("DejaVu Sans");

// The pages the bands fall on: for each page the body bands it holds, and whether it holds the
// closing bands.
struct PagePlan {
    // Pairs of body indices, first inclusive and last exclusive; an empty pair is a page that
    // holds only the closing bands.
    std::vector<std::pair<size_t, size_t>> bodyRanges; // [first, last) per page
    // Index into bodyRanges of the page that draws the closing bands.
    int closingPage = 0;
};

double sum(const std::vector<Band>& bands) {
    double total = 0;
    for (const Band& band : bands)
        total += band.height;
    return total;
}

PagePlan plan(const PagedReport& report, double pageHeightMm) {
    const double room = pageHeightMm - report.pageHeader.height - report.pageFooter.height;
    PagePlan result;
    size_t index = 0;
    double used = 0;
    size_t first = 0;
    while (index < report.body.size()) {
        const double height = report.body[index].height;
        // Example: room 250 mm, body heights 100, 100, 100. used reaches 200, and the third band
        // would make 300, so page 0 gets [0,2) and the next page starts at 2. A band taller than
        // the room still gets a page of its own, because a break needs used > 0.
        if (used > 0 && used + height > room) {
            result.bodyRanges.emplace_back(first, index);
            first = index;
            used = 0;
        }
        used += height;
        ++index;
    }
    // The last range is always pushed, so an empty body still yields one page, [0,0).
    result.bodyRanges.emplace_back(first, index);
    const double closing = sum(report.closing);
    // When the closing bands do not fit after the last body band, an empty body page is added for
    // them, so they are never split. With an empty body used is 0, so they stay on the single page
    // even if taller than the room.
    if (used > 0 && used + closing > room) {
        result.bodyRanges.emplace_back(index, index);
        used = 0;
    }
    // The closing bands always go on the last page, whichever case applied.
    result.closingPage = int(result.bodyRanges.size()) - 1;
    return result;
}

} // namespace

Canvas::Canvas(QPainter& painter, const QRectF& band, double dpi, int page, int pages)
    : m_painter(painter)
    , m_band(band)
    , m_dpi(dpi)
    , m_page(page)
    , m_pages(pages) {}

double Canvas::px(double mm) const {
    // 25.4 mm to the inch: at 300 dpi, 10 mm is 10 * 300 / 25.4, about 118.1 pixels.
    return mm * m_dpi / 25.4;
}

QPointF Canvas::at(double x, double y) const {
    return m_band.topLeft() + QPointF(px(x), px(y));
}

double Canvas::width() const {
    return m_band.width() * 25.4 / m_dpi;
}

double Canvas::height() const {
    return m_band.height() * 25.4 / m_dpi;
}

QFont reportFont(const Canvas::Style& style) {
    QFont font(kFontFamily);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

TextMeasure::TextMeasure(QPaintDevice& device)
    : m_device(device)
    , m_dpi(device.logicalDpiY()) {}

double TextMeasure::width(const QString& text, const Canvas::Style& style) const {
    return mm(QFontMetricsF(reportFont(style), &m_device).horizontalAdvance(text));
}

double TextMeasure::longestWord(const QString& text, const Canvas::Style& style) const {
    const QFontMetricsF metrics(reportFont(style), &m_device);
    double widest = 0;
    // Words are split on spaces only, so a piece joined by a line break or tab is measured as one
    // word.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return mm(widest);
}

double TextMeasure::height(const QString& text, double width, const Canvas::Style& style) const {
    const QFontMetricsF metrics(reportFont(style), &m_device);
    const double pixels = width * m_dpi / 25.4;
    // The 1e6-pixel height leaves only the width limiting the wrap, so the bounding rectangle's
    // height is that of the wrapped text.
    return mm(
        metrics.boundingRect(QRectF(0, 0, pixels, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text).height());
}

void Canvas::text(double x, double y, double w, double h, const QString& text, const Style& style) {
    const QFont font = reportFont(style);
    m_painter.setFont(font);
    m_painter.setPen(style.color);
    const QRectF rect(at(x, y), QSizeF(px(w), px(h)));
    QString shown = text;
    // Without the wrap flag, line breaks become spaces and the single line is cut with an ellipsis
    // at the rectangle's width.
    if (!(style.flags & Qt::TextWordWrap)) {
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        shown = QFontMetricsF(font, m_painter.device()).elidedText(shown, Qt::ElideRight, rect.width());
    }
    m_painter.drawText(rect, style.flags, shown);
}

void Canvas::line(double x1, double y1, double x2, double y2, double widthMm, QColor color) {
    QPen pen(color);
    pen.setWidthF(px(widthMm));
    m_painter.setPen(pen);
    m_painter.drawLine(at(x1, y1), at(x2, y2));
}

void Canvas::fill(double x, double y, double w, double h, QColor color) {
    m_painter.fillRect(QRectF(at(x, y), QSizeF(px(w), px(h))), color);
}

void Canvas::image(double x, double y, double w, double h, const QImage& picture) {
    if (picture.isNull())
        return;
    // KeepAspectRatio gives the largest size that fits: a 200x100 image in a 50x50 box becomes
    // 50x25, drawn from the box's top left.
    const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(px(w), px(h)), Qt::KeepAspectRatio);
    m_painter.drawImage(QRectF(at(x, y), fitted), picture);
}

void Canvas::frame(double x, double y, double w, double h, double widthMm) {
    QPen pen(Qt::black);
    pen.setWidthF(px(widthMm));
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(at(x, y), QSizeF(px(w), px(h))));
}

void prepareA4(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
}

void prepareA4(QPagedPaintDevice& device, double marginMm) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                     QPageLayout::Millimeter));
}

int paintReport(const PagedReport& report, QPagedPaintDevice& device, const PageProgress& progress) {
    const double dpi = device.logicalDpiY();
    // The device's paint height in millimetres, so the layout the device already holds decides
    // where pages break.
    const double pageHeightMm = device.height() * 25.4 / dpi;
    const double pageWidth = device.width();
    const PagePlan pages = plan(report, pageHeightMm);
    const int pageCount = int(pages.bodyRanges.size());

    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto mm = [dpi](double v) { return v * dpi / 25.4; };
    for (int page = 0; page < pageCount; ++page) {
        // The painter opens the first page itself, so newPage() only comes between pages.
        if (page > 0)
            device.newPage();
        double y = 0;
        const auto draw = [&](const Band& band) {
            if (band.paint) {
                Canvas canvas(painter, QRectF(0, mm(y), pageWidth, mm(band.height)), dpi, page + 1,
                              pageCount);
                band.paint(canvas);
            }
            // y advances even for bands without paint, so an empty band still takes up its height.
            y += band.height;
        };
        draw(report.pageHeader);
        const auto [first, last] = pages.bodyRanges[size_t(page)];
        for (size_t i = first; i < last; ++i)
            draw(report.body[i]);
        if (page == pages.closingPage)
            for (const Band& band : report.closing)
                draw(band);
        // Resetting y puts the footer at the bottom of every page, however much of the page the
        // bands above it used.
        y = pageHeightMm - report.pageFooter.height;
        draw(report.pageFooter);
        // The painter is ended before the throw, so painting on the device is closed when
        // PrintCancelled leaves paintReport.
        if (progress && !progress(page + 1, pageCount)) {
            painter.end();
            throw PrintCancelled{};
        }
    }
    painter.end();
    return pageCount;
}

QString amountText(double value, int decimals) {
    // The Turkish locale uses '.' for thousands and ',' for decimals: 1234.5 gives "1.234,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', decimals);
}

QString quantityText(double value) {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Whole numbers print without decimals: 3.0 gives "3", while 2.5 gives "2,50".
    if (value == double(qint64(value)))
        return turkish.toString(qint64(value));
    return turkish.toString(value, 'f', 2);
}

} // namespace core::print
