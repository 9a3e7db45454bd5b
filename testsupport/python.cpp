/*
 * Finds a Python interpreter: a fixed path first, then a search of PATH, giving an empty string
 * when none is found.
 */
#include "python.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace testsupport {

QString pythonProgram() {
    const QString debian = QStringLiteral("/usr/bin/python3");
    if (QFileInfo(debian).isExecutable())
        return debian;
    // python3 is tried before python.
    for (const QString& name : {QStringLiteral("python3"), QStringLiteral("python")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace testsupport
