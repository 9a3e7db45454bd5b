/*
 * Shows every stored picture of one stock item in a frameless tool dialog, one tab per picture,
 * and can step to a neighbouring item. TfrmResim fills its tabs on the first show the program
 * requests and again after each step that finds a row. Each fill deletes the old tabs, then builds
 * a PictureView for each picture that loadPictures returns, decoded by decodePicture. PictureView
 * keeps the decoded picture and redraws it through present when it is constructed, resized or
 * clicked, either fitted to the label or at natural size. The dialog has no caption bar, so it is
 * dragged by its background panel through an event filter.
 */
#include "resim.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalog::ui {

PictureView::PictureView(catalog::DecodedPicture picture, QWidget* parent)
    : QLabel(parent)
    , m_picture(std::move(picture)) {
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A 1x1 minimum lets the layout shrink the label below its pixmap's size, so a stretched
    // picture can fit a tab smaller than the picture.
    setMinimumSize(1, 1);
    // A placeholder shows only its message, as grey italic text, and gets no pixmap; the click and
    // resize handlers skip it.
    if (isPlaceholder()) {
        setWordWrap(true);
        setText(m_picture.message);
        setStyleSheet(QStringLiteral("color: rgb(120, 120, 120); font-style: italic;"));
        return;
    }
    if (isAnimation()) {
        // The buffer and the movie are children of the label, so both live as long as the view;
        // the movie reads the animation bytes from the buffer as GIF.
        auto* bytes = new QBuffer(this);
        bytes->setData(m_picture.animation);
        bytes->open(QIODevice::ReadOnly);
        auto* movie = new QMovie(bytes, QByteArray("gif"), this);
        setMovie(movie);
        movie->start();
    }
    // For an animation this scales the running movie; for a still image it sets a scaled pixmap.
    present();
}

void PictureView::toggleSize() {
    m_stretched = !m_stretched;
    present();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !isPlaceholder())
        toggleSize();
    QLabel::mousePressEvent(event);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!isPlaceholder())
        present();
}

void PictureView::present() {
    // Example: an 800x600 picture in a 400x400 label is shown at 400x300 when stretched;
    // unstretched it stays 800x600 whatever the label's size.
    const QSize shown = m_stretched ? m_picture.size.scaled(size(), Qt::KeepAspectRatio) : m_picture.size;
    // An empty size, such as a label of zero width while stretched, leaves the current pixmap or
    // movie frame as it is.
    if (shown.isEmpty())
        return;
    // A movie is set only for animations. A still image is always rescaled from the stored image,
    // not from the pixmap shown last, so repeated resizes lose no quality.
    if (QMovie* playing = movie())
        playing->setScaledSize(shown);
    else
        setPixmap(
            QPixmap::fromImage(m_picture.image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

TfrmResim::TfrmResim(QSqlDatabase db, const QString& stokKodu, const QString& stokAdi,
                     std::optional<catalog::PictureSteps> steps, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_db(std::move(db))
    , m_steps(std::move(steps))
    , m_stokKodu(new QLineEdit(stokKodu))
    , m_stokAdi(new QLineEdit(stokAdi))
    , m_pages(new QTabWidget)
    , m_background(new QWidget) {
    setObjectName(QStringLiteral("frmResim"));
    setWindowTitle(QStringLiteral("Stok Resim"));
    setModal(true);
    resize(640, 520);

    // Makes an auto-raised tool button with a standard style icon, whose click calls the given
    // member of this dialog.
    const auto button = [this](const char* name, const QString& tip, QStyle::StandardPixmap icon,
                               void (TfrmResim::*slot)()) {
        auto* b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    m_stokKodu->setObjectName(QStringLiteral("edtStokKodu"));
    m_stokKodu->setReadOnly(true);
    m_stokKodu->setMaximumWidth(150);
    m_stokAdi->setObjectName(QStringLiteral("edtStokAdi"));
    m_stokAdi->setReadOnly(true);
    auto* top = new QHBoxLayout;
    top->addWidget(button("btnGeri", QStringLiteral("Geri"), QStyle::SP_ArrowBack, &TfrmResim::btnGeriClick));
    top->addWidget(
        button("btnIleri", QStringLiteral("İleri"), QStyle::SP_ArrowForward, &TfrmResim::btnIleriClick));
    top->addWidget(m_stokKodu);
    top->addWidget(m_stokAdi, 1);

    m_pages->setObjectName(QStringLiteral("pcResim"));
    auto* tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setMinimumWidth(90);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(tamam);

    // The background panel: a frame of its own, since the window has no caption bar to be moved by.
    m_background->setObjectName(QStringLiteral("pnlArka"));
    m_background->setAutoFillBackground(true);
    m_background->setStyleSheet(QStringLiteral("#pnlArka { border: 1px solid rgb(90, 110, 140); }"));
    // The dialog filters the panel's mouse events itself; eventFilter turns presses and
    // left-button moves into window moves.
    m_background->installEventFilter(this);
    auto* panel = new QVBoxLayout(m_background);
    panel->addLayout(top);
    panel->addWidget(m_pages, 1);
    panel->addLayout(bottom);
    // Zero margins make the bordered panel cover the whole window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_background);
}

QString TfrmResim::stockCode() const {
    return m_stokKodu->text();
}

QString TfrmResim::stockName() const {
    return m_stokAdi->text();
}

void TfrmResim::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Pictures load once, on the first show the program asks for; a spontaneous show from the
    // window system does not reload them.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        showPictures();
    }
}

void TfrmResim::showPictures() {
    clearPages();
    int n = 0;
    // Names count from 1: the third picture gets page Page3, view Image3 and tab caption "Resim
    // 3".
    for (const catalog::StoredPicture& stored : catalog::loadPictures(m_db, m_stokKodu->text())) {
        ++n;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Page%1").arg(n));
        auto* view = new PictureView(catalog::decodePicture(stored), page);
        view->setObjectName(QStringLiteral("Image%1").arg(n));
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(view);
        m_pages->addTab(page, QStringLiteral("Resim %1").arg(n));
    }
    // With no pictures no tab is added and the tab widget stays empty.
    if (n > 0)
        m_pages->setCurrentIndex(0);
}

void TfrmResim::clearPages() {
    // removeTab does not delete the page, so each page is deleted here; always taking index 0
    // empties the widget whatever its count.
    while (m_pages->count() > 0) {
        QWidget* page = m_pages->widget(0);
        m_pages->removeTab(0);
        delete page;
    }
}

void TfrmResim::btnGeriClick() {
    step(-1);
}

void TfrmResim::btnIleriClick() {
    step(1);
}

void TfrmResim::step(int delta) {
    // Without steps, as when opened for one item, both buttons do nothing.
    if (!m_steps)
        return;
    const int row = m_steps->step(delta);
    // A negative row leaves the fields and the tabs unchanged.
    if (row < 0)
        return;
    // The code field is set before showPictures, because showPictures loads the pictures by that
    // field's text.
    m_stokKodu->setText(m_steps->code(row));
    m_stokAdi->setText(m_steps->name(row));
    showPictures();
}

bool TfrmResim::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_background) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The offset from the window's top-left corner to the cursor is kept at the press, so
            // the window follows the cursor without jumping to it.
            m_dragOffset =
                static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        // Only moves with the left button held drag the window; the panel's presses and those
        // moves are consumed here.
        if (event->type() == QEvent::MouseMove &&
            (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
    }
    // Other events, and events of any other watched object, go to the default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace catalog::ui
