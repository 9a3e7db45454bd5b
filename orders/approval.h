#pragma once

#include "core/db/resultmodel.h"

#include <QIcon>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

namespace orders {

// What a lock password is kept as: the hexadecimal SHA-256 digest of "<order number>:<password>".
// The password itself is never written anywhere nor compared in the clear.
QString kilitSifreOzeti(int siparisNo, const QString& sifre);

// A date or date-time the Turkish way; dates come as date-times from SQL Server and as ISO text from
// the embedded server. Other text is shown as it is.
QString tarihText(const QVariant& value);

// The lock picture of the approval list and the lock dialog.
QIcon lockIcon();

// Display text of an order's processing state ("H", "E", "X"); other values are shown as they are.
QString islemDurumuText(const QString& onaylanmis);

// The waiting orders list ap_BekleyenSiparis: its columns, the lock picture and hover text in "Kilit",
// the processing state as text and dates the Turkish way.
class SiparisOnayModel : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit SiparisOnayModel(QObject* parent = nullptr);

    static QList<core::db::GridColumn> gridColumns();
    // The raw processing state of a row: ONAY_KODU when the result has it, else ONAYLANMIS.
    QString onayKodu(int row) const;
    QString text(int row, const QString& field) const { return value(row, field).toString(); }
    int columnOf(const QString& field) const;
    // The row of the order, -1 when the list does not hold it.
    int rowOf(const QVariant& siparisNo) const;
    // The footer's figures: the orders and the sum of "Tutar".
    double totalAmount() const;

    QVariant data(const QModelIndex& index, int role) const override;
};

// The approval list's work on the server: the waiting orders, the order lock and the release of a
// failed transfer. A lock is claimed and released by one conditional update whose row count tells
// whether it held, so of two users locking the same order at once exactly one wins.
class OrderApproval {
public:
    enum class LockResult { Locked, TakenByOther };
    enum class UnlockResult { Unlocked, WrongPassword };

    explicit OrderApproval(QSqlDatabase db);

    // ap_BekleyenSiparis; with hideLocked false the server chooses what comes.
    core::db::ResultSet pendingOrders(bool hideLocked) const;
    // Claims a free order for the user with a password and a reason (at most 150 characters are kept).
    LockResult lock(int siparisNo, const QString& password, const QString& reason, const QString& user) const;
    // Frees a locked order when the password is the one it was locked with.
    UnlockResult unlock(int siparisNo, const QString& password) const;
    // "Tekrar Dene": puts a failed order back to waiting; false when it was no longer failed.
    bool retryFailedTransfer(int siparisNo) const;

private:
    QSqlDatabase m_db;
};

} // namespace orders
