/*
 * Lists a salesman's pending dispatch notes in a read-only grid, with a count and total footer.
 * Nothing is loaded in the constructor; the footer starts at zero until "Yenile" calls
 * btnPlasiyerIrsaliyeClick. That method reads the rows for the user's CariPlasiyerKodu into
 * m_model and then totals the GENELTOPLAM column. A double-click hands the row's number, customer
 * code, date and name to the context's openInvoice.
 */
#include "tabplasiyerirsaliye.h"

#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"
#include "finance/pendingdispatches.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

TabPlasiyerIrsaliye::TabPlasiyerIrsaliye(const FinancePageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("tabPlasiyerIrsaliye"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* refresh = new QPushButton(QStringLiteral("Yenile"), this);
    refresh->setObjectName(QStringLiteral("btnPlasiyerIrsaliye"));
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &TabPlasiyerIrsaliye::btnPlasiyerIrsaliyeClick);

    const QList<core::db::GridColumn> columns = pendingDispatchColumns();
    m_model = new core::db::ResultModel(columns, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdIrsaliye"));
    m_grid->setModel(m_model);
    core::ui::GridLook look;
    look.rowHeight = 22;
    // The grid is given the same column list the model was built from, so headers and widths match
    // the model's columns.
    core::ui::setUpReadOnlyGrid(m_grid, columns, look);
    m_grid->setShowGrid(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d0d0d0; }"));
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, &TabPlasiyerIrsaliye::grdIrsaliyeViewDblClick);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblIrsaliyeToplam"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_footer);
    m_footer->setText(QStringLiteral("Adet: 0    Toplam: 0"));
}

void TabPlasiyerIrsaliye::btnPlasiyerIrsaliyeClick() {
    // When the context refuses a load, the grid and footer stay as they were.
    if (!m_context.mayLoad())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including an exception other than DbError
    // leaving the method.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        m_model->setResult(loadPendingDispatches(m_context.db(), m_context.user->CariPlasiyerKodu));
    } catch (const core::db::DbError& e) {
        // After a database error the grid is emptied, so the footer below shows a count and total
        // of zero and not the previous figures.
        m_model->setResult({});
        core::ShowMessageDialog(e.message(), core::MessageAttention);
    }
    double sum = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        sum += m_model->value(r, QStringLiteral("GENELTOPLAM")).toDouble();
    const QString format = QStringLiteral("#,###.##");
    m_footer->setText(
        QStringLiteral("Adet: %1    Toplam: %2")
            .arg(core::formatNumber(m_model->rowCount(), format), core::formatNumber(sum, format)));
}

void TabPlasiyerIrsaliye::grdIrsaliyeViewDblClick(const QModelIndex& index) {
    // Needs a real row and a set openInvoice callback; an empty grid or an unset callback does
    // nothing.
    if (!index.isValid() || m_model->rowCount() == 0 || !m_context.openInvoice)
        return;
    const int row = index.row();
    m_context.openInvoice(m_model->value(row, QStringLiteral("FATIRS_NO")).toString(),
                          m_model->value(row, QStringLiteral("CARI_KODU")).toString(),
                          m_model->value(row, QStringLiteral("TARIH")).toDate(),
                          m_model->value(row, QStringLiteral("CARI_ISIM")).toString());
}

} // namespace finance::ui
