/*
 * Handles errors that no window caught. A connection error goes only to the context's connection
 * check. Any other error is logged with its secrets masked, then shown in a TfrmHata window. A
 * counter limits how many of these windows can be open at once. The window is shown modally unless
 * a ShowWindow callback replaces that step, and the program quits afterwards if the window asked
 * for it.
 */
#include "errorhandler.h"

#include "errors/errorlog.h"
#include "errors/hatakontrol.h"

#include "core/utilities.h"

#include <QApplication>
#include <QDateTime>

namespace errors::ui {

namespace {

// Uses the object name when one is set, otherwise the class name; a null window gives an empty
// string.
QString windowName(const QWidget* window) {
    if (!window)
        return {};
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

// Falls back to core::programVersion() when the file version is empty or reading it throws.
QString programFileVersion(const QString& programFile) {
    try {
        const QString version = core::GetFileVersionText(programFile);
        if (!version.isEmpty())
            return version;
    } catch (const std::exception&) {
    }
    return core::programVersion();
}

} // namespace

TErrorHandler::TErrorHandler(ErrorContext context, QWidget* mainWindow)
    : m_context(std::move(context))
    , m_mainWindow(mainWindow) {}

// The active window is read before any error window opens. Otherwise the error window itself could
// become the active window recorded in the log.
void TErrorHandler::OnApplicationException(const QObject* sender, const std::exception& error) {
    if (m_context.closeWaitWindow)
        m_context.closeWaitWindow();
    const QString activeWindow = windowName(QApplication::activeWindow());

    if (HataKontrol(error)) {
        if (m_context.connectionCheck)
            m_context.connectionCheck();
        return;
    }

    // The same secret list masks both the logged message and the caption shown in the window.
    const QStringList secrets = m_context.allSecrets();
    const QString message = maskSecrets(errorMessage(error), secrets);
    const QString className = errorClassName(error);
    m_lastLogFile = appendErrorLog(
        m_context.programFilePath(),
        errorLogLine(QDateTime::currentDateTime(), activeWindow, className, message), m_context.dataFolder);

    // An error of the error window itself comes back here; past the limit it is only logged, so a
    // window that fails while it shows cannot open windows without end.
    if (m_openWindows >= kMaxOpenWindows)
        return;
    // The guard raises the counter here and lowers it on every way out, including an exception
    // thrown while the window is shown. With a limit of 2, a first error opens a window (count 1)
    // and an error inside it opens a second (count 2). A third error is only logged.
    struct Open {
        int& count;
        explicit Open(int& c)
            : count(c) {
            ++count;
        }
        ~Open() { --count; }
    } open(m_openWindows);

    TfrmHata window(m_context, m_mainWindow.data());
    window.fSenderClassName = sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
    window.fClassName = className;
    window.fCaption = m_mainWindow ? maskSecrets(m_mainWindow->windowTitle(), secrets) : QString();
    window.fVersion = programFileVersion(m_context.programFilePath());
    window.fHata = QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n") + message;
    window.FormShow();
    QApplication::beep();
    if (m_show)
        m_show(window);
    else
        window.exec();
    // A quit request is acted on only after the window has closed, and only if the context
    // supplies quitProgram.
    if (window.quitRequested() && m_context.quitProgram)
        m_context.quitProgram();
}

} // namespace errors::ui
