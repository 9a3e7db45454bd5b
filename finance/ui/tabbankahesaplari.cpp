/*
 * Shows the distributor's bank accounts in a read-only grid. It reads them again from the database
 * on every show event, spontaneous ones included, but only when the services allow loading.
 */
#include "tabbankahesaplari.h"

#include "core/db/resultmodel.h"
#include "core/ui/readonlygrid.h"
#include "finance/virtualpos.h"

#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

QList<core::db::GridColumn> bankColumns() {
    return {{QStringLiteral("banka_adi"), QStringLiteral("Banka Adı"), 180},
            {QStringLiteral("subesi"), QStringLiteral("Şubesi"), 180},
            {QStringLiteral("hesap_no"), QStringLiteral("Hesap No"), 110},
            {QStringLiteral("iban_no"), QStringLiteral("IBAN No"), 260},
            {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 160}};
}

} // namespace

TabBankaHesaplari::TabBankaHesaplari(login::PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("tabBankaHesaplari"));
    auto* layout = new QVBoxLayout(this);
    // The model and the grid setup get the same column list, so each field lines up with its
    // caption. bankColumns builds a fresh list on each call.
    m_model = new core::db::ResultModel(bankColumns(), this);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdBanka"));
    grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(grid, bankColumns());
    layout->addWidget(grid);
}

void TabBankaHesaplari::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tabBankaHesaplariShow();
}

void TabBankaHesaplari::tabBankaHesaplariShow() {
    // Without permission to load, the model keeps whatever it last showed.
    if (m_services.mayLoad())
        m_model->setResult(bankAccounts(m_services.db()));
}

} // namespace finance::ui
