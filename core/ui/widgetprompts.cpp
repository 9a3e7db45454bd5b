/*
 * Implements PromptService with the program's own dialogs and the platform's file and input
 * dialogs. Every prompt except systemError runs through modal(), which calls the begin hook before
 * the work and the end hook after it, even when the work throws. parentWidget prefers the topmost
 * modal window, so a prompt raised while another is open stacks above it.
 */
#include "widgetprompts.h"

#include "messagedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace core::ui {

void WidgetPromptService::setModalHooks(std::function<void()> begin, std::function<void()> end) {
    m_modalBegin = std::move(begin);
    m_modalEnd = std::move(end);
}

QWidget* WidgetPromptService::parentWidget() const {
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    // When no main window was set, or it has been destroyed, the active window is used. That may
    // be null, which leaves the dialog without a parent.
    return m_mainWindow ? m_mainWindow.data() : QApplication::activeWindow();
}

// The guard's destructor runs after work's result is built, so the end hook follows the dialog's
// close. Empty hooks are skipped.
template <typename Work> auto WidgetPromptService::modal(Work work) {
    struct Guard {
        const WidgetPromptService& service;
        explicit Guard(const WidgetPromptService& s)
            : service(s) {
            if (service.m_modalBegin)
                service.m_modalBegin();
        }
        ~Guard() {
            if (service.m_modalEnd)
                service.m_modalEnd();
        }
    } guard(*this);
    return work();
}

void WidgetPromptService::showMessage(const QString& text, int kind) {
    modal([&] {
        TfrmUyari dialog(parentWidget());
        dialog.setMessage(text, kind);
        // exec blocks in a nested event loop. The dialog is destroyed when the lambda returns.
        dialog.exec();
    });
}

bool WidgetPromptService::askQuestion(const QString& text) {
    return modal([&] {
        TfrmSorgu dialog(parentWidget());
        dialog.setMessage(text);
        // Closing the window or pressing Escape gives false, the same as "Hayır".
        return dialog.exec() == QDialog::Accepted;
    });
}

void WidgetPromptService::systemError(const QString& title, const QString& text) {
    QMessageBox::critical(parentWidget(), title, text);
}

QString WidgetPromptService::saveFileName(const QString& caption, const QString& filter,
                                          const QString& suggestedName) {
    return modal(
        [&] { return QFileDialog::getSaveFileName(parentWidget(), caption, suggestedName, filter); });
}

QString WidgetPromptService::openFileName(const QString& caption, const QString& filter) {
    return modal([&] { return QFileDialog::getOpenFileName(parentWidget(), caption, QString(), filter); });
}

std::optional<QString> WidgetPromptService::inputText(const QString& caption, const QString& label,
                                                      const QString& initial) {
    return modal([&]() -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parentWidget(), caption, label, QLineEdit::Normal, initial, &ok);
        // Returns nullopt on cancel, so an accepted empty text stays distinct from no answer.
        return ok ? std::optional<QString>(text) : std::nullopt;
    });
}

} // namespace core::ui
