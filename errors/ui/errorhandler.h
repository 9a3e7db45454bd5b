#pragma once

#include "hata.h"

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

namespace errors::ui {

// The program's handler of every error no window catches. A lost connection goes to the connection
// check and nowhere else; any other error is logged and shown in the error window.
class TErrorHandler {
public:
    explicit TErrorHandler(ErrorContext context, QWidget* mainWindow = nullptr);

    // sender: the object whose event or slot raised the error (may be null).
    void OnApplicationException(const QObject* sender, const std::exception& error);

    // How the filled window is shown after the beep; the default runs it modally. Tests look at the
    // window here and press its buttons.
    using ShowWindow = std::function<void(TfrmHata& window)>;
    void setShowWindow(ShowWindow show) { m_show = std::move(show); }

    // The file the last log line went to; empty when none could be written.
    QString lastLogFile() const { return m_lastLogFile; }

    // An error raised while this many error windows are open is logged but gets no further window.
    static constexpr int kMaxOpenWindows = 2;

private:
    ErrorContext m_context;
    QPointer<QWidget> m_mainWindow;
    ShowWindow m_show;
    QString m_lastLogFile;
    int m_openWindows = 0;
};

} // namespace errors::ui
