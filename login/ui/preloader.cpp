/*
 * Builds the small frameless, always-on-top wait window with one bold centred label. It is shown
 * centred over its parent's frame, or over the screen when there is no parent, and painted before
 * control returns to the caller.
 */
#include "preloader.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace login::ui {

TfrmPreloader::TfrmPreloader(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmPreloader"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(179, 42);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* label = new QLabel(QStringLiteral("Lütfen Bekleyin..."), this);
    label->setObjectName(QStringLiteral("lblBekleyin"));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    setStyleSheet(QStringLiteral("QWidget#frmPreloader { border: 1px solid #5a6a7a; background: #f4f6f8; }"));
}

void TfrmPreloader::showCentred() {
    const QWidget* anchor = parentWidget();
    const QRect area =
        anchor ? anchor->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    // Example: a parent frame at (100,100) sized 800x600 has centre (499,399), and the 179x42 rect
    // has centre (89,20), so the window moves to (410,379).
    move(area.center() - rect().center());
    show();
    raise();
    repaint();
    // repaint() paints synchronously. Excluding user input here keeps clicks from starting other
    // work while the wait window appears.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace login::ui
