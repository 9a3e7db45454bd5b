#pragma once

#include <QString>
#include <functional>

namespace content {

// Where the content pages write what went wrong in the background (a failed picture load, a timer
// tick that raised): one line of the program's error log, never a window.
void logContentError(const QString& where, const QString& message);

// Sends the lines elsewhere (tests); an empty sink restores the error log.
void setContentLogSink(std::function<void(const QString& where, const QString& message)> sink);

} // namespace content
