#pragma once

#include "login/pageservices.h"
#include "orders/tracking.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QMenu;
class QTabWidget;
class QTableView;

namespace orders::ui {

// What the order tracking page needs of the program around it.
struct OrderTrackingContext : login::PageServices {
    // After "Sipariş içeriğini sepete ekle" wrote into the basket.
    std::function<void()> basketChanged;
};

using orders::SiparisSatirFiltre;
using orders::SiparisTakipModel;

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

    OrderTrackingContext m_context;
    QTabWidget* m_tabs = nullptr;
    Page m_pages[2];
    QMenu* m_menu = nullptr;
};

} // namespace orders::ui
