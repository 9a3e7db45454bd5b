#pragma once

#include "core/db/resultmodel.h"

#include "core/db/turkishsortfilterproxy.h"

#include <QSqlDatabase>

namespace orders {

// A tracking grid's rows: dates the Turkish way, everything else as the grid column says.
class SiparisTakipModel : public core::db::ResultModel {
    Q_OBJECT
public:
    using core::db::ResultModel::ResultModel;
    int columnOf(const QString& field) const;
    QVariant data(const QModelIndex& index, int role) const override;
};

// The lines of one order out of all lines of the tab, sorted by item name the Turkish way.
class SiparisSatirFiltre : public core::db::TurkishSortFilterProxy {
    Q_OBJECT
public:
    explicit SiparisSatirFiltre(QObject* parent = nullptr);
    void setSiparisNo(const QVariant& siparisNo);
    QVariant siparisNo() const { return m_siparisNo; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QVariant m_siparisNo;
};

// The current customer's orders as the tracking page lists them: not yet approved ("H") or approved
// ("E"), each with every line of those orders.
class OrderTracking {
public:
    struct Orders {
        core::db::ResultSet orders;
        core::db::ResultSet lines;
    };

    explicit OrderTracking(QSqlDatabase db);

    Orders load(const QString& cariKodu, bool approved) const;

    static QList<core::db::GridColumn> orderColumns(bool approved);
    static QList<core::db::GridColumn> lineColumns(bool approved);

private:
    QSqlDatabase m_db;
};

} // namespace orders
