/*
 * Sends a content error either to a function set from outside or, when none is set, as one line
 * appended to the error log kept for the program's executable.
 */
#include "contentlog.h"

#include "errors/errorlog.h"

#include <QCoreApplication>
#include <QDateTime>

namespace content {
namespace {

std::function<void(const QString&, const QString&)>& sink() {
    // A function-local static is built on first use, so a sink can be set before any logging.
    static std::function<void(const QString&, const QString&)> current;
    return current;
}

} // namespace

void logContentError(const QString& where, const QString& message) {
    if (sink()) {
        sink()(where, message);
        return;
    }
    errors::appendErrorLog(
        QCoreApplication::applicationFilePath(),
        errors::errorLogLine(QDateTime::currentDateTime(), where, QStringLiteral("Icerik"), message));
}

void setContentLogSink(std::function<void(const QString&, const QString&)> newSink) {
    sink() = std::move(newSink);
}

} // namespace content
