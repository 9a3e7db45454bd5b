#pragma once

#include <QString>

class QWidget;

namespace app {

// The window properties a user keeps between runs: the state of the named check boxes that ask for it and the
// column widths of every named table view below a window. They are stored per user of the
// operating system under the installation's brand (the Windows registry under HKEY_CURRENT_USER,
// a settings file elsewhere), in the group of the window's object name.
class WindowProperties {
public:
    // The property a check box sets to true to keep its state between runs.
    static constexpr const char* kKeepStateProperty = "kalici";

    explicit WindowProperties(QString brand);

    void restore(QWidget* window) const;
    void store(QWidget* window) const;

private:
    QString m_brand;
};

} // namespace app
