#include "kritikstok.h"

#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QStyle>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog::ui {

namespace {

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

KritikStokRaporu::KritikStokRaporu(QSqlDatabase db, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_model(new catalog::CriticalStockReport(this))
    , m_filter(new core::db::TurkishSortFilterProxy(this)) {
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
    core::ui::GridLook look;
    look.rowHeight = 22;
    look.headerHeight = 25;
    look.headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    look.rowIndicator = false;
    look.stretchLastColumn = false;
    look.widenToCaptions = true; // every caption fits its column
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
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
    m_model->refresh(m_db);
    if (m_filter->rowCount() > 0)
        moveTo(0);
    updateNavigator();
}

QString KritikStokRaporu::currentStockCode() const {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->stockCode(m_filter->mapToSource(current).row());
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
        if (m_model->stockCode(source) == m_bookmark) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void KritikStokRaporu::setFilterText(const QString& text) {
    if (m_filterBox->text() != text)
        m_filterBox->setText(text); // comes back here through textChanged
    m_filter->setFilterText(text);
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
