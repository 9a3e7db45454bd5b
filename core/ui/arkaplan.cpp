/*
 * Shows a dark, semi-transparent, frameless window over a whole screen without taking the focus or
 * activating itself.
 */
#include "arkaplan.h"

#include <QScreen>

namespace core::ui {

TFormArkaplan::TFormArkaplan(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("FormArkaplan"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // 100 of 255 gives an opacity of about 0.39.
    setWindowOpacity(100.0 / 255.0);
}

void TFormArkaplan::showOver(QWidget* window) {
    // With no window given it covers its own screen; when no screen is known it keeps its current
    // geometry.
    const QScreen* screen = window ? window->screen() : this->screen();
    if (screen)
        setGeometry(screen->geometry());
    show();
    raise();
}

} // namespace core::ui
