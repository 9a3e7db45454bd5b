#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace core::print {

// A band's drawing surface: coordinates in millimetres from the band's top left corner, text in
// points. Single-line text that does not fit is cut with an ellipsis.
class Canvas {
public:
    Canvas(QPainter& painter, const QRectF& band, double dpi, int page, int pages);

    double width() const;  // mm
    double height() const; // mm
    int page() const { return m_page; }
    int pages() const { return m_pages; }

    struct Style {
        double points = 8.5;
        bool bold = false;
        int flags = Qt::AlignLeft | Qt::AlignVCenter;
        QColor color = Qt::black;
    };
    void text(double x, double y, double w, double h, const QString& text, const Style& style);
    void text(double x, double y, double w, double h, const QString& text) {
        this->text(x, y, w, h, text, {});
    }
    void line(double x1, double y1, double x2, double y2, double widthMm = 0.2, QColor color = Qt::black);
    void fill(double x, double y, double w, double h, QColor color);
    void frame(double x, double y, double w, double h, double widthMm = 0.25);
    // A picture fitted into the box, keeping its proportions, at the box's top left.
    void image(double x, double y, double w, double h, const QImage& picture);

private:
    double px(double mm) const;
    QPointF at(double x, double y) const;

    QPainter& m_painter;
    QRectF m_band;
    double m_dpi;
    int m_page;
    int m_pages;
};

// The font a Canvas draws a style's text in.
QFont reportFont(const Canvas::Style& style);

// Text measured as a Canvas draws it on one device, in millimetres, so a report can size its columns
// and rows before it paints.
class TextMeasure {
public:
    explicit TextMeasure(QPaintDevice& device);

    // The width of the text on one line.
    double width(const QString& text, const Canvas::Style& style) const;
    // The width of its longest word: the narrowest a wrapped column may be.
    double longestWord(const QString& text, const Canvas::Style& style) const;
    // The height of the text wrapped at the width.
    double height(const QString& text, double width, const Canvas::Style& style) const;

private:
    double mm(double pixels) const { return pixels * 25.4 / m_dpi; }

    QPaintDevice& m_device;
    double m_dpi;
};

// A band of a report: a fixed height and what it draws.
struct Band {
    double height = 0; // mm
    std::function<void(Canvas&)> paint;
};

// A report of A4 pages: a page header and a page footer on every page, the body bands in order, and
// the closing bands kept together after the body (on a new page when they no longer fit).
struct PagedReport {
    Band pageHeader;
    Band pageFooter;
    std::vector<Band> body;
    std::vector<Band> closing;
};

// Sets the device to A4 portrait with the report margins (12 mm at the sides, 10 mm above and below)
// or with one margin all round.
void prepareA4(QPagedPaintDevice& device);
void prepareA4(QPagedPaintDevice& device, double marginMm);

// A print stopped by its user before the end; the outputs drop what was painted so far.
struct PrintCancelled {};

// Told after each page is painted (page counts from 1); returning false stops the print, which then
// raises PrintCancelled.
using PageProgress = std::function<bool(int page, int pages)>;

// Lays the report out, then paints it onto the device; returns the number of pages. The device keeps
// its page layout (a printer's choice from its dialog is respected).
int paintReport(const PagedReport& report, QPagedPaintDevice& device, const PageProgress& progress = {});

// Paints a whole print job onto the device it is given (a preview may ask more than once).
using PaintJob = std::function<void(QPagedPaintDevice& device)>;

// Where a print goes: runs the job on its device. Returns false when the user cancelled.
using PrintOutput = std::function<bool(const QString& jobName, const PaintJob& job)>;

// Number and date texts as the printed documents show them ("1.234,50", "13.12.2026").
QString amountText(double value, int decimals = 2);
QString quantityText(double value);

} // namespace core::print
