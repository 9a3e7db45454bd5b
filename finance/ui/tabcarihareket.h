#pragma once

#include "finance/accountmovements.h"
#include "financepagecontext.h"

#include <QWidget>
#include <memory>

class QDoubleSpinBox;
class QGroupBox;
class QMenu;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

class BalanceChart;
class StatementPrinter;

// The movement tab of the finance page ("Cari Hareket"): the balance line of the last twelve months,
// the monthly debt summary, the movements with their running balance and the totals under them, the
// statement buttons and the aging button.
class TabCariHareket : public QWidget {
    Q_OBJECT
public:
    TabCariHareket(const FinancePageContext& context, StatementPrinter& printer, QWidget* parent = nullptr);
    ~TabCariHareket() override;

    // "Cari Hesap Getir": the movements and totals of the current customer.
    void btnCariHesapClick();
    // Empties the grid and sets the totals to zero (also when the customer changes).
    void CariHareketTemizle();
    void setAgingButtonVisible(bool visible);

    core::db::ResultModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    // The menu "Excel'e Aktar" of the page's grids.
    QMenu* exportMenu() const { return m_menu; }

Q_SIGNALS:
    // The tab became the visible one (its page shown, or the tab chosen).
    void shown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTotals(const MovementTotals& totals);
    void grdCarihareketViewCellDblClick(const QModelIndex& index);
    QDoubleSpinBox* totalBox(const QString& name, const QString& caption, QWidget* row);

    const FinancePageContext& m_context;
    StatementPrinter& m_printer;
    core::db::ResultModel* m_model = nullptr;
    core::db::ResultModel* m_monthly = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_monthlyPanel = nullptr;
    BalanceChart* m_chart = nullptr;
    QDoubleSpinBox* m_borc = nullptr;
    QDoubleSpinBox* m_alacak = nullptr;
    QDoubleSpinBox* m_bakiye = nullptr;
    QGroupBox* m_grpBakiye = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace finance::ui
