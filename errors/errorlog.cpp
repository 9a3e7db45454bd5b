/*
 * Writes one error per line to a plain text log named after the program file. errorLogFileName
 * derives the file name and errorLogLine flattens one error into a single line. appendErrorLog
 * tries the program's own folder first and falls back to a data folder. Each attempt goes through
 * appendTo, which opens, appends and closes the file for that one line.
 */
#include "errorlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace errors {

namespace {

// False when the file cannot be opened or fewer bytes than the line's UTF-8 form were written;
// appendErrorLog then tries the next place.
bool appendTo(const QString& path, const QString& line) {
    QFile file(path);
    // Unbuffered: a line that cannot be written whole shows in write()'s count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    return file.write(bytes) == bytes.size();
}

} // namespace

QString errorLogFileName(const QString& programFile) {
    const QFileInfo info(programFile);
    const QString suffix = info.suffix();
    // suffix() is only the part after the last dot, so "siparis.v2.exe" loses 3 + 1 characters and
    // gives "siparis.v2"; without a dot the whole file name is kept.
    const QString base =
        suffix.isEmpty() ? info.fileName() : info.fileName().left(info.fileName().size() - suffix.size() - 1);
    return base + QStringLiteral(".log");
}

QString errorLogLine(const QDateTime& when, const QString& windowName, const QString& className,
                     const QString& message) {
    QString text = message;
    // CRLF is replaced before the lone characters so a Windows line break becomes one blank, not
    // two: "birinci\r\nikinci" gives "birinci ikinci".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString separator = QStringLiteral(" : ");
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + separator + windowName + separator +
           separator + className + separator + text;
}

QString appendErrorLog(const QString& programFile, const QString& line, const QString& dataFolder) {
    const QString name = errorLogFileName(programFile);
    const QFileInfo folder(QFileInfo(programFile).absolutePath());
    // A folder that does not exist fails isDir, so such a program path goes straight to the data
    // folder.
    if (folder.isDir() && folder.isWritable()) {
        const QString beside = QDir(folder.absoluteFilePath()).filePath(name);
        if (appendTo(beside, line))
            return beside;
    }
    const QString data = dataFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                             : dataFolder;
    // Empty answer when no data location is known or it cannot be created.
    if (data.isEmpty() || !QDir().mkpath(data))
        return {};
    const QString inData = QDir(data).filePath(name);
    return appendTo(inData, line) ? inData : QString();
}

} // namespace errors
