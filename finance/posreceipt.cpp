/*
 * Paints one card-payment receipt from a row of a result set as a single body band of a
 * PagedReport. text and number read a named column, and give an empty string or 0 when the column
 * is absent, so a missing field prints blank rather than failing. The page holds the issuer's
 * logo, title and address at the top, three framed grey boxes for transaction, customer and card
 * data, and a two-part sentence that repeats the amount and the issuer's title. posReceiptJobName
 * names the print job from the transaction number.
 */
#include "posreceipt.h"

#include "core/printlayout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace finance {

using core::print::Canvas;

namespace {

QString text(const core::db::ResultSet& rows, int row, const char* column) {
    const int index = rows.columnIndex(QLatin1String(column));
    return index < 0 ? QString() : rows.field(row, index).asString();
}

double number(const core::db::ResultSet& rows, int row, const char* column) {
    const int index = rows.columnIndex(QLatin1String(column));
    return index < 0 ? 0 : rows.field(row, index).asFloat();
}

// A framed box of "caption : value" lines on a grey ground.
void box(Canvas& c, double x, double y, double w, QColor ground,
         const QList<QPair<QString, QString>>& lines) {
    // The box height grows with its lines: 3 lines give 3 × 6.5 + 3 = 22.5 mm.
    const double lineHeight = 6.5;
    const double h = lines.size() * lineHeight + 3;
    c.fill(x, y, w, h, ground);
    c.frame(x, y, w, h);
    for (int i = 0; i < lines.size(); ++i) {
        const double top = y + 1.5 + i * lineHeight;
        // The caption takes 36 mm from x + 3, the colon sits at x + 39, and the value runs from x
        // + 43 to 3 mm short of the box's right edge.
        c.text(x + 3, top, 36, lineHeight, lines[i].first, {9.5, true});
        c.text(x + 39, top, 3, lineHeight, QStringLiteral(":"), {9.5, true});
        c.text(x + 43, top, w - 46, lineHeight, lines[i].second, {9.5});
    }
}

} // namespace

// Names the print job after the transaction number, or just the caption when ISLEMNO is absent.
QString posReceiptJobName(const core::db::ResultSet& receipts, int row) {
    return QStringLiteral("Kredi Kartı Makbuzu ") + text(receipts, row, "ISLEMNO");
}

void paintPosReceipt(const core::db::ResultSet& receipts, int row, const ReceiptIssuer& issuer,
                     QPagedPaintDevice& device) {
    // The device's page layout is set here, because the report itself only paints.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    // Formatted once and used in both the card box and the sentence.
    const QString tutar = core::print::amountText(number(receipts, row, "TUTAR"));
    core::print::PagedReport report;
    core::print::Band page;
    // A5 landscape is 148 mm tall, and 148 - 2 × 10 gives 128.
    page.height = 128; // A5 landscape less the margins
    // Captures by reference. The report is local and painted below before this function returns.
    page.paint = [&](Canvas& c) {
        const double w = c.width();
        // The logo at the top left, the title beside it, the trade title and address below.
        c.image(0, 0, 30, 12, issuer.logo);
        c.text(32, 0, w * 0.55 - 32, 12, QStringLiteral("Kredi Kartı Makbuzu"), {16, true});
        c.text(0, 14, w * 0.55, 7, issuer.unvan, {10, true});
        c.text(0, 21, w * 0.55, 12, issuer.adres,
               {9, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
        // An absent column or an invalid date prints an empty date.
        const QString tarih = [&] {
            const int index = receipts.columnIndex(QStringLiteral("ISLEMTARIHI"));
            const QDateTime at = index < 0 ? QDateTime() : receipts.field(row, index).asDateTime();
            return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
        }();
        // This box starts at 58 % of the width, leaving a gap after the 55 % used by the title and
        // address.
        box(c, w * 0.58, 0, w * 0.42, QColor(240, 240, 240),
            {{QStringLiteral("TARİH"), tarih},
             {QStringLiteral("İŞLEM NO"), text(receipts, row, "ISLEMNO")},
             {QStringLiteral("PROVİZYON NO"), text(receipts, row, "ONAYKODU")}});
        // The boxes stack without overlap: 38 + 16 = 54 < 58, and 58 + 22.5 = 80.5 < 88, where the
        // sentence starts.
        box(c, 0, 38, w, QColor(228, 228, 228),
            {{QStringLiteral("CARİ KOD"), text(receipts, row, "CARI_KOD")},
             {QStringLiteral("CARİ ÜNVAN"), text(receipts, row, "CARI_ISIM")}});
        box(c, 0, 58, w, QColor(228, 228, 228),
            {{QStringLiteral("K.KART SAHİBİ"), text(receipts, row, "KARTUZERINDEKIISIM")},
             {QStringLiteral("K.KART NO"), text(receipts, row, "KARTNO")},
             {QStringLiteral("TUTAR "), tutar + QStringLiteral(" TL")}});
        const Canvas::Style sentence{10, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap};
        // The sentence is split over two text calls, at 88 mm and 96 mm, and the second one
        // continues it.
        c.text(0, 88, w, 7,
               QStringLiteral("Bu işlem ile ") + tutar + QStringLiteral(" TL lik tutar ") +
                   text(receipts, row, "TAKSITSAYISI") +
                   QStringLiteral(" Taksit ile ilgili cari tarafından ") + text(receipts, row, "IPADRES") +
                   QStringLiteral(" Ip Adresinden Bağlanılarak "),
               sentence);
        c.text(0, 96, w, 14,
               QStringLiteral("ödenmiştir. ") + issuer.unvan +
                   QStringLiteral(" 'daki hesabına alacak olarak kaydedilmiştir."),
               sentence);
    };
    report.body.push_back(page);
    core::print::paintReport(report, device);
}

} // namespace finance
