#pragma once

#include "core/prompts.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace testsupport {

// A prompt service for tests: records every prompt in order and answers from queued replies.
// A question with no queued answer is answered "Hayır" and recorded, so a test sees it.
class ScriptedPrompts final : public core::PromptService {
public:
    struct Shown {
        enum class Type { Message, Question, SystemError, SaveFile, OpenFile, Input } type;
        QString text;
        int kind = -1;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void answerQuestion(bool yes) { m_answers.enqueue(yes); }
    void answerFileName(const QString& name) { m_fileNames.enqueue(name); }
    void answerInput(const std::optional<QString>& text) { m_inputs.enqueue(text); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const;  // texts of ShowMessageDialog calls, in order
    QStringList questions() const; // texts of AskQuestion calls, in order
    QString lastMessage() const;
    int lastKind() const;
    void clear() { m_shown.clear(); }

    void showMessage(const QString& text, int kind) override;
    bool askQuestion(const QString& text) override;
    void systemError(const QString& title, const QString& text) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& suggestedName) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& label,
                                     const QString& initial) override;

private:
    QList<Shown> m_shown;
    QQueue<bool> m_answers;
    QQueue<QString> m_fileNames;
    QQueue<std::optional<QString>> m_inputs;
    core::PromptService* m_previous;
};

} // namespace testsupport
