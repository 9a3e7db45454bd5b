/*
 * Shows the regional aging result in a read-only grid behind a Turkish-aware sort and filter
 * proxy, with a totals line and a grid navigator under it. The refresh button reads the result
 * through AgingStore, then refreshes the navigator and rebuilds the totals. Nothing is read
 * without load permission or a logged-in user. The context menu acts on the current row's customer
 * code, which is read from the source model after the view index is mapped through the proxy, and
 * it also exports the grid.
 */
#include "bolgeyaslandirma.h"

#include "core/db/turkishsortfilterproxy.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/gridnavigator.h"
#include "core/ui/readonlygrid.h"
#include "finance/aging.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

TabBolgeYaslandirma::TabBolgeYaslandirma(AgingContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new finance::RegionalAgingModel(this))
    , m_filter(new core::db::TurkishSortFilterProxy(this)) {
    setObjectName(QStringLiteral("tabBolgeYaslandirma"));
    setWindowTitle(QStringLiteral("Bölge Yaşlandırma Listesi"));
    // The grid shows the proxy, so its rows differ from the model's rows once they are sorted or
    // filtered. For that reason currentCustomer maps back to the source before reading.
    m_filter->setSourceModel(m_model);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    auto* refresh =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Yenile"), this);
    refresh->setObjectName(QStringLiteral("btnYaslandirmaYenile"));
    refresh->setMinimumWidth(100);
    connect(refresh, &QPushButton::clicked, this, &TabBolgeYaslandirma::btnYaslandirmaYenileClick);
    top->addWidget(refresh);
    top->addStretch(1);
    layout->addLayout(top);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdYaslandirmaView"));
    m_grid->setModel(m_filter);
    core::ui::GridLook look;
    look.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
    layout->addWidget(m_grid, 1);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lblYaslandirmaToplam"));
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_totals);
    m_navigator = new core::ui::GridNavigator(
        m_grid, m_filter,
        [this](int row) { return m_model->value(row, QStringLiteral("CARI_KOD")).toString(); }, this);
    layout->addWidget(m_navigator);

    // The context menu: the selected row's statement and aging report, and the export.
    const auto rowAction = [this](const char* name, const QString& caption,
                                  const std::function<void(const QString&)>& hook) {
        auto* action = new QAction(caption, m_grid);
        action->setObjectName(QLatin1String(name));
        // An unset hook leaves the item disabled. The check is repeated when the item is
        // triggered, and nothing runs when no row is current.
        action->setEnabled(bool(hook));
        connect(action, &QAction::triggered, this, [this, hook] {
            const QString code = currentCustomer();
            if (!code.isEmpty() && hook)
                hook(code);
        });
        m_grid->addAction(action);
    };
    rowAction("mnCariHareketGoster", QStringLiteral("Cari Hareket Göster"), m_context.accountStatement);
    rowAction("mnYaslandirmaGoster", QStringLiteral("Yaşlandırma Göster"), m_context.agingReport);
    auto* excel = new QAction(QStringLiteral("Excel'e Aktar"), m_grid);
    excel->setObjectName(QStringLiteral("mnYaslandirmaExcel"));
    connect(excel, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
    m_grid->addAction(excel);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // This is called once here so the label shows the sums of the still-empty model from the
    // start.
    showTotals();
}

void TabBolgeYaslandirma::btnYaslandirmaYenileClick() {
    if (!m_context.mayLoad() || !m_context.user)
        return;
    // The store reads for the logged-in user. The navigator is told only after the model holds the
    // new result, so its rows follow that result.
    m_model->setResult(finance::AgingStore(m_context.db(), *m_context.user).regional());
    m_navigator->refreshed();
    showTotals();
}

QString TabBolgeYaslandirma::currentCustomer() const {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->value(m_filter->mapToSource(current).row(), QStringLiteral("CARI_KOD")).toString();
}

void TabBolgeYaslandirma::showTotals() {
    QStringList parts;
    for (const QString& field : finance::RegionalAgingModel::summedFields()) {
        QString caption;
        // This finds the header of each summed field. With no matching column the caption stays
        // empty, and with several matches the last one wins.
        for (const core::db::GridColumn& column : m_model->columns())
            if (column.field == field)
                caption = column.header;
        parts << caption + QStringLiteral(": ") +
                     core::formatNumber(m_model->sum(field), QStringLiteral("###,###,##0.00"));
    }
    // The word Toplam is followed by one part per summed field, in the order summedFields returns
    // them, separated by four spaces.
    m_totals->setText(QStringLiteral("Toplam   ") + parts.join(QStringLiteral("    ")));
}

} // namespace finance::ui
