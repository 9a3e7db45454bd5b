#pragma once

#include "financepagecontext.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

// "Bekleyen İrsaliyeler" of the salesman page: his customers' dispatch notes not yet invoiced, with
// their count and total; "Yenile" reads them again, a double-click opens one in the invoice window.
class TabPlasiyerIrsaliye : public QWidget {
    Q_OBJECT
public:
    explicit TabPlasiyerIrsaliye(const FinancePageContext& context, QWidget* parent = nullptr);

    void btnPlasiyerIrsaliyeClick();
    void grdIrsaliyeViewDblClick(const QModelIndex& index);
    core::db::ResultModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }

private:
    const FinancePageContext& m_context;
    core::db::ResultModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace finance::ui
