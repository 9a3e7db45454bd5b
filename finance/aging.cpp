/*
 * Reads a customer's aging data from server procedures and shapes it for printing and for two
 * grids. AgingStore checks each single-customer request against AgingScope before it calls a
 * procedure. It then reads the customer card and timing from the procedure's output parameters and
 * takes the rows. A failure while reading totals or outputs is kept as text in the result rather
 * than thrown, but a refused scope or a failing call reaches the caller. RegionalAgingModel and
 * SpecialAgingModel show result sets with fixed columns and footer sums, and SpecialAgingModel
 * paints the due rows.
 */
#include "aging.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "errors/errorlog.h"
#include "login/programuser.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace finance {

namespace {

constexpr int kAgingTimeout = 90; // seconds: the aging procedures walk every movement of the account

// Builds a stored-procedure call bound to @CARIKOD with the 90 second limit, without opening it;
// report() and special() open it themselves.
core::db::Call agingCall(const QSqlDatabase& db, const QString& procedure, const QString& cariKodu) {
    core::db::Call call = core::db::Call::procedure(db, procedure);
    call.bind(QStringLiteral("@CARIKOD"), cariKodu).setTimeout(kAgingTimeout);
    return call;
}

// The card's code is the one that was asked for, not a value from the server; every other field
// comes from an output parameter of the call.
AgingCustomer customerOf(const core::db::Call& call, const QString& cariKodu) {
    AgingCustomer cari;
    cari.kod = cariKodu;
    cari.isim = call.output(QStringLiteral("@CARIISIM")).asString();
    cari.adres = call.output(QStringLiteral("@CARIADRES")).asString();
    cari.il = call.output(QStringLiteral("@CARIL")).asString();
    cari.ilce = call.output(QStringLiteral("@CARIILCE")).asString();
    cari.tel = call.output(QStringLiteral("@CARITEL")).asString();
    cari.kosulKodu = call.output(QStringLiteral("@CARIKOSULKOD")).asString();
    return cari;
}

// The delay days and the acceptable payment date of a call with rows; a value the server did not
// give is an error, not a zero.
void readTiming(const core::db::Call& call, int& gecikmeGun, QDate& odemeVade) {
    const core::db::Field days = call.output(QStringLiteral("@GECIKMEGUN"));
    const core::db::Field date = call.output(QStringLiteral("@ODEMEVADE"));
    // Both values are checked before either is written, so on failure the caller's gecikmeGun and
    // odemeVade keep their earlier values.
    if (days.isNull() || !date.asDate().isValid())
        throw core::db::DbError(core::db::DbError::Kind::UnknownName,
                                QStringLiteral("Gecikme günü ve ödeme tarihi okunamadı."), call.text());
    gecikmeGun = days.asInteger();
    odemeVade = date.asDate();
}

// A DbError gives its message() as is; any other exception gives its what() text, read as UTF-8.
QString errorText(const std::exception& error) {
    if (const auto* db = dynamic_cast<const core::db::DbError*>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

} // namespace

// A missing Kirmizimi column counts as nothing due; otherwise the scan stops at the first row
// whose mark reads true.
bool SpecialAging::anyDue() const {
    const int column = rows.columnIndex(QStringLiteral("Kirmizimi"));
    if (column < 0)
        return false;
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.field(row, column).asBoolean())
            return true;
    return false;
}

// The user is held by reference, so it must outlive this scope and any AgingStore that owns one.
AgingScope::AgingScope(QSqlDatabase db, const login::TProgramUser& user)
    : m_db(std::move(db))
    , m_user(user) {}

// An empty code is refused. A user who is not a salesman may read only its own CariKodu, compared
// without case. A salesman may read any code when KullaniciTipi is 2, then its own code, then a
// customer whose PLASIYER_KODU in TB_CARISABIT equals its CariPlasiyerKodu. With a blank
// CariPlasiyerKodu no query runs and the answer is no.
bool AgingScope::mayRead(const QString& cariKodu) const {
    if (cariKodu.isEmpty())
        return false;
    if (!m_user.isSalesman())
        return cariKodu.compare(m_user.CariKodu, Qt::CaseInsensitive) == 0;
    if (m_user.KullaniciTipi == 2 || cariKodu.compare(m_user.CariKodu, Qt::CaseInsensitive) == 0)
        return true;
    if (m_user.CariPlasiyerKodu.isEmpty())
        return false;
    core::db::Call call(m_db,
                        QStringLiteral("SELECT PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :CARIKOD"));
    call.bind(QStringLiteral("CARIKOD"), cariKodu).open();
    // A code with no TB_CARISABIT row gives an empty result, so it is refused.
    return !call.isEof() &&
           call.field(0).asString().compare(m_user.CariPlasiyerKodu, Qt::CaseInsensitive) == 0;
}

std::optional<QString> AgingScope::regionalSalesman() const {
    return m_user.salesmanScope();
}

// what() carries the same text as message(), converted to a std::string, so a handler of
// std::exception still gets it.
AgingScopeError::AgingScopeError()
    : std::runtime_error(message().toStdString()) {}

QString AgingScopeError::message() {
    return QStringLiteral("Bu carinin hesabını görme yetkiniz yok.");
}

// The connection handle goes both into the store and into its scope, so the scope's query and the
// procedures use the same database.
AgingStore::AgingStore(QSqlDatabase db, const login::TProgramUser& user)
    : m_db(db)
    , m_scope(db, user) {}

// A refused code throws AgingScopeError before any server call. Errors from open() are not caught
// here and reach the caller.
AgingReport AgingStore::report(const QString& cariKodu) const {
    if (!m_scope.mayRead(cariKodu))
        throw AgingScopeError();
    core::db::Call call = agingCall(m_db, QStringLiteral("ap_GetYaslandirma"), cariKodu);
    call.open();
    AgingReport report;
    report.cari = customerOf(call, cariKodu);
    report.rows = call.takeResult();
    // With no rows the report is returned with its card but no totals, and totalsError stays
    // empty, so it still counts as complete.
    if (!report.hasDebt())
        return report;
    try {
        readTiming(call, report.gecikmeGun, report.odemeVade);
        // The last row's running total is the balance: rows whose TOPLAM reads 100, 250 and 175
        // give borcToplami 175.
        const core::db::Field total =
            report.rows.field(report.rows.rowCount() - 1, report.rows.columnIndex(QStringLiteral("TOPLAM")));
        if (report.rows.columnIndex(QStringLiteral("TOPLAM")) < 0 || total.isNull())
            throw core::db::DbError(core::db::DbError::Kind::UnknownName,
                                    QStringLiteral("Borç toplamı okunamadı."), call.text());
        report.borcToplami = total.asFloat();
    } catch (const std::exception& e) {
        report.totalsError = errorText(e);
    }
    return report;
}

// Uses the same scope check and call pattern as report(), but with no rows it returns before
// reading any output, so even the card stays empty.
SpecialAging AgingStore::special(const QString& cariKodu) const {
    if (!m_scope.mayRead(cariKodu))
        throw AgingScopeError();
    core::db::Call call = agingCall(m_db, QStringLiteral("ap_GetYaslandirmaRNK"), cariKodu);
    call.open();
    SpecialAging view;
    view.rows = call.takeResult();
    if (!view.hasRows())
        return view;
    try {
        // The card, the notes and the timing are all read inside the try. A failure in any of them
        // lands in outputsError and leaves the fields after it at their defaults.
        view.cari = customerOf(call, cariKodu);
        view.ops = call.output(QStringLiteral("@KULL2S")).asString();
        view.scl = call.output(QStringLiteral("@KULL3S")).asString();
        view.notText = call.output(QStringLiteral("@KULL4S")).asString();
        view.mko = call.output(QStringLiteral("@KULL6S")).asString();
        view.vadeKontrol = call.output(QStringLiteral("@KULL8S")).asString();
        view.vadeKontrolTutar = call.output(QStringLiteral("@KULL8N")).asFloat();
        readTiming(call, view.gecikmeGun, view.odemeVade);
    } catch (const std::exception& e) {
        view.outputsError = errorText(e);
    }
    return view;
}

// When the scope gives no value, no query runs and an empty set is returned. A null string is
// bound as SQL NULL, and a set string is bound as its text.
core::db::ResultSet AgingStore::regional() const {
    const std::optional<QString> salesman = m_scope.regionalSalesman();
    if (!salesman)
        return {};
    core::db::Call call(m_db, QStringLiteral("EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU"));
    call.bind(QStringLiteral("PLASIYERKODU"), salesman->isNull() ? QVariant() : QVariant(*salesman));
    call.setTimeout(kAgingTimeout).open();
    return call.takeResult();
}

namespace {

// Adds the column's values as floats over every row; a column the set lacks gives 0 rather than an
// error.
double sumOf(const core::db::ResultSet& rows, const QString& field) {
    const int column = rows.columnIndex(field);
    double total = 0;
    if (column >= 0)
        for (int row = 0; row < rows.rowCount(); ++row)
            total += rows.field(row, column).asFloat();
    return total;
}

} // namespace

RegionalAgingModel::RegionalAgingModel(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent) {}

QList<core::db::GridColumn> RegionalAgingModel::gridColumns() {
    const QString amount = QStringLiteral(",0.00;-,0.00");
    return {{QStringLiteral("KOD_ACIKLAMA"), QStringLiteral("Bölge"), 110},
            {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 90},
            {QStringLiteral("IL"), QStringLiteral("İl"), 90},
            {QStringLiteral("ILCE"), QStringLiteral("İlçe"), 90},
            {QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 90},
            {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 220},
            {QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu"), 80},
            {QStringLiteral("VADE"), QStringLiteral("Vade"), 50, QStringLiteral(",0.;-,0.")},
            {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 100, amount},
            {QStringLiteral("KILIT"), QStringLiteral("Kilit"), 40},
            {QStringLiteral("S1"), QStringLiteral("[-60..0]"), 90, amount},
            {QStringLiteral("S2"), QStringLiteral("[1..15]"), 90, amount},
            {QStringLiteral("S3"), QStringLiteral("[16..30]"), 90, amount},
            {QStringLiteral("S4"), QStringLiteral("[31..45]"), 90, amount},
            {QStringLiteral("S5"), QStringLiteral("[46..90]"), 90, amount},
            {QStringLiteral("S6"), QStringLiteral("[91..9999]"), 90, amount}};
}

// sum() looks these names up in the result set, so a name the set lacks sums to 0.
QStringList RegionalAgingModel::summedFields() {
    return {QStringLiteral("BAKIYE"), QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"),
            QStringLiteral("S4"),     QStringLiteral("S5"), QStringLiteral("S6")};
}

double RegionalAgingModel::sum(const QString& field) const {
    return sumOf(result(), field);
}

// By default each message becomes one line in the error log for the program's file path, with the
// current time and fixed form and class names; setErrorLog replaces this.
SpecialAgingModel::SpecialAgingModel(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent)
    , m_logError([](const QString& message) {
        errors::appendErrorLog(QCoreApplication::applicationFilePath(),
                               errors::errorLogLine(QDateTime::currentDateTime(),
                                                    QStringLiteral("frmListeMain"),
                                                    QStringLiteral("SpecialAgingModel"), message));
    }) {}

QList<core::db::GridColumn> SpecialAgingModel::gridColumns() {
    const QString amount = QStringLiteral(",0.00;-,0.00");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("tarih"), QStringLiteral("Tarih"), 80},
            {QStringLiteral("fisno"), QStringLiteral("Fiş No"), 120},
            {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 400},
            {QStringLiteral("vade"), QStringLiteral("Vade Tarihi"), 80},
            {QStringLiteral("tutar"), QStringLiteral("Tutar"), 120, amount, right},
            {QStringLiteral("gun"), QStringLiteral("Gün"), 60, QStringLiteral(",0.;-,0."), right},
            {QStringLiteral("TOPLAM"), QStringLiteral("Bakiye"), 120, amount, right},
            {QStringLiteral("ORTALAMA"), QStringLiteral("Ortalama"), 60, amount, right},
            {QStringLiteral("Kirmizimi"), QStringLiteral("KirmiziMi"), 40, {}, Qt::AlignCenter, false}};
}

QColor SpecialAgingModel::dueColor() {
    return QColor(255, 119, 119);
}

double SpecialAgingModel::sum(const QString& field) const {
    return sumOf(result(), field);
}

// A null or missing mark cannot be read. A string mark is accepted only as "0", "1", "true" or
// "false" in any case, so "yes" fails. Marks of other types are taken as QVariant::toBool reads
// them.
bool SpecialAgingModel::rowIsDue(int row) const {
    const QVariant mark = value(row, QStringLiteral("Kirmizimi"));
    bool ok = mark.isValid() && !mark.isNull();
    if (ok && mark.typeId() == QMetaType::QString)
        ok = mark.toString() == u"0" || mark.toString() == u"1" ||
             mark.toString().compare(u"true", Qt::CaseInsensitive) == 0 ||
             mark.toString().compare(u"false", Qt::CaseInsensitive) == 0;
    if (ok)
        return mark.toBool();
    // The flag is mutable because data() is const. Only the first unreadable mark of each model is
    // logged, with a 1-based row number, and an empty ErrorLog logs nothing.
    if (!m_markErrorLogged && m_logError) {
        m_markErrorLogged = true;
        m_logError(QStringLiteral("Yaşlandırma satırının vade işareti okunamadı (satır %1): '%2'")
                       .arg(row + 1)
                       .arg(mark.toString()));
    }
    return false;
}

// Only the background of due rows is replaced; every other role and row goes to ResultModel.
// rowIsDue runs for each cell asked for with this role.
QVariant SpecialAgingModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole && index.isValid() && rowIsDue(index.row()))
        return dueColor();
    return core::db::ResultModel::data(index, role);
}

} // namespace finance
