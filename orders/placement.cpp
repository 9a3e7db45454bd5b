/*
 * Runs the "send order" press: checks rights, limits and locks, may turn the order into a payment
 * request, asks for shipment details and finally calls ap_SiparisKaydetDepo. actHemenSiparis
 * drives the steps in that fixed order; the nakliye flag set during the checks travels into both
 * the payment request and the placement. Everything outside the class is reached through the
 * PlacementContext callbacks, several of which are optional and tested before use. m_busy blocks a
 * second press while one is running.
 */
#include "placement.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/prompts.h"

#include <QScopeGuard>

namespace orders {

using core::db::Call;

namespace {

void attention(const QString& text) {
    core::ShowMessageDialog(text, core::MessageAttention);
}

} // namespace

OrderPlacement::OrderPlacement(PlacementContext context)
    : m_context(std::move(context)) {}

OrderPlacement::Outcome OrderPlacement::actHemenSiparis() {
    if (m_busy)
        return Outcome::Busy;
    m_busy = true;
    // The guard clears the busy flag on every return and also when place rethrows a lost
    // connection, so the next press is never blocked.
    const auto done = qScopeGuard([this] { m_busy = false; });
    bool nakliye = false;
    if (!checksPass(nakliye))
        return Outcome::Refused;
    // Without a shipment place callback an empty place is used: branch code empty and warehouse 0.
    const ShipmentPlace place = m_context.shipmentPlace ? m_context.shipmentPlace() : ShipmentPlace{};
    if (divertToPayment(nakliye, place))
        return Outcome::Diverted;
    // The basket is checked for rows only after the payment check, so a diverted order never
    // reaches this point.
    if (!m_context.basketHasRows())
        return Outcome::Refused;
    const OrderInfo info = m_context.askOrderInfo();
    if (!info.confirmed)
        return Outcome::Refused;
    return this->place(nakliye, place, info);
}

// The basket page saves each tick as it changes, so nothing waits to be saved before the checks.
core::db::ResultSet shipmentTypes(const QSqlDatabase& db, const QString& cariKod, bool salesman) {
    // The salesman flag is bound as TIP; the caller receives the result set taken over from the
    // call.
    Call call(db, QStringLiteral("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP"));
    call.bind(QStringLiteral("CARIKOD"), cariKod).bind(QStringLiteral("TIP"), salesman).open();
    return call.takeResult();
}

bool OrderPlacement::checksPass(bool& nakliye) {
    const core::ProgramSettings& p = *m_context.settings;
    // The customer is reloaded before the user is read, so the rights and locks checked below are
    // the current ones.
    m_context.reloadCustomer();
    const login::TProgramUser& user = *m_context.user;
    if (!user.SiparisGecebilme) {
        attention(
            QStringLiteral("Terminal Yetkileri Kısıtlanmış Sipariş Gönderme Hakkınız bulunmamaktadır.."));
        return false;
    }
    const double total = m_context.grandTotal();
    // The minimum order limit applies only to non-salesman users, whose Plasiyermi is "H".
    if (user.Plasiyermi == QLatin1String("H") && p.SiparisLimitAktif && total < p.SiparisLimitTutar) {
        attention(p.SiparisLimitMesaj);
        return false;
    }
    if (user.KargoLimitAktif && total < p.KargoLimitTutar) {
        // The flag is set before the question, so the shipping charge is kept only when the user
        // accepts it; declining refuses the order.
        nakliye = true;
        if (!core::AskQuestion(p.KargoLimitMesaj))
            return false;
    }
    if (p.IsCokluSube && m_context.shipmentPlace) {
        const QString caption = m_context.shipmentPlace().caption;
        if (!core::AskQuestion(QStringLiteral("Sipariş ") + caption +
                               QStringLiteral(" geçilecek eminmisiniz?")))
            return false;
    }
    // The warning only informs; its result is not read and the checks go on.
    if (m_context.overdueWarning)
        m_context.overdueWarning();
    if (p.FaturaKilit && user.Durumu == QLatin1String("B")) {
        attention(p.FaturaMesaj);
        return false;
    }
    if (p.TumKilit && user.Durumu == QLatin1String("C")) {
        attention(p.TumMesaj);
        return false;
    }
    // The total is read again after the dialogs; with no ticked line it is 0, but an active order
    // limit above 0 refuses first with its own message.
    if (m_context.grandTotal() == 0) {
        attention(QStringLiteral("Sipariş geçmek için en az bir tane stok işaretlemelisiniz..."));
        return false;
    }
    return true;
}

bool OrderPlacement::divertToPayment(bool nakliye, const ShipmentPlace& place) {
    const login::TProgramUser& user = *m_context.user;
    const QSqlDatabase db = m_context.db();
    const double total = m_context.grandTotal();
    Call check(db, QStringLiteral("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI"));
    check.bind(QStringLiteral("CARIKOD"), user.CariKodu)
        .bind(QStringLiteral("TUTAR"), total)
        .bind(QStringLiteral("NAKLIYE"), nakliye)
        .bind(QStringLiteral("PLASIYERMI"), user.isSalesman())
        .open();
    // No row, or a false first column, means no payment is required and the order goes on.
    if (check.isEof() || !check.field(0).asBoolean())
        return false;
    // The request takes the amount from the check's second column, not the basket total; shipment
    // type and company are still empty because the order information has not been asked yet.
    Call request = Call::procedure(db, QStringLiteral("ap_OdemeIstekKaydet"));
    request.bind(QStringLiteral("@CARIKOD"), user.CariKodu)
        .bind(QStringLiteral("@PLASIYERMI"), user.Plasiyermi)
        .bind(QStringLiteral("@PLASIYERKODU"), user.PlasiyerKodu)
        .bind(QStringLiteral("@TERMINALNO"), user.TerninalNo)
        .bind(QStringLiteral("@TUMU"), m_context.tumSepet())
        .bind(QStringLiteral("@SIPARISNOT"), m_context.notes())
        .bind(QStringLiteral("@SEVKTIPI"), QString())
        .bind(QStringLiteral("@SEVKFIRMA"), QString())
        .bind(QStringLiteral("@GONDERENID"), user.writerCode())
        .bind(QStringLiteral("@NAKLIYE"), nakliye ? 1.0 : 0.0)
        .bind(QStringLiteral("@SUBEKODU"), place.value.left(1))
        .bind(QStringLiteral("@DEPOKODU"), place.depoKodu)
        .bind(QStringLiteral("@TUTAR"), check.field(1).asFloat())
        .execute();
    const int odemeNo = request.output(QStringLiteral("@ODEMENO")).asInteger();
    if (odemeNo == 0) {
        // NULL or 0: no request was numbered, so there is no payment page to open; the order waits.
        attention(QStringLiteral(
            "Ödeme isteği numarası alınamadı; ödeme sayfası açılmadı. Lütfen tekrar deneyiniz."));
        // Even without a request number the press counts as diverted, so nothing is placed.
        return true;
    }
    core::ShowMessageDialog(QStringLiteral("Ödeme için Sanal pos'a yönlendiriliyorsunuz."),
                            core::MessagePositive);
    // The payment page opens only when the context provides one; the request is already recorded
    // either way.
    if (m_context.openPayment)
        m_context.openPayment(odemeNo);
    return true;
}

OrderPlacement::Outcome OrderPlacement::place(bool nakliye, const ShipmentPlace& place,
                                              const OrderInfo& info) {
    const login::TProgramUser& user = *m_context.user;
    try {
        Call call = Call::procedure(m_context.db(), QStringLiteral("ap_SiparisKaydetDepo"));
        call.bind(QStringLiteral("@CARIKOD"), user.CariKodu)
            .bind(QStringLiteral("@PLASIYERMI"), user.Plasiyermi)
            .bind(QStringLiteral("@PLASIYERKODU"), user.PlasiyerKodu)
            .bind(QStringLiteral("@TERMINALNO"), user.TerninalNo)
            .bind(QStringLiteral("@TUMU"), m_context.tumSepet())
            .bind(QStringLiteral("@SIPARISNOT"), m_context.notes())
            .bind(QStringLiteral("@SEVKTIPI"), info.sevkTipi)
            .bind(QStringLiteral("@SEVKFIRMA"), info.sevkFirma)
            .bind(QStringLiteral("@NAKLIYE"), nakliye)
            .bind(QStringLiteral("@SUBEKODU"), place.value.left(1))
            .bind(QStringLiteral("@DEPOKODU"), place.depoKodu)
            .bind(QStringLiteral("@GONDERENID"), user.writerCode())
            .execute();
        // The order number is kept for lastOrderNo before the success message is shown.
        m_lastOrderNo = call.output(QStringLiteral("@SIPARISNO")).asInteger();
        core::ShowMessageDialog(QStringLiteral("Sipariş Başarıyla Kaydedildi .") +
                                    call.output(QStringLiteral("@MESAJ")).asString(),
                                core::MessagePositive);
    } catch (const core::db::DbError& error) {
        if (error.connectionLost())
            throw; // the connection check of the error capture takes it from here
        // Any other database error keeps the notes and basket as they are, so the user can try
        // again.
        attention(QStringLiteral("Sipariş Kaydedilemedi ") + error.message());
        return Outcome::Failed;
    }
    // Notes are cleared and the basket reloaded only after a successful placement.
    m_context.clearNotes();
    m_context.reloadBasket();
    return Outcome::Placed;
}

} // namespace orders
