/*
 * Builds the order tracking page as two tabs, one for orders not yet approved and one for approved
 * orders. Each tab has an order grid above a lines grid, and the lines grid shows only the focused
 * order's lines through a filter model. A tab is read when the page is shown and when the user
 * switches tabs, and only if the context allows loading. loadTab reads orders and lines together
 * and focuses the first order; every later change of the focused order re-filters the lines. One
 * context menu serves all four grids and copies the focused order's contents into the basket.
 */
#include "siparistakip.h"

#include "core/ui/readonlygrid.h"

#include "orders/basket.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

using core::db::GridColumn;

namespace {

// Indexed by tab number, so the order must follow Sekme: Onaylanmamis (0) gives "H" and Onaylanmis
// (1) gives "E". For example, the first tab's order grid is named grdSiparisH.
const char* const kOnay[2] = {"H", "E"};

} // namespace

namespace {

// The custom context menu policy is what makes the grid emit customContextMenuRequested, which
// buildTab uses to pop up the page's shared menu.
QTableView* makeGrid(const QString& name, QAbstractItemModel* model, const QList<GridColumn>& columns) {
    auto* grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    core::ui::GridLook look;
    look.headerAlignment = Qt::AlignCenter;
    core::ui::setUpReadOnlyGrid(grid, columns, look);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

} // namespace

SiparisTakipPage::SiparisTakipPage(OrderTrackingContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("tabSiparis"));
    setWindowTitle(QStringLiteral("Sipariş"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmSiparis"));
    QAction* add = m_menu->addAction(QStringLiteral("Sipariş içeriğini sepete ekle"));
    add->setObjectName(QStringLiteral("mnSiparisSepeteEkle"));
    add->setIcon(QIcon(QStringLiteral(":/core/icons/ekle.svg")));
    connect(add, &QAction::triggered, this, &SiparisTakipPage::mnSepeteEkleClick);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pcSiparis"));
    m_tabs->addTab(buildTab(Onaylanmamis), QStringLiteral("Onaylanmamış Siparişler"));
    m_tabs->addTab(buildTab(Onaylanmis), QStringLiteral("Onaylanmış Siparişler"));
    // A tab is read on a switch only while the page is visible; a hidden page reads its current
    // tab later, in showEvent.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (isVisible() && m_context.mayLoad())
            loadTab(tab);
    });
    layout->addWidget(m_tabs);
}

// Fills m_pages[tab]. The lines grid shows the filter, not the lines model, so it sees only the
// focused order's lines, sorted by stok_adi ascending.
QWidget* SiparisTakipPage::buildTab(int tab) {
    const bool approved = tab == Onaylanmis;
    const QString suffix = QLatin1String(kOnay[tab]);
    Page& page = m_pages[tab];
    page.orders = new SiparisTakipModel(OrderTracking::orderColumns(approved), this);
    page.lines = new SiparisTakipModel(OrderTracking::lineColumns(approved), this);
    page.filter = new SiparisSatirFiltre(this);
    page.filter->setSourceModel(page.lines);
    page.filter->sort(page.lines->columnOf(QStringLiteral("stok_adi")), Qt::AscendingOrder);
    page.orderGrid =
        makeGrid(QStringLiteral("grdSiparis") + suffix, page.orders, OrderTracking::orderColumns(approved));
    page.lineGrid = makeGrid(QStringLiteral("grdSiparisDetay") + suffix, page.filter,
                             OrderTracking::lineColumns(approved));
    // Each move of the focus in the order grid re-filters the lines grid below it.
    connect(page.orderGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, tab] { showLinesOf(tab); });
    for (QTableView* grid : {page.orderGrid, page.lineGrid})
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { m_menu->popup(grid->viewport()->mapToGlobal(at)); });

    auto* widget = new QWidget;
    widget->setObjectName(approved ? QStringLiteral("tsOnaylanmis") : QStringLiteral("tsOnaylanmamis"));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(page.orderGrid);
    auto* details = new QGroupBox(QStringLiteral("Stok Bilgileri"));
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(4, 4, 4, 4);
    detailsLayout->addWidget(page.lineGrid);
    splitter->addWidget(details);
    // Orders take three parts of the height and the "Stok Bilgileri" box takes two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
    return widget;
}

void SiparisTakipPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_context.mayLoad())
        loadTab(m_tabs->currentIndex());
}

// Any index other than 0 or 1, such as -1 from an empty tab widget, is ignored. Lines are set
// before orders because focusing the first order re-filters the lines, and those lines must
// already be there. The final showLinesOf call also covers an empty order list, leaving the filter
// with an empty QVariant.
void SiparisTakipPage::loadTab(int tab) {
    if (tab != Onaylanmamis && tab != Onaylanmis)
        return;
    Page& page = m_pages[tab];
    const QString customer = m_context.user ? m_context.user->CariKodu : QString();
    OrderTracking::Orders loaded = OrderTracking(m_context.db()).load(customer, tab == Onaylanmis);
    page.lines->setResult(std::move(loaded.lines));
    page.orders->setResult(std::move(loaded.orders));
    if (page.orders->rowCount() > 0)
        page.orderGrid->setCurrentIndex(page.orders->index(0, 0));
    showLinesOf(tab);
}

// An invalid current index, meaning no focused order, gives a null QVariant to the filter.
void SiparisTakipPage::showLinesOf(int tab) {
    Page& page = m_pages[tab];
    const QModelIndex current = page.orderGrid->currentIndex();
    page.filter->setSiparisNo(
        current.isValid() ? page.orders->value(current.row(), QStringLiteral("siparis_no")) : QVariant());
}

// Does nothing without a tab or a logged-in user. When no order is focused, an empty order number
// is passed on. basketChanged runs only when the add reports success and the callback is set.
void SiparisTakipPage::mnSepeteEkleClick() {
    const int tab = m_tabs->currentIndex();
    if (tab < 0 || !m_context.user)
        return;
    const Page& page = m_pages[tab];
    const QModelIndex current = page.orderGrid->currentIndex();
    const QString sipNo = current.isValid()
                              ? page.orders->value(current.row(), QStringLiteral("SIPARIS_NO")).toString()
                              : QString();
    if (::orders::SiparisIcerigiSepeteEkle(m_context.db(), sipNo,
                                           ::orders::WriterValues::of(*m_context.user)) &&
        m_context.basketChanged)
        m_context.basketChanged();
}

} // namespace orders::ui
