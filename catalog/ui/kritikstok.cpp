#include "kritikstok.h"

#include "core/db/call.h"
#include "core/db/turkishtext.h"
#include "core/ui/excel.h"

#include <QAction>
#include <QStyle>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog::ui {

namespace {

const QString kQuantity = QStringLiteral(",0.;-,0.");
const QString kPrice = QStringLiteral(",0.00;-,0.00");

QList<core::db::GridColumn> reportColumns() {
    auto column = [](const char* field, const char* header, int width, const QString& format = {}) {
        core::db::GridColumn c;
        c.field = QString::fromLatin1(field);
        c.header = QString::fromUtf8(header);
        c.width = width;
        c.format = format;
        return c;
    };
    return {
        column("stok_kodu", "Stok Kodu", 110),
        column("stok_adi", "Stok Adı", 230),
        column("URETICI_KODU", "Üretici Kodu", 100),
        column("marka", "Marka", 90),
        column("KOD_2", "Kod 2", 70),
        column("KOD_3", "Kod 3", 70),
        column("GIRIS_MIK", "Giriş Mik.", 70, kQuantity),
        column("CIKIS_MIK", "Çıkış Mik.", 70, kQuantity),
        column("STOK_BAKIYE", "Stok Bakiye", 75, kQuantity),
        column("asgari_stok", "Asgari Miktar", 85, kQuantity),
        column("AZAMI_STOK", "Azami Miktar", 85, kQuantity),
        column("STOK_MUSSIPMIK", "Müşteri Sipariş", 95, kQuantity),
        column("stok_satsipmik", "Satıcı Sipariş", 90, kQuantity),
        column("SATIS_FIAT1", "Liste Fiyatı", 85, kPrice),
        column("SATIS_FIAT2", "Kampanya Fiyat", 95, kPrice),
        column("ALIS_FIAT1", "Alış Fiyatı 1", 85, kPrice),
        column("ALIS_FIAT2", "Alış Fiyatı 2", 85, kPrice),
    };
}

const char* const kStyleSheet = R"(
QWidget#pnlKritikUst, QWidget#pnlNavigator { background: rgb(236,233,227); }
QWidget#pnlKritikUst { border-bottom: 1px solid rgb(214,210,202); }
QWidget#pnlNavigator { border-top: 1px solid rgb(214,210,202); }
QTableView#grdKritikStok { gridline-color: rgb(225,222,216); selection-background-color: rgb(255,214,140);
                           selection-color: black; alternate-background-color: rgb(250,249,246); border: none; }
QTableView#grdKritikStok QHeaderView::section { background: rgb(236,233,227); border: none;
                           border-right: 1px solid rgb(214,210,202); border-bottom: 1px solid rgb(200,196,188);
                           padding: 0 4px; font-weight: 600; }
QWidget#pnlNavigator QToolButton { min-width: 26px; padding: 2px 6px; }
QLineEdit#edtFiltre { border: 1px solid rgb(190,186,178); border-radius: 2px; padding: 1px 4px; background: white; }
)";

QToolButton* navButton(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void TurkishTextFilter::setText(const QString& text) {
    const QString upper = core::db::turkish::toUpper(text.trimmed());
    if (upper == m_text)
        return;
    m_text = upper;
    invalidateFilter();
}

bool TurkishTextFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_text.isEmpty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    for (int column = 0; column < source->columnCount(sourceParent); ++column) {
        const QString shown = source->index(sourceRow, column, sourceParent).data().toString();
        if (core::db::turkish::toUpper(shown).contains(m_text))
            return true;
    }
    return false;
}

KritikStokRaporu::KritikStokRaporu(QSqlDatabase db, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_model(new core::db::ResultModel(reportColumns(), this))
    , m_filter(new TurkishTextFilter(this)) {
    setObjectName(QStringLiteral("tabKritikStok"));
    setWindowTitle(QStringLiteral("Kritik Stok Raporu"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));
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
    m_grid->setModel(m_filter);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setFixedHeight(25);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every caption fits its column (the header is bold).
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    const QFontMetrics captionMetrics(headerFont);
    for (int column = 0; column < m_model->columns().size(); ++column) {
        const core::db::GridColumn& gridColumn = m_model->columns().at(column);
        m_grid->setColumnWidth(
            column, std::max(gridColumn.width, captionMetrics.horizontalAdvance(gridColumn.header) + 16));
    }
    auto* exportAction = new QAction(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")),
                                     QStringLiteral("Excel'e Aktar"), m_grid);
    exportAction->setObjectName(QStringLiteral("mnExcel"));
    connect(exportAction, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
    m_grid->addAction(exportAction);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    outer->addWidget(m_grid, 1);

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("pnlNavigator"));
    navigator->setAttribute(Qt::WA_StyledBackground);
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(4, 3, 6, 3);
    nav->setSpacing(2);
    m_first =
        navButton(QStringLiteral("navIlk"), QStringLiteral("|◀"), QStringLiteral("İlk kayıt"), navigator);
    m_prior = navButton(QStringLiteral("navOnceki"), QStringLiteral("◀"), QStringLiteral("Önceki kayıt"),
                        navigator);
    m_next = navButton(QStringLiteral("navSonraki"), QStringLiteral("▶"), QStringLiteral("Sonraki kayıt"),
                       navigator);
    m_last =
        navButton(QStringLiteral("navSon"), QStringLiteral("▶|"), QStringLiteral("Son kayıt"), navigator);
    m_bookmarkSet = navButton(QStringLiteral("navIsaretKoy"), QStringLiteral("İşaretle"),
                              QStringLiteral("Bu kaydı işaretle"), navigator);
    m_bookmarkGo = navButton(QStringLiteral("navIsaretGit"), QStringLiteral("İşarete Git"),
                             QStringLiteral("İşaretli kayda git"), navigator);
    connect(m_first, &QToolButton::clicked, this, &KritikStokRaporu::first);
    connect(m_prior, &QToolButton::clicked, this, &KritikStokRaporu::prior);
    connect(m_next, &QToolButton::clicked, this, &KritikStokRaporu::next);
    connect(m_last, &QToolButton::clicked, this, &KritikStokRaporu::last);
    connect(m_bookmarkSet, &QToolButton::clicked, this, &KritikStokRaporu::setBookmark);
    connect(m_bookmarkGo, &QToolButton::clicked, this, &KritikStokRaporu::goToBookmark);
    for (QToolButton* button : {m_first, m_prior, m_next, m_last})
        nav->addWidget(button);
    nav->addSpacing(10);
    nav->addWidget(m_bookmarkSet);
    nav->addWidget(m_bookmarkGo);
    nav->addSpacing(14);
    auto* filterLabel = new QLabel(QStringLiteral("Süz:"), navigator);
    nav->addWidget(filterLabel);
    m_filterBox = new QLineEdit(navigator);
    m_filterBox->setObjectName(QStringLiteral("edtFiltre"));
    m_filterBox->setClearButtonEnabled(true);
    m_filterBox->setPlaceholderText(QStringLiteral("Satırlarda ara"));
    m_filterBox->setFixedWidth(200);
    filterLabel->setBuddy(m_filterBox);
    connect(m_filterBox, &QLineEdit::textChanged, this, &KritikStokRaporu::setFilterText);
    nav->addWidget(m_filterBox);
    nav->addStretch(1);
    m_count = new QLabel(navigator);
    m_count->setObjectName(QStringLiteral("lblKayitSayisi"));
    nav->addWidget(m_count);
    outer->addWidget(navigator);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &KritikStokRaporu::updateNavigator);
    updateNavigator();
}

void KritikStokRaporu::btnKritikStokClick() {
    core::db::Call call(m_db, QStringLiteral("EXEC ap_KritikStok"));
    call.open();
    m_model->setResult(call.takeResult());
    if (m_filter->rowCount() > 0)
        moveTo(0);
    updateNavigator();
}

QString KritikStokRaporu::currentStockCode() const {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->value(m_filter->mapToSource(current).row(), QStringLiteral("stok_kodu")).toString();
}

void KritikStokRaporu::moveTo(int row) {
    const int rows = m_filter->rowCount();
    if (rows == 0)
        return;
    const int target = std::clamp(row, 0, rows - 1);
    const int column = std::max(0, m_grid->currentIndex().column());
    const QModelIndex index = m_filter->index(target, column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void KritikStokRaporu::first() {
    moveTo(0);
}

void KritikStokRaporu::prior() {
    moveTo(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() - 1 : 0);
}

void KritikStokRaporu::next() {
    moveTo(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0);
}

void KritikStokRaporu::last() {
    moveTo(m_filter->rowCount() - 1);
}

void KritikStokRaporu::setBookmark() {
    m_bookmark = currentStockCode();
    updateNavigator();
}

bool KritikStokRaporu::goToBookmark() {
    if (m_bookmark.isEmpty())
        return false;
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
        if (m_model->value(source, QStringLiteral("stok_kodu")).toString() == m_bookmark) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void KritikStokRaporu::setFilterText(const QString& text) {
    if (m_filterBox->text() != text)
        m_filterBox->setText(text); // comes back here through textChanged
    m_filter->setText(text);
    if (!m_grid->currentIndex().isValid() && m_filter->rowCount() > 0)
        moveTo(0);
    updateNavigator();
}

void KritikStokRaporu::updateNavigator() {
    const int rows = m_filter->rowCount();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    m_first->setEnabled(rows > 0 && row != 0);
    m_prior->setEnabled(rows > 0 && row > 0);
    m_next->setEnabled(rows > 0 && row < rows - 1);
    m_last->setEnabled(rows > 0 && row != rows - 1);
    m_bookmarkSet->setEnabled(row >= 0);
    m_bookmarkGo->setEnabled(!m_bookmark.isEmpty());
    m_count->setText(rows == m_model->rowCount()
                         ? QStringLiteral("%1 kayıt").arg(rows)
                         : QStringLiteral("%1 / %2 kayıt").arg(rows).arg(m_model->rowCount()));
}

} // namespace catalog::ui
