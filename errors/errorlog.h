#pragma once

#include <QDateTime>
#include <QString>

namespace errors {

// The error log: a plain text file named after the program file with ".log" in place of its
// extension, one line per error, appended. It lives beside the program when that folder can be
// written to, otherwise in the workstation's data folder (QStandardPaths::AppLocalDataLocation).

// "siparis.exe" → "siparis.log"; a program file without an extension gets ".log" added.
QString errorLogFileName(const QString& programFile);

// The line of one error: time, " : ", window, " : ", " : ", class, " : ", message. Line breaks of the
// message become blanks so one error stays one line.
QString errorLogLine(const QDateTime& when, const QString& windowName, const QString& className,
                     const QString& message);

// Appends the line and answers the file it went to; empty when neither place could be written.
// An empty dataFolder means AppLocalDataLocation.
QString appendErrorLog(const QString& programFile, const QString& line, const QString& dataFolder = {});

} // namespace errors
