/*
 * Builds the banner strip, made of two pictures, a filler and two arrow buttons, and the footer
 * strip, made of one picture and two arrows. BannerSet ties these widgets to BannerRotation
 * objects. start shows or hides each strip from its flag and, for each shown picture, makes a
 * rotation with its own BannerView and routes the picture's double-click to activate with the
 * shared actions. The banner arrows step left and right together, while the footer arrows step
 * only the footer. stop halts whichever rotations were started.
 */
#include "banners.h"

#include "bannerpicture.h"
#include "bannerview.h"

#include "core/properties.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace content::ui {
namespace {

// Sizes in pixels; the filler takes what the two banners leave of the area width, 948 − 2 × 345 =
// 258.
constexpr int kBannerWidth = 345;
constexpr int kBannerHeight = 152;
constexpr int kAreaWidth = 948;
constexpr int kFooterHeight = 54;

// The filler beside the two banners: a quiet surface in the program's colours.
class BannerFiller : public QWidget {
public:
    explicit BannerFiller(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("imgBannerDolgu"));
        setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0xe9, 0xef, 0xf7));
        g.setColorAt(1, QColor(0xd3, 0xde, 0xee));
        p.fillRect(rect(), g);
    }
};

QToolButton* arrow(QWidget* parent, const QString& name, const QString& hint, Qt::ArrowType type) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setArrowType(type);
    button->setFixedSize(30, 30);
    button->setAutoRaise(true);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(255,255,255,170); border-radius: 15px; }"
                       "QToolButton:hover { background: rgba(255,255,255,230); }"));
    return button;
}

} // namespace

TBannerArea::TBannerArea(QWidget* parent)
    : QWidget(parent)
    , m_left(new BannerPicture(QStringLiteral("imgLeftBanner"), this))
    , m_right(new BannerPicture(QStringLiteral("imgRightBanner"), this))
    , m_filler(new BannerFiller(this))
    , m_next(arrow(this, QStringLiteral("btnNext"), QStringLiteral("İleri"), Qt::RightArrow))
    , m_prior(arrow(this, QStringLiteral("btnPrior"), QStringLiteral("Geri"), Qt::LeftArrow)) {
    setObjectName(QStringLiteral("pnlBanner"));
    // The strip never grows past 948×152, and its height is fixed whatever room the layout offers.
    setMaximumSize(kAreaWidth, kBannerHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The stretch factors 345:345:258 keep the three parts in the proportions of the full-size
    // layout when the strip is narrower.
    row->addWidget(m_left, kBannerWidth);
    row->addWidget(m_right, kBannerWidth);
    row->addWidget(m_filler, kAreaWidth - 2 * kBannerWidth);
}

QSize TBannerArea::sizeHint() const {
    return {kAreaWidth, kBannerHeight};
}

QSize TBannerArea::minimumSizeHint() const {
    // The search criteria come first; the banners take the room that is left.
    return {0, kBannerHeight};
}

// The arrows are not in the layout, so they are placed by hand on every resize.
void TBannerArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A place too narrow for a readable picture shows none rather than a sliver.
    const bool pictures = width() >= kBannerWidth / 2;
    for (QWidget* part : {static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right), m_filler})
        part->setVisible(pictures);
    // The arrows sit at the right end of a wide enough place.
    const bool room = width() >= 250;
    m_next->setVisible(room);
    m_prior->setVisible(room);
    // The next arrow sits 40 pixels from the right edge and the prior arrow 72, both 36 pixels
    // above the bottom. Raising keeps them above the pictures they overlap.
    m_next->move(width() - 40, height() - 36);
    m_prior->move(width() - 64 - 8, height() - 36);
    m_next->raise();
    m_prior->raise();
}

TFooterPanel::TFooterPanel(QWidget* parent)
    : QWidget(parent)
    , m_picture(new BannerPicture(QStringLiteral("imgFooter"), this))
    , m_prior(arrow(this, QStringLiteral("btnFooterPrior"), QStringLiteral("Geri"), Qt::LeftArrow))
    , m_next(arrow(this, QStringLiteral("btnFooterNext"), QStringLiteral("İleri"), Qt::RightArrow)) {
    setObjectName(QStringLiteral("pnlFooter"));
    setFixedHeight(kFooterHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}

void TFooterPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centres the 30-pixel arrows vertically: on the 54-pixel footer the top is (54 − 30) / 2 =
    // 12.
    const int top = (height() - 30) / 2;
    m_prior->move(width() - 64 - 8, top);
    m_next->move(width() - 40, top);
    m_prior->raise();
    m_next->raise();
}

BannerSet::BannerSet(TBannerArea& area, TFooterPanel& footer, BannerActions actions, QObject* parent)
    : QObject(parent)
    , m_area(area)
    , m_footer(footer)
    , m_actions(std::move(actions)) {
    connect(&area.next(), &QToolButton::clicked, this, [this] { stepBanners(true); });
    connect(&area.prior(), &QToolButton::clicked, this, [this] { stepBanners(false); });
    connect(&footer.next(), &QToolButton::clicked, this, [this] {
        if (m_footerRotation)
            m_footerRotation->next();
    });
    connect(&footer.prior(), &QToolButton::clicked, this, [this] {
        if (m_footerRotation)
            m_footerRotation->prior();
    });
}

BannerSet::~BannerSet() = default;

// The rotation is made without a parent, and start hands it to a unique_ptr; the BannerView is
// parented to the set. Using the rotation as the connection's context ends the double-click hookup
// when the rotation is deleted.
BannerRotation* BannerSet::add(BannerPosition position, const core::db::ConnectionSettings& connection,
                               BannerPicture& picture) {
    auto* rotation = new BannerRotation(position, connection);
    m_views << new BannerView(*rotation, picture, this);
    connect(&picture, &BannerPicture::doubleClicked, rotation,
            [this, rotation] { rotation->activate(m_actions); });
    return rotation;
}

void BannerSet::start(const core::db::ConnectionSettings& connection, const core::TProperties& properties,
                      bool ustBanner, bool altBanner) {
    // Remembered so that toggleFooter does nothing when the footer was switched off at start.
    m_footerActive = altBanner;
    m_footer.setVisible(altBanner);
    if (altBanner) {
        m_footerRotation.reset(add(BannerPosition::Footer, connection, m_footer.picture()));
        m_footerRotation->start(properties.BannerSure, properties.FootherTekrar);
    }
    m_area.setVisible(ustBanner);
    if (ustBanner) {
        // Each rotation runs with the shared BannerSure and its own repeat setting from the
        // properties.
        m_right.reset(add(BannerPosition::Right, connection, m_area.right()));
        m_left.reset(add(BannerPosition::Left, connection, m_area.left()));
        m_right->start(properties.BannerSure, properties.BannerRightTekrar);
        m_left->start(properties.BannerSure, properties.BannerLeftTekrar);
    }
}

void BannerSet::stop() {
    for (BannerRotation* rotation : {m_left.get(), m_right.get(), m_footerRotation.get()})
        if (rotation)
            rotation->stop();
}

void BannerSet::toggleFooter() {
    if (m_footerActive)
        m_footer.setVisible(!m_footer.isVisible());
}

// Footer falls through to the footer rotation. Any position whose rotation was not started returns
// null.
BannerRotation* BannerSet::rotation(BannerPosition position) const {
    switch (position) {
    case BannerPosition::Left:
        return m_left.get();
    case BannerPosition::Right:
        return m_right.get();
    case BannerPosition::Footer:
        break;
    }
    return m_footerRotation.get();
}

// One arrow click moves both banner rotations, so the left and right pictures stay in step.
void BannerSet::stepBanners(bool forward) {
    // Both banners step together, and only while both have their pictures.
    if (!m_left || !m_right || !m_left->isOpen() || !m_right->isOpen())
        return;
    for (BannerRotation* rotation : {m_left.get(), m_right.get()})
        forward ? rotation->next() : rotation->prior();
}

} // namespace content::ui
