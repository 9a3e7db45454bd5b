#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace login {
class TProgramUser;
}

namespace finance {

// The customer card the aging procedures return with their rows.
struct AgingCustomer {
    QString kod;
    QString isim;
    QString adres;
    QString il;
    QString ilce;
    QString tel;
    QString kosulKodu;
};

// The aging report of one customer (ap_GetYaslandirma): its open debt items, oldest first, with the
// running total, and the timing of the whole debt.
struct AgingReport {
    AgingCustomer cari;
    core::db::ResultSet rows; // FISNO, ACIKLAMA, VADE, TUTAR, ADAT, GUN, TOPLAM, TARIH
    int gecikmeGun = 0;       // "Toplam Gecikme Günü"
    QDate odemeVade;          // "Kabul Edilebilir Ödeme Tarihi"
    double borcToplami = 0;   // the last row's running total: the customer's balance
    // Why the totals could not be read; empty when they were. A report with this set is printed
    // marked as incomplete.
    QString totalsError;

    bool hasDebt() const { return rows.rowCount() > 0; }
    bool totalsComplete() const { return totalsError.isEmpty(); }
};

// The special on-screen aging view (ap_GetYaslandirmaRNK): the report's items, each marked due
// (Kirmizimi) or not, and the card notes shown above the grid.
struct SpecialAging {
    AgingCustomer cari;
    core::db::ResultSet rows; // tarih, fisno, aciklama, vade, tutar, gun, TOPLAM, ORTALAMA, Kirmizimi
    int gecikmeGun = 0;
    QDate odemeVade;
    QString mko, ops, scl, notText; // KULL6S, KULL2S, KULL3S, KULL4S
    QString vadeKontrol;            // KULL8S
    double vadeKontrolTutar = 0;    // KULL8N
    QString outputsError;           // why the outputs could not be read; empty when they were

    bool hasRows() const { return rows.rowCount() > 0; }
    // Whether any item is due: the customer is overdue then, whichever row it is.
    bool anyDue() const;
};

// Who may see whose account: a dealer only its own, staff every customer, a salesman the customer
// he works for and the customers on his code.
class AgingScope {
public:
    AgingScope(QSqlDatabase db, const login::TProgramUser& user);

    bool mayRead(const QString& cariKodu) const;
    // The salesman code the regional list is read for: the user's own; no value (NULL) lists every
    // salesman's customers and is for staff only. Nothing: the user has no regional list (a dealer,
    // or a salesman without a code), so none is read.
    std::optional<QString> regionalSalesman() const;

private:
    QSqlDatabase m_db;
    const login::TProgramUser& m_user;
};

// Raised when a user asks for an account outside its scope.
class AgingScopeError : public std::runtime_error {
public:
    AgingScopeError();
    static QString message(); // "Bu carinin hesabını görme yetkiniz yok."
};

// The aging calls on the server (90 s each). Each checks the customer against the user's scope first.
class AgingStore {
public:
    AgingStore(QSqlDatabase db, const login::TProgramUser& user);

    AgingReport report(const QString& cariKodu) const;
    SpecialAging special(const QString& cariKodu) const;
    // The regional list (ap_BolgeYaslandirmaListesi) for the user's scope; empty when it has none.
    core::db::ResultSet regional() const;

private:
    QSqlDatabase m_db;
    AgingScope m_scope;
};

// The regional aging list's grid: its sixteen columns and the footer sums.
class RegionalAgingModel : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit RegionalAgingModel(QObject* parent = nullptr);
    static QList<core::db::GridColumn> gridColumns();
    // The fields the footer sums: BAKIYE and S1 … S6.
    static QStringList summedFields();
    double sum(const QString& field) const;
};

// The special aging grid: the due rows are painted light red (the StyleVade look). A row whose mark
// cannot be read is painted plainly; the first such failure is logged once per model.
class SpecialAgingModel : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit SpecialAgingModel(QObject* parent = nullptr);
    static QList<core::db::GridColumn> gridColumns();
    static QColor dueColor(); // RGB(255,119,119)
    double sum(const QString& field) const;

    // Where the failure to read a row's mark is written; by default the program's error log.
    using ErrorLog = std::function<void(const QString& message)>;
    void setErrorLog(ErrorLog log) { m_logError = std::move(log); }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool rowIsDue(int row) const;
    ErrorLog m_logError;
    mutable bool m_markErrorLogged = false;
};

} // namespace finance
