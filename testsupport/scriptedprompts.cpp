/*
 * Implements a recording prompt service for tests. Construction installs it as the current prompt
 * service and keeps the one it replaced, and destruction puts that one back, so instances must end
 * in reverse order of creation. Each prompt call appends an entry to m_shown in call order. Calls
 * that need a reply take it from a queue filled beforehand, and an empty queue gives a false,
 * empty or nullopt reply.
 */
#include "scriptedprompts.h"

namespace testsupport {

ScriptedPrompts::ScriptedPrompts()
    : m_previous(core::PromptService::install(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
    core::PromptService::install(m_previous);
}

QStringList ScriptedPrompts::messages() const {
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.type == Shown::Type::Message)
            out << s.text;
    }
    return out;
}

QStringList ScriptedPrompts::questions() const {
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.type == Shown::Type::Question)
            out << s.text;
    }
    return out;
}

// Gives a null string when no message was shown.
QString ScriptedPrompts::lastMessage() const {
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

// Walks back from the newest entry, so questions and other prompts after the last message are
// skipped. Gives -1 when no message exists.
int ScriptedPrompts::lastKind() const {
    for (auto it = m_shown.crbegin(); it != m_shown.crend(); ++it) {
        if (it->type == Shown::Type::Message)
            return it->kind;
    }
    return -1;
}

void ScriptedPrompts::showMessage(const QString& text, int kind) {
    m_shown.append({Shown::Type::Message, text, kind});
}

bool ScriptedPrompts::askQuestion(const QString& text) {
    m_shown.append({Shown::Type::Question, text, -1});
    // An unscripted question answers false but is still recorded.
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

void ScriptedPrompts::systemError(const QString& title, const QString& text) {
    // The title and text are joined with ": " so the single text field holds both.
    m_shown.append({Shown::Type::SystemError, title + QStringLiteral(": ") + text, -1});
}

QString ScriptedPrompts::saveFileName(const QString& caption, const QString&, const QString&) {
    m_shown.append({Shown::Type::SaveFile, caption, -1});
    // Save and open dialogs share one queue, so queued names are used in the order either dialog
    // appears.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

QString ScriptedPrompts::openFileName(const QString& caption, const QString&) {
    m_shown.append({Shown::Type::OpenFile, caption, -1});
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

std::optional<QString> ScriptedPrompts::inputText(const QString& caption, const QString&, const QString&) {
    m_shown.append({Shown::Type::Input, caption, -1});
    // An empty queue and a queued nullopt both give nullopt.
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

} // namespace testsupport
