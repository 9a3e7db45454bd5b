#pragma once

#include "core/db/resultmodel.h"
#include "orders/ordertotals.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>
#include <stdexcept>

namespace orders {

// The order header query: one order with its customer card (the ERP transfer's input); with the
// address the detail dialog shows the customer's ADRES1, IL and ILCE too.
QString orderHeaderQuery(bool withAddress = false);

// A change refused because the order is no longer the one the user opened: transferred, being
// transferred, deleted, or locked by another user.
class OrderChangedError : public std::runtime_error {
public:
    OrderChangedError();
    static QString message(); // "Sipariş başka bir kullanıcı tarafından değiştirildi."
};

// The customer's account in the ERP ("Finans"): debt, credit and the balance shown positive.
struct CustomerDebt {
    double borc = 0;
    double alacak = 0;
    double bakiye() const { return borc > alacak ? borc - alacak : alacak - borc; }
};

// A line's editable values ("Stok Güncelleme").
struct LineChange {
    double miktar = 0;
    std::array<double, 6> isk{};
};

// What the detail dialog hands to the ERP transfer for its order.
struct DetailTransferRequest {
    int siparisNo = 0;
    QDate tarih;     // the document dates
    QString belgeNo; // a typed document number (15 characters), empty: the series' next one
    QString seri;    // the series of an automatic number
    bool otomatikNumara = false;
    QString yanit; // the reply text written back with the transfer
    bool basim = false;
};

struct DetailTransferResult {
    enum Status { Transferred, NotWaiting, Failed };
    Status status = Failed;
    QString belgeNo;
    QString message; // the error shown for Failed
};

// The lines grid of the order detail: ap_SiparisDetayKalem's columns; a line with a fourth discount
// (the salesman's own) is painted red.
class SiparisKalemModel : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit SiparisKalemModel(QObject* parent = nullptr);
    static QList<core::db::GridColumn> gridColumns();
    static QColor redLine();
    double sum(const QString& field) const;
    // The sum of brutfiyat × miktar of the lines.
    double grossSum() const;

    QVariant data(const QModelIndex& index, int role) const override;
};

// The order detail's work on the server. Every change acts only on an order that is still waiting,
// is not claimed by a transfer and is not locked by another user: the statement itself carries those
// conditions, and when it changes nothing OrderChangedError is raised, so an edit and a transfer running
// at once can never leave the ERP document and the order different. Line changes recompute the header's
// totals in the same transaction.
class OrderDetail {
public:
    // kullanici: the user's KullaniciKodu (lock holder, approver).
    OrderDetail(QSqlDatabase db, QString kullanici);

    core::db::ResultSet header(int siparisNo) const;
    core::db::ResultSet lines(int siparisNo) const;
    // Whether the order still waits for the transfer (state 'H').
    bool isWaiting(int siparisNo) const;

    CustomerDebt customerDebt(const QString& kayitCariKodu) const;
    // The profit grade of the order's lines against their purchase prices; none without lines.
    std::optional<QString> profitGrade(int siparisNo) const;
    // ap_GetPlasiyer: PLASIYER_KODU and ACIKLAMA.
    core::db::ResultSet salesmen() const;

    // actAltHesap: the header's totals from the lines, written back.
    OrderTotals recomputeTotals(int siparisNo) const;
    void deleteLine(int siparisNo, qint64 inckeyno) const;
    void updateLine(int siparisNo, qint64 inckeyno, const LineChange& change) const;
    // "Muhasebe Onay": only an order without the approval.
    void approveForAccounting(int siparisNo) const;
    // "Siparişi Sil": the order stays in state 'S'.
    void deleteOrder(int siparisNo) const;
    void setSalesman(int siparisNo, const QString& plasiyerKodu) const;

private:
    OrderTotals writeTotals(int siparisNo) const;

    QSqlDatabase m_db;
    QString m_kullanici;
};

} // namespace orders
