#include "siparistakip.h"

#include "core/db/call.h"
#include "core/displayformat.h"
#include "core/itemroles.h"
#include "orders/basket.h"
#include "siparisonay.h"

#include <QAction>
#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

using core::db::Call;
using core::db::GridColumn;

namespace {

const char* const kOnay[2] = {"H", "E"};

bool isDateField(const QString& field) {
    return field == QLatin1String("tarih") || field == QLatin1String("onay_tarih");
}

} // namespace

// ---- Models
// ------------------------------------------------------------------------------------------------

int SiparisTakipModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns().size(); ++i)
        if (columns()[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SiparisTakipModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.isValid() && isDateField(columns().at(index.column()).field))
        return tarihText(ResultModel::data(index, core::RawValueRole));
    return ResultModel::data(index, role);
}

SiparisSatirFiltre::SiparisSatirFiltre(QObject* parent)
    : QSortFilterProxyModel(parent) {}

void SiparisSatirFiltre::setSiparisNo(const QVariant& siparisNo) {
    m_siparisNo = siparisNo;
    invalidateFilter();
}

bool SiparisSatirFiltre::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* model = qobject_cast<const core::db::ResultModel*>(sourceModel());
    if (!model || !m_siparisNo.isValid())
        return false;
    return model->value(sourceRow, QStringLiteral("siparis_no")).toString() == m_siparisNo.toString();
}

bool SiparisSatirFiltre::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setNumericMode(true);
        return c;
    }();
    const QVariant a = left.data(core::RawValueRole);
    const QVariant b = right.data(core::RawValueRole);
    if (core::isNumeric(a) && core::isNumeric(b))
        return a.toDouble() < b.toDouble();
    return collator.compare(a.toString(), b.toString()) < 0;
}

// ---- Page ------------------------------------------------------------------------------------------------

QList<GridColumn> SiparisTakipPage::orderColumns(bool approved) {
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columns{
        {QStringLiteral("siparis_no"), QStringLiteral("Siparis No"), 80, {}, right},
        {QStringLiteral("tarih"), QStringLiteral("Tarih"), 115, {}, centre},
        {QStringLiteral("genel_toplam"), QStringLiteral("Genel Toplam"), 100, QStringLiteral(",0.00;-,0.00"),
         right},
        {QStringLiteral("siparis_not"), QStringLiteral("Mesaj"), 260},
    };
    if (approved)
        columns += QList<GridColumn>{
            {QStringLiteral("entegre_no"), QStringLiteral("Entegre No"), 100},
            {QStringLiteral("onaylayan"), QStringLiteral("Onaylayan"), 90},
            {QStringLiteral("AKTARAN"), QStringLiteral("Aktaran"), 90},
            {QStringLiteral("onay_tarih"), QStringLiteral("Aktarım Tarihi"), 115, {}, centre},
            {QStringLiteral("siparis_yanit"), QStringLiteral("Yanıt"), 220},
        };
    return columns;
}

QList<GridColumn> SiparisTakipPage::lineColumns(bool approved) {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString amount = QStringLiteral(",0.00;-,0.00");
    QList<GridColumn> columns{
        {QStringLiteral("siparis_no"), QStringLiteral("Siparis No"), 70, {}, right, false},
        {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 120, {}, left},
        {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 260, {}, left},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110, {}, left},
        {QStringLiteral("miktar"), QStringLiteral("Miktar"), 60, QStringLiteral(",0.;-,0."), right},
        {QStringLiteral("net_fiat"), QStringLiteral("Net Fiyat"), 85, amount, right},
        {QStringLiteral("nettutar"), QStringLiteral("Net Tutar"), 90, amount, right},
        {QStringLiteral("kdvnettutar"), QStringLiteral("Kdv Dahil Net Tutar "), 132, amount, right},
    };
    if (approved)
        columns += QList<GridColumn>{
            {QStringLiteral("KAYIT_ID"), QStringLiteral("Kaydeden"), 90, {}, left},
            {QStringLiteral("GONDEREN_ID"), QStringLiteral("Gönderen"), 90, {}, left},
        };
    return columns;
}

namespace {

QTableView* makeGrid(const QString& name, QAbstractItemModel* model, const QList<GridColumn>& columns) {
    auto* grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setFixedHeight(30);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setMinimumWidth(18);
    for (int i = 0; i < columns.size(); ++i) {
        grid->setColumnWidth(i, columns[i].width);
        grid->setColumnHidden(i, !columns[i].visible);
    }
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
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (isVisible() && mayLoad())
            loadTab(tab);
    });
    layout->addWidget(m_tabs);
}

QWidget* SiparisTakipPage::buildTab(int tab) {
    const bool approved = tab == Onaylanmis;
    const QString suffix = QLatin1String(kOnay[tab]);
    Page& page = m_pages[tab];
    page.orders = new SiparisTakipModel(orderColumns(approved), this);
    page.lines = new SiparisTakipModel(lineColumns(approved), this);
    page.filter = new SiparisSatirFiltre(this);
    page.filter->setSourceModel(page.lines);
    page.filter->sort(page.lines->columnOf(QStringLiteral("stok_adi")), Qt::AscendingOrder);
    page.orderGrid = makeGrid(QStringLiteral("grdSiparis") + suffix, page.orders, orderColumns(approved));
    page.lineGrid = makeGrid(QStringLiteral("grdSiparisDetay") + suffix, page.filter, lineColumns(approved));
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
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
    return widget;
}

bool SiparisTakipPage::mayLoad() const {
    return !m_context.loggedIn || m_context.loggedIn();
}

void SiparisTakipPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mayLoad())
        loadTab(m_tabs->currentIndex());
}

void SiparisTakipPage::loadTab(int tab) {
    if (tab != Onaylanmamis && tab != Onaylanmis)
        return;
    Page& page = m_pages[tab];
    const QSqlDatabase db = m_context.db();
    const QString customer = m_context.user ? m_context.user->CariKodu : QString();
    const QString onay = QLatin1String(kOnay[tab]);
    Call orders(db, QStringLiteral("EXEC ap_Siparis :CARIKOD,:ONAY"));
    orders.bind(QStringLiteral("CARIKOD"), customer).bind(QStringLiteral("ONAY"), onay).open();
    Call lines(db, QStringLiteral("EXEC ap_SiparisDetay :CARIKOD,:ONAY"));
    lines.bind(QStringLiteral("CARIKOD"), customer).bind(QStringLiteral("ONAY"), onay).open();
    page.lines->setResult(lines.takeResult());
    page.orders->setResult(orders.takeResult());
    if (page.orders->rowCount() > 0)
        page.orderGrid->setCurrentIndex(page.orders->index(0, 0));
    showLinesOf(tab);
}

void SiparisTakipPage::showLinesOf(int tab) {
    Page& page = m_pages[tab];
    const QModelIndex current = page.orderGrid->currentIndex();
    page.filter->setSiparisNo(
        current.isValid() ? page.orders->value(current.row(), QStringLiteral("siparis_no")) : QVariant());
}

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
