/*
 * Appends timestamped lines to UPDATE.LOG, opening and closing the file on each call so nothing
 * stays open between entries.
 */
#include "updatelog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace update {

UpdateLog::UpdateLog(QString folder)
    : m_path(QDir(folder).filePath(QStringLiteral("UPDATE.LOG"))) {}

void UpdateLog::append(const QString& text) const {
    QFile file(m_path);
    // A log that cannot be written never stops an update.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // Each line is local time, " : " and the text, followed by a newline and written as UTF-8.
    file.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                QStringLiteral(" : ") + text + QLatin1Char('\n'))
                   .toUtf8());
}

QString UpdateLog::shown(const QUrl& address) {
    // Strips user info, query and fragment so these parts of a URL do not reach the log.
    return address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace update
