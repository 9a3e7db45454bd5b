#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace testsupport {

// Keeps a picture of the widget to look at when SIPARIS_SCREENSHOTS names a folder; tests never check
// pixels.
inline void screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace testsupport
