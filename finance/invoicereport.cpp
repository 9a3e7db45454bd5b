/*
 * Lays out the printed invoice as a PagedReport of bands and hands it to core::print to paginate
 * and paint. The bands are a 30 mm page header with customer and document, a 7 mm footer with form
 * code and page numbers, one 5 mm body band per line, and one 45 mm closing band with the amount
 * in words and the totals. Every painter captures a shared_ptr to one copy of the InvoiceDetail,
 * so the returned report does not depend on the caller's object staying alive. Positions are
 * millimetres relative to the band's canvas.
 */
#include "invoicereport.h"

#include <QPagedPaintDevice>
#include <array>
#include <memory>

namespace finance {

using core::print::Canvas;

namespace {

// Passed to prepareA4 in paintInvoice.
constexpr double kMargin = 10; // mm all round
constexpr double kRowHeight = 5;

// kind chooses both the formatting and the alignment in paintLine. The widths add up as 28 + 55 +
// 13 + 4 × 12 + 21 + 25 = 190.
struct Column {
    const char* field;
    double width; // mm
    enum { Text, Quantity, Rate, Amount } kind;
};
// The item line in print order; the widths fill the 190 mm between the margins.
constexpr std::array<Column, 9> kColumns = {{{"STOK_KODU", 28, Column::Text},
                                             {"STOK_ADI", 55, Column::Text},
                                             {"STHAR_GCMIK", 13, Column::Quantity},
                                             {"ISK1", 12, Column::Rate},
                                             {"STHAR_SATISK2", 12, Column::Rate},
                                             {"STRA_SATISK3", 12, Column::Rate},
                                             {"STRA_SATISK4", 12, Column::Rate},
                                             {"STHAR_BF", 21, Column::Amount},
                                             {"BRUT_TUTAR", 25, Column::Amount}}};

// "%g": the quantity without trailing zeros.
QString quantity(double value) {
    // "%g" turns 12.0 into "12" and 2.5 into "2.5".
    return QString::asprintf("%g", value);
}

QString dayText(const core::db::Field& field) {
    return field.asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The customer block sits in the left 120 mm. Number and date are right-aligned from 130 mm to the
// canvas's right edge.
void paintHeader(Canvas& c, const InvoiceDetail& d) {
    Canvas::Style bold;
    bold.points = 10;
    bold.bold = true;
    Canvas::Style plain;
    plain.points = 9;
    c.text(0, 0, 120, 6, d.head(QStringLiteral("CARI_KOD")).asString(), bold);
    c.text(0, 6, 120, 5, d.head(QStringLiteral("CARI_ISIM")).asString(), plain);
    c.text(0, 11, 120, 5, d.head(QStringLiteral("ADRES1")).asString(), plain);
    c.text(0, 16, 120, 5,
           d.head(QStringLiteral("ILCE")).asString() + QStringLiteral(" / ") +
               d.head(QStringLiteral("IL")).asString(),
           plain);
    // Copied from plain so the right-aligned texts keep its 9 pt size.
    Canvas::Style right = plain;
    right.flags = Qt::AlignRight | Qt::AlignVCenter;
    c.text(130, 0, c.width() - 130, 6, d.head(QStringLiteral("FATIRS_NO")).asString(), right);
    c.text(130, 6, c.width() - 130, 5, dayText(d.head(QStringLiteral("TARIH"))), right);
}

// x advances by each column's width, and each cell is inset 0.5 mm on both sides (width - 1). Only
// non-text kinds are right-aligned.
void paintLine(Canvas& c, const core::db::ResultSet& lines, int row) {
    double x = 0;
    for (const Column& column : kColumns) {
        Canvas::Style style;
        style.points = 8;
        // The column index is looked up by name for every cell of every row.
        const core::db::Field field = lines.field(row, lines.columnIndex(QLatin1String(column.field)));
        QString text;
        switch (column.kind) {
        case Column::Text:
            text = field.asString();
            break;
        case Column::Quantity:
            text = quantity(field.asFloat());
            break;
        case Column::Rate:
        case Column::Amount:
            text = core::print::amountText(field.asFloat());
            break;
        }
        if (column.kind != Column::Text)
            style.flags = Qt::AlignRight | Qt::AlignVCenter;
        // Only the gross amount column is printed bold.
        style.bold = QLatin1String(column.field) == QLatin1String("BRUT_TUTAR");
        c.text(x + 0.5, 0, column.width - 1, kRowHeight, text, style);
        x += column.width;
    }
}

// The amount in words at the left, the totals at the right.
void paintTotals(Canvas& c, const InvoiceDetail& d, const QString& inWords) {
    // The words wrap inside a 110 × 20 mm area that ends before the totals start at 120 mm.
    Canvas::Style words;
    words.points = 8.5;
    words.bold = true;
    words.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    c.text(0, 2, 110, 20, inWords, words);
    const auto amount = [&d](const char* field) {
        return core::print::amountText(d.head(QLatin1String(field)).asFloat());
    };
    // Each general-discount caption embeds its GEN_ISKnO value, and the row's value is the
    // matching GEN_ISKnT.
    const QList<std::pair<QString, QString>> totals = {
        {QStringLiteral("BRÜT TOPLAM"), amount("BRUTTUTAR")},
        {QStringLiteral("SATIR İSKONTO"), amount("SAT_ISKT")},
        {QStringLiteral("İSKONTO %1").arg(amount("GEN_ISK1O")), amount("GEN_ISK1T")},
        {QStringLiteral("İSKONTO %1").arg(amount("GEN_ISK2O")), amount("GEN_ISK2T")},
        {QStringLiteral("İSKONTO %1").arg(amount("GEN_ISK3O")), amount("GEN_ISK3T")},
        {QStringLiteral("ARA TOPLAM"), amount("ARATOPLAM")},
        {QStringLiteral("K.D.V.   "), amount("KDV")},
        {QStringLiteral("GENEL TOPLAM"), amount("GENELTOPLAM")},
    };
    Canvas::Style caption;
    caption.points = 8.5;
    Canvas::Style value = caption;
    value.flags = Qt::AlignRight | Qt::AlignVCenter;
    // Rows are 5 mm apart from y = 2, so the eighth row ends at 2 + 8 × 5 = 42, inside the 45 mm
    // band. The styles are reused, so bold is reset on every pass, and only GENEL TOPLAM turns it
    // on.
    for (int i = 0; i < totals.size(); ++i) {
        const bool last = i == totals.size() - 1;
        caption.bold = value.bold = last;
        const double y = 2 + i * 5;
        c.text(120, y, 38, 5, totals[i].first, caption);
        // The captions take 120–158 mm, the colon 158–161 mm, and the values the rest up to the
        // right edge.
        c.text(158, y, 3, 5, QStringLiteral(":"), caption);
        c.text(161, y, c.width() - 161, 5, totals[i].second, value);
    }
}

} // namespace

core::print::PagedReport invoiceReport(const InvoiceDetail& detail) {
    // One copy of the detail is shared by every band below.
    auto d = std::make_shared<const InvoiceDetail>(detail);
    // The words are computed once from GENELTOPLAM and captured by value in the closing band.
    const QString inWords = amountInWordsLine(d->head(QStringLiteral("GENELTOPLAM")).asFloat());
    core::print::PagedReport report;
    report.pageHeader = {30, [d](Canvas& c) { paintHeader(c, *d); }};
    report.pageFooter = {7, [](Canvas& c) {
                             Canvas::Style style;
                             style.points = 8;
                             style.flags = Qt::AlignLeft | Qt::AlignBottom;
                             c.text(0, 0, 60, c.height(), QStringLiteral("P09-FROI"), style);
                             style.flags = Qt::AlignRight | Qt::AlignBottom;
                             c.text(60, 0, c.width() - 60, c.height(),
                                    QStringLiteral("Sayfa %1 / %2").arg(c.page()).arg(c.pages()), style);
                         }};
    // r is captured by value, so each band paints its own row.
    for (int r = 0; r < d->lines.rowCount(); ++r)
        report.body.push_back({kRowHeight, [d, r](Canvas& c) { paintLine(c, d->lines, r); }});
    report.closing.push_back({45, [d, inWords](Canvas& c) { paintTotals(c, *d, inWords); }});
    return report;
}

int paintInvoice(const InvoiceDetail& detail, QPagedPaintDevice& device,
                 const core::print::PageProgress& progress) {
    // The page is set to A4 with the margins before the report is painted.
    core::print::prepareA4(device, kMargin);
    return core::print::paintReport(invoiceReport(detail), device, progress);
}

} // namespace finance
