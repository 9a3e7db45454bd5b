/*
 * Lists the pending documents of the user's customer in a read-only grid, with the total of their
 * TUTAR column under it. "Getir" loads the rows under a wait cursor, and showDocuments replaces
 * the model and recomputes the total. applyUserKind only changes which columns are hidden,
 * according to the user's kind.
 */
#include "tabevraklistesi.h"

#include "core/db/resultmodel.h"
#include "core/displayformat.h"
#include "core/ui/readonlygrid.h"
#include "finance/pendingdocuments.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

TabEvrakListesi::TabEvrakListesi(const FinancePageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("tabEvrakListesi"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* getir = new QPushButton(QStringLiteral("Getir"), this);
    getir->setObjectName(QStringLiteral("btnEvrakGetir"));
    buttons->addWidget(getir);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(getir, &QPushButton::clicked, this, &TabEvrakListesi::btnEvrakGetirClick);

    // The model is built with both flags false. applyUserKind matches columns by position, so
    // pendingDocumentColumns must return the same columns in the same order for every flag pair.
    m_model = new core::db::ResultModel(pendingDocumentColumns(false, false), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdEvrak"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, pendingDocumentColumns(false, false));
    layout->addWidget(m_grid, 1);
    m_sum = new QLabel(this);
    m_sum->setObjectName(QStringLiteral("lblEvrakToplam"));
    m_sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_sum);
    // Starting with an empty result gives the total label its zero text before the first load.
    showDocuments({});
}

void TabEvrakListesi::applyUserKind() {
    const login::TProgramUser& user = *m_context.user;
    const QList<core::db::GridColumn> columns =
        pendingDocumentColumns(user.isSalesman(), user.KullaniciTipi == 2);
    // Only the visible flag of each column is used; the model's columns and data stay as built.
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnHidden(i, !columns[i].visible);
}

void TabEvrakListesi::btnEvrakGetirClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    showDocuments(loadPendingDocuments(m_context.db(), m_context.user->CariKodu));
}

void TabEvrakListesi::showDocuments(core::db::ResultSet rows) {
    m_model->setResult(std::move(rows));
    double sum = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        sum += m_model->value(r, QStringLiteral("TUTAR")).toDouble();
    m_sum->setText(QStringLiteral("Toplam: ") + core::formatNumber(sum, QStringLiteral(",0.00;-,0.00")));
}

} // namespace finance::ui
