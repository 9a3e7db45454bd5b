/*
 * Builds the program's two modal message windows from shared pieces: a notice window that shows
 * one of three pictures beside the text with a copy button and "Tamam", and a question window with
 * a fixed picture and "Evet" and "Hayır". The helpers in the anonymous namespace make the picture
 * column, the wrapped text label, the scroll area around it and the white button bar, and each
 * constructor stacks the body over the bar in a vertical layout. setMessage sets the text before
 * it calls fitToText, because the window size is computed from the label's wrapped height.
 * message() reads the text back from the label.
 */
#include "messagedialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::ui {
namespace {

// The picture column is 88 pixels wide around a 64-pixel icon, and setMessage passes that same 88
// to fitToText as width the text cannot use.
QLabel* pictureLabel(const QString& name, const QString& resource, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QIcon(resource).pixmap(64, 64));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(88);
    return label;
}

QLabel* messageLabel(int pixelHeight, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblMesaj"));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // With plain text format any markup in a message shows literally, and the mouse may select
    // part of the text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A long message scrolls instead of pushing the window off the screen.
QScrollArea* scrolling(QLabel* label, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    // With no horizontal bar and the label resized to the viewport, text wraps to the visible
    // width and scrolls only vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

// The white bar that carries a dialog's buttons.
QWidget* buttonBar(QWidget* parent, QHBoxLayout** layout) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pnlAlt"));
    // Without auto-fill the palette's white window colour would not be painted behind the buttons.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    *layout = new QHBoxLayout(bar);
    (*layout)->setContentsMargins(10, 8, 10, 8);
    return bar;
}

// A tool window above everything, with no title text unless given.
void setUpToolWindow(QDialog* dialog) {
    // setWindowFlags replaces every flag at once, so the title and close button hints are listed
    // along with the tool and stay-on-top hints.
    dialog->setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

// Keeps the client area at its design size unless the text needs more room, and never beyond
// most of the screen; past that the text scrolls.
void fitToText(QDialog* dialog, QLabel* label, QSize designSize, int pictureWidth) {
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    int width = designSize.width();
    // Everything beyond a 130-pixel text share counts as fixed chrome. For the 360x257 notice that
    // is 127 pixels.
    const int chrome = designSize.height() - 130;
    // The 40 pixels leave room for the margins around the text. heightForWidth gives a real height
    // because the label wraps.
    auto textHeight = [&](int w) { return label->heightForWidth(w - pictureWidth - 40); };
    // Widens in 40-pixel steps while the text overflows the design height, until the width reaches
    // 640 or three quarters of the screen width. Example: from 360 it takes at most seven steps to
    // reach 640.
    while (textHeight(width) + chrome > designSize.height() &&
           width < std::min(640, available.width() * 3 / 4))
        width += 40;
    // Height is the text plus chrome plus 40, never below the design height and never above three
    // quarters of the screen. Example: 60 pixels of text in the notice gives 60+127+40=227, which
    // is raised to 257.
    const int height =
        std::clamp(textHeight(width) + chrome + 40, designSize.height(), available.height() * 3 / 4);
    dialog->resize(width, height);
}

} // namespace

TfrmUyari::TfrmUyari(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmUyari"));
    setUpToolWindow(this);
    setWindowTitle(QString());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(0);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    m_imgOlumlu = pictureLabel(QStringLiteral("imgOlumlu"), QStringLiteral(":/core/icons/olumlu.svg"), this);
    m_imgDikkat = pictureLabel(QStringLiteral("imgDikkat"), QStringLiteral(":/core/icons/dikkat.svg"), this);
    m_imgUyari = pictureLabel(QStringLiteral("imgUyari"), QStringLiteral(":/core/icons/uyari.svg"), this);
    // All three pictures sit in the layout hidden. setMessage shows at most one, and hidden ones
    // take no space.
    for (QLabel* picture : {m_imgOlumlu, m_imgDikkat, m_imgUyari}) {
        picture->hide();
        body->addWidget(picture);
    }
    m_lblMesaj = messageLabel(13, this);
    body->addWidget(scrolling(m_lblMesaj, this), 1);
    root->addLayout(body, 1);

    QHBoxLayout* buttons = nullptr;
    root->addWidget(buttonBar(this, &buttons));
    auto* copy = new QToolButton(this);
    copy->setObjectName(QStringLiteral("btnKopyala"));
    copy->setIcon(QIcon(QStringLiteral(":/core/icons/kopyala.svg")));
    copy->setIconSize(QSize(20, 20));
    copy->setToolTip(QStringLiteral("Mesajı kopyala"));
    copy->setAutoRaise(true);
    connect(copy, &QToolButton::clicked, this, &TfrmUyari::btnKopyalaClick);
    buttons->addWidget(copy);
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    ok->setDefault(true);
    ok->setMinimumWidth(96);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    buttons->addStretch();
    // Spacing as wide as the copy button balances it on the right, so "Tamam" stays centred
    // between the two stretches.
    buttons->addSpacing(copy->sizeHint().width());

    // The same design size that setMessage hands to fitToText.
    resize(360, 257);
}

void TfrmUyari::setMessage(const QString& text, int kind) {
    m_lblMesaj->setText(text);
    // Kinds 0, 1 and 2 each pick one picture. Any other kind hides all three, and fitToText gets 0
    // so the text gains the picture's width.
    m_imgOlumlu->setVisible(kind == 0);
    m_imgDikkat->setVisible(kind == 1);
    m_imgUyari->setVisible(kind == 2);
    const bool hasPicture = kind >= 0 && kind <= 2;
    fitToText(this, m_lblMesaj, QSize(360, 257), hasPicture ? 88 : 0);
}

QString TfrmUyari::message() const {
    return m_lblMesaj->text();
}

void TfrmUyari::btnKopyalaClick() {
    // Copies the whole text, not only a selected part.
    QApplication::clipboard()->setText(m_lblMesaj->text());
}

TfrmSorgu::TfrmSorgu(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSorgu"));
    setUpToolWindow(this);
    setWindowTitle(QStringLiteral("Onay"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addWidget(pictureLabel(QStringLiteral("imgSoru"), QStringLiteral(":/core/icons/soru.svg"), this));
    // The question uses a 15-pixel font, against 13 in the notice.
    m_lblMesaj = messageLabel(15, this);
    body->addWidget(scrolling(m_lblMesaj, this), 1);
    root->addLayout(body, 1);

    QHBoxLayout* buttons = nullptr;
    root->addWidget(buttonBar(this, &buttons));
    buttons->addStretch();
    auto* yes = new QPushButton(QStringLiteral("Evet"), this);
    yes->setObjectName(QStringLiteral("btnEvet"));
    // Being the default, "Evet" answers Enter. Escape rejects through QDialog, which gives the
    // same result as "Hayır".
    yes->setDefault(true);
    yes->setMinimumWidth(96);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    auto* no = new QPushButton(QStringLiteral("Hayır"), this);
    no->setObjectName(QStringLiteral("btnHayir"));
    no->setMinimumWidth(96);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(yes);
    buttons->addSpacing(12);
    buttons->addWidget(no);
    buttons->addStretch();

    // This design size is passed to fitToText as well, which leaves 90 pixels of chrome.
    resize(326, 220);
}

void TfrmSorgu::setMessage(const QString& text) {
    m_lblMesaj->setText(text);
    // The question picture is always shown, so the text always loses 88 pixels.
    fitToText(this, m_lblMesaj, QSize(326, 220), 88);
}

QString TfrmSorgu::message() const {
    return m_lblMesaj->text();
}

} // namespace core::ui
