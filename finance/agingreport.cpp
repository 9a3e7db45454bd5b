/*
 * Paints one customer's aging report onto a paged device and sends it to an output.
 * paintAgingReport fills a core::print::PagedReport with a page header (the card and the column
 * titles), one body band per result row, a closing band and a page footer. The closing band holds
 * the totals, or a notice that they are missing. paintReport then lays these out.
 * YaslandirmaRaporu reads the report from AgingStore, decides whether to print and hands a painter
 * to the output.
 */
#include "agingreport.h"

#include "core/prompts.h"

#include <QPagedPaintDevice>

namespace finance {

namespace {

using core::print::amountText;
using core::print::Band;
using core::print::Canvas;
using core::print::PagedReport;

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCenter = Qt::AlignCenter;

// The columns of the item table, in millimetres from the left margin.
struct Column {
    const char* title;
    double x, width;
    int align;
};
// Each column starts where the one before ends: 0+20=20, 20+26=46 and so on up to 160+26=186 mm.
// The row texts and the closing band both index this order, so reordering it breaks both.
constexpr Column kColumns[] = {
    {"Tarih", 0, 20, kCenter},         {"Fiş No", 20, 26, kLeft},  {"Açıklama", 46, 56, kLeft},
    {"Vade Tarihi", 102, 22, kCenter}, {"Tutar", 124, 24, kRight}, {"Gün", 148, 12, kRight},
    {"Tutar", 160, 26, kRight},
};
constexpr double kRowHeight = 5.5;

// A date-time shows only its date. A value that is not a valid date, such as an empty one, prints
// as its plain text.
QString dateText(const QVariant& value) {
    const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
}

} // namespace

QString agingReportJobName(const QString& cariKodu) {
    return QStringLiteral("Yaşlandırma Raporu ") + cariKodu;
}

int paintAgingReport(const AgingReport& report, const AgingReportHeading& heading,
                     QPagedPaintDevice& device) {
    const AgingCustomer& cari = report.cari;
    PagedReport paged;
    // 44 mm holds the card lines down to 27.5+5.5 and the title strip at 36 with its 7 mm height.
    paged.pageHeader.height = 44;
    paged.pageHeader.paint = [&](Canvas& c) {
        const double w = c.width();
        c.text(0, 0, w, 8, heading.firmaUnvan, {12, true, kCenter});
        const auto item = [&](double x, double y, double labelWidth, const QString& label,
                              const QString& value) {
            c.text(x, y, labelWidth, 5.5, label, {9, true});
            // Values in the left block stop 62 mm short of the right edge to leave room for the
            // block at w-60. With w=186, a left value gets 186-18-62=106 mm and a right one gets
            // 186-126-14=46 mm.
            c.text(x + labelWidth, y, w - x - labelWidth - (x > 0 ? 0 : 62), 5.5, value, {9});
        };
        item(0, 11, 18, QStringLiteral("Kod        :"), cari.kod);
        item(0, 16.5, 18, QStringLiteral("Sayın     :"), cari.isim);
        item(0, 22, 18, QStringLiteral("Adres    :"), cari.adres);
        item(0, 27.5, 18, QString(), cari.ilce + QStringLiteral(" / ") + cari.il);
        item(w - 60, 11, 14, QStringLiteral("Tel  :"), cari.tel);
        // Without showKosul the label still prints, with an empty value.
        item(w - 60, 16.5, 14, QStringLiteral("Koşul :"), heading.showKosul ? cari.kosulKodu : QString());

        const double y = 36;
        c.fill(0, y, w, 7, QColor(228, 228, 228));
        c.frame(0, y, w, 7, 0.2);
        for (const Column& column : kColumns) {
            c.line(column.x, y, column.x, y + 7, 0.2);
            c.text(column.x + 1, y, column.width - 2, 7, QString::fromUtf8(column.title),
                   {8.5, true, kCenter});
        }
    };

    const core::db::ResultSet& rows = report.rows;
    const auto col = [&rows](const char* name) { return rows.columnIndex(QString::fromLatin1(name)); };
    const int tarih = col("TARIH"), fisno = col("FISNO"), aciklama = col("ACIKLAMA"), vade = col("VADE"),
              tutar = col("TUTAR"), gun = col("GUN"), toplam = col("TOPLAM");
    // A column the result lacks gives an invalid QVariant, which prints as empty text, or as 0 in
    // the number columns.
    const auto cell = [&rows](int row, int column) {
        return column < 0 ? QVariant() : rows.field(row, column).value();
    };
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QStringList texts = {dateText(cell(row, tarih)),
                                   cell(row, fisno).toString(),
                                   cell(row, aciklama).toString(),
                                   dateText(cell(row, vade)),
                                   amountText(cell(row, tutar).toDouble()),
                                   QString::number(cell(row, gun).toLongLong()),
                                   amountText(cell(row, toplam).toDouble())};
        // texts is copied into the band because the band is painted after this loop has ended.
        paged.body.push_back({kRowHeight, [texts](Canvas& c) {
                                  int index = 0;
                                  for (const Column& column : kColumns)
                                      c.text(column.x + 1, 0, column.width - 2, kRowHeight, texts[index++],
                                             {8.5, false, column.align});
                                  c.line(0, kRowHeight, c.width(), kRowHeight, 0.1, QColor(190, 190, 190));
                              }});
    }

    paged.closing.push_back(
        {24, [&](Canvas& c) {
             const double w = c.width();
             c.line(0, 1, w, 1, 0.4);
             if (!report.totalsComplete()) {
                 c.text(0, 3, w, 6, QStringLiteral("Toplamlar okunamadı; bu rapor eksiktir."),
                        {10, true, kLeft, QColor(180, 0, 0)});
                 c.text(0, 9, w, 5.5, report.totalsError, {8.5});
                 return;
             }
             // Indexes 6 and 5 are the second Tutar column and the Gün column, so the balance and
             // the delay days line up under them.
             const Column& total = kColumns[6];
             const Column& days = kColumns[5];
             c.text(total.x + 1, 2, total.width - 2, 6, amountText(report.borcToplami), {9, true, kRight});
             c.text(days.x + 1, 2, days.width - 2, 6, QString::number(report.gecikmeGun), {9, true, kRight});
             c.text(0, 10, 62, 5.5, QStringLiteral("Toplam Gecikme Günü               :"), {9, true});
             c.text(62, 10, 40, 5.5, QString::number(report.gecikmeGun), {9});
             c.text(0, 16, 62, 5.5, QStringLiteral("Kabul Edilebilir Ödeme Tarihi    :"), {9, true});
             c.text(62, 16, 40, 5.5, report.odemeVade.toString(QStringLiteral("dd.MM.yyyy")), {9});
         }});

    paged.pageFooter.height = 7;
    paged.pageFooter.paint = [](Canvas& c) {
        c.text(c.width() - 50, 1, 50, 5, QStringLiteral("Sayfa %1 / %2").arg(c.page()).arg(c.pages()),
               {8, false, kRight});
    };
    return core::print::paintReport(paged, device);
}

// Errors from store.report(), AgingScopeError included, reach the caller before any dialog is
// shown.
bool YaslandirmaRaporu(const AgingStore& store, const QString& cariKodu, const AgingReportHeading& heading,
                       const core::print::PrintOutput& output) {
    const AgingReport report = store.report(cariKodu);
    if (!report.hasDebt()) {
        core::ShowMessageDialog(QStringLiteral("Müşterinin borcu bulunmamaktadır."), core::MessagePositive);
        return false;
    }
    if (!report.totalsComplete())
        core::ShowMessageDialog(QStringLiteral("Hata : ") + report.totalsError, core::MessageAttention);
    // The painter holds references to report and heading, which live only until this function
    // returns. The function returns whatever output returns.
    return output(agingReportJobName(cariKodu), [&report, &heading](QPagedPaintDevice& device) {
        paintAgingReport(report, heading, device);
    });
}

} // namespace finance
