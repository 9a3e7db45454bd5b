#pragma once

#include "financepagecontext.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

// The BA/BS list. On the finance page ("BA / BS") it shows the current customer's rows each time the
// tab shows; on the support page ("BA - BS") "Yenile" loads every customer's rows and the grid's menu
// exports them.
class TabBABS : public QWidget {
    Q_OBJECT
public:
    enum class Scope { CurrentCustomer, AllCustomers };
    TabBABS(const FinancePageContext& context, Scope scope, QWidget* parent = nullptr);

    // tabBABSShow / btnBABSClick
    void load();
    core::db::ResultModel& model() { return *m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const FinancePageContext& m_context;
    Scope m_scope;
    core::db::ResultModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_sum = nullptr;
};

} // namespace finance::ui
