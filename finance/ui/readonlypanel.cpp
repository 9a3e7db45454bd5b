/*
 * Copies the active text, window-text and base colours into the disabled group, then disables the
 * panel, so its children keep readable colours.
 */
#include "readonlypanel.h"

#include <QPalette>
#include <QWidget>

namespace finance::ui {

void disableKeepingText(QWidget* panel) {
    QPalette palette = panel->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    panel->setPalette(palette);
    panel->setEnabled(false);
}

} // namespace finance::ui
