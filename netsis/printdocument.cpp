/*
 * Reads a customer order or a sales dispatch from the ERP company tables into an ErpDocument and
 * paints it as a paged report. readErpDocument takes the table names and constants for the kind
 * from tablesOf. It opens the header query first, then a lines query bound to the header's number,
 * customer and branch. paintErpDocument turns every line into cell texts with lineTexts and sizes
 * the columns and row heights once with layLineTable. It then fills a PagedReport with a page
 * header (customer box, document box, table heading), one body band per line, a closing band with
 * notes and totals, and a footer, and leaves the page breaking to paintReport. The heading in the
 * page header and every row band use the same LineTable widths, so the cells line up under their
 * headings.
 */
#include "printdocument.h"

#include "core/db/call.h"
#include "core/printlayout.h"
#include "erpinterface.h"

#include <QPagedPaintDevice>

#include <algorithm>
#include <array>
#include <iterator>

namespace netsis::print {

using namespace core::print;

namespace {

using core::db::Call;

// Where each kind of document lives in the company tables.
struct KindTables {
    // Printed title, shown in the page header and in the footer.
    const char* title;
    // Header table name, put into the header query's text with arg because a table name cannot be
    // bound.
    const char* header;
    // Line table name, put into the lines query's text with arg for the same reason.
    const char* lines;
    // Value bound to :FTIRSIP in both queries, so header and lines come from the same document
    // type.
    const char* ftirsip;
    // ORDER BY list of the lines query; INCKEYNO comes last so that lines with equal sort keys
    // still keep a fixed order.
    const char* lineOrder;
    double firstDiscountScale; // the dispatch lines keep the first rate divided by 100000
};

// The two descriptions are function statics, so the returned pointers stay valid for the program's
// life. Any kind other than SiparisBelgesi or IrsaliyeBelgesi gives nullptr, which readErpDocument
// turns into ErpError.
const KindTables* tablesOf(int kind) {
    static const KindTables order{"MÜŞTERİ SİPARİŞİ",           "TBLSIPAMAS", "TBLSIPATRA", "6",
                                  "T.STRA_SIPKONT, T.INCKEYNO", 1.0};
    static const KindTables dispatch{"SEVK İRSALİYESİ",    "TBLFATUIRS", "TBLSTHAR", "3",
                                     "T.SIRA, T.INCKEYNO", 100000.0};
    if (kind == SiparisBelgesi)
        return &order;
    if (kind == IrsaliyeBelgesi)
        return &dispatch;
    return nullptr;
}

// Skips zero rates and joins the rest in their stored order, formatted by quantityText. For
// example, rates 10, 0, 5, 0, 0, 0 give the texts of 10 and 5 joined by '+'. A line without
// discounts gives an empty cell.
QString discountText(const DocumentLine& line) {
    QStringList rates;
    for (double rate : line.iskonto)
        if (rate != 0)
            rates << quantityText(rate);
    return rates.join(QLatin1Char('+'));
}

// Columns of the line table. A column is as wide as its widest text; the stock name takes the rest of
// the page, and the texts that may be long (code, name, unit) wrap instead of being cut.
struct Column {
    // Heading text, measured with kHeaderStyle so that a column is never narrower than its
    // heading.
    const char* header;
    // Qt alignment flags, used for the heading and for the cell.
    int align;
    // Wrapping columns get Qt::TextWordWrap, can make a row taller, and may shrink down to their
    // longest word when the page is too narrow.
    bool wraps;
};
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCenter = Qt::AlignHCenter | Qt::AlignVCenter;
const Column kColumns[] = {
    {"Sıra", kCenter, false},      {"Stok Kodu", kLeft, true},   {"Stok Adı", kLeft, true},
    {"Miktar", kRight, false},     {"Birim", kCenter, true},     {"Birim Fiyat", kRight, false},
    {"İskonto %", kCenter, false}, {"Net Fiyat", kRight, false}, {"KDV %", kCenter, false},
    {"Tutar", kRight, false},
};
constexpr size_t kColumnCount = std::size(kColumns);
// Must stay the index of "Stok Adı" in kColumns: only this column takes the leftover page width.
constexpr size_t kNameColumn = 2;
constexpr double kPadding = 1.0;    // mm on each side of a cell's text
constexpr double kSlack = 1.5;      // mm more than the text: rounding on a device never cuts it, and
                                    // neighbouring numbers keep apart
constexpr double kRow = 6.0;        // mm: the height of a one-line row
constexpr double kMinimumName = 30; // mm: the stock name column never gets narrower
const Canvas::Style kHeaderStyle{7.5, true};
const Canvas::Style kCellStyle{8};

// Column widths and row heights of the line table, in mm.
struct LineTable {
    // Indexed like kColumns; each width already includes both paddings and kSlack.
    std::array<double, kColumnCount> widths{};
    // One height per row of the input, in the same order.
    std::vector<double> rowHeights;
};

// Every column first gets its widest text, heading included, plus 2 × kPadding + kSlack. The name
// column then takes whatever the page has left, provided that is at least its floor. Example: with
// a 190 mm page and 150 mm of other columns, the name gets 40 mm. With 170 mm of other columns and
// a 30 mm floor, the overrun is 10 mm. If the code column is 40 mm wide and its longest word needs
// 25 mm, it gives up 10 mm and no scaling follows.
LineTable layLineTable(const std::vector<QStringList>& rows, const TextMeasure& measure, double pageWidth) {
    LineTable table;
    // The width below which each column may not shrink when widths give way.
    std::array<double, kColumnCount> narrowest{};
    for (size_t c = 0; c < kColumnCount; ++c) {
        double widest = measure.width(QString::fromUtf8(kColumns[c].header), kHeaderStyle);
        // Starts from the whole heading width rather than its longest word, so a wrapping column
        // never gets narrower than its heading.
        double word = widest;
        for (const QStringList& row : rows) {
            // QStringList::value gives an empty string for a missing index, so a short row
            // measures as empty.
            widest = std::max(widest, measure.width(row.value(int(c)), kCellStyle));
            word = std::max(word, measure.longestWord(row.value(int(c)), kCellStyle));
        }
        table.widths[c] = widest + 2 * kPadding + kSlack;
        // Wrapping columns may go down to their longest word; the others keep room for their whole
        // widest text.
        narrowest[c] = (kColumns[c].wraps ? word : widest) + 2 * kPadding + kSlack;
    }
    double others = 0;
    for (size_t c = 0; c < kColumnCount; ++c)
        if (c != kNameColumn)
            others += table.widths[c];
    // The name column's floor is whichever is larger: 30 mm or its own longest word.
    const double nameFloor = std::max(kMinimumName, narrowest[kNameColumn]);
    if (pageWidth - others >= nameFloor) {
        table.widths[kNameColumn] = pageWidth - others;
    } else {
        // Too many wide columns for one page: the wrapping ones give way down to their longest word,
        // then every other column in proportion.
        table.widths[kNameColumn] = nameFloor;
        // How far the columns overrun the page when the name sits at its floor.
        double excess = others + nameFloor - pageWidth;
        // Only the wrapping columns other than the name give way, in column order, each at most
        // down to its longest word. The loop stops as soon as nothing is left to take back.
        for (size_t c = 0; c < kColumnCount && excess > 0; ++c) {
            if (c == kNameColumn || !kColumns[c].wraps)
                continue;
            const double give = std::min(excess, table.widths[c] - narrowest[c]);
            table.widths[c] -= give;
            excess -= give;
        }
        if (excess > 0) {
            // The other columns now sum to pageWidth − nameFloor + excess; multiplying by this
            // ratio makes them sum to exactly pageWidth − nameFloor. Example: a 190 mm page, a 30
            // mm floor and 20 mm excess give 180 mm × 160/180 = 160 mm.
            const double scale = (pageWidth - nameFloor) / (pageWidth - nameFloor + excess);
            for (size_t c = 0; c < kColumnCount; ++c)
                if (c != kNameColumn)
                    table.widths[c] *= scale;
        }
    }
    for (const QStringList& row : rows) {
        // Only wrapping columns can make a row taller. Each is measured at its final inner width
        // and gets padding above and below. Every row is at least kRow high.
        double height = kRow;
        for (size_t c = 0; c < kColumnCount; ++c)
            if (kColumns[c].wraps)
                height = std::max(
                    height, measure.height(row.value(int(c)), table.widths[c] - 2 * kPadding, kCellStyle) +
                                2 * kPadding);
        table.rowHeights.push_back(height);
    }
    return table;
}

// Paints one row's cells from left to right, adding up the same widths as the heading loop in the
// page header, so cells sit under their headings.
void columnTexts(Canvas& canvas, const LineTable& table, const QStringList& texts, double height,
                 const Canvas::Style& base) {
    double x = 0;
    for (size_t c = 0; c < kColumnCount; ++c) {
        Canvas::Style style = base;
        // Replaces base's flags instead of adding to them, so each column's alignment applies
        // whatever the base style says.
        style.flags = kColumns[c].align | (kColumns[c].wraps ? int(Qt::TextWordWrap) : 0);
        canvas.text(x + kPadding, 0, table.widths[c] - 2 * kPadding, height, texts.value(int(c)), style);
        x += table.widths[c];
    }
}

// The order of the texts must match kColumns. index is zero-based, so the first line shows "1".
// Tutar is computed by tutar() as miktar × netFiyat, for example 6 × 100 = 600, and is not read
// from the tables.
QStringList lineTexts(const DocumentLine& line, size_t index) {
    return {QString::number(index + 1),
            line.stokKodu,
            line.stokAdi,
            quantityText(line.miktar),
            line.birim,
            amountText(line.brutFiyat),
            discountText(line),
            amountText(line.netFiyat),
            quantityText(line.kdvOrani),
            amountText(line.tutar())};
}

} // namespace

// Reads the header row first. An unknown kind or a missing header raises ErpError before the lines
// are queried. The lines are then read with the header's number, customer code and branch code, so
// they belong to the same header row.
ErpDocument readErpDocument(const QSqlDatabase& erp, int kind, const QString& customerCode,
                            const QString& number) {
    const KindTables* tables = tablesOf(kind);
    if (!tables)
        throw ErpError(QStringLiteral("Bilinmeyen belge tipi: %1").arg(kind));

    // The LEFT JOINs keep a header that has no customer row or extra-fields row; the missing
    // fields read as empty. Only the row under the cursor after open is read, and because of ORDER
    // BY that is the one with the lowest SUBE_KODU when several branches share a number.
    Call header(erp,
                QStringLiteral("SELECT M.FATIRS_NO, M.CARI_KODU, M.TARIH, M.ACIKLAMA, M.PLA_KODU, "
                               "M.SUBE_KODU, M.BRUTTUTAR, M.SAT_ISKT, M.GEN_ISK1T, M.GEN_ISK2T, "
                               "M.GEN_ISK3T, M.KDV, M.GENELTOPLAM, C.CARI_ISIM, C.CARI_ADRES, C.CARI_IL, "
                               "C.CARI_ILCE, C.CARI_TEL, C.VERGI_DAIRESI, C.VERGI_NUMARASI, "
                               "E.ACIK8, E.ACIK9, E.ACIK10 "
                               "FROM %1 M "
                               "LEFT JOIN TBLCASABIT C ON C.CARI_KOD = M.CARI_KODU "
                               "LEFT JOIN TBLFATUEK E ON E.SUBE_KODU = M.SUBE_KODU AND E.FKOD = M.FTIRSIP "
                               "AND E.FATIRSNO = M.FATIRS_NO AND E.CKOD = M.CARI_KODU "
                               "WHERE M.FTIRSIP = :FTIRSIP AND M.FATIRS_NO = :FATIRS_NO "
                               "AND M.CARI_KODU = :CARI_KODU ORDER BY M.SUBE_KODU")
                    .arg(QLatin1String(tables->header)));
    header.bind(":FTIRSIP", QString::fromLatin1(tables->ftirsip))
        .bind(":FATIRS_NO", number)
        .bind(":CARI_KODU", customerCode)
        .open();
    if (header.isEof())
        throw ErpError(QStringLiteral("Belge bulunamadı: %1 %2").arg(number, customerCode));

    ErpDocument document;
    document.kind = kind;
    document.title = QString::fromUtf8(tables->title);
    document.number = header.field("FATIRS_NO").asString();
    document.date = header.field("TARIH").asDateTime();
    document.cariKodu = header.field("CARI_KODU").asString();
    document.cariIsim = header.field("CARI_ISIM").asString();
    document.cariAdres = header.field("CARI_ADRES").asString();
    const QString ilce = header.field("CARI_ILCE").asString();
    const QString il = header.field("CARI_IL").asString();
    // Example: "Kadıköy" and "İstanbul" give "Kadıköy / İstanbul". When either part is empty, the
    // other is shown without the separator, and when both are empty the result is empty.
    document.cariIlIlce =
        ilce.isEmpty() || il.isEmpty() ? QString(ilce + il) : QString(ilce + QStringLiteral(" / ") + il);
    document.cariTel = header.field("CARI_TEL").asString();
    document.vergiDairesi = header.field("VERGI_DAIRESI").asString();
    document.vergiNumarasi = header.field("VERGI_NUMARASI").asString();
    document.plasiyerKodu = header.field("PLA_KODU").asString();
    document.referans = header.field("ACIKLAMA").asString();
    document.brutTutar = header.field("BRUTTUTAR").asFloat();
    document.satirIskonto = header.field("SAT_ISKT").asFloat();
    // The three general discount amounts, added together into one total.
    document.genelIskonto = header.field("GEN_ISK1T").asFloat() + header.field("GEN_ISK2T").asFloat() +
                            header.field("GEN_ISK3T").asFloat();
    document.kdv = header.field("KDV").asFloat();
    document.genelToplam = header.field("GENELTOPLAM").asFloat();
    // Only the non-empty notes are kept, trimmed and in ACIK8, ACIK9, ACIK10 order; the closing
    // band prints one per line.
    for (const char* note : {"ACIK8", "ACIK9", "ACIK10"}) {
        const QString text = header.field(QString::fromLatin1(note)).asString().trimmed();
        if (!text.isEmpty())
            document.notes << text;
    }

    // The line table keeps the customer code in STHAR_ACIKLAMA, so it is matched there. The LEFT
    // JOIN keeps a line whose stock card is missing, with an empty name and unit.
    Call lines(erp,
               QStringLiteral("SELECT T.STOK_KODU, S.STOK_ADI, S.OLCU_BR1, T.STHAR_GCMIK, T.STHAR_BF, "
                              "T.STHAR_NF, T.STHAR_KDV, T.STHAR_SATISK, T.STHAR_SATISK2, T.STRA_SATISK3, "
                              "T.STRA_SATISK4, T.STRA_SATISK5, T.STRA_SATISK6 "
                              "FROM %1 T LEFT JOIN TBLSTSABIT S ON S.STOK_KODU = T.STOK_KODU "
                              "WHERE T.FISNO = :FISNO AND T.STHAR_FTIRSIP = :FTIRSIP "
                              "AND T.STHAR_ACIKLAMA = :CARI_KODU AND T.SUBE_KODU = :SUBE_KODU "
                              "ORDER BY %2")
                   .arg(QLatin1String(tables->lines), QLatin1String(tables->lineOrder)));
    lines.bind(":FISNO", document.number)
        .bind(":FTIRSIP", QString::fromLatin1(tables->ftirsip))
        .bind(":CARI_KODU", document.cariKodu)
        .bind(":SUBE_KODU", header.field("SUBE_KODU").asInteger())
        .open();
    // Index i here fills iskonto[i], so this order decides which rate is first. Only the first
    // rate gets the kind's scale.
    static const char* const discounts[] = {"STHAR_SATISK", "STHAR_SATISK2", "STRA_SATISK3",
                                            "STRA_SATISK4", "STRA_SATISK5",  "STRA_SATISK6"};
    // A header with no lines still gives a document; it prints with an empty table.
    for (; !lines.isEof(); lines.next()) {
        DocumentLine line;
        line.stokKodu = lines.field("STOK_KODU").asString();
        line.stokAdi = lines.field("STOK_ADI").asString();
        line.birim = lines.field("OLCU_BR1").asString();
        line.miktar = lines.field("STHAR_GCMIK").asFloat();
        line.brutFiyat = lines.field("STHAR_BF").asFloat();
        line.netFiyat = lines.field("STHAR_NF").asFloat();
        line.kdvOrani = lines.field("STHAR_KDV").asFloat();
        for (int i = 0; i < 6; ++i)
            line.iskonto[i] = lines.field(QString::fromLatin1(discounts[i])).asFloat();
        // For a dispatch, a stored 0.0001 becomes 10. For an order the scale is 1 and the rate is
        // left as stored.
        line.iskonto[0] *= tables->firstDiscountScale;
        document.lines.push_back(line);
    }
    return document;
}

// Lays out the line table for this device's width, then fills the report bands. The lambdas
// capture locals by reference; that holds because paintReport paints them all before this function
// returns.
int paintErpDocument(const ErpDocument& document, const QString& companyName, QPagedPaintDevice& device) {
    std::vector<QStringList> rows;
    for (size_t i = 0; i < document.lines.size(); ++i)
        rows.push_back(lineTexts(document.lines[i], i));
    // The bands' width, as paintReport gives it to them.
    const double pageWidth = device.width() * 25.4 / device.logicalDpiY();
    const LineTable table = layLineTable(rows, TextMeasure(device), pageWidth);
    // Taken once before painting, so every page's footer shows the same time.
    const QString printedAt = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    PagedReport report;

    // Tall enough for both boxes, which end at 49 mm, and for the table heading, which spans 54–61
    // mm.
    report.pageHeader.height = 62;
    report.pageHeader.paint = [&](Canvas& c) {
        const double w = c.width();
        c.text(0, 0, w * 0.6, 8, companyName, {12, true});
        c.text(w * 0.55, 0, w * 0.45, 8, document.title, {14, true, Qt::AlignRight | Qt::AlignVCenter});
        c.line(0, 10, w, 10, 0.5);

        // customer
        c.frame(0, 13, 110, 36);
        c.text(2, 14, 106, 5, QStringLiteral("SAYIN"), {7.5, true, kLeft, Qt::darkGray});
        c.text(2, 19, 106, 6, document.cariIsim, {10, true});
        c.text(2, 25, 106, 10, document.cariAdres,
               {8.5, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
        c.text(2, 35, 106, 5, document.cariIlIlce);
        c.text(2, 40, 106, 5, QStringLiteral("Tel: ") + document.cariTel);
        // Gives "tax office / number" when both are set, either one alone when the other is empty,
        // and an empty value when both are empty.
        QString tax = document.vergiDairesi;
        if (!document.vergiNumarasi.isEmpty())
            tax += (tax.isEmpty() ? QString() : QStringLiteral(" / ")) + document.vergiNumarasi;
        c.text(2, 44, 106, 5, QStringLiteral("Vergi D. / No: ") + tax);

        // document
        const double x = 114;
        // The document box starts 4 mm right of the 110 mm customer box and takes the rest of the
        // band width.
        const double vw = w - x;
        c.frame(x, 13, vw, 36);
        // Label in a 21 mm column with its value from 23 mm; the rows are 6.5 mm apart.
        const auto item = [&](double y, const QString& label, const QString& value) {
            c.text(x + 2, y, 21, 6, label, {8.5, true});
            c.text(x + 23, y, vw - 24, 6, value, {9});
        };
        item(14.5, QStringLiteral("Belge No"), QStringLiteral(": ") + document.number);
        item(21, QStringLiteral("Tarih"),
             QStringLiteral(": ") + document.date.toString(QStringLiteral("dd.MM.yyyy")));
        item(27.5, QStringLiteral("Cari Kodu"), QStringLiteral(": ") + document.cariKodu);
        item(34, QStringLiteral("Plasiyer"), QStringLiteral(": ") + document.plasiyerKodu);
        item(40.5, QStringLiteral("Referans"), QStringLiteral(": ") + document.referans);

        // line table heading
        c.fill(0, 54, w, 7, QColor(215, 220, 228));
        c.line(0, 54, w, 54, 0.3);
        c.line(0, 61, w, 61, 0.3);
        // Uses the same widths and padding as columnTexts so each heading sits over its cells.
        // Headings take only the alignment and never wrap.
        double hx = 0;
        for (size_t column = 0; column < kColumnCount; ++column) {
            Canvas::Style style = kHeaderStyle;
            style.flags = kColumns[column].align;
            c.text(hx + kPadding, 54, table.widths[column] - 2 * kPadding, 7,
                   QString::fromUtf8(kColumns[column].header), style);
            hx += table.widths[column];
        }
    };

    for (size_t i = 0; i < rows.size(); ++i) {
        const double height = table.rowHeights[i];
        // rows and table are captured by reference and live until paintReport returns; i and
        // height are copied because the loop variable changes.
        report.body.push_back({height, [&rows, &table, i, height](Canvas& c) {
                                   // Shades every second line, counting from the first, to make
                                   // rows easier to follow.
                                   if (i % 2 == 1)
                                       c.fill(0, 0, c.width(), height, QColor(244, 246, 249));
                                   columnTexts(c, table, rows[i], height, kCellStyle);
                                   // The separator lies on the band's bottom edge, so consecutive
                                   // rows share one line.
                                   c.line(0, height, c.width(), height, 0.1, QColor(190, 190, 190));
                               }});
    }

    // The closing band is 48 mm high: the notes frame ends at 46 mm and the grand total row ends
    // near 42.5 mm.
    report.closing.push_back(
        {48, [&](Canvas& c) {
             const double w = c.width();
             c.line(0, 1, w, 1, 0.3);
             c.text(0, 3, 80, 5, QStringLiteral("Kalem sayısı: ") + QString::number(document.lines.size()),
                    {8});
             // notes
             c.frame(0, 10, 108, 36);
             c.text(2, 11, 100, 5, QStringLiteral("Açıklamalar"), {8.5, true});
             c.text(2, 17, 104, 28, document.notes.join(QLatin1Char('\n')),
                    {8.5, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
             // totals
             const double x = w - 70;
             // A 38 mm label, then a 32 mm right-aligned amount with " TL" appended; strong rows
             // are bold and larger.
             const auto total = [&](double y, const QString& label, double value, bool strong) {
                 c.text(x, y, 38, 5.5, label, {8.5, strong});
                 c.text(x + 38, y, 32, 5.5, amountText(value) + QStringLiteral(" TL"),
                        {strong ? 10.0 : 8.5, strong, kRight});
             };
             total(4, QStringLiteral("Brüt Toplam"), document.brutTutar, false);
             total(10, QStringLiteral("Satır İskontosu"), document.satirIskonto, false);
             total(16, QStringLiteral("Genel İskonto"), document.genelIskonto, false);
             // Derived from the header rather than read: for example, 1416 total − 216 VAT shows
             // 1200.
             total(22, QStringLiteral("Ara Toplam"), document.genelToplam - document.kdv, false);
             total(28, QStringLiteral("KDV"), document.kdv, false);
             c.line(x, 35, w, 35, 0.4);
             total(37, QStringLiteral("GENEL TOPLAM"), document.genelToplam, true);
         }});

    report.pageFooter.height = 8;
    // Repeated on every page: title and number on the left, print time in the middle, page count
    // on the right.
    report.pageFooter.paint = [&](Canvas& c) {
        c.line(0, 1, c.width(), 1, 0.2);
        c.text(0, 2, 90, 5, document.title + QStringLiteral(" ") + document.number,
               {7.5, false, kLeft, Qt::darkGray});
        c.text(c.width() / 2 - 30, 2, 60, 5, QStringLiteral("Yazdırma: ") + printedAt,
               {7.5, false, kCenter, Qt::darkGray});
        c.text(c.width() - 40, 2, 40, 5, QStringLiteral("Sayfa %1 / %2").arg(c.page()).arg(c.pages()),
               {7.5, false, kRight});
    };
    // Returns paintReport's page count.
    return paintReport(report, device);
}

} // namespace netsis::print
