#pragma once

#include <QString>
#include <QUrl>

namespace update {

// "UPDATE.LOG" in the program's folder: one line per thing the updater did or refused, with the
// date and time. Addresses are written without user names, passwords or queries.
class UpdateLog {
public:
    explicit UpdateLog(QString folder);

    void append(const QString& text) const;
    static QString shown(const QUrl& address);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace update
