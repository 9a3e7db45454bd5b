#pragma once

#include <QString>
#include <optional>

namespace core {

// Kinds of ShowMessageDialog: the picture shown beside the text. Any other number shows none.
enum MessageKind { MessagePositive = 0, MessageAttention = 1, MessageWarning = 2 };

// Every modal prompt of the program goes through the installed service: the windows in the
// desktop program, a script in tests. The logic libraries reach the user only through here.
class PromptService {
public:
    virtual ~PromptService();

    virtual void showMessage(const QString& text, int kind) = 0;
    virtual bool askQuestion(const QString& text) = 0;
    // The platform's own message box with an error icon, for failures below the program's dialogs.
    virtual void systemError(const QString& title, const QString& text) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(const QString& caption, const QString& filter,
                                 const QString& suggestedName) = 0;
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;
    virtual std::optional<QString> inputText(const QString& caption, const QString& label,
                                             const QString& initial) = 0;

    // The service in force. Until one is installed, prompts go to standard error and questions are
    // answered "Hayır", so a missing service never blocks or says yes by accident.
    static PromptService& current();
    // Installs a service (not owned) and returns the one it replaces.
    static PromptService* install(PromptService* service);
};

void ShowMessageDialog(const QString& text, int kind);
bool AskQuestion(const QString& text);

// Keeps a service installed for one scope; tests use it around scripted prompts.
class ScopedPromptService {
public:
    explicit ScopedPromptService(PromptService& service)
        : m_previous(PromptService::install(&service)) {}
    ~ScopedPromptService() { PromptService::install(m_previous); }
    ScopedPromptService(const ScopedPromptService&) = delete;
    ScopedPromptService& operator=(const ScopedPromptService&) = delete;

private:
    PromptService* m_previous;
};

} // namespace core
