#pragma once

#include "core/prompts.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace core::ui {

// The desktop program's prompt service: the program's own message and question windows, the
// platform's file dialogs and message box. Dialogs are centred on the main window.
class WidgetPromptService final : public PromptService {
public:
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    // Called around every modal window, so the main window can darken itself behind it.
    void setModalHooks(std::function<void()> begin, std::function<void()> end);

    void showMessage(const QString& text, int kind) override;
    bool askQuestion(const QString& text) override;
    void systemError(const QString& title, const QString& text) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& suggestedName) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& label,
                                     const QString& initial) override;

private:
    QWidget* parentWidget() const;
    template <typename Work> auto modal(Work work);

    QPointer<QWidget> m_mainWindow;
    std::function<void()> m_modalBegin;
    std::function<void()> m_modalEnd;
};

} // namespace core::ui
