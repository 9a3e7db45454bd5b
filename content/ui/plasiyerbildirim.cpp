/*
 * Shows the salesman's notices as a read-only tree. refresh fills the model from the database for
 * the current salesman code, expands every notice and sets the first two column widths. Showing
 * the page calls refresh unless the mayLoad test refuses.
 */
#include "plasiyerbildirim.h"

#include "content/salesmannotices.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace content::ui {

TPlasiyerBildirimPage::TPlasiyerBildirimPage(std::function<QSqlDatabase()> db,
                                             std::function<QString()> salesmanCode,
                                             std::function<bool()> mayLoad, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_salesmanCode(std::move(salesmanCode))
    , m_mayLoad(std::move(mayLoad))
    , m_model(new QStandardItemModel(this))
    , m_view(new QTreeView(this)) {
    setObjectName(QStringLiteral("tabPlasiyerBildirim"));
    m_view->setObjectName(QStringLiteral("grdPlasiyerBildirim"));
    m_view->setModel(m_model);
    m_view->setAlternatingRowColors(true);
    m_view->setUniformRowHeights(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void TPlasiyerBildirimPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A missing mayLoad function counts as permission, since calling an empty std::function would
    // throw.
    if (!m_mayLoad || m_mayLoad())
        refresh();
}

void TPlasiyerBildirimPage::refresh() {
    loadSalesmanNotices(m_db(), m_salesmanCode(), *m_model);
    m_view->expandAll();
    // The widths are set after every load, so they override any widths the user dragged.
    m_view->header()->resizeSection(0, 220);
    m_view->header()->resizeSection(1, 360);
}

} // namespace content::ui
