/*
 * Builds the printed customer statement as a PagedReport and paints it onto an A4 device. The page
 * header shows the full title block on page 1 and a one-line continuation afterwards, always
 * followed by grey column headers. The footer numbers the pages, each statement row becomes a 5 mm
 * body band, and a closing band prints the totals or, when they could not be read, an error line.
 * Header and total texts come from statement.variables(), read once and captured by value. Row
 * bands capture statement.rows by reference, so the statement must outlive the painting of the
 * returned report.
 */
#include "statementreport.h"

#include <QPagedPaintDevice>
#include <array>

namespace finance {

using core::print::Band;
using core::print::Canvas;

namespace {

// Passed to prepareA4 in paintStatement.
constexpr double kMargin = 10; // mm all round
constexpr double kRowHeight = 5;
const QColor kHeaderGrey(228, 228, 228);

// amount selects right alignment and amountText formatting for both the header and the cells. The
// widths add up as 19 + 33 + 51 + 22 + 21.5 + 21.5 + 22 = 190.
struct Column {
    const char* caption;
    const char* field;
    double width; // mm
    bool amount;
};
// The columns in print order; their widths fill the 190 mm between the margins.
constexpr std::array<Column, 7> kColumns = {{{"Tarih", "TARIH", 19, false},
                                             {"Fiş No", "BELGE_NO", 33, false},
                                             {"Açıklama", "ACIKLAMA", 51, false},
                                             {"Vade Tarihi", "VADE_TARIHI", 22, false},
                                             {"Borç", "BORC", 21.5, true},
                                             {"Alacak", "ALACAK", 21.5, true},
                                             {"Bakiye", "BAKIYE", 22, true}}};

// Sums the widths of the columns before index, so columnX(4) = 19 + 33 + 51 + 22 = 125.
double columnX(size_t index) {
    double x = 0;
    for (size_t i = 0; i < index; ++i)
        x += kColumns[i].width;
    return x;
}

// A negative index or a null field prints blank. Amounts go through amountText, date values print
// as dd.MM.yyyy, and anything else prints as its string.
QString cellText(const core::db::ResultSet& rows, int row, int column, bool amount) {
    if (column < 0)
        return {};
    const core::db::Field field(rows, row, column);
    if (field.isNull())
        return {};
    if (amount)
        return core::print::amountText(field.asFloat());
    const QVariant value = field.value();
    // Only a value whose variant type is a date or date-time gets the date format, so a date held
    // as text prints unchanged.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return field.asDate().toString(QStringLiteral("dd.MM.yyyy"));
    return field.asString();
}

// The title takes 8 mm, and the four 5 mm lines start at 11 and end at 31, inside the 33 mm
// reserved above the column headers. The phone number sits at the top right from 135 mm.
void paintTitle(Canvas& c, const QMap<QString, QString>& v) {
    Canvas::Style title;
    title.points = 13;
    title.bold = true;
    title.flags = Qt::AlignCenter;
    c.text(0, 0, c.width(), 8, v.value(QStringLiteral("FirmaUnvan")), title);
    Canvas::Style label;
    label.points = 9;
    label.bold = true;
    Canvas::Style value;
    value.points = 9;
    const double top = 11;
    const auto line = [&](int i, const QString& caption, const QString& text) {
        c.text(0, top + i * 5, 18, 5, caption, label);
        c.text(19.5, top + i * 5, 112, 5, text, value);
    };
    line(0, QStringLiteral("Kod        :"), v.value(QStringLiteral("CariKod")));
    line(1, QStringLiteral("Sayın     :"), v.value(QStringLiteral("CariIsim")));
    line(2, QStringLiteral("Adres    :"), v.value(QStringLiteral("CariAdres")));
    // The fourth line has no caption and shows district / province.
    line(3, QString(),
         v.value(QStringLiteral("CariILCE")) + QStringLiteral(" / ") + v.value(QStringLiteral("CariIL")));
    c.text(135, top, 10, 5, QStringLiteral("Tel  :"), label);
    c.text(145, top, 45, 5, v.value(QStringLiteral("CariTEL")), value);
}

// Later pages use a single 6 mm line, but the band keeps its full height, so the column headers
// stay at 33 mm.
void paintContinuation(Canvas& c, const QMap<QString, QString>& v) {
    Canvas::Style style;
    style.points = 8.5;
    style.bold = true;
    c.text(0, 0, c.width(), 6,
           v.value(QStringLiteral("FirmaUnvan")) + QStringLiteral("  —  ") +
               v.value(QStringLiteral("CariKod")) + QStringLiteral("  ") +
               v.value(QStringLiteral("CariIsim")),
           style);
}

// The header cells use the same x positions and widths as the body cells, so captions sit over
// their values.
void paintColumnHeaders(Canvas& c, double y) {
    Canvas::Style style;
    style.bold = true;
    style.points = 8.5;
    for (size_t i = 0; i < kColumns.size(); ++i) {
        const double x = columnX(i);
        c.fill(x, y, kColumns[i].width, 6, kHeaderGrey);
        c.frame(x, y, kColumns[i].width, 6);
        style.flags = (kColumns[i].amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        c.text(x + 1, y, kColumns[i].width - 2, 6, QString::fromUtf8(kColumns[i].caption), style);
    }
}

} // namespace

QString incompleteStatementText(const QString& error) {
    return QStringLiteral("Toplamlar okunamadı, bu döküm eksiktir: ") + error;
}

core::print::PagedReport statementReport(const Statement& statement) {
    // Read once and copied into the header and closing bands.
    const QMap<QString, QString> v = statement.variables();
    core::print::PagedReport report;
    constexpr double titleHeight = 33;
    // 33 mm of title plus a 6 mm column-header row.
    report.pageHeader = {titleHeight + 6, [v](Canvas& c) {
                             if (c.page() == 1)
                                 paintTitle(c, v);
                             else
                                 paintContinuation(c, v);
                             paintColumnHeaders(c, titleHeight);
                         }};
    report.pageFooter = {7, [](Canvas& c) {
                             Canvas::Style style;
                             style.points = 8;
                             style.flags = Qt::AlignRight | Qt::AlignBottom;
                             c.text(0, 0, c.width(), c.height(),
                                    QStringLiteral("Sayfa %1 / %2").arg(c.page()).arg(c.pages()), style);
                         }};
    const core::db::ResultSet& rows = statement.rows;
    // Column indexes are resolved once per report rather than per row, and a negative index makes
    // cellText print blank.
    std::array<int, kColumns.size()> sources{};
    for (size_t i = 0; i < kColumns.size(); ++i)
        sources[i] = rows.columnIndex(QLatin1String(kColumns[i].field));
    report.body.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r)
        report.body.push_back({kRowHeight, [&rows, sources, r](Canvas& c) {
                                   Canvas::Style style;
                                   style.points = 8;
                                   for (size_t i = 0; i < kColumns.size(); ++i) {
                                       style.flags = (kColumns[i].amount ? Qt::AlignRight : Qt::AlignLeft) |
                                                     Qt::AlignVCenter;
                                       c.text(columnX(i) + 1, 0, kColumns[i].width - 2, kRowHeight,
                                              cellText(rows, r, sources[i], kColumns[i].amount), style);
                                   }
                                   // A thin grey rule under each row.
                                   c.line(0, kRowHeight, c.width(), kRowHeight, 0.1, QColor(200, 200, 200));
                               }});
    // The totals use the same x positions as the Borç, Alacak and Bakiye columns, from 125 mm.
    const double amountsX = columnX(4);
    report.closing.push_back({9, [v, amountsX, totals = statement.totals](Canvas& c) {
                                  c.line(0, 0.5, c.width(), 0.5, 0.3);
                                  Canvas::Style style;
                                  style.points = 8.5;
                                  style.bold = true;
                                  // When the totals were not read, a dark red message replaces the
                                  // whole totals line, and the band returns early.
                                  if (!totals.read) {
                                      style.color = QColor(170, 0, 0);
                                      c.text(0, 1.5, c.width(), 6, incompleteStatementText(totals.error),
                                             style);
                                      return;
                                  }
                                  // "Toplam" fills the space up to 2 mm before the first amount
                                  // column.
                                  c.text(0, 1.5, amountsX - 2, 6, QStringLiteral("Toplam"), style);
                                  style.flags = Qt::AlignRight | Qt::AlignVCenter;
                                  // The totals are taken as ready-made strings from the variables
                                  // map, not summed from the rows.
                                  const char* names[] = {"ToplamBorc", "ToplamAlacak", "Bakiye"};
                                  for (size_t i = 0; i < 3; ++i)
                                      c.text(columnX(4 + i) + 1, 1.5, kColumns[4 + i].width - 2, 6,
                                             v.value(QLatin1String(names[i])), style);
                              }});
    return report;
}

int paintStatement(const Statement& statement, QPagedPaintDevice& device,
                   const core::print::PageProgress& progress) {
    core::print::prepareA4(device, kMargin);
    // The page is set to A4 with the margins before painting, and paintReport's result is
    // returned.
    return core::print::paintReport(statementReport(statement), device, progress);
}

} // namespace finance
