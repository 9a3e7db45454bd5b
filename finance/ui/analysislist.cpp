/*
 * Builds one analysis list page, shaped by a table keyed by the list's kind. The table sets the
 * criteria widgets, the grid names, an optional second-level grid, an optional bar chart and the
 * export action names. Rows flow from a result model, through a proxy that turns some cells into
 * icons, into a sorting and filtering proxy that the grid, chart and totals all read. "Getir"
 * collects the criteria, asks for the list's request and loads the result. The detail rows are
 * then filtered to the master row in focus. Double-clicks and Enter act on the row in view order
 * and are mapped back to the model row.
 */
#include "analysislist.h"

#include "analysischart.h"
#include "catalog/stockcodes.h"
#include "catalog/stockicons.h"
#include "catalog/ui/resim.h"
#include "core/db/dberror.h"
#include "core/db/turkishsortfilterproxy.h"
#include "core/itemroles.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// The criteria a list asks for; each value selects which boxes buildCriteria puts on the bar.
enum class Criteria { None, Months, SalesmanMonths, Dates, SalesmanDates, Days, ArrivalDates };

// How each list is laid out: its names, its criteria, its second level and its chart.
struct ListLook {
    // Object name given to the page.
    const char* tab;
    // Object name of the master grid; the detail grid gets the same name with "Detay" added.
    const char* grid;
    Criteria criteria;
    bool salesmanScoped = false; // the user's salesman scope (staff: all)
    // When true, loading also needs the context's mayLoad() to agree.
    bool needsLogin = true;
    // The list whose rows appear under the master row in focus; it is empty for single-level
    // lists.
    std::optional<AnalysisList> detail;
    // Field shared by master and detail rows that links them.
    const char* detailKey = "";
    const char* chartLabel = nullptr; // field of the bars' labels
    // Field summed for each bar; the chart is built only when chartLabel is set.
    const char* chartValue = nullptr;
    const char* exportName = "";
    // Caption and start value of the day-count box, used only with Criteria::Days.
    const char* daysCaption = "";
    int daysDefault = 0;
};

// Fields are filled in declaration order, so a lookup entry reads as: tab, grid, criteria,
// salesman scope, login need, detail, detail key, chart label, chart value, export name, then the
// day caption and default.
ListLook lookOf(AnalysisList list) {
    switch (list) {
    // Brand sales: no salesman scope, no login check, brand-keyed detail lines, and a chart of
    // sales amount per brand.
    case AnalysisList::MarkaSatis:
        return {"tabMarkaSatis",
                "grdSatisRaporu",
                Criteria::Months,
                false,
                false,
                AnalysisList::MarkaSatisDetay,
                "MARKA",
                "marka",
                "satis_tutari",
                "mmMarkaSatis"};
    // Order analysis: scoped to the user's salesman, with detail lines keyed by order number and a
    // chart of totals per customer name.
    case AnalysisList::SiparisAnaliz:
        return {"tabBugunSiparis",
                "grdSiparisAnaliz",
                Criteria::Dates,
                true,
                false,
                AnalysisList::SiparisAnalizDetay,
                "siparis_no",
                "cari_isim",
                "genel_toplam",
                "mmPlsSiparisAnaliz"};
    case AnalysisList::PlsMarkaAnaliz:
        return {"tabMarkaPlasiyerAnaliz", "cxGrid1",         Criteria::Months, true, false, {}, "", "marka",
                "satis_tutari",           "mmPlsMarkaAnaliz"};
    case AnalysisList::PlsPrim:
        return {"tabPlasiyerPrim", "grdPlsPrim", Criteria::Dates, true, true, {}, "",
                nullptr,           nullptr,      "mmPrimExcel"};
    case AnalysisList::AramaSorgulama:
        return {"tabAramaSorgulama", "grdAramaStok", Criteria::Dates, true, false, {}, "", nullptr, nullptr,
                "mmAramaSorgulama"};
    case AnalysisList::KayipTalep:
        return {"tabKayipTalep", "grdKayipTalep", Criteria::Dates, true, false, {}, "",
                nullptr,         nullptr,         "mmKayipTalep"};
    case AnalysisList::Puan:
        return {"tabPuan", "grdPuan", Criteria::None, false, false, {}, "", nullptr, nullptr, "mmPuanExcel"};
    case AnalysisList::TumPlsPrim:
        return {"tabPrim", "grdPrim", Criteria::SalesmanDates, false, true, {}, "",
                nullptr,   nullptr,   "mmPrimExcelSD"};
    case AnalysisList::StdMarkaAnaliz:
        return {
            "tabMarkaSatisAnaliz", "cxGrid4",         Criteria::SalesmanMonths, false, false, {}, "", "marka",
            "satis_tutari",        "mmStdMarkaAnaliz"};
    case AnalysisList::MarkaAlis:
        return {"tabMarkaAlisAnaliz", "grdMarkaAlis",     Criteria::Months, false, false, {}, "", "marka",
                "alis_tutari",        "mmMarkaAlisAnaliz"};
    case AnalysisList::BugunGiren:
        return {
            "tabBugunGirenler", "grdBugun", Criteria::ArrivalDates, false, false, {}, "", nullptr, nullptr,
            "mmBugungiren"};
    case AnalysisList::CokSatan:
        return {"tabEnCokSatan", "grdEnCokSatan", Criteria::None, false, true, {}, "",
                nullptr,         nullptr,         "mmEnCokSatan"};
    case AnalysisList::AlinanUrunler:
        return {"tabAlinanUrunler", "grdAlinanUrunler", Criteria::None, false, true, {}, "", nullptr, nullptr,
                "mmAlinanUrunler"};
    case AnalysisList::HareketsizStok:
        return {"tabHareketsizStok",
                "grdHareketsizStok",
                Criteria::Days,
                false,
                true,
                {},
                "",
                nullptr,
                nullptr,
                "mmHareketsizStok",
                "Belirtilen gün içinde hareketsiz stok",
                30};
    case AnalysisList::FiyatiDegisen:
        return {"tabFiyatDegisenler",
                "grdFiyatDegisen",
                Criteria::Days,
                false,
                false,
                {},
                "",
                nullptr,
                nullptr,
                "mmFiyatDegisen",
                "Belirtilen Gün içinde Fiyatı değişenler",
                10};
    // An unknown list gets empty names and no criteria, and still needs login by default.
    default:
        return {"", "", Criteria::None};
    }
}

// These five lists have rows that carry stock fields, so they take the picture, equivalents and
// basket actions.
bool isStockList(AnalysisList list) {
    return list == AnalysisList::BugunGiren || list == AnalysisList::CokSatan ||
           list == AnalysisList::AlinanUrunler || list == AnalysisList::HareketsizStok ||
           list == AnalysisList::FiyatiDegisen;
}

// Turkish month names; their position plus one is the month number the combo boxes store.
const char* const kMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// The icons of the stock cells (picture, equivalents, stock state) and the shipment kind in words.
class ListCells : public QIdentityProxyModel {
public:
    // Keeps only the field name of each column, so data() can find a cell's field from its column
    // number.
    ListCells(const QList<core::db::GridColumn>& columns, QObject* parent)
        : QIdentityProxyModel(parent) {
        for (const core::db::GridColumn& c : columns)
            m_fields << c.field;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // A column outside the list gives an empty field, so the cell is passed through unchanged.
        const QString field = m_fields.value(index.column());
        const QVariant raw = QIdentityProxyModel::data(index, core::RawValueRole);
        // Picture and equivalent columns show no text. An icon is shown only when the raw count is
        // above zero; otherwise the cell is blank.
        if (field == QLatin1String("IMG") || field == QLatin1String("muadil")) {
            if (role == Qt::DisplayRole)
                return {};
            if (role == Qt::DecorationRole && raw.toInt() > 0)
                return catalog::stockIcon(field == QLatin1String("IMG") ? QStringLiteral("resim_var")
                                                                        : QStringLiteral("muadil_var"));
        }
        // The stock state field is matched without regard to case. A state the catalog knows shows
        // its icon and hint; an unknown state falls through and shows its raw text.
        if (field.compare(QLatin1String("stok_durum"), Qt::CaseInsensitive) == 0) {
            const catalog::StockState* state = catalog::stockState(raw.toString());
            if (state && role == Qt::DecorationRole)
                return catalog::stockIcon(QLatin1String(state->icon));
            if (state && role == Qt::DisplayRole)
                return {};
            if (state && role == Qt::ToolTipRole)
                return QString::fromUtf8(state->hint);
        }
        // Only the codes N and A are spelled out; any other value is shown as it is.
        if (field == QLatin1String("SEVKTIPI") && role == Qt::DisplayRole) {
            if (raw.toString() == QLatin1String("N"))
                return QStringLiteral("NORMAL SEVK");
            if (raw.toString() == QLatin1String("A"))
                return QStringLiteral("ACİL SEVK");
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QStringList m_fields;
};

} // namespace

// The second level: the detail rows of the master row in focus.
class DetailRows : public QSortFilterProxyModel {
public:
    // The ResultModel is held twice: as the proxy's source and as m_rows, so rows can be read by
    // field name.
    DetailRows(const core::db::ResultModel* rows, QString keyField, QObject* parent)
        : QSortFilterProxyModel(parent)
        , m_rows(rows)
        , m_keyField(std::move(keyField)) {
        // The proxy API takes a non-const source, though this class only reads from it.
        setSourceModel(const_cast<core::db::ResultModel*>(rows));
    }

    // Keys are compared as text, and setting a key refilters at once.
    void setKey(const QVariant& key) {
        m_key = key.toString();
        invalidateFilter();
    }

    // rows are numbered within the level, not within every line read
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Rows are numbered 1, 2, 3 within the filtered level.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        // An empty key accepts no row, so the detail grid is empty until a master row is in focus.
        return !m_key.isEmpty() && m_rows->value(sourceRow, m_keyField).toString() == m_key;
    }

private:
    const core::db::ResultModel* m_rows;
    QString m_keyField;
    QString m_key;
};

// Builds the criteria bar and then the grids. The filter box must exist before buildGrids, which
// connects it to the proxy.
AnalysisListPage::AnalysisListPage(AnalysisContext context, AnalysisList list, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_list(list) {
    const ListLook look = lookOf(list);
    setObjectName(QLatin1String(look.tab));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    // The criteria come first on the bar, then the Getir button, a stretch, and the filter box at
    // the far right.
    buildCriteria(bar);
    auto* getir = new QPushButton(QStringLiteral("Getir"), this);
    getir->setObjectName(QStringLiteral("btnGetir"));
    getir->setMinimumSize(96, 36);
    // The returned success flag is dropped here; tests and callers can use it when they call the
    // method directly.
    connect(getir, &QPushButton::clicked, this, [this] { btnGetirClick(); });
    bar->addWidget(getir, 0, Qt::AlignBottom);
    bar->addStretch(1);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("edtFiltre"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Süz..."));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setMaximumWidth(220);
    bar->addWidget(m_filterEdit, 0, Qt::AlignBottom);
    layout->addLayout(bar);
    buildGrids(layout);
}

// Adds only the boxes the list's criteria need, and leaves the other criteria pointers null;
// criteria() checks those pointers to know which values to read.
void AnalysisListPage::buildCriteria(QHBoxLayout* bar) {
    const ListLook look = lookOf(m_list);
    // Wraps each box in a captioned group and adds it to the bar.
    const auto group = [this, bar](const QString& caption, QWidget* box) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(box);
        bar->addWidget(g);
    };
    const bool salesmanBox =
        look.criteria == Criteria::SalesmanMonths || look.criteria == Criteria::SalesmanDates;
    if (salesmanBox) {
        m_salesman = new QComboBox(this);
        // The salesman box has one of two object names, depending on the list.
        m_salesman->setObjectName(m_list == AnalysisList::TumPlsPrim ? QStringLiteral("cmbPlsPrim")
                                                                     : QStringLiteral("cmbPlasiyer"));
        m_salesman->setMinimumWidth(120);
        group(QStringLiteral("Plasiyer Kodu"), m_salesman);
    }
    if (look.criteria == Criteria::Months || look.criteria == Criteria::SalesmanMonths) {
        // Each box stores month numbers 1 to 12 as item data and starts at the given month, so the
        // default span is January to December.
        const auto monthBox = [this](const char* name, int preset) {
            auto* box = new QComboBox(this);
            box->setObjectName(QLatin1String(name));
            for (int m = 0; m < 12; ++m)
                box->addItem(QString::fromUtf8(kMonths[m]), m + 1);
            box->setCurrentIndex(preset - 1);
            return box;
        };
        m_startMonth = monthBox("cmbBaslangic", 1);
        m_endMonth = monthBox("cmbBitis", 12);
        group(QStringLiteral("Başlangıç"), m_startMonth);
        group(QStringLiteral("Bitiş"), m_endMonth);
    }
    if (look.criteria == Criteria::Dates || look.criteria == Criteria::SalesmanDates ||
        look.criteria == Criteria::ArrivalDates) {
        // the order analysis and the arrivals read today; the bonuses and the search log the year
        const QDate today = QDate::currentDate();
        // These two lists open on today alone; the other date lists open on the whole current
        // year.
        const bool oneDay = m_list == AnalysisList::SiparisAnaliz || m_list == AnalysisList::BugunGiren;
        const auto dateBox = [this](const char* name, const QDate& date) {
            auto* box = new QDateEdit(date, this);
            box->setObjectName(QLatin1String(name));
            box->setCalendarPopup(true);
            box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            return box;
        };
        m_firstDate = dateBox("dtBaslangic", oneDay ? today : QDate(today.year(), 1, 1));
        m_lastDate = dateBox("dtBitis", oneDay ? today : QDate(today.year(), 12, 31));
        const bool arrivals = look.criteria == Criteria::ArrivalDates;
        group(arrivals ? QStringLiteral("Başlangıç Tarihi") : QStringLiteral("Başlangıç"), m_firstDate);
        group(arrivals ? QStringLiteral("Bitiş Tarihi") : QStringLiteral("Bitiş"), m_lastDate);
    }
    // The day count runs from 1 to 3650 and starts at the list's default, for example 30 for idle
    // stock.
    if (look.criteria == Criteria::Days) {
        m_days = new QSpinBox(this);
        m_days->setObjectName(m_list == AnalysisList::HareketsizStok ? QStringLiteral("numGun")
                                                                     : QStringLiteral("spnGUN"));
        m_days->setRange(1, 3650);
        m_days->setValue(look.daysDefault);
        group(QString::fromUtf8(look.daysCaption), m_days);
    }
}

// Model chain: ResultModel, then ListCells for icons, then the Turkish sort and filter proxy. The
// grid, chart, totals and every row lookup go through the proxy.
void AnalysisListPage::buildGrids(QVBoxLayout* layout) {
    const ListLook look = lookOf(m_list);
    m_model = new core::db::ResultModel(listColumns(m_list), this);
    auto* cells = new ListCells(m_model->columns(), this);
    cells->setSourceModel(m_model);
    m_proxy = new core::db::TurkishSortFilterProxy(this);
    m_proxy->setSourceModel(cells);
    connect(m_filterEdit, &QLineEdit::textChanged, m_proxy, &core::db::TurkishSortFilterProxy::setFilterText);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QLatin1String(look.grid));
    m_grid->setModel(m_proxy);
    core::ui::GridLook gridLook;
    gridLook.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), gridLook);
    // the server's order stands until the user clicks a header
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_proxy->sort(-1);
    // Lets eventFilter catch Enter on the grid.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { activateCell(index.row(), index.column()); });

    // Each grid gets its own Excel export in its context menu. The actions are collected so that
    // setExportVisible can hide them all.
    const auto addExport = [this](QTableView* grid, const QString& name) {
        auto* action = new QAction(QStringLiteral("Excel'e Aktar"), grid);
        action->setObjectName(name);
        connect(action, &QAction::triggered, grid, [grid] { core::ui::SaveToExcel(grid); });
        grid->addAction(action);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_exports << action;
    };
    addExport(m_grid, QLatin1String(look.exportName));

    auto* masterColumn = new QWidget(this);
    auto* masterLayout = new QVBoxLayout(masterColumn);
    masterLayout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, masterColumn);
    split->addWidget(m_grid);
    if (look.detail) {
        // A hidden key column is added to the detail columns, so DetailRows can read the linking
        // field even when the detail list does not show it.
        QList<core::db::GridColumn> columns = listColumns(*look.detail);
        core::db::GridColumn key{QLatin1String(look.detailKey), QLatin1String(look.detailKey), 0};
        key.visible = false;
        columns.append(key);
        m_detailModel = new core::db::ResultModel(columns, this);
        m_detailRows = new DetailRows(m_detailModel, QLatin1String(look.detailKey), this);
        auto* detailCells = new ListCells(columns, this);
        detailCells->setSourceModel(m_detailRows);
        m_detailGrid = new QTableView(this);
        m_detailGrid->setObjectName(QLatin1String(look.grid) + QStringLiteral("Detay"));
        m_detailGrid->setModel(detailCells);
        core::ui::setUpReadOnlyGrid(m_detailGrid, columns, gridLook);
        auto* box = new QGroupBox(QStringLiteral("Stok Bilgileri"), this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(2, 2, 2, 2);
        boxLayout->addWidget(m_detailGrid);
        split->addWidget(box);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        addExport(m_detailGrid, QLatin1String(look.exportName) + QStringLiteral("Detay"));
        // Moving to another master row refilters the detail grid to that row's key.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { showDetailOfCurrent(); });
    }
    masterLayout->addWidget(split, 1);
    m_totals = new QLabel(masterColumn);
    m_totals->setObjectName(QStringLiteral("lblToplam"));
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    masterLayout->addWidget(m_totals);

    if (look.chartLabel) {
        // A chart field missing from the columns falls back to column 0.
        const auto columnOf = [this](const char* field) {
            const auto& columns = m_model->columns();
            for (int c = 0; c < columns.size(); ++c)
                if (columns[c].field == QLatin1String(field))
                    return c;
            return 0;
        };
        auto* row = new QSplitter(Qt::Horizontal, this);
        row->addWidget(masterColumn);
        // The chart reads the proxy, so its bars follow the user's filter and sort.
        m_chart = new AnalysisChart(m_proxy, columnOf(look.chartLabel), columnOf(look.chartValue), row);
        row->addWidget(m_chart);
        row->setStretchFactor(0, 3);
        row->setStretchFactor(1, 2);
        layout->addWidget(row, 1);
    } else {
        layout->addWidget(masterColumn, 1);
    }
    // The totals are refreshed on the same proxy changes the chart listens to, so both always
    // describe the same rows.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &AnalysisListPage::showTotals);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &AnalysisListPage::showTotals);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &AnalysisListPage::showTotals);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &AnalysisListPage::showTotals);
    showTotals();
}

// m_detailGrid is null for lists without a detail level, so it is skipped.
void AnalysisListPage::setExportVisible(bool visible) {
    for (QAction* action : m_exports)
        action->setVisible(visible);
    for (QTableView* grid : {m_grid, m_detailGrid})
        if (grid)
            grid->setContextMenuPolicy(visible ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

// Hides or shows the master grid's column for the field; an unknown field changes nothing.
void AnalysisListPage::setColumnVisible(const QString& field, bool visible) {
    const auto& columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            m_grid->setColumnHidden(c, !visible);
}

// Does nothing for lists without a salesman box or when no salesman source is given.
void AnalysisListPage::loadSalesmen() {
    if (!m_salesman || !m_context.salesmen)
        return;
    m_salesman->clear();
    for (const QString& code : m_context.salesmen())
        m_salesman->addItem(code, code);
    // No salesman is chosen after loading, so criteria() refuses until the user picks one.
    m_salesman->setCurrentIndex(-1);
}

// Returns no criteria when a scoped list has no salesman scope for the user, or when its salesman
// box has no choice. Otherwise it fills only the values whose boxes exist.
std::optional<ListCriteria> AnalysisListPage::criteria() {
    const ListLook look = lookOf(m_list);
    ListCriteria c;
    if (m_context.user)
        c.customer = m_context.user->CariKodu;
    if (look.salesmanScoped) {
        const auto scope = m_context.user ? salesmanScope(*m_context.user) : std::nullopt;
        if (!scope)
            return std::nullopt;
        c.salesman = *scope;
    }
    if (m_salesman) {
        if (m_salesman->currentIndex() < 0)
            return std::nullopt;
        // A chosen salesman in the box replaces the scope from the user.
        c.salesman = m_salesman->currentData();
    }
    if (m_startMonth) {
        c.startMonth = m_startMonth->currentData().toInt();
        c.endMonth = m_endMonth->currentData().toInt();
    }
    if (m_firstDate) {
        c.first = m_firstDate->date();
        c.last = m_lastDate->date();
    }
    if (m_days)
        c.days = m_days->value();
    return c;
}

// Returns true only when a result was loaded. It stops early, with false, when there is no
// database, when a login-bound list may not load yet, when the criteria are missing, when the
// request is refused, or when the database reports an error.
bool AnalysisListPage::btnGetirClick() {
    const ListLook look = lookOf(m_list);
    if (!m_context.db || (look.needsLogin && !m_context.mayLoad()))
        return false;
    const std::optional<ListCriteria> c = criteria();
    if (!c) {
        // a salesman without a code sees nothing rather than everybody's rows
        if (look.salesmanScoped) {
            // Only scoped lists are cleared, so a salesman without a scope does not keep seeing
            // rows loaded earlier.
            m_model->setResult({});
            if (m_detailModel)
                m_detailModel->setResult({});
        }
        return false;
    }
    const ListRequest request = listRequest(m_list, *c);
    if (!request.refusal.isEmpty()) {
        // The request builder can refuse criteria such as a bad span, with a message to show.
        core::ShowMessageDialog(request.refusal, core::MessageAttention);
        return false;
    }
    try {
        // If runList throws here, the earlier rows stay. If the detail read throws after this
        // line, the master already shows the new rows.
        m_model->setResult(runList(m_context.db(), request));
        if (m_detailModel) {
            // the lines are read only when there are rows to show them under
            m_detailModel->setResult(m_model->rowCount() > 0
                                         ? runList(m_context.db(), listRequest(*look.detail, *c))
                                         : core::db::ResultSet());
            if (m_model->rowCount() > 0)
                m_grid->setCurrentIndex(m_proxy->index(0, 1));
            // Also called directly, because an empty result or an unchanged current row fires no
            // signal and the detail key must still be updated.
            showDetailOfCurrent();
        }
        return true;
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return false;
    }
}

void AnalysisListPage::showDetailOfCurrent() {
    if (!m_detailRows)
        return;
    const QModelIndex current = m_grid->currentIndex();
    // With no current master row the key is empty, and the detail grid shows nothing.
    m_detailRows->setKey(current.isValid()
                             ? QVariant(field(current.row(), QLatin1String(lookOf(m_list).detailKey)))
                             : QVariant());
}

// Maps each visible row back to its model row, so totalsText adds only the filtered rows, in view
// order.
void AnalysisListPage::showTotals() {
    QList<int> rows;
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        rows << m_proxy->mapToSource(m_proxy->index(r, 0)).row();
    m_totals->setText(totalsText(m_list, *m_model, rows));
}

// Takes a row in view order and reads the named field from the matching model row, as text.
QString AnalysisListPage::field(int viewRow, const QString& name) const {
    const int source = m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
    return m_model->value(source, name).toString();
}

// Rows outside the view are ignored. Bonus lists open an invoice for the row; stock lists act on
// the clicked column.
void AnalysisListPage::activateCell(int viewRow, int column) {
    if (viewRow < 0 || viewRow >= m_proxy->rowCount())
        return;
    if (m_list == AnalysisList::PlsPrim || m_list == AnalysisList::TumPlsPrim) {
        // Whether a bonus row opens an invoice depends on its type and movement kind. Its date is
        // read from the first ten characters of TARIH as an ISO date.
        if (m_context.openInvoice && bonusRowOpensInvoice(m_list, field(viewRow, QStringLiteral("TIPI")),
                                                          field(viewRow, QStringLiteral("HAREKET_TURU"))))
            m_context.openInvoice(
                field(viewRow, QStringLiteral("BELGE_NO")), field(viewRow, QStringLiteral("CARI_KOD")),
                QDate::fromString(field(viewRow, QStringLiteral("TARIH")).left(10), Qt::ISODate),
                field(viewRow, QStringLiteral("CARI_ISIM")));
        return;
    }
    // The column number indexes the model's columns; it is checked against their count before the
    // field is looked up.
    if (!isStockList(m_list) || column < 0 || column >= m_model->columns().size())
        return;
    const QString code = field(viewRow, QStringLiteral("stok_kodu"));
    // The action depends on the list, the clicked column's field, and the row's picture and
    // equivalent counts.
    switch (stockRowAction(m_list, m_model->columns().at(column).field,
                           field(viewRow, QStringLiteral("IMG")).toInt(),
                           field(viewRow, QStringLiteral("muadil")).toInt())) {
    case StockRowAction::Nothing:
        return;
    case StockRowAction::Picture: {
        if (!m_context.db)
            return;
        std::optional<catalog::PictureSteps> steps;
        // For lists that step through pictures, the window gets callbacks to move along the grid.
        // The clicked row is made current first, so stepping starts from it.
        if (picturesStepThroughList(m_list)) {
            steps = catalog::PictureSteps{
                [this] { return m_proxy->rowCount(); }, [this] { return m_grid->currentIndex().row(); },
                [this](int row) { m_grid->setCurrentIndex(m_proxy->index(row, 1)); },
                [this](int row) { return field(row, QStringLiteral("stok_kodu")); },
                [this](int row) { return field(row, QStringLiteral("stok_adi")); }};
            m_grid->setCurrentIndex(m_proxy->index(viewRow, 1));
        }
        catalog::ui::TfrmResim window(m_context.db(), code, field(viewRow, QStringLiteral("stok_adi")), steps,
                                      this);
        // Runs as a modal dialog; the page waits here until the picture window closes.
        window.exec();
        return;
    }
    case StockRowAction::Equivalents:
        if (m_context.openEquivalents)
            m_context.openEquivalents(field(viewRow, QStringLiteral("muadil_kod")));
        return;
    case StockRowAction::AddToBasket:
        if (m_context.addToBasket)
            m_context.addToBasket(code, QString::fromLatin1(kBasketSource));
        return;
    }
}

// On three stock lists, Enter adds the current row's stock to the basket. It returns true there
// even when nothing is added, so the key is still used up.
bool AnalysisListPage::enterOnGrid() {
    if (m_list != AnalysisList::BugunGiren && m_list != AnalysisList::HareketsizStok &&
        m_list != AnalysisList::FiyatiDegisen)
        return false;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || !m_context.addToBasket)
        return true;
    m_context.addToBasket(field(current.row(), QStringLiteral("stok_kodu")),
                          QString::fromLatin1(kBasketSource));
    return true;
}

bool AnalysisListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // For every other list, or any other key, the event goes on to the grid as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterOnGrid())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace finance::ui
