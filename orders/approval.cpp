/*
 * Supports the order approval list. Helpers turn raw values into display text. SiparisOnayModel
 * shows the ap_BekleyenSiparis rows with a lock icon, translated status text and error colouring,
 * and OrderApproval reads that list and locks, unlocks or re-queues an order in tb_siparis. Lock
 * passwords are stored only as a digest of the order number and the password. lock and unlock put
 * their condition in the UPDATE's WHERE clause, so each is one statement whose changed-row count
 * alone decides the result.
 */
#include "approval.h"

#include "core/db/call.h"
#include "core/displayformat.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QIcon>

namespace orders {

using core::db::Call;
using core::db::GridColumn;

namespace {

// Lock reasons are cut to this many characters before they are bound.
constexpr int kReasonLength = 150;

} // namespace

// The icon is loaded once, on the first call, and then shared by every locked cell.
QIcon lockIcon() {
    static const QIcon icon(QStringLiteral(":/orders/icons/kilit.svg"));
    return icon;
}

// Hashes "<siparisNo>:<password>" in UTF-8 with SHA-256 and returns 64 lowercase hex characters.
// Order 42 with password "abc" hashes "42:abc", so the same password on another order gives a
// different digest.
QString kilitSifreOzeti(int siparisNo, const QString& sifre) {
    const QByteArray text = QByteArray::number(siparisNo) + ':' + sifre.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Date and datetime values go to core::formatDisplay. Strings are tried as "yyyy-MM-dd HH:mm:ss",
// then as ISO with milliseconds, and shown as dd.MM.yyyy HH:mm. Failing both, the first ten
// characters are read as a date and shown without a time. Anything else is returned unchanged.
QString tarihText(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return core::formatDisplay(value, {});
    const QString text = value.toString();
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (at.isValid())
        return at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

// An unknown status code is shown as it is.
QString islemDurumuText(const QString& onaylanmis) {
    if (onaylanmis == QLatin1String("H"))
        return QStringLiteral("Beklemede");
    if (onaylanmis == QLatin1String("E"))
        return QStringLiteral("Aktarildi");
    if (onaylanmis == QLatin1String("X"))
        return QStringLiteral("Hata Aktarılamadı");
    return onaylanmis;
}

// ---- The list model -------------------------------------------------------------------------------------

SiparisOnayModel::SiparisOnayModel(QObject* parent)
    : core::db::ResultModel(gridColumns(), parent) {}

// KILIT_SEBEP is not shown as its own column, but data() uses it as the tooltip of the Kilit cell.
QList<GridColumn> SiparisOnayModel::gridColumns() {
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("KILIT_SEBEP"), QStringLiteral("Sebep"), 120, {}, left, false},
        {QStringLiteral("siparis_no"), QStringLiteral("Sipariş No"), 70, {}, right},
        {QStringLiteral("SUBEADI"), QStringLiteral("Sevkiyat Yeri"), 110},
        {QStringLiteral("tarih"), QStringLiteral("Sipariş Tarihi"), 122, {}, centre},
        {QStringLiteral("SEVKTIPI"), QStringLiteral("Bakiye Takip"), 62, {}, centre},
        {QStringLiteral("SEVKFIRMA"), QStringLiteral("Sevk Firma"), 90},
        {QStringLiteral("kilitli"), QStringLiteral("Kilit"), 38, {}, centre},
        {QStringLiteral("cari_kodu"), QStringLiteral("Cari Kodu"), 90},
        {QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu"), 60, {}, centre},
        {QStringLiteral("KALEMADEDI"), QStringLiteral("Kalem Adedi"), 56, {}, right},
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 70},
        {QStringLiteral("muhasebe_onay"), QStringLiteral("Muhasebe Onay"), 72, {}, centre},
        {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 210},
        {QStringLiteral("ILCE"), QStringLiteral("İlçe"), 90},
        {QStringLiteral("IL"), QStringLiteral("İl"), 80},
        {QStringLiteral("genel_toplam"), QStringLiteral("Tutar"), 95, QStringLiteral(",0.00;-,0.00"), right},
        {QStringLiteral("siparis_not"), QStringLiteral("Siparis Not"), 180},
        {QStringLiteral("IS_NOT"), QStringLiteral("Not ?"), 40, {}, centre},
        {QStringLiteral("ONAYLANMIS"), QStringLiteral("İşlem Durumu"), 110, {}, centre},
        {QStringLiteral("YETKILI"), QStringLiteral("Bilgi"), 120},
    };
}

// The match ignores case; -1 means the field is not among the columns.
int SiparisOnayModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns().size(); ++i)
        if (columns()[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An invalid siparisNo returns -1 without scanning, because the loop condition fails at once.
int SiparisOnayModel::rowOf(const QVariant& siparisNo) const {
    for (int row = 0; siparisNo.isValid() && row < rowCount(); ++row)
        if (value(row, QStringLiteral("siparis_no")) == siparisNo)
            return row;
    return -1;
}

// Sums genel_toplam over all rows; a value that does not convert adds 0.
double SiparisOnayModel::totalAmount() const {
    double total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += value(row, QStringLiteral("genel_toplam")).toDouble();
    return total;
}

// ONAY_KODU is used when it holds a valid value, otherwise the raw ONAYLANMIS. data() needs this
// raw code because it shows ONAYLANMIS translated.
QString SiparisOnayModel::onayKodu(int row) const {
    const QVariant code = value(row, QStringLiteral("ONAY_KODU"));
    return (code.isValid() ? code : value(row, QStringLiteral("ONAYLANMIS"))).toString().trimmed();
}

// Kilit shows no text, only the icon, with the reason as tooltip when the value is "E". The
// ONAYLANMIS display text is translated, and code X turns it red with HATAACK as tooltip. tarih is
// reformatted for display, and every other role or column goes to ResultModel.
QVariant SiparisOnayModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString& field = columns().at(index.column()).field;
    const int row = index.row();
    if (field == QLatin1String("kilitli")) {
        const bool locked = text(row, field) == QLatin1String("E");
        switch (role) {
        case Qt::DisplayRole:
            return QString();
        case Qt::DecorationRole:
            return locked ? QVariant(lockIcon()) : QVariant();
        case Qt::ToolTipRole:
            return locked ? value(row, QStringLiteral("KILIT_SEBEP")) : QVariant();
        default:
            break;
        }
    } else if (field == QLatin1String("ONAYLANMIS")) {
        if (role == Qt::DisplayRole)
            return islemDurumuText(ResultModel::data(index, role).toString());
        if (role == Qt::ForegroundRole && onayKodu(row) == QLatin1String("X"))
            return QColor(0xb0, 0x1c, 0x1c);
        if (role == Qt::ToolTipRole && onayKodu(row) == QLatin1String("X"))
            return value(row, QStringLiteral("HATAACK"));
    } else if (field == QLatin1String("tarih") && role == Qt::DisplayRole) {
        return tarihText(value(row, field));
    }
    return ResultModel::data(index, role);
}

// ---- The store ------------------------------------------------------------------------------------------

OrderApproval::OrderApproval(QSqlDatabase db)
    : m_db(std::move(db)) {}

core::db::ResultSet OrderApproval::pendingOrders(bool hideLocked) const {
    Call call(m_db, QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"));
    // Without the tick the parameter goes without a value.
    call.bind(QStringLiteral("KILIT"), hideLocked ? QVariant(QStringLiteral("H")) : QVariant());
    call.open();
    return call.takeResult();
}

// The kilitli<>'E' condition means only an order that is not already locked gets locked. Zero
// changed rows gives TakenByOther, which also happens for an unknown order number or a NULL
// kilitli.
OrderApproval::LockResult OrderApproval::lock(int siparisNo, const QString& password, const QString& reason,
                                              const QString& user) const {
    const int changed = Call(m_db, QStringLiteral("UPDATE tb_siparis SET kilitli='E', kilit_sifre=:digest, "
                                                  "kilit_aciklama=:aciklama, kilit_kullanici=:kullanici "
                                                  "WHERE siparis_no=:no AND kilitli<>'E'"))
                            .bind(QStringLiteral("digest"), kilitSifreOzeti(siparisNo, password))
                            .bind(QStringLiteral("aciklama"), reason.left(kReasonLength))
                            .bind(QStringLiteral("kullanici"), user)
                            .bind(QStringLiteral("no"), siparisNo)
                            .execute();
    return changed == 0 ? LockResult::TakenByOther : LockResult::Locked;
}

// Matches only a locked order whose stored digest equals the digest of the given password. Zero
// rows gives WrongPassword, also when the order is not locked or does not exist. The reason and
// user columns are left as they are.
OrderApproval::UnlockResult OrderApproval::unlock(int siparisNo, const QString& password) const {
    const int changed =
        Call(m_db, QStringLiteral("UPDATE tb_siparis SET kilitli='H', kilit_sifre='' "
                                  "WHERE siparis_no=:no AND kilitli='E' AND kilit_sifre=:digest"))
            .bind(QStringLiteral("no"), siparisNo)
            .bind(QStringLiteral("digest"), kilitSifreOzeti(siparisNo, password))
            .execute();
    return changed == 0 ? UnlockResult::WrongPassword : UnlockResult::Unlocked;
}

// Only an order in state X is set back to H, and true means a row changed.
bool OrderApproval::retryFailedTransfer(int siparisNo) const {
    return Call(m_db,
                QStringLiteral("UPDATE TB_SIPARIS SET ONAYLANMIS = 'H' WHERE SIPARIS_NO=:SIPARIS_NO AND "
                               "ONAYLANMIS = 'X'"))
               .bind(QStringLiteral("SIPARIS_NO"), siparisNo)
               .execute() > 0;
}

} // namespace orders
