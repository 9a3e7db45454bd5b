#pragma once

#include "core/db/resultmodel.h"
#include "login/programuser.h"

#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QMenu;
class QTabWidget;
class QTableView;

namespace orders::ui {

// What the order tracking page needs of the program around it.
struct OrderTrackingContext {
    std::function<QSqlDatabase()> db;
    login::TProgramUser* user = nullptr;
    // A tab reads its orders when shown only once this says the login succeeded.
    std::function<bool()> loggedIn;
    // After "Sipariş içeriğini sepete ekle" wrote into the basket.
    std::function<void()> basketChanged;
};

// A tracking grid's rows: dates the Turkish way, everything else as the grid column says.
class SiparisTakipModel : public core::db::ResultModel {
    Q_OBJECT
public:
    using core::db::ResultModel::ResultModel;
    int columnOf(const QString& field) const;
    QVariant data(const QModelIndex& index, int role) const override;
};

// The lines of one order out of all lines of the tab, sorted by item name the Turkish way.
class SiparisSatirFiltre : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SiparisSatirFiltre(QObject* parent = nullptr);
    void setSiparisNo(const QVariant& siparisNo);
    QVariant siparisNo() const { return m_siparisNo; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QVariant m_siparisNo;
};

// The order tracking page of the current customer: not yet approved and approved orders, each
// with the lines of the focused order below it ("Stok Bilgileri").
class SiparisTakipPage : public QWidget {
    Q_OBJECT
public:
    enum Sekme { Onaylanmamis = 0, Onaylanmis = 1 };

    explicit SiparisTakipPage(OrderTrackingContext context, QWidget* parent = nullptr);

    // Reads the tab's orders (ONAY "H" or "E") and their lines for the current customer.
    void loadTab(int tab);
    // "Sipariş içeriğini sepete ekle" for the focused order of the current tab.
    void mnSepeteEkleClick();

    QTabWidget* tabs() const { return m_tabs; }
    SiparisTakipModel& orders(int tab) { return *m_pages[tab].orders; }
    SiparisSatirFiltre& lines(int tab) { return *m_pages[tab].filter; }
    QTableView* orderGrid(int tab) const { return m_pages[tab].orderGrid; }
    QTableView* lineGrid(int tab) const { return m_pages[tab].lineGrid; }
    QMenu* menu() const { return m_menu; }

    static QList<core::db::GridColumn> orderColumns(bool approved);
    static QList<core::db::GridColumn> lineColumns(bool approved);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Page {
        SiparisTakipModel* orders = nullptr;
        SiparisTakipModel* lines = nullptr;
        SiparisSatirFiltre* filter = nullptr;
        QTableView* orderGrid = nullptr;
        QTableView* lineGrid = nullptr;
    };
    QWidget* buildTab(int tab);
    void showLinesOf(int tab);
    bool mayLoad() const;

    OrderTrackingContext m_context;
    QTabWidget* m_tabs = nullptr;
    Page m_pages[2];
    QMenu* m_menu = nullptr;
};

} // namespace orders::ui
