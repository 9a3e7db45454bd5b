/*
 * Builds the customer side panel: three mutually exclusive filter buttons, a search box with its
 * button, and a list view that paints each row of a five-column ResultModel as a card. A filter
 * button or the search action sets m_filter and reruns the query through
 * login::RefreshCustomerPanel. The query takes the connection, restrictions, day count and
 * database name from the Source callbacks at that moment, plus the trimmed search text, and its
 * result replaces the model's rows. A double click on a card emits customerChosen with that row's
 * CARI_KOD value.
 */
#include "customerpanel.h"

#include "core/db/resultset.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace login::ui {
namespace {

// Used both as the card's width hint and, plus 30, as the panel's fixed width.
constexpr int kCardWidth = 230;
constexpr int kRowHeight = 18;
// Indexed by card row, which is also the model column shown on that row.
const char* const kCaptions[] = {"Cari Kod", "Cari İsim", "Koşul Kodu", "Bakiye", "Vadesi Geçmiş"};

// Paints one customer as a card: a caption column and a value column, five rows.
class CardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every card has the same size: 5 rows of 18 px plus 12 gives 102 px high, 230 wide. This
    // matches setUniformItemSizes on the view.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kCardWidth, kRowHeight * 5 + 12};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // Leaves a 3 px margin on each side, so neighbouring cards show a gap between their
        // borders.
        const QRect card = option.rect.adjusted(3, 3, -3, -3);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(QColor(150, 160, 170));
        painter->setBrush(selected ? QColor(255, 226, 170) : QColor(Qt::white));
        painter->drawRoundedRect(card, 4, 4);
        const QAbstractItemModel* model = index.model();
        for (int row = 0; row < 5; ++row) {
            // Rows start 6 px in and 3 px below the card's top, one kRowHeight apart; row 2 starts
            // at card.top() + 39.
            const QRect line(card.left() + 6, card.top() + 3 + row * kRowHeight, card.width() - 12,
                             kRowHeight);
            painter->setPen(QColor(90, 100, 110));
            // The caption gets only the first 86 px of the line; the right edge is pulled in by
            // width minus 86.
            painter->drawText(line.adjusted(0, 0, -(line.width() - 86), 0), Qt::AlignVCenter | Qt::AlignLeft,
                              QString::fromUtf8(kCaptions[row]));
            QFont font = painter->font();
            font.setBold(row < 2);
            painter->setFont(font);
            // The overdue row turns red when its raw numeric value (EditRole, not the formatted
            // text) is at least 0.005. So 0.004 stays black and 0.01 is red.
            painter->setPen(row == 4 && model->index(index.row(), 4).data(Qt::EditRole).toDouble() >= 0.005
                                ? QColor(200, 40, 40)
                                : QColor(Qt::black));
            const QString value = model->index(index.row(), row).data(Qt::DisplayRole).toString();
            // Values start at 88 px, just past the caption area. Amounts (rows 3 and 4) are
            // right-aligned, and anything too long is cut with an ellipsis on the right.
            painter->drawText(line.adjusted(88, 0, 0, 0),
                              Qt::AlignVCenter | (row >= 3 ? Qt::AlignRight : Qt::AlignLeft),
                              painter->fontMetrics().elidedText(value, Qt::ElideRight, line.width() - 88));
            // The font is read back from the painter at the top of each row. Without this reset,
            // the bold from rows 0 and 1 would carry into the next caption.
            font.setBold(false);
            painter->setFont(font);
        }
        // Undoes the pen, brush and font changes so the next item starts from the view's painter
        // state.
        painter->restore();
    }
};

QToolButton* filterButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setCheckable(true);
    // Auto-exclusive checkable siblings act like radio buttons: checking one unchecks the other
    // two.
    button->setAutoExclusive(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(60);
    return button;
}

} // namespace

// Column order here must match kCaptions, because the delegate reads columns 0 to 4 by position.
// For example, column 4 (GECIKME) is both the fifth card row and the one tested for red.
CustomerPanel::CustomerPanel(Source source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_model(
          {{QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod")},
           {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim")},
           {QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu")},
           {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 100, QStringLiteral(",0.00;-,0.00")},
           {QStringLiteral("GECIKME"), QStringLiteral("Vadesi Geçmiş"), 100, QStringLiteral(",0.00;-,0.00")}},
          this) {
    setObjectName(QStringLiteral("pnlCari"));
    setFixedWidth(kCardWidth + 30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout;
    auto* all = filterButton(QStringLiteral("btnTumCari"), QStringLiteral("Tümü"), this);
    auto* basket = filterButton(QStringLiteral("btnSepetCari"), QStringLiteral("Sepet"), this);
    auto* online = filterButton(QStringLiteral("btnOnlineCari"), QStringLiteral("Online"), this);
    // Matches m_filter's default. The constructor runs no query, so the list stays empty until a
    // button is clicked or RefreshCustomerPanel is called.
    all->setChecked(true);
    for (auto* button : {all, basket, online})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    auto* searchRow = new QHBoxLayout;
    m_edtSepetCari = new QLineEdit(this);
    m_edtSepetCari->setObjectName(QStringLiteral("edtSepetCari"));
    m_edtSepetCari->setPlaceholderText(QStringLiteral("Cari kodu veya adı"));
    auto* search = new QToolButton(this);
    search->setObjectName(QStringLiteral("btnAraCari"));
    search->setText(QStringLiteral("Ara"));
    searchRow->addWidget(m_edtSepetCari, 1);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);
    m_cvPersons = new QListView(this);
    m_cvPersons->setObjectName(QStringLiteral("cvPersons"));
    m_cvPersons->setModel(&m_model);
    m_cvPersons->setItemDelegate(new CardDelegate(m_cvPersons));
    m_cvPersons->setUniformItemSizes(true);
    m_cvPersons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cvPersons->setSpacing(1);
    layout->addWidget(m_cvPersons, 1);

    connect(all, &QToolButton::clicked, this, [this] { setFilter(PanelFilter::Tumu); });
    connect(basket, &QToolButton::clicked, this, [this] { setFilter(PanelFilter::Sepet); });
    connect(online, &QToolButton::clicked, this, [this] { setFilter(PanelFilter::Online); });
    // Empty or blank search text does nothing, leaving the filter and list as they were.
    auto ara = [this] {
        if (!m_edtSepetCari->text().trimmed().isEmpty())
            setFilter(PanelFilter::Ara);
    };
    connect(search, &QToolButton::clicked, this, ara);
    connect(m_edtSepetCari, &QLineEdit::returnPressed, this, ara);
    // A row whose code is empty emits nothing.
    connect(m_cvPersons, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString code = m_model.value(index.row(), QStringLiteral("CARI_KOD")).toString();
        if (!code.isEmpty())
            Q_EMIT customerChosen(code);
    });
}

void CustomerPanel::setFilter(PanelFilter filter) {
    m_filter = filter;
    // Re-clicking the checked button still reruns the query, so it also serves as a refresh.
    RefreshCustomerPanel();
}

void CustomerPanel::RefreshCustomerPanel() {
    // The Source callbacks are called on every refresh, so connection or setting changes are
    // picked up without rebuilding the panel. The search text is passed whatever the filter.
    m_model.setResult(login::RefreshCustomerPanel(m_source.db(), m_filter, m_edtSepetCari->text().trimmed(),
                                                  m_source.restrictions(), m_source.vadeDays(),
                                                  m_source.database()));
}

} // namespace login::ui
