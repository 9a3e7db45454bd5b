/*
 * Shows the BA/BS rows in a read-only grid with a row count under it, in one of two scopes fixed
 * at construction. The current-customer scope loads each time the tab is shown. The all-customers
 * scope adds a "Yenile" button and an Excel export menu on the grid. Both paths end in load, which
 * reads the rows, replaces the model and updates the count.
 */
#include "tabbabs.h"

#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"
#include "finance/babs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

TabBABS::TabBABS(const FinancePageContext& context, Scope scope, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope) {
    const bool all = scope == Scope::AllCustomers;
    setObjectName(all ? QStringLiteral("tabSatisDestekBABS") : QStringLiteral("tabBABS"));
    auto* layout = new QVBoxLayout(this);
    if (all) {
        auto* buttons = new QHBoxLayout;
        auto* refresh = new QPushButton(QStringLiteral("Yenile"), this);
        refresh->setObjectName(QStringLiteral("btnBABS"));
        buttons->addWidget(refresh);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        connect(refresh, &QPushButton::clicked, this, &TabBABS::load);
    }
    const QList<core::db::GridColumn> columns = baBsColumns();
    m_model = new core::db::ResultModel(columns, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(all ? QStringLiteral("grdSatisDestekBABS") : QStringLiteral("grdBABS"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, columns);
    layout->addWidget(m_grid, 1);
    m_sum = new QLabel(this);
    m_sum->setObjectName(all ? QStringLiteral("lblSatisDestekBABSAdet") : QStringLiteral("lblBABSAdet"));
    layout->addWidget(m_sum);
    if (all) {
        // The menu is parented to the grid, so it is deleted with it. popup maps the click point
        // from the viewport to screen coordinates.
        auto* menu = new QMenu(m_grid);
        QAction* excel = menu->addAction(QStringLiteral("Excel'e Aktar"));
        excel->setObjectName(QStringLiteral("mnBABSExcel"));
        connect(excel, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    }
}

void TabBABS::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Non-spontaneous show events come from the application itself, such as choosing the tab, so
    // restoring a minimized window does not reload.
    if (m_scope == Scope::CurrentCustomer && !event->spontaneous())
        load();
}

void TabBABS::load() {
    if (!m_context.mayLoad())
        return;
    // The all-customers scope passes an empty code to loadBaBs. The current-customer scope with no
    // customer code returns early and leaves the grid as it was.
    const QString cariKod = m_scope == Scope::CurrentCustomer ? m_context.user->CariKodu : QString();
    if (m_scope == Scope::CurrentCustomer && cariKod.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        m_model->setResult(loadBaBs(m_context.db(), cariKod));
    } catch (const core::db::DbError& e) {
        // On a database error the grid is emptied so that no rows from an earlier load stay, and
        // the count below then reads "Adet: 0".
        m_model->setResult({});
        core::ShowMessageDialog(e.message(), core::MessageAttention);
    }
    m_sum->setText(QStringLiteral("Adet: %1").arg(m_model->rowCount()));
}

} // namespace finance::ui
