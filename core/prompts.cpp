/*
 * Holds the process-wide PromptService. install() swaps in a service and returns the one before
 * it, and current() falls back to a console service on stderr when none is installed. The console
 * service answers every question with no and every file or text request with nothing, so the code
 * can run with no user present.
 */
#include "prompts.h"

#include <cstdio>

namespace core {
namespace {

class ConsolePromptService final : public PromptService {
public:
    void showMessage(const QString& text, int kind) override {
        std::fprintf(stderr, "[%d] %s\n", kind, qPrintable(text));
    }
    bool askQuestion(const QString& text) override {
        std::fprintf(stderr, "[?] %s -> Hayır\n", qPrintable(text));
        // Answers no, so a confirmation asked without a user interface takes the refusing branch.
        return false;
    }
    void systemError(const QString& title, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

ConsolePromptService g_console;
// Not owned: install() only stores the pointer, so the caller keeps the service alive until it
// installs another one or null.
PromptService* g_current = nullptr;

} // namespace

PromptService::~PromptService() = default;

PromptService& PromptService::current() {
    return g_current ? *g_current : g_console;
}

PromptService* PromptService::install(PromptService* service) {
    PromptService* previous = g_current;
    g_current = service;
    return previous;
}

void ShowMessageDialog(const QString& text, int kind) {
    PromptService::current().showMessage(text, kind);
}

bool AskQuestion(const QString& text) {
    return PromptService::current().askQuestion(text);
}

} // namespace core
