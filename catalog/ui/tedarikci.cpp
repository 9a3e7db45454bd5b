/*
 * Shows the stock brands as cards in a wrapping icon-mode list and keeps the one clicked. The
 * brands are read on the first show or by refresh, and the first becomes current. An event filter
 * on the list turns printable key presses into a jump to the first brand starting with that
 * character. A click stores the card's text and accepts; İptal clears it and rejects.
 */
#include "tedarikci.h"

#include "catalog/stockbrands.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

// Each grid cell is the card size plus the gap, so neighbouring cards sit 6 px apart.
constexpr int kCardWidth = 120;
constexpr int kCardHeight = 34;
constexpr int kCardGap = 6;

// A brand as a card: a rounded box with the name centred, highlighted when current or under the mouse.
class BrandCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kCardWidth, kCardHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Insetting by 1.5 px keeps the 1-pixel antialiased outline inside the cell.
        const QRectF box = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool current = option.state & QStyle::State_Selected;
        const bool hover = option.state & QStyle::State_MouseOver;
        QColor fill = current ? QColor(255, 214, 140) : hover ? QColor(255, 244, 220) : QColor(250, 249, 246);
        QColor edge = current ? QColor(214, 140, 20) : QColor(200, 196, 188);
        painter->setPen(QPen(edge, 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 4, 4);
        QFont font = option.font;
        font.setBold(current);
        painter->setFont(font);
        painter->setPen(QColor(40, 40, 40));
        // Long names are cut with an ellipsis so they fit the box minus 8 px of padding.
        const QString text =
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, int(box.width()) - 8);
        painter->drawText(box, Qt::AlignCenter, text);
        painter->restore();
    }
};

} // namespace

TfrmTedarikci::TfrmTedarikci(QSqlDatabase db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(std::move(db))
    , m_model(new QStringListModel(this)) {
    setObjectName(QStringLiteral("TfrmTedarikci"));
    setWindowTitle(QStringLiteral("Tedarikçi Listesi"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_cards = new QListView(this);
    m_cards->setObjectName(QStringLiteral("lvTedarikci"));
    m_cards->setModel(m_model);
    m_cards->setItemDelegate(new BrandCardDelegate(m_cards));
    m_cards->setViewMode(QListView::IconMode);
    m_cards->setFlow(QListView::LeftToRight);
    m_cards->setWrapping(true);
    m_cards->setResizeMode(QListView::Adjust);
    // Static movement stops cards from being dragged around.
    m_cards->setMovement(QListView::Static);
    m_cards->setUniformItemSizes(true);
    m_cards->setGridSize(QSize(kCardWidth + kCardGap, kCardHeight + kCardGap));
    m_cards->setSpacing(0);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse tracking makes the view report hover state, which the delegate uses for its hover
    // fill.
    m_cards->setMouseTracking(true);
    m_cards->setStyleSheet(QStringLiteral("QListView#lvTedarikci { background: white; border: none; }"));
    m_cards->installEventFilter(this);
    // A single click chooses a brand; there is no separate confirm step.
    connect(m_cards, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_chosen = index.data().toString();
        accept();
    });
    outer->addWidget(m_cards, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(QStringLiteral(
        "QWidget#pnlBottom { background: rgb(236,233,227); border-top: 1px solid rgb(214,210,202); }"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch(1);
    m_btnIptal =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/vazgec.svg")), QStringLiteral("İptal"), bottom);
    m_btnIptal->setObjectName(QStringLiteral("btnIptal"));
    m_btnIptal->setMinimumWidth(90);
    // Neither default nor auto-default, so Enter does not press İptal.
    m_btnIptal->setAutoDefault(false);
    m_btnIptal->setFocusPolicy(Qt::NoFocus); // keys belong to the cards
    connect(m_btnIptal, &QPushButton::clicked, this, [this] {
        m_chosen.clear();
        reject();
    });
    buttons->addWidget(m_btnIptal);
    outer->addWidget(bottom);

    // The width fits five grid cells plus 24 px: 5 × 126 + 24 = 654.
    resize(5 * (kCardWidth + kCardGap) + 24, 420);
}

QStringList TfrmTedarikci::brands() const {
    return m_model->stringList();
}

// m_loaded is set even when no brands come back, so the show handler does not read again.
void TfrmTedarikci::refresh() {
    const QStringList names = readStockBrands(m_db);
    m_model->setStringList(names);
    m_loaded = true;
    if (!names.isEmpty())
        m_cards->setCurrentIndex(m_model->index(0));
}

bool TfrmTedarikci::locate(const QString& prefix) {
    // A negative row means no brand starts with the prefix; the current card then stays.
    const int row = firstBrandStartingWith(m_model->stringList(), prefix);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row);
    m_cards->setCurrentIndex(index);
    m_cards->scrollTo(index);
    return true;
}

void TfrmTedarikci::showEvent(QShowEvent* event) {
    // Loads before the base show, then gives the cards focus so typed keys reach the filter.
    if (!m_loaded)
        refresh();
    m_cards->setFocus();
    QDialog::showEvent(event);
}

bool TfrmTedarikci::eventFilter(QObject* watched, QEvent* event) {
    // Only key events on the card list are examined; everything else goes to the base filter.
    if (watched == m_cards && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A printable, non-space character without Ctrl or Alt is taken over. The press is
        // swallowed so the list's own keyboard search never runs, and the jump happens on release.
        // Space, control keys and shortcuts pass through unchanged.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The list's own type-ahead is replaced: a released key locates by its character.
            if (event->type() == QEvent::KeyRelease)
                locate(text.left(1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace catalog::ui
