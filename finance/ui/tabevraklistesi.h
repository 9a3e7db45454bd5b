#pragma once

#include "financepagecontext.h"

#include "core/db/resultset.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

// "Beklemedeki Evrak Listesi": the customer's pending cheques and notes with the sum of their amounts.
// The due-today warning fills the same list, so after it the list shows the documents due today until
// "Getir" is pressed.
class TabEvrakListesi : public QWidget {
    Q_OBJECT
public:
    explicit TabEvrakListesi(const FinancePageContext& context, QWidget* parent = nullptr);

    void btnEvrakGetirClick();
    void showDocuments(core::db::ResultSet rows);
    // The endorsement columns follow the user's kind (after login).
    void applyUserKind();

    core::db::ResultModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }

private:
    const FinancePageContext& m_context;
    core::db::ResultModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_sum = nullptr;
};

} // namespace finance::ui
