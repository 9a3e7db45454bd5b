#pragma once

#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>

namespace login {
class TProgramUser;
}

namespace finance {

// The main payment page of a payment request: the base address (setting SanalPosUrl) and the number.
QString paymentAddress(const QString& base, int odemeNo);
// The second payment system's page for the user (customer code or salesman code) and the customer.
QString secondPaymentAddress(const QString& base, const QString& userId, const QString& cariKod);

// A payment request the server did not number (NULL or 0): there is no payment page to open.
class PaymentRequestError : public std::runtime_error {
public:
    PaymentRequestError();
    static QString message();
};

// Registers a direct card payment request (ap_OdemeIstekKaydet, note "DIREK POS") for the customer
// and returns its number; PaymentRequestError when the server gives none.
int requestDirectPayment(QSqlDatabase db, const login::TProgramUser& user, const QString& cariKod);
// The number of a finished request call's @ODEMENO; PaymentRequestError when NULL or 0.
int paymentNumber(const QVariant& odemeNo);

// When "Sanal Pos İşlem" registers a direct payment. The order redirect loads its own payment page
// and marks the tab (its one-shot Tag) so the next show leaves that page alone; while a direct
// request's page is still loading, another show or refresh does not register a second request.
class PosPageLoad {
public:
    void markRedirected() { m_redirected = true; }
    bool redirected() const { return m_redirected; }
    // A show or refresh: true when a new direct request is to be made now.
    bool beginDirectLoad();
    // The requested page finished loading (or failed): the next show may request again.
    void loadFinished() { m_loading = false; }
    bool loading() const { return m_loading; }

private:
    bool m_redirected = false;
    bool m_loading = false;
};

// The second payment system (tb_snlps_DigerOdemeSistemleri): its address when one is active.
std::optional<QString> secondPaymentSystem(QSqlDatabase db);

// ap_BankaMakbuz: the customer's card payment receipts, oldest first.
core::db::ResultSet posReceipts(QSqlDatabase db, const QString& cariKod);
// ap_BankaBilgileri: the distributor's bank accounts.
core::db::ResultSet bankAccounts(QSqlDatabase db);

// A new card payment staff are told of (ap_PosMessage).
struct PosAlert {
    QString message; // both texts, a blank between
    QString count;   // the amount, "###,##0.00" + " TL Ödeme"
};
// Staff (user type 2) whose login takes payment messages get the alert.
bool receivesPosAlerts(const login::TProgramUser& user);
std::optional<PosAlert> nextPosAlert(QSqlDatabase db);

} // namespace finance
