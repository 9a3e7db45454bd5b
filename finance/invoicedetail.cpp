/*
 * Reads one document from the ERP and shapes it for the invoice window and its printout.
 * loadInvoiceDetail runs the header query first, and only when that query returns a row does it go
 * on. It then takes the kind (FTIRSIP) and branch (SUBE_KODU) from that row to select the lines
 * and the additional fields, so those two queries depend on the header's values. The lines get an
 * extra ISK1 column from withFirstDiscount. head and extraText read the first row of header and
 * extra, and give an empty value when that row or the column is absent. The remaining functions
 * supply type texts, messages, the e-document reference and the grid's columns.
 */
#include "invoicedetail.h"

#include "core/db/call.h"
#include "core/utilities.h"

namespace finance {

using core::db::Call;
using core::db::GridColumn;

namespace {

// The shared format of every money column in the line grid below, used together with kRight for
// right alignment.
const QString kAmount = QStringLiteral(",0.00;-,0.00");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The ERP stores the first line discount as a fraction of a thousandth.
constexpr double kFirstDiscountScale = 100000;

// Joins the document to its customer on the customer code, and number, customer and date must all
// match. ARATOPLAM is derived here as the grand total less VAT, so 1180 - 180 gives 1000.
// TBLFATUIRS.* brings the FTIRSIP and SUBE_KODU that loadInvoiceDetail reads next, and the totals
// that the printout reads.
const QString kHeaderQuery = QStringLiteral(
    "SELECT TB_CARISABIT.CARI_KOD,TB_CARISABIT.CARI_ISIM,TB_CARISABIT.ADRES1,TB_CARISABIT.IL,"
    "dbo.af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,\n"
    "TB_CARISABIT.ILCE,dbo.TBLFATUIRS.GENELTOPLAM - dbo.TBLFATUIRS.KDV AS ARATOPLAM,TBLFATUIRS.* "
    "FROM TBLFATUIRS,TB_CARISABIT \n"
    "WHERE TB_CARISABIT.CARI_KOD =  TBLFATUIRS.CARI_KODU\n"
    "AND FATIRS_NO=:NO AND CARI_KODU=:KOD\n"
    "AND TARIH =:TARIH");

// Every key part comes from the header row or the DocumentKey, so this query can only run after
// the header is read.
const QString kExtraQuery = QStringLiteral("SELECT  ACIK1,ACIK2,ACIK3,ACIK4  FROM TBLFATUEK\n"
                                           "WHERE\n"
                                           "  SUBE_KODU=:SUBE_KODU AND\n"
                                           "  FKOD=:FKOD AND\n"
                                           "  FATIRSNO=:FATIRSNO AND\n"
                                           "  CKOD=:CKOD");

// Lines are filtered by the kind, the direction and type from documentLineKind, the number, the
// branch, and the customer code held in STHAR_ACIKLAMA. ORDER BY SIRA keeps the entry order.
// BRUT_TUTAR and NETTUTAR are quantity times gross or net price, so 3 × 12.50 gives 37.50.
const QString kLinesQuery = QStringLiteral(
    "SELECT  TBLSTHAR.STOK_KODU,STOK_ADI,URETICI_KODU,STHAR_GCMIK,STHAR_BF,STHAR_NF,STHAR_SATISK,"
    "STHAR_SATISK2,\n"
    "    STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,\n"
    "STHAR_GCMIK*STHAR_BF AS BRUT_TUTAR,\n"
    "STHAR_GCMIK*STHAR_NF AS NETTUTAR\n"
    "        FROM TB_STOKSABIT,TBLSTHAR WITH (NOLOCK) \n"
    "WHERE TBLSTHAR.STHAR_FTIRSIP =:FTIRSIP\n"
    "AND TBLSTHAR.STHAR_GCKOD = :GCKOD\n"
    "AND TBLSTHAR.STHAR_BGTIP = :BGTIP\n"
    "AND TBLSTHAR.FISNO = :FATIRS_NO\n"
    "AND TBLSTHAR.SUBE_KODU = :SUBEKODU\n"
    "AND TBLSTHAR.STHAR_ACIKLAMA=:CARIKOD\n"
    "AND TB_STOKSABIT.STOK_KODU = TBLSTHAR.STOK_KODU\n"
    "ORDER BY TBLSTHAR.SIRA ");

// The lines with ISK1 after the last column.
core::db::ResultSet withFirstDiscount(const core::db::ResultSet& lines) {
    // Cells are appended row by row in column order, so the scaled value must be appended last in
    // each row to land under the ISK1 name added to the column list.
    core::db::ResultSet result;
    QStringList columns = lines.columns();
    columns << QStringLiteral("ISK1");
    result.setColumns(columns);
    // Looked up once, outside the row loop.
    const int satisk = lines.columnIndex(QStringLiteral("STHAR_SATISK"));
    for (int r = 0; r < lines.rowCount(); ++r) {
        for (int c = 0; c < lines.columnCount(); ++c)
            result.append(lines.at(r, c));
        // A stored 0.0001 becomes 10 here.
        result.appendFloat(lines.field(r, satisk).asFloat() * kFirstDiscountScale);
    }
    return result;
}

} // namespace

// The kind is trimmed before lookup, so " 1" matches "1". Any other kind gets a default
// DocumentLineKind with both codes empty.
DocumentLineKind documentLineKind(const QString& ftirsip) {
    static const QHash<QString, DocumentLineKind> kinds = {
        {QStringLiteral("1"), {QStringLiteral("C"), QStringLiteral("F")}},
        {QStringLiteral("2"), {QStringLiteral("G"), QStringLiteral("F")}},
        {QStringLiteral("3"), {QStringLiteral("C"), QStringLiteral("I")}},
        {QStringLiteral("4"), {QStringLiteral("G"), QStringLiteral("I")}},
    };
    return kinds.value(ftirsip.trimmed());
}

QString documentTypeText(int tipi) {
    static const QStringList texts = {QStringLiteral("Kapalı"), QStringLiteral("Açık"),
                                      QStringLiteral("Muhtelif"), QStringLiteral("İade"),
                                      QStringLiteral("Zayi İade")};
    // TIPI is 1-based: 4 gives texts[3], "İade", while 0 or 6 are printed as the number itself.
    return tipi >= 1 && tipi <= texts.size() ? texts[tipi - 1] : QString::number(tipi);
}

core::db::Field InvoiceDetail::head(const QString& column) const {
    const int index = header.columnIndex(column);
    // Without a header row, or without the column, this returns a Field holding an invalid
    // QVariant instead of reading out of range.
    return found() && index >= 0 ? header.field(0, index) : core::db::Field(QVariant());
}

QString InvoiceDetail::extraText(const QString& column) const {
    const int index = extra.columnIndex(column);
    // Gives an empty string when the document has no additional-fields row, which is a normal
    // case.
    return extra.rowCount() > 0 && index >= 0 ? extra.field(0, index).asString() : QString();
}

bool InvoiceDetail::hasEDocument() const {
    // EBELGEMI is computed by dbo.af_EBelge in the header query.
    return head(QStringLiteral("EBELGEMI")).asFloat() > 0;
}

bool InvoiceDetail::opensEDocument() const {
    // Trimmed as in documentLineKind, so a padded "1" still counts as a sales invoice.
    return head(QStringLiteral("FTIRSIP")).asString().trimmed() == QLatin1String("1");
}

// The order is header, then lines, then extra, because the last two bind values taken from the
// header row.
InvoiceDetail loadInvoiceDetail(const QSqlDatabase& db, const DocumentKey& key) {
    InvoiceDetail detail;
    Call header(db, kHeaderQuery);
    header.bind(QStringLiteral(":NO"), key.belgeNo)
        .bind(QStringLiteral(":KOD"), key.cariKod)
        .bind(QStringLiteral(":TARIH"), key.tarih)
        .open();
    detail.header = header.takeResult();
    // Without a header, lines and extra stay empty and found() stays false.
    if (!detail.found())
        return detail;
    // The untrimmed kind is bound to both queries, while documentLineKind trims its own copy.
    const QString kind = detail.head(QStringLiteral("FTIRSIP")).asString();
    const QVariant branch = detail.head(QStringLiteral("SUBE_KODU")).value();
    const DocumentLineKind lineKind = documentLineKind(kind);

    Call lines(db, kLinesQuery);
    lines.bind(QStringLiteral(":FTIRSIP"), kind)
        .bind(QStringLiteral(":GCKOD"), lineKind.gcKod)
        .bind(QStringLiteral(":BGTIP"), lineKind.bgTip.isEmpty() ? QVariant() : QVariant(lineKind.bgTip))
        .bind(QStringLiteral(":FATIRS_NO"), key.belgeNo)
        .bind(QStringLiteral(":SUBEKODU"), branch)
        .bind(QStringLiteral(":CARIKOD"), key.cariKod)
        .open();
    // The stored lines carry ISK1, which invoiceLineColumns and the printout read instead of
    // STHAR_SATISK.
    detail.lines = withFirstDiscount(lines.result());

    Call extra(db, kExtraQuery);
    extra.bind(QStringLiteral(":SUBE_KODU"), branch)
        .bind(QStringLiteral(":FKOD"), kind)
        .bind(QStringLiteral(":FATIRSNO"), key.belgeNo)
        .bind(QStringLiteral(":CKOD"), key.cariKod)
        .open();
    detail.extra = extra.takeResult();
    return detail;
}

QString invoiceNotFoundMessage(const DocumentKey& key) {
    // For example, number A123, date 5 March 2024 and customer 120.01 give "A123 numaralı belge
    // 05.03.2024 tarihinde 120.01 carisi için bulunamadı.".
    return QStringLiteral("%1 numaralı belge %2 tarihinde %3 carisi için bulunamadı.")
        .arg(key.belgeNo, key.tarih.toString(QStringLiteral("dd.MM.yyyy")), key.cariKod);
}

EDocumentRef loadEDocumentRef(const QSqlDatabase& db, const QString& belgeNo) {
    Call call(db, QStringLiteral("EXEC ap_eBelgeBilgi :BELGENO"));
    call.bind(QStringLiteral(":BELGENO"), belgeNo).open();
    // No row gives a default EDocumentRef with empty tip and uuid.
    if (call.isEof())
        return {};
    return {call.field(QStringLiteral("TIP")).asString(), call.field(QStringLiteral("UUID")).asString()};
}

// The first discount column shows the scaled ISK1, while the other discounts are shown as stored.
QList<GridColumn> invoiceLineColumns() {
    return {
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 120},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 220},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110},
        {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Miktar"), 60, QStringLiteral(",0.;-,0."), kRight},
        {QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), 85, kAmount, kRight},
        {QStringLiteral("STHAR_NF"), QStringLiteral("Net Fiyat"), 85, kAmount, kRight},
        {QStringLiteral("ISK1"), QStringLiteral("1.İsk."), 50, kAmount, kRight},
        {QStringLiteral("STHAR_SATISK2"), QStringLiteral("2.İsk."), 50, kAmount, kRight},
        {QStringLiteral("STRA_SATISK3"), QStringLiteral("3.İsk."), 50, kAmount, kRight},
        {QStringLiteral("STRA_SATISK4"), QStringLiteral("İsk 4"), 50, kAmount, kRight},
        {QStringLiteral("STRA_SATISK5"), QStringLiteral("İsk 5"), 50, kAmount, kRight},
        {QStringLiteral("STRA_SATISK6"), QStringLiteral("İsk 6"), 50, kAmount, kRight},
        {QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), 100, kAmount, kRight},
    };
}

QString amountInWordsLine(double amount) {
    return QStringLiteral("YALNIZ : ") + core::AmountToWords(amount, 0);
}

} // namespace finance
