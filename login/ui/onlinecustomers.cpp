/*
 * Builds the online-customers tab, with a "Yenile" button above a read-only table bound to the
 * page's own OnlineCustomerList. The model is reloaded only when the button is clicked. The
 * database, the salesman and the brand are handed to it on each click.
 */
#include "onlinecustomers.h"

#include "core/ui/readonlygrid.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace login::ui {

OnlineCustomersPage::OnlineCustomersPage(std::function<QSqlDatabase()> db, std::function<QString()> salesman,
                                         QString brand, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_salesman(std::move(salesman))
    , m_brand(std::move(brand)) {
    setObjectName(QStringLiteral("tabOnline"));
    auto* layout = new QVBoxLayout(this);
    auto* refresh = new QPushButton(QStringLiteral("Yenile"), this);
    refresh->setObjectName(QStringLiteral("btnUpdate"));
    connect(refresh, &QPushButton::clicked, this, &OnlineCustomersPage::btnUpdateClick);
    layout->addWidget(refresh, 0, Qt::AlignLeft);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdOnline"));
    grid->setModel(&m_model);
    core::ui::GridLook look;
    look.rowIndicator = false;
    look.stretchLastColumn = false;
    // The grid's columns come from the model, and the look is adjusted before this call so that
    // the setup uses it.
    core::ui::setUpReadOnlyGrid(grid, m_model.columns(), look);
    layout->addWidget(grid, 1);
}

void OnlineCustomersPage::btnUpdateClick() {
    // A null salesman callback counts as an empty scope. The database callback is called without a
    // check, so it must be set, or std::function throws.
    m_model.refresh(m_db(), m_salesman ? m_salesman() : QString(), m_brand);
}

} // namespace login::ui
