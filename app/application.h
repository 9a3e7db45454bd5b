#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace app {

// The program's application object. Every error that no window catches, whether raised in an event
// handler, a slot, a timer or a dialog, arrives at one handler here instead of ending the process.
class Application : public QApplication {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const std::exception& error, const QObject* receiver)>;

    Application(int& argc, char** argv);

    // Until the error log exists, the default shows the error text in the message window.
    void setErrorHandler(ErrorHandler handler) { m_handler = std::move(handler); }
    // Start-up code outside the event loop reports its errors here too.
    void handleError(const std::exception& error, const QObject* receiver = nullptr);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorHandler m_handler;
    int m_handling = 0;
};

} // namespace app
