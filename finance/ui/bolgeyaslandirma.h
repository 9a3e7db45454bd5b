#pragma once

#include "login/pageservices.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace core::db {
class TurkishSortFilterProxy;
}
namespace core::ui {
class GridNavigator;
}

namespace finance {
class RegionalAgingModel;
}

namespace finance::ui {

// What the aging windows call beyond their own module.
struct AgingContext : login::PageServices {
    // "Cari Hareket Göster": the account statement of a customer; unset: the menu item is disabled.
    std::function<void(const QString& cariKodu)> accountStatement;
    // "Yaşlandırma Göster": the printed aging report of a customer; unset: the menu item is disabled.
    std::function<void(const QString& cariKodu)> agingReport;
};

// "Bölge Yaşlandırma Listesi" of the salesman page: the customers of the salesman (of every salesman
// for staff without a code) with their balance split into six day ranges, read on "Yenile"; the
// navigator under the grid steps, bookmarks and filters its rows.
class TabBolgeYaslandirma : public QWidget {
    Q_OBJECT
public:
    explicit TabBolgeYaslandirma(AgingContext context, QWidget* parent = nullptr);

    void btnYaslandirmaYenileClick();
    // The customer code of the current row; empty when there is none.
    QString currentCustomer() const;

private:
    void showTotals();

    AgingContext m_context;
    finance::RegionalAgingModel* m_model;
    core::db::TurkishSortFilterProxy* m_filter;
    QTableView* m_grid = nullptr;
    QLabel* m_totals = nullptr;
    core::ui::GridNavigator* m_navigator = nullptr;
};

} // namespace finance::ui
