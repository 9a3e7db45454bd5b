/*
 * Provides card payment helpers: it builds the two payment page addresses, registers a direct
 * payment request through ap_OdemeIstekKaydet and turns its @ODEMENO output into a number. It also
 * tracks whether a direct request's page is loading, and reads the second payment system,
 * receipts, bank accounts and payment alerts. requestDirectPayment relies on paymentNumber, which
 * throws PaymentRequestError for a missing or zero number, so a caller gets either a usable number
 * or the exception. The other readers each run one query and return its rows or an empty optional.
 */
#include "virtualpos.h"

#include "core/db/call.h"
#include "core/printlayout.h"
#include "login/programuser.h"

namespace finance {

using core::db::Call;

// The base is joined without a separator, so it needs its own trailing slash. For example, a base
// ending in a slash and 42 give base + "Home/IndexNewLite?SiparisOnNo=42".
QString paymentAddress(const QString& base, int odemeNo) {
    return base + QStringLiteral("Home/IndexNewLite?SiparisOnNo=") + QString::number(odemeNo);
}

// Amount 0, SabitTutar=false and SiparisNo=0 are fixed, so the page opens with no preset amount
// and no order; only the user id and customer code vary.
QString secondPaymentAddress(const QString& base, const QString& userId, const QString& cariKod) {
    return base + QStringLiteral("sanalpos3?Tutar=0&SabitTutar=false&KullId=") + userId +
           QStringLiteral("&CariKod=") + cariKod + QStringLiteral("&SiparisNo=0");
}

// what() carries the same text that message() returns, so either can be shown to the user.
PaymentRequestError::PaymentRequestError()
    : std::runtime_error(message().toStdString()) {}

QString PaymentRequestError::message() {
    return QStringLiteral(
        "Ödeme isteği numarası alınamadı; ödeme sayfası açılmadı. Lütfen tekrar deneyiniz.");
}

// A null value sets number to 0 with ok still false, and a value that does not convert leaves ok
// false; both throw. For example, 17 returns 17, while 0 or NULL throws.
int paymentNumber(const QVariant& odemeNo) {
    bool ok = false;
    const int number = odemeNo.isNull() ? 0 : odemeNo.toInt(&ok);
    if (!ok || number == 0)
        throw PaymentRequestError();
    return number;
}

// Binds fixed values for a direct payment: no salesman code, TUMU false, note DIREK POS, zero
// freight and zero amount, with a timeout of 90 set on the call. The output number is read only
// after execute().
int requestDirectPayment(QSqlDatabase db, const login::TProgramUser& user, const QString& cariKod) {
    Call request = Call::procedure(db, QStringLiteral("ap_OdemeIstekKaydet"));
    request.setTimeout(90)
        .bind(QStringLiteral("@CARIKOD"), cariKod)
        .bind(QStringLiteral("@PLASIYERMI"), user.Plasiyermi)
        .bind(QStringLiteral("@PLASIYERKODU"), QString())
        .bind(QStringLiteral("@TERMINALNO"), user.TerninalNo)
        .bind(QStringLiteral("@TUMU"), false)
        .bind(QStringLiteral("@SIPARISNOT"), QStringLiteral("DIREK POS"))
        .bind(QStringLiteral("@SEVKTIPI"), QString())
        .bind(QStringLiteral("@SEVKFIRMA"), QString())
        .bind(QStringLiteral("@GONDERENID"), user.writerCode())
        .bind(QStringLiteral("@NAKLIYE"), 0.0)
        .bind(QStringLiteral("@SUBEKODU"), QString())
        .bind(QStringLiteral("@DEPOKODU"), QString())
        .bind(QStringLiteral("@TUTAR"), 0.0)
        .execute();
    return paymentNumber(request.output(QStringLiteral("@ODEMENO")).value());
}

// After a redirect, the first show consumes the mark and makes no request, and m_loading stays as
// it was. Otherwise a request already loading blocks another until loadFinished() clears it.
bool PosPageLoad::beginDirectLoad() {
    if (m_redirected) {
        m_redirected = false;
        return false;
    }
    if (m_loading)
        return false;
    m_loading = true;
    return true;
}

// Only an active row with the one system name in the query counts. The first row's URL is
// returned, and an empty result gives nullopt.
std::optional<QString> secondPaymentSystem(QSqlDatabase db) {
    Call call(db, QStringLiteral("select * from tb_snlps_DigerOdemeSistemleri where ISAKTIF = 1 AND "
                                 "SISTEM_ADI = 'ZORVENTAL'"));
    call.open();
    if (call.isEof())
        return std::nullopt;
    return call.field(QStringLiteral("URL")).asString();
}

core::db::ResultSet posReceipts(QSqlDatabase db, const QString& cariKod) {
    Call call(db, QStringLiteral("EXEC ap_BankaMakbuz :KOD"));
    call.bind(QStringLiteral("KOD"), cariKod).open();
    return call.takeResult();
}

core::db::ResultSet bankAccounts(QSqlDatabase db) {
    Call call(db, QStringLiteral("EXEC ap_BankaBilgileri"));
    call.open();
    return call.takeResult();
}

// Requires type 2 and PosMessage together. PosMessage is filled only at a salesman login, from
// POS_MESSAGE; a customer login leaves it as it was.
bool receivesPosAlerts(const login::TProgramUser& user) {
    return user.KullaniciTipi == 2 && user.PosMessage;
}

// Reads only the first row. Columns 0 and 1, joined by a blank, become the message; column 2,
// formatted by amountText and followed by " TL Ödeme", becomes the count. No row gives nullopt.
std::optional<PosAlert> nextPosAlert(QSqlDatabase db) {
    Call call(db, QStringLiteral("EXEC ap_PosMessage"));
    call.open();
    if (call.isEof())
        return std::nullopt;
    return PosAlert{call.field(0).asString() + QLatin1Char(' ') + call.field(1).asString(),
                    core::print::amountText(call.field(2).asFloat()) + QStringLiteral(" TL Ödeme")};
}

} // namespace finance
