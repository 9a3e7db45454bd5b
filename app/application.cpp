#include "application.h"

#include "core/prompts.h"

#include <cstdio>
#include <stdexcept>

namespace app {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    m_handler = [](const std::exception& error, const QObject*) {
        core::ShowMessageDialog(QString::fromUtf8(error.what()), core::MessageWarning);
    };
}

void Application::handleError(const std::exception& error, const QObject* receiver) {
    // An error raised while an earlier one is being shown is reported once, plainly, and goes no
    // deeper: a failing handler must not recurse without end.
    if (m_handling > 1) {
        std::fprintf(stderr, "%s\n", error.what());
        return;
    }
    ++m_handling;
    try {
        m_handler(error, receiver);
    } catch (const std::exception& inner) {
        std::fprintf(stderr, "%s\n", inner.what());
    }
    --m_handling;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleError(error, receiver);
    } catch (...) {
        handleError(std::runtime_error("Beklenmeyen bir hata oluştu."), receiver);
    }
    return false;
}

} // namespace app
