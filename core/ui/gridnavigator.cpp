/*
 * Builds the bar under a read-only table whose rows come through a TurkishSortFilterProxy: four
 * move buttons, two bookmark buttons, a filter box and a row count. Moves go through moveTo on
 * proxy rows, while the bookmark stores the key of a source row, so it can be found again after
 * sorting or filtering. The grid's currentRowChanged signal, filter changes and bookmark changes
 * call update, which enables the buttons and writes the count.
 */
#include "gridnavigator.h"

#include "core/db/turkishsortfilterproxy.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace core::ui {

namespace {

const char* const kStyleSheet = R"(
QWidget#pnlNavigator { background: rgb(236,233,227); border-top: 1px solid rgb(214,210,202); }
QWidget#pnlNavigator QToolButton { min-width: 26px; padding: 2px 6px; }
QLineEdit#edtFiltre { border: 1px solid rgb(190,186,178); border-radius: 2px; padding: 1px 4px; background: white; }
)";

QToolButton* navButton(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // With no focus, a click leaves the keyboard focus in the grid or the filter box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

GridNavigator::GridNavigator(QTableView* grid, core::db::TurkishSortFilterProxy* filter, RowKey key,
                             QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_filter(filter)
    , m_key(std::move(key)) {
    setObjectName(QStringLiteral("pnlNavigator"));
    // A plain QWidget paints a style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    auto* nav = new QHBoxLayout(this);
    nav->setContentsMargins(4, 3, 6, 3);
    nav->setSpacing(2);
    m_first = navButton(QStringLiteral("navIlk"), QStringLiteral("|◀"), QStringLiteral("İlk kayıt"), this);
    m_prior =
        navButton(QStringLiteral("navOnceki"), QStringLiteral("◀"), QStringLiteral("Önceki kayıt"), this);
    m_next =
        navButton(QStringLiteral("navSonraki"), QStringLiteral("▶"), QStringLiteral("Sonraki kayıt"), this);
    m_last = navButton(QStringLiteral("navSon"), QStringLiteral("▶|"), QStringLiteral("Son kayıt"), this);
    m_bookmarkSet = navButton(QStringLiteral("navIsaretKoy"), QStringLiteral("İşaretle"),
                              QStringLiteral("Bu kaydı işaretle"), this);
    m_bookmarkGo = navButton(QStringLiteral("navIsaretGit"), QStringLiteral("İşarete Git"),
                             QStringLiteral("İşaretli kayda git"), this);
    connect(m_first, &QToolButton::clicked, this, &GridNavigator::first);
    connect(m_prior, &QToolButton::clicked, this, &GridNavigator::prior);
    connect(m_next, &QToolButton::clicked, this, &GridNavigator::next);
    connect(m_last, &QToolButton::clicked, this, &GridNavigator::last);
    connect(m_bookmarkSet, &QToolButton::clicked, this, &GridNavigator::setBookmark);
    connect(m_bookmarkGo, &QToolButton::clicked, this, &GridNavigator::goToBookmark);
    for (QToolButton* button : {m_first, m_prior, m_next, m_last})
        nav->addWidget(button);
    nav->addSpacing(10);
    nav->addWidget(m_bookmarkSet);
    nav->addWidget(m_bookmarkGo);
    nav->addSpacing(14);
    auto* filterLabel = new QLabel(QStringLiteral("Süz:"), this);
    nav->addWidget(filterLabel);
    m_filterBox = new QLineEdit(this);
    m_filterBox->setObjectName(QStringLiteral("edtFiltre"));
    m_filterBox->setClearButtonEnabled(true);
    m_filterBox->setPlaceholderText(QStringLiteral("Satırlarda ara"));
    m_filterBox->setFixedWidth(200);
    filterLabel->setBuddy(m_filterBox);
    connect(m_filterBox, &QLineEdit::textChanged, this, &GridNavigator::setFilterText);
    nav->addWidget(m_filterBox);
    nav->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblKayitSayisi"));
    nav->addWidget(m_count);

    // The grid must already have its model here; a later setModel replaces the selection model and
    // leaves this connection on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GridNavigator::update);
    update();
}

void GridNavigator::moveTo(int row) {
    const int rows = m_filter->rowCount();
    if (rows == 0)
        return;
    // Out-of-range rows are clamped: with 5 rows, 7 becomes 4 and -1 becomes 0. The current column
    // is kept, or column 0 when nothing is current.
    const int target = std::clamp(row, 0, rows - 1);
    const int column = std::max(0, m_grid->currentIndex().column());
    const QModelIndex index = m_filter->index(target, column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void GridNavigator::first() {
    moveTo(0);
}

void GridNavigator::prior() {
    // At the top row the target -1 clamps back to 0. With no current row, both prior and next go
    // to the first row.
    moveTo(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() - 1 : 0);
}

void GridNavigator::next() {
    moveTo(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0);
}

void GridNavigator::last() {
    // With no rows this passes -1, which moveTo ignores.
    moveTo(m_filter->rowCount() - 1);
}

void GridNavigator::setBookmark() {
    const QModelIndex current = m_grid->currentIndex();
    // The key is taken for the source row, so sorting or filtering the proxy does not change what
    // is bookmarked. With no current row the bookmark is cleared.
    m_bookmark = current.isValid() ? m_key(m_filter->mapToSource(current).row()) : QString();
    update();
}

bool GridNavigator::goToBookmark() {
    if (m_bookmark.isEmpty())
        return false;
    // This searches the listed rows in order and stops at the first row with the key. A bookmarked
    // row hidden by the filter is not found.
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        if (m_key(m_filter->mapToSource(m_filter->index(row, 0)).row()) == m_bookmark) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void GridNavigator::setFilterText(const QString& text) {
    // The comparison ends the round trip, because the repeated call finds the box already holding
    // the text.
    if (m_filterBox->text() != text)
        m_filterBox->setText(text); // comes back here through textChanged
    m_filter->setFilterText(text);
    refreshed();
}

void GridNavigator::refreshed() {
    // After a refresh or a filter change with no current row, the first listed row becomes
    // current.
    if (!m_grid->currentIndex().isValid() && m_filter->rowCount() > 0)
        moveTo(0);
    update();
}

void GridNavigator::update() {
    const int rows = m_filter->rowCount();
    // The total counts the source model's rows, so a filtered list shows "shown / total".
    const int total = m_filter->sourceModel() ? m_filter->sourceModel()->rowCount() : rows;
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // Row -1 means no current row; then first, next and last are enabled but prior is not. With 3
    // rows at row 2, first and prior are on and next and last are off.
    m_first->setEnabled(rows > 0 && row != 0);
    m_prior->setEnabled(rows > 0 && row > 0);
    m_next->setEnabled(rows > 0 && row < rows - 1);
    m_last->setEnabled(rows > 0 && row != rows - 1);
    m_bookmarkSet->setEnabled(row >= 0);
    m_bookmarkGo->setEnabled(!m_bookmark.isEmpty());
    // For example "40 kayıt" without a filter, and "12 / 40 kayıt" when the filter shows 12 of 40
    // rows.
    m_count->setText(rows == total ? QStringLiteral("%1 kayıt").arg(rows)
                                   : QStringLiteral("%1 / %2 kayıt").arg(rows).arg(total));
}

} // namespace core::ui
