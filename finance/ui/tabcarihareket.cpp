/*
 * Builds and drives the customer movement tab: a button row, a balance chart beside an optional
 * monthly debt grid, the movement grid and three read-only total boxes. btnCariHesapClick loads
 * the current customer's movements and fills the grid, chart, totals and monthly grid.
 * CariHareketTemizle empties all of them. Statement buttons go to the shared StatementPrinter. The
 * aging, URL, invoice and customer-name hooks are optional context callbacks, each checked before
 * use.
 */
#include "tabcarihareket.h"

#include "balancechart.h"
#include "ebelgecolumn.h"
#include "statementprinter.h"

#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// Creates a button that carries an object name; setAgingButtonVisible finds the aging button by
// that name.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TabCariHareket::TabCariHareket(const FinancePageContext& context, StatementPrinter& printer, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_printer(printer) {
    setObjectName(QStringLiteral("tabCariHareket"));
    auto* layout = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    auto* getir = button(QStringLiteral("btnCariHesap"), QStringLiteral("Cari Hesap Getir"), this);
    auto* yazdir = button(QStringLiteral("btnCariPrint"), QStringLiteral("Cari Hesap Yazdır"), this);
    auto* onceki = button(QStringLiteral("btnOncekiSene"), QStringLiteral("Önceki Sene "), this);
    auto* yaslandirma = button(QStringLiteral("btnYaslandirma"), QStringLiteral("Yaşlandırma"), this);
    // The aging button is enabled only when the context provides showAging. The click handler
    // checks the callback again at click time.
    yaslandirma->setEnabled(bool(m_context.showAging));
    for (QPushButton* b : {getir, yazdir, onceki, yaslandirma})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(getir, &QPushButton::clicked, this, &TabCariHareket::btnCariHesapClick);
    connect(yazdir, &QPushButton::clicked, this,
            [this] { m_printer.CariHareketRaporu(m_context.user->CariKodu); });
    connect(onceki, &QPushButton::clicked, this, [this] { m_printer.OncekiSene(); });
    connect(yaslandirma, &QPushButton::clicked, this, [this] {
        if (m_context.showAging)
            m_context.showAging();
    });

    // One menu serves both the movement grid and the monthly grid. Its export action always saves
    // the movement grid, whichever grid was right-clicked.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ppCariHareket"));
    QAction* export_ = m_menu->addAction(QStringLiteral("Excel'e Aktar"));
    export_->setObjectName(QStringLiteral("mmCariHareket"));
    connect(export_, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });

    auto* top = new QHBoxLayout;
    m_chart = new BalanceChart(this);
    top->addWidget(m_chart, 3);
    m_monthlyPanel = new QWidget(this);
    m_monthlyPanel->setObjectName(QStringLiteral("pnlAylikCari"));
    auto* monthlyLayout = new QVBoxLayout(m_monthlyPanel);
    monthlyLayout->setContentsMargins(0, 0, 0, 0);
    m_monthly = new core::db::ResultModel(monthlyDebtColumns(), this);
    auto* monthlyGrid = new QTableView(m_monthlyPanel);
    monthlyGrid->setObjectName(QStringLiteral("grdAylikBorc"));
    monthlyGrid->setModel(m_monthly);
    core::ui::setUpReadOnlyGrid(monthlyGrid, monthlyDebtColumns());
    monthlyGrid->setFixedHeight(150);
    monthlyLayout->addWidget(monthlyGrid);
    top->addWidget(m_monthlyPanel, 2);
    // Visibility is set here from the property and again on each load, so a change of
    // AylikBorcGoster shows on the next "Cari Hesap Getir".
    m_monthlyPanel->setVisible(m_context.properties->AylikBorcGoster);
    layout->addLayout(top);

    m_model = new core::db::ResultModel(movementColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdCarihareket"));
    // The grid shows m_model through EBelgeColumn, while the double-click handler reads values
    // straight from m_model by the clicked row.
    m_grid->setModel(new EBelgeColumn(m_model, m_grid));
    core::ui::GridLook look;
    look.headerHeight = 40;
    core::ui::setUpReadOnlyGrid(m_grid, movementColumns(), look);
    // With sorting off, the rows stay in the order loadMovements returned, which keeps the latest
    // row at the foot for scrollToBottom.
    m_grid->setSortingEnabled(false);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, &TabCariHareket::grdCarihareketViewCellDblClick);
    for (QTableView* grid : {m_grid, monthlyGrid}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { m_menu->popup(grid->viewport()->mapToGlobal(at)); });
    }

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    m_borc = totalBox(QStringLiteral("numBorcToplami"), QStringLiteral("Borç Toplamı"), this);
    m_alacak = totalBox(QStringLiteral("numAlacakToplami"), QStringLiteral("Alacak Toplamı"), this);
    m_bakiye = totalBox(QStringLiteral("numBakiye"), QStringLiteral("Alacak Bakiye"), this);
    for (QDoubleSpinBox* box : {m_borc, m_alacak, m_bakiye})
        totals->addWidget(qobject_cast<QWidget*>(box->parent()));
    // Each spin box sits inside the group box that totalBox made. Keeping the balance group lets
    // showTotals and the read-failure path change its title.
    m_grpBakiye = qobject_cast<QGroupBox*>(m_bakiye->parent());
    m_grpBakiye->setObjectName(QStringLiteral("grpBakiye"));
    layout->addLayout(totals);
}

TabCariHareket::~TabCariHareket() = default;

QDoubleSpinBox* TabCariHareket::totalBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    auto* box = new QDoubleSpinBox(group);
    box->setObjectName(name);
    // The default spin box range is 0 to 99.99, which would clamp a balance of 1234.56 to 99.99
    // and any negative value to 0.
    box->setRange(-1e15, 1e15);
    box->setDecimals(2);
    // The Turkish locale with grouping shows 1234567.5 as 1.234.567,50.
    box->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    box->setGroupSeparatorShown(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(true); // shown, not edited
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(150);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 2, 6, 4);
    groupLayout->addWidget(box);
    return box;
}

void TabCariHareket::setAgingButtonVisible(bool visible) {
    // findChild returns null if the btnYaslandirma object name set in the constructor changes, so
    // the two names must stay the same.
    findChild<QPushButton*>(QStringLiteral("btnYaslandirma"))->setVisible(visible);
}

void TabCariHareket::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only show events the application makes itself, such as choosing the tab, emit shown.
    if (!event->spontaneous())
        Q_EMIT shown();
}

void TabCariHareket::CariHareketTemizle() {
    m_model->setResult({});
    m_monthly->setResult({});
    m_chart->clear();
    // These zero totals are built the same way as on the read-failure path, so each box shows
    // 0,00.
    showTotals(MovementTotals{0, 0, true, {}});
}

void TabCariHareket::showTotals(const MovementTotals& totals) {
    m_borc->setValue(totals.borc);
    m_alacak->setValue(totals.alacak);
    m_bakiye->setValue(totals.shownBalance());
    m_grpBakiye->setTitle(totals.balanceCaption());
}

void TabCariHareket::btnCariHesapClick() {
    const QSqlDatabase db = m_context.db();
    const QString cariKod = m_context.user->CariKodu;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    MovementList list = loadMovements(db, cariKod);
    // An account with no movements clears the grid, chart, monthly grid and totals, so no values
    // from the previous customer are kept.
    if (list.rows.rowCount() == 0) {
        CariHareketTemizle();
    } else {
        const MovementTotals totals = list.totals;
        m_model->setResult(std::move(list.rows));
        m_grid->scrollToBottom(); // today's balance is at the foot
        m_chart->setPoints(loadBalanceHistory(db, cariKod));
        // When the balance could not be read, the boxes show zero, the title says so and the error
        // text from totals is shown in a message.
        if (totals.read) {
            showTotals(totals);
        } else {
            showTotals(MovementTotals{0, 0, true, {}});
            m_grpBakiye->setTitle(QStringLiteral("Bakiye okunamadı"));
            core::ShowMessageDialog(QStringLiteral("Hata : ") + totals.error, core::MessageAttention);
        }
    }
    // The monthly grid is reloaded whenever the property is on, also after an empty movement list
    // has cleared it.
    m_monthlyPanel->setVisible(m_context.properties->AylikBorcGoster);
    if (m_context.properties->AylikBorcGoster)
        m_monthly->setResult(loadMonthlyDebt(db, cariKod));
}

void TabCariHareket::grdCarihareketViewCellDblClick(const QModelIndex& index) {
    const int row = index.row();
    const QString ebelge = m_model->value(row, QStringLiteral("EBELGE")).toString();
    const QString kind = m_model->value(row, QStringLiteral("HAREKET_TURU")).toString();
    // movementCellAction decides from the column and the row's EBELGE and HAREKET_TURU values;
    // None ignores the click.
    switch (movementCellAction(index.column(), ebelge, kind)) {
    case MovementCellAction::None:
        return;
    case MovementCellAction::OpenEDocument: {
        const QUrl url = eDocumentUrl(m_context.properties->EBelgeUrl, m_context.properties->MusteriID,
                                      m_model->value(row, QStringLiteral("UUID")).toString(),
                                      m_model->value(row, QStringLiteral("TIP")).toString());
        // An invalid URL opens nothing. A valid one goes to the context's openUrl when that is
        // set, and otherwise to the desktop's default handler.
        if (!url.isValid())
            return;
        if (m_context.openUrl)
            m_context.openUrl(url);
        else
            QDesktopServices::openUrl(url);
        return;
    }
    case MovementCellAction::OpenInvoice:
        // Without an openInvoice callback the double-click does nothing. The customer name is
        // passed empty when the context has no customerNameText.
        if (m_context.openInvoice)
            m_context.openInvoice(m_model->value(row, QStringLiteral("BELGE_NO")).toString(),
                                  m_context.user->CariKodu,
                                  m_model->value(row, QStringLiteral("TARIH")).toDate(),
                                  m_context.customerNameText ? m_context.customerNameText() : QString());
        return;
    }
}

} // namespace finance::ui
