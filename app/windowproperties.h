#pragma once

#include <QString>

class QWidget;

namespace app {

// The window properties a user keeps between runs: the state of every named check box and the
// column widths of every named table view below a window. They are stored per user of the
// operating system under the installation's brand (the Windows registry under HKEY_CURRENT_USER,
// a settings file elsewhere), in the group of the window's object name.
class WindowProperties {
public:
    explicit WindowProperties(QString brand);

    void restore(QWidget* window) const;
    void store(QWidget* window) const;

private:
    QString m_brand;
};

} // namespace app
