/*
 * Builds the critical stock page: a top bar with the refresh button and a title, a read-only
 * table, and a navigator bar under it. The page owns the report model, but the view only sees it
 * through the sort/filter proxy. Proxy rows must therefore be mapped back to model rows before the
 * model is asked about them. The navigator receives the view, the proxy and a callback from row to
 * stock code. The page's movement, bookmark and filter methods only forward to it.
 */
#include "kritikstok.h"

#include "core/ui/excel.h"
#include "core/ui/gridnavigator.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QStyle>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

const char* const kStyleSheet = R"(
QWidget#pnlKritikUst { background: rgb(236,233,227); border-bottom: 1px solid rgb(214,210,202); }
QTableView#grdKritikStok { gridline-color: rgb(225,222,216); selection-background-color: rgb(255,214,140);
                           selection-color: black; alternate-background-color: rgb(250,249,246); border: none; }
QTableView#grdKritikStok QHeaderView::section { background: rgb(236,233,227); border: none;
                           border-right: 1px solid rgb(214,210,202); border-bottom: 1px solid rgb(200,196,188);
                           padding: 0 4px; font-weight: 600; }
)";

} // namespace

KritikStokRaporu::KritikStokRaporu(QSqlDatabase db, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_model(new catalog::CriticalStockReport(this))
    , m_filter(new core::db::TurkishSortFilterProxy(this)) {
    setObjectName(QStringLiteral("tabKritikStok"));
    setWindowTitle(QStringLiteral("Kritik Stok Raporu"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    // The proxy wraps the model before the view is given the proxy, so the view gets the model's
    // columns straight away.
    m_filter->setSourceModel(m_model);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlKritikUst"));
    top->setAttribute(Qt::WA_StyledBackground);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 5, 6, 5);
    m_btnKritikStok = new QPushButton(QStringLiteral("Yenile"), top);
    m_btnKritikStok->setObjectName(QStringLiteral("btnKritikStok"));
    m_btnKritikStok->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_btnKritikStok->setMinimumWidth(100);
    connect(m_btnKritikStok, &QPushButton::clicked, this, &KritikStokRaporu::btnKritikStokClick);
    topLayout->addWidget(m_btnKritikStok);
    auto* title = new QLabel(QStringLiteral("Kritik Stok Raporu"), top);
    title->setStyleSheet(QStringLiteral("font-weight: 600; padding-left: 8px;"));
    topLayout->addWidget(title);
    topLayout->addStretch(1);
    outer->addWidget(top);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdKritikStok"));
    // The view holds proxy indexes; its rows follow the proxy's sorting and filtering, not the
    // model's order.
    m_grid->setModel(m_filter);
    core::ui::GridLook look;
    look.rowHeight = 22;
    look.headerHeight = 25;
    look.headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    look.rowIndicator = false;
    look.stretchLastColumn = false;
    look.widenToCaptions = true; // every caption fits its column
    // Column headers, widths and formats come from the report model's own column list.
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
    auto* exportAction = new QAction(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")),
                                     QStringLiteral("Excel'e Aktar"), m_grid);
    exportAction->setObjectName(QStringLiteral("mnExcel"));
    connect(exportAction, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
    m_grid->addAction(exportAction);
    // ActionsContextMenu makes the widget's actions, here only the export, form its right-click
    // menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    outer->addWidget(m_grid, 1);

    // The navigator learns a row's stock code only through this callback; the page keeps ownership
    // of the model.
    m_navigator = new core::ui::GridNavigator(
        m_grid, m_filter, [this](int row) { return m_model->stockCode(row); }, this);
    outer->addWidget(m_navigator);
}

void KritikStokRaporu::btnKritikStokClick() {
    // After reloading from the database, the navigator is moved to the first row and then told the
    // rows changed.
    m_model->refresh(m_db);
    m_navigator->first();
    m_navigator->refreshed();
}

QString KritikStokRaporu::currentStockCode() const {
    // An invalid index means there is no current row, giving an empty code. Otherwise mapToSource
    // turns the proxy row into the model row that stockCode() expects.
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->stockCode(m_filter->mapToSource(current).row());
}

// This and the following movement, bookmark and filter methods forward unchanged to the navigator,
// which does all the work.
void KritikStokRaporu::first() {
    m_navigator->first();
}

void KritikStokRaporu::prior() {
    m_navigator->prior();
}

void KritikStokRaporu::next() {
    m_navigator->next();
}

void KritikStokRaporu::last() {
    m_navigator->last();
}

void KritikStokRaporu::setBookmark() {
    m_navigator->setBookmark();
}

bool KritikStokRaporu::goToBookmark() {
    return m_navigator->goToBookmark();
}

void KritikStokRaporu::setFilterText(const QString& text) {
    m_navigator->setFilterText(text);
}

} // namespace catalog::ui
