/*
 * Reads a dispatch note (FTIRSIP '3') from the ERP into a ControlForm and paints it as a paged
 * order control form. readControlForm runs the header query first and stops there when it finds
 * nothing; otherwise it collects the note's outgoing stock movement lines, the order numbers
 * behind them and the date of the last of those orders. paintControlForm lays the header, one band
 * per line, a closing notes box and a footer on a PagedReport and returns what paintReport
 * returns. The two are used in order: read a form, then paint it.
 */
#include "printcontrolform.h"

#include "core/db/call.h"
#include "core/printlayout.h"

#include <QPagedPaintDevice>

namespace netsis::print {

using namespace core::print;

namespace {

using core::db::Call;
using core::db::DialectText;

// The dispatch header: the customer's district and city are joined as text, which the two servers
// spell differently.
const DialectText kHeader{
    QStringLiteral(
        "SELECT     dbo.TBLFATUIRS.FATIRS_NO, dbo.TBLFATUIRS.CARI_KODU, dbo.TBLFATUIRS.TARIH, "
        "dbo.TBLFATUIRS.KDV, "
        "dbo.TBLFATUIRS.GENELTOPLAM, dbo.TBLCASABIT.CARI_ISIM, "
        "ISNULL(dbo.TBLCASABIT.CARI_ILCE, '') + ' / ' + ISNULL(dbo.TBLCASABIT.CARI_IL, '') AS CARI_ILILCE, "
        "dbo.TBLCASABIT.CARI_ADRES, dbo.TBLCASABIT.CARI_TEL, dbo.TBLCASABIT.PLASIYER_KODU, "
        "dbo.TBLFATUEK.ACIK4, dbo.TBLFATUEK.ACIK8, dbo.TBLFATUEK.ACIK9, dbo.TBLFATUEK.ACIK10 "
        "FROM dbo.TBLFATUIRS WITH (NOLOCK) "
        "LEFT OUTER JOIN dbo.TBLCASABIT WITH (NOLOCK) ON dbo.TBLCASABIT.CARI_KOD = dbo.TBLFATUIRS.CARI_KODU "
        "LEFT OUTER JOIN dbo.TBLFATUEK WITH (NOLOCK) ON dbo.TBLFATUEK.SUBE_KODU = dbo.TBLFATUIRS.SUBE_KODU "
        "AND dbo.TBLFATUEK.FKOD = dbo.TBLFATUIRS.FTIRSIP AND dbo.TBLFATUEK.FATIRSNO = "
        "dbo.TBLFATUIRS.FATIRS_NO "
        "AND dbo.TBLFATUEK.CKOD = dbo.TBLFATUIRS.CARI_KODU "
        "WHERE dbo.TBLFATUIRS.FTIRSIP = '3' AND dbo.TBLFATUIRS.FATIRS_NO = :FATIRS_NO "
        "AND dbo.TBLFATUIRS.CARI_KODU = :CARI_KODU"),
    QStringLiteral(
        "SELECT TBLFATUIRS.FATIRS_NO, TBLFATUIRS.CARI_KODU, TBLFATUIRS.TARIH, TBLFATUIRS.KDV, "
        "TBLFATUIRS.GENELTOPLAM, TBLCASABIT.CARI_ISIM, "
        "IFNULL(TBLCASABIT.CARI_ILCE, '') || ' / ' || IFNULL(TBLCASABIT.CARI_IL, '') AS CARI_ILILCE, "
        "TBLCASABIT.CARI_ADRES, TBLCASABIT.CARI_TEL, TBLCASABIT.PLASIYER_KODU, "
        "TBLFATUEK.ACIK4, TBLFATUEK.ACIK8, TBLFATUEK.ACIK9, TBLFATUEK.ACIK10 "
        "FROM TBLFATUIRS "
        "LEFT OUTER JOIN TBLCASABIT ON TBLCASABIT.CARI_KOD = TBLFATUIRS.CARI_KODU "
        "LEFT OUTER JOIN TBLFATUEK ON TBLFATUEK.SUBE_KODU = TBLFATUIRS.SUBE_KODU "
        "AND TBLFATUEK.FKOD = TBLFATUIRS.FTIRSIP AND TBLFATUEK.FATIRSNO = TBLFATUIRS.FATIRS_NO "
        "AND TBLFATUEK.CKOD = TBLFATUIRS.CARI_KODU "
        "WHERE TBLFATUIRS.FTIRSIP = '3' AND TBLFATUIRS.FATIRS_NO = :FATIRS_NO "
        "AND TBLFATUIRS.CARI_KODU = :CARI_KODU")};

// The dispatch's stock movements out with the stock card and the warehouse 1 balance.
const QString kLines = QStringLiteral(
    "SELECT TBLSTHAR.STOK_KODU, TBLSTSABIT.URETICI_KODU, TBLSTSABIT.STOK_ADI, TBLSTSABIT.GRUP_KODU AS MARKA, "
    "TBLSTHAR.STHAR_GCMIK, TBLSTSABIT.KULL1S AS RAF_KODU, TBLSTHAR.EKALAN AS SATIRNOT, "
    "ISNULL(PYX_VW_STOKBAKIYE.DEPO1, 0) + TBLSTHAR.STHAR_GCMIK AS BAKIYE "
    "FROM TBLSTHAR WITH (NOLOCK) "
    "LEFT OUTER JOIN TBLSTSABIT WITH (NOLOCK) ON TBLSTSABIT.STOK_KODU = TBLSTHAR.STOK_KODU "
    "LEFT OUTER JOIN PYX_VW_STOKBAKIYE ON PYX_VW_STOKBAKIYE.STOK_KODU = TBLSTHAR.STOK_KODU "
    "WHERE TBLSTHAR.STHAR_HTUR = 'H' AND TBLSTHAR.STHAR_GCKOD = 'C' AND TBLSTHAR.STHAR_FTIRSIP = '3' "
    "AND TBLSTHAR.FISNO = :FISNO AND TBLSTHAR.STHAR_CARIKOD = :STHAR_CARIKOD "
    "ORDER BY TBLSTSABIT.KULL1S, TBLSTHAR.STOK_KODU");

// Grouping by STHAR_SIPNUM lists each order number once, sorted, so the last row read holds the
// highest number in the column's sort order.
const QString kOrderNumbers = QStringLiteral(
    "SELECT STHAR_SIPNUM FROM TBLSTHAR WITH(NOLOCK) WHERE STHAR_FTIRSIP='3'  AND  FISNO=:FISNO "
    "AND STHAR_CARIKOD=:STHAR_CARIKOD GROUP BY STHAR_SIPNUM ORDER BY STHAR_SIPNUM ");

// The bound value is matched with LIKE but no wildcard is added to it here.
const QString kOrderDate = QStringLiteral("SELECT TARIH FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :ENTEGRENO");

// Alignment flags kept as int so they can be placed in the text style initializers below.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCenter = Qt::AlignHCenter | Qt::AlignVCenter;
// Used for the customer address, which may run over several lines inside its box.
constexpr int kWrapTop = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

// Both FATIRS_NO and CARI_KODU must match. The left joins leave the customer and extra-description
// fields null when their rows are missing, and CARI_ILILCE then still holds at least " / ".
std::optional<ControlForm> readControlForm(const QSqlDatabase& erp, const QString& fatirsNo,
                                           const QString& cariKodu, const QString& yazdiran) {
    Call header(erp, kHeader);
    header.bind(":FATIRS_NO", fatirsNo).bind(":CARI_KODU", cariKodu).open();
    // Without a header nothing else is queried, so the caller gets no form rather than an empty
    // one.
    if (header.isEof())
        return std::nullopt;

    ControlForm form;
    ControlFormHeader& h = form.header;
    h.fatirsNo = header.field("FATIRS_NO").asString();
    h.cariKodu = header.field("CARI_KODU").asString();
    h.tarih = header.field("TARIH").asDateTime();
    h.kdv = header.field("KDV").asFloat();
    h.genelToplam = header.field("GENELTOPLAM").asFloat();
    h.cariIsim = header.field("CARI_ISIM").asString();
    h.cariIlIlce = header.field("CARI_ILILCE").asString();
    h.cariAdres = header.field("CARI_ADRES").asString();
    h.cariTel = header.field("CARI_TEL").asString();
    h.plasiyerKodu = header.field("PLASIYER_KODU").asString();
    h.acik4 = header.field("ACIK4").asString();
    h.acik8 = header.field("ACIK8").asString();
    h.acik9 = header.field("ACIK9").asString();
    h.acik10 = header.field("ACIK10").asString();

    // Lines come ordered by shelf code, then stock code. BAKIYE adds the movement's own quantity
    // to the warehouse 1 balance. For example, DEPO1 of 8 and a movement of 2 give 10; with no
    // balance row, a movement of 3 gives 3.
    Call lines(erp, kLines);
    lines.bind(":FISNO", fatirsNo).bind(":STHAR_CARIKOD", cariKodu).open();
    for (; !lines.isEof(); lines.next()) {
        ControlFormLine line;
        line.stokKodu = lines.field("STOK_KODU").asString();
        line.ureticiKodu = lines.field("URETICI_KODU").asString();
        line.stokAdi = lines.field("STOK_ADI").asString();
        line.marka = lines.field("MARKA").asString();
        line.miktar = lines.field("STHAR_GCMIK").asFloat();
        line.rafKodu = lines.field("RAF_KODU").asString();
        line.satirNot = lines.field("SATIRNOT").asString();
        line.bakiye = lines.field("BAKIYE").asFloat();
        form.lines.push_back(line);
    }

    Call numbers(erp, kOrderNumbers);
    numbers.bind(":FISNO", fatirsNo).bind(":STHAR_CARIKOD", cariKodu).open();
    // Each number is appended after a space, giving for example " 100 101" behind the "Sipariş No
    // :" label; last keeps the final row's number.
    QString last;
    for (; !numbers.isEof(); numbers.next()) {
        last = numbers.field("STHAR_SIPNUM").asString();
        form.siparisNumaralari += QLatin1Char(' ') + last;
    }
    // The order date is looked up only when at least one number was read, and only for the last
    // one.
    if (numbers.recordCount() > 0) {
        Call date(erp, kOrderDate);
        date.bind(":ENTEGRENO", last).open();
        // When no order matches, siparisTarihi stays empty and the page header leaves out its date
        // line.
        if (!date.isEof())
            form.siparisTarihi =
                date.field("TARIH").asDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    form.yazdiran = yazdiran;
    form.printedAt = QDateTime::currentDateTime();
    return form;
}

// All positions are in the canvas's units, measured from the top left of each band.
int paintControlForm(const ControlForm& form, QPagedPaintDevice& device) {
    const ControlFormHeader& h = form.header;
    // Line band columns: stock code, quantity, stock name, brand, balance, shelf; the note goes below.
    struct Column {
        const char* title;
        double x, width;
        int align;
    };
    // Each column's text is inset by 1 at its x and drawn 1 narrower than its width. The row bands
    // and the title band both use this table, so the two stay aligned.
    static const Column columns[] = {
        {"Stok Kodu", 0, 34, kLeft}, {"Miktar", 34, 16, kRight},  {"Stok Adı", 53, 62, kLeft},
        {"Marka", 116, 26, kLeft},   {"Bakiye", 142, 18, kRight}, {"Raf Kodu", 162, 19, kLeft},
    };

    PagedReport report;
    // A height of 60 covers everything the header paints, down to the title band's bottom rule at
    // 59.5.
    report.pageHeader.height = 60;
    report.pageHeader.paint = [&](Canvas& c) {
        const double w = c.width();
        c.text(0, 0, w, 9, QStringLiteral("S İ P A R İ Ş  K O N T R O L  F İ Ş İ"), {15, true, kCenter});
        c.line(0, 10, w, 10, 0.5);

        c.text(0, 12, 118, 6, h.cariIsim, {11, true});
        c.text(0, 18, 118, 10, h.cariAdres, {9, false, kWrapTop});
        c.text(0, 28, 118, 5.5, h.cariIlIlce, {9});
        c.text(0, 33.5, 118, 5.5, QStringLiteral("PLASİYER   :  ") + h.plasiyerKodu, {9, true});
        c.text(0, 39, 118, 5.5, QStringLiteral("Sipariş No :") + form.siparisNumaralari, {9});
        if (!form.siparisTarihi.isEmpty())
            c.text(0, 44.5, 118, 5.5, QStringLiteral("Sipariş Tarihi : ") + form.siparisTarihi, {8.5});

        // The right-hand box starts at 122 while the left texts are 118 wide, which keeps a gap
        // between them. Six items at steps of 6, from 13 to 43, fill the frame that runs from 12
        // to 50.
        const double x = 122;
        c.frame(x, 12, w - x, 38);
        const auto item = [&](double y, const QString& label, const QString& value) {
            c.text(x + 2, y, 25, 6, label, {8.5, true});
            c.text(x + 27, y, w - x - 29, 6, QStringLiteral(": ") + value, {9});
        };
        item(13, QStringLiteral("Cari Kodu"), h.cariKodu);
        item(19, QStringLiteral("İrsaliye No"), h.fatirsNo);
        item(25, QStringLiteral("Sevk Tarihi"), h.tarih.toString(QStringLiteral("dd.MM.yyyy")));
        item(31, QStringLiteral("Baskı Zamanı"), form.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        item(37, QStringLiteral("Yazdıran"), form.yazdiran);
        // Counts the movement rows read, so the same stock moved twice counts as two.
        item(43, QStringLiteral("Kalem"), QString::number(form.lines.size()));

        // Shaded column-title band from 52.5 to 59.5, with a rule on each edge.
        c.fill(0, 52.5, w, 7, QColor(215, 220, 228));
        c.line(0, 52.5, w, 52.5, 0.3);
        c.line(0, 59.5, w, 59.5, 0.3);
        for (const Column& column : columns)
            c.text(column.x + 1, 52.5, column.width - 1, 7, QString::fromUtf8(column.title),
                   {8, true, column.align});
    };

    // A line with non-blank note text gets a band of 11 instead of 7. The extra 4 hold the note,
    // drawn at y 6 from x 54 under the stock name column.
    for (size_t i = 0; i < form.lines.size(); ++i) {
        const ControlFormLine& line = form.lines[i];
        const bool noted = !line.satirNot.trimmed().isEmpty();
        const double height = noted ? 11 : 7;
        report.body.push_back(
            {height, [&line, noted, height](Canvas& c) {
                 const QString texts[] = {line.stokKodu, quantityText(line.miktar), line.stokAdi,
                                          line.marka,    quantityText(line.bakiye), line.rafKodu};
                 int index = 0;
                 for (const Column& column : columns) {
                     // Stock code, quantity and shelf code (indexes 0, 1 and 5) are bold at 9.5;
                     // the rest are plain at 8.5.
                     const bool strong = index == 0 || index == 1 || index == 5;
                     c.text(column.x + 1, 0, column.width - 1, 7, texts[index++],
                            {strong ? 9.5 : 8.5, strong, column.align});
                 }
                 if (noted)
                     c.text(54, 6, c.width() - 54, 5, QStringLiteral("Not: ") + line.satirNot,
                            {8, false, kLeft, QColor(60, 60, 60)});
                 // a box to tick when the line is checked
                 c.frame(c.width() - 4, 1.8, 3.4, 3.4, 0.2);
                 // The rule sits at the band's own height, so every line ends with a separator
                 // whether it has a note or not.
                 c.line(0, height, c.width(), height, 0.1, QColor(170, 170, 170));
             }});
    }

    // A single band 34 high is appended after the lines. Its frame runs from 3 to 32, and the four
    // notes ACIK4, ACIK8, ACIK9 and ACIK10 sit at steps of 5.3 from y 10. Each is drawn even when
    // empty, which leaves a blank row.
    report.closing.push_back({34, [&](Canvas& c) {
                                  const double w = c.width();
                                  c.line(0, 1, w, 1, 0.4);
                                  c.frame(0, 3, w, 29);
                                  c.text(2, 4, 30, 6, QStringLiteral("NOTLAR:"), {9.5, true});
                                  double y = 10;
                                  for (const QString& note : {h.acik4, h.acik8, h.acik9, h.acik10}) {
                                      c.text(4, y, w - 8, 5.3, note, {9});
                                      y += 5.3;
                                  }
                              }});

    report.pageFooter.height = 8;
    // The footer repeats the dispatch number and customer on the left, with "Sayfa page / pages"
    // on the right.
    report.pageFooter.paint = [&](Canvas& c) {
        c.line(0, 1, c.width(), 1, 0.2);
        c.text(0, 2, 100, 5, QStringLiteral("İrsaliye ") + h.fatirsNo + QStringLiteral(" - ") + h.cariKodu,
               {7.5, false, kLeft, Qt::darkGray});
        c.text(c.width() - 50, 2, 50, 5, QStringLiteral("Sayfa %1 / %2").arg(c.page()).arg(c.pages()),
               {8, false, kRight});
    };
    // The result of paintReport is passed on unchanged.
    return paintReport(report, device);
}

} // namespace netsis::print
