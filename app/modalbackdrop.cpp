/*
 * Shows the backdrop behind modal dialogs by filtering the Show and Hide events of every object in
 * the application and counting how many modal dialogs are open.
 */
#include "modalbackdrop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace app {

ModalBackdrop::ModalBackdrop(core::ui::TFormArkaplan* backdrop, QWidget* mainWindow,
                             std::function<bool()> enabled, QObject* parent)
    : QObject(parent)
    , m_backdrop(backdrop)
    , m_mainWindow(mainWindow)
    , m_enabled(std::move(enabled)) {}

void ModalBackdrop::install() {
    qApp->installEventFilter(this);
}

// Only the step from 0 to 1 consults enabled, so the choice made then holds until the count is
// back at 0; the count rises even when darkening is off.
void ModalBackdrop::ModalBegin() {
    if (m_depth++ == 0 && m_backdrop && m_enabled && m_enabled())
        m_backdrop->showOver(m_mainWindow);
}

void ModalBackdrop::ModalEnd() {
    if (m_depth == 0)
        return;
    if (--m_depth == 0 && m_backdrop)
        m_backdrop->hide();
}

bool ModalBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->isModal())
        return false;
    if (event->type() == QEvent::Show)
        ModalBegin();
    else
        ModalEnd();
    return false;
}

} // namespace app
