/*
 * Serves the stock movement windows: the year list, an item's previous code, the linked accounts
 * and the two movement lists, all read through core::db::Call. StockMovementList picks its columns
 * from its Kind when it is constructed, and its two loaders replace its rows with a stored
 * procedure's result. Only the All kind colours its rows. The detail field lists only describe the
 * labels and formats of the detail window.
 */
#include "stockmovements.h"

#include "core/db/call.h"

#include <QColor>

namespace catalog {

namespace {

// Display patterns handed to GridColumn::format, shared by both column sets and the detail fields.
const QString kAmount = QStringLiteral(",0.00;-,0.00");
const QString kQuantity = QStringLiteral(",0.;-,0.");

core::db::GridColumn column(const char* field, const char* header, int width, const QString& format = {}) {
    core::db::GridColumn c;
    c.field = QString::fromLatin1(field);
    // Captions are decoded as UTF-8 because they hold Turkish letters; field names are plain
    // ASCII.
    c.header = QString::fromUtf8(header);
    c.width = width;
    c.format = format;
    return c;
}

QVariant orNull(const QString& text) {
    // An empty text becomes a null QVariant, so the procedure receives NULL rather than ''.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QList<MovementYear> movementYears(const QSqlDatabase& db) {
    core::db::Call call(db, QStringLiteral("SELECT SIRKET,YIL FROM TB_STOKTABLO ORDER BY YIL DESC"));
    call.open();
    QList<MovementYear> years;
    for (; !call.isEof(); call.next())
        years.append(
            {call.field(QStringLiteral("YIL")).asInteger(), call.field(QStringLiteral("SIRKET")).asString()});
    return years;
}

QString previousStockCode(const QSqlDatabase& db, const QString& stokKodu) {
    core::db::Call call(db, QStringLiteral("SELECT ONCEKI_KOD FROM TB_STOKSABIT WHERE STOK_KODU = :STKODU"));
    call.bind(QStringLiteral("STKODU"), stokKodu).open();
    // Trimmed, so a stored code of blanks counts as none, and a MovementSubject built from it
    // cannot toggle.
    return call.isEof() ? QString() : call.field(QStringLiteral("ONCEKI_KOD")).asString().trimmed();
}

QStringList linkedAccounts(const QSqlDatabase& db, const QString& cariKodu, const QString& ayniCari) {
    core::db::Call call(
        db, QStringLiteral("SELECT CARI_KOD FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI =:AYNICARI"));
    call.bind(QStringLiteral("AYNICARI"), ayniCari).open();
    QStringList accounts;
    for (; !call.isEof(); call.next())
        accounts << call.field(QStringLiteral("CARI_KOD")).asString();
    if (accounts.isEmpty())
        accounts << cariKodu;
    return accounts;
}

MovementSubject::MovementSubject(QString code, QString previousCode)
    : m_code(std::move(code))
    , m_previous(std::move(previousCode)) {}

bool MovementSubject::toggle() {
    // m_current starts true, so the first successful toggle switches to the previous code.
    if (m_previous.isEmpty())
        return false;
    m_current = !m_current;
    return true;
}

StockMovementList::StockMovementList(Kind kind, QObject* parent)
    : core::db::ResultModel(gridColumns(kind), parent)
    , m_kind(kind) {}

QList<core::db::GridColumn> StockMovementList::gridColumns(Kind kind) {
    if (kind == Kind::Customer)
        return {
            // Customer lists have 11 columns. The All lists add the running balance YBAKIYE and
            // ACIKLAMA, and show the net price with four decimals.
            column("STHAR_TARIH", "Tarih", 80),
            column("FISNO", "Belge No", 140),
            column("STHAR_HTUR", "Tip", 36),
            column("STHAR_NF", "Fiyat", 80, kAmount),
            column("KDVLI", "Kdv'li Fiyat", 80, kAmount),
            column("STHAR_DOVTIP", "Döviz Tipi", 50),
            column("STHAR_DOVFIAT", "Döviz Fiyat", 76, kAmount),
            column("SUBE_KODU", "Şube Kodu", 50),
            column("DEPO_KODU", "Depo Kodu", 50),
            column("CLC_GIRIS_MIK", "Giriş Miktarı", 70, kQuantity),
            column("CLC_CIKIS_MIK", "Çıkış Miktarı", 70, kQuantity),
        };
    return {
        // Narrow captions on two lines, so that the document numbers and "Açıklama" keep their room.
        column("STHAR_TARIH", "Tarih", 76),
        column("FISNO", "Fiş No", 136),
        column("STHAR_HTUR", "Tipi", 32),
        column("STHAR_NF", "Fiyat", 76, QStringLiteral(",0.0000;-,0.0000")),
        column("KDVLI", "Kdv'li Fiyat", 72, kAmount),
        column("STHAR_DOVTIP", "Doviz Tipi", 44),
        column("STHAR_DOVFIAT", "Döviz Fiyat", 66, kAmount),
        column("SUBE_KODU", "Şube Kodu", 44),
        column("DEPO_KODU", "Depo Kodu", 44),
        column("CLC_GIRIS_MIK", "Giriş Miktarı", 58, kQuantity),
        column("CLC_CIKIS_MIK", "Çıkış Miktarı", 58, kQuantity),
        column("YBAKIYE", "Y. Bakiye", 60, kQuantity),
        column("ACIKLAMA", "Açıklama", 220),
    };
}

void StockMovementList::loadCustomer(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKodu,
                                     const QString& yearTable, const QString& plasiyerKodu) {
    core::db::Call call(db,
                        QStringLiteral("EXEC ap_GetCariStokHareket :STOKKODU,:CARIKOD,:YIL,:PLASIYERKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu)
        .bind(QStringLiteral("CARIKOD"), cariKodu)
        .bind(QStringLiteral("YIL"), yearTable)
        .bind(QStringLiteral("PLASIYERKODU"), orNull(plasiyerKodu))
        .open();
    // takeResult moves the opened result into the model, replacing the previous rows.
    setResult(call.takeResult());
}

void StockMovementList::loadAll(const QSqlDatabase& db, const QString& stokKodu, const QString& yearTable,
                                const QString& plasiyerKodu) {
    core::db::Call call(db, QStringLiteral("EXEC ap_GetStokHareket :STOKKODU,:SUBEKODU,:YIL,:PLASIYERKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu)
        .bind(QStringLiteral("SUBEKODU"), 0)
        .bind(QStringLiteral("YIL"), yearTable)
        .bind(QStringLiteral("PLASIYERKODU"), orNull(plasiyerKodu))
        .open();
    setResult(call.takeResult());
}

double StockMovementList::total(const QString& field) const {
    double sum = 0;
    // A value that does not convert to a number adds 0.
    for (int row = 0; row < rowCount(); ++row)
        sum += value(row, field).toDouble();
    return sum;
}

bool StockMovementList::isEntry(int row) const {
    // Any code other than "G", including an empty one, counts as an issue.
    return value(row, QStringLiteral("STHAR_GCKOD")).toString() == QLatin1String("G");
}

QVariant StockMovementList::data(const QModelIndex& index, int role) const {
    // Only the All kind with a valid index overrides the background: entries get the first colour
    // and every other row the second. All other roles, and the Customer kind, go to ResultModel.
    if (m_kind == Kind::All && index.isValid() && role == Qt::BackgroundRole)
        return isEntry(index.row()) ? QColor(255, 191, 191) : QColor(193, 255, 193);
    return core::db::ResultModel::data(index, role);
}

QList<MovementDetailField> movementDetailFields() {
    // Each entry names a result field, its label and a format pattern; the pattern is empty for
    // text fields.
    return {
        {QStringLiteral("STHAR_NF"), QStringLiteral("Net Fiyat"), kAmount},
        {QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), kAmount},
        {QStringLiteral("STHAR_KDV"), QStringLiteral("KDV Oranı"), QStringLiteral(",0;-,0")},
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), {}},
        {QStringLiteral("STHAR_ACIKLAMA"), QStringLiteral("Har.Açıklama"), {}},
        {QStringLiteral("STHAR_HTUR"), QStringLiteral("Har.Tipi"), {}},
        {QStringLiteral("FISNO"), QStringLiteral("Fiş No"), {}},
        {QStringLiteral("IRSALIYE_NO"), QStringLiteral("İrsaliye No"), {}},
        {QStringLiteral("IRSALIYE_TARIH"), QStringLiteral("İrsaliye Tarihi"), {}},
    };
}

QList<MovementDetailField> movementDiscountFields() {
    return {
        {QStringLiteral("STHAR_SATISK1"), QStringLiteral("Sat. İsk.1 "), kAmount},
        {QStringLiteral("STHAR_SATISK2"), QStringLiteral("Sat. İsk.2"), kAmount},
        {QStringLiteral("STRA_SATISK3"), QStringLiteral("Sat. İsk.3"), kAmount},
        {QStringLiteral("STRA_SATISK4"), QStringLiteral("Sat. İsk.4"), kAmount},
        {QStringLiteral("STRA_SATISK5"), QStringLiteral("Sat. İsk.5"), kAmount},
        {QStringLiteral("STRA_SATISK6"), QStringLiteral("Sat. İsk.6"), kAmount},
        {QStringLiteral("STHAR_MALFISK"), QStringLiteral("Mal Fazlası İsk."), kAmount},
        {QStringLiteral("STHAR_ODEGUN"), QStringLiteral("Ödeme Günü"), {}},
        {QStringLiteral("S_YEDEK2"), QStringLiteral("Dagıtıcı Kodu"), {}},
    };
}

} // namespace catalog
