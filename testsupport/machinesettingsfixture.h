#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace testsupport {

// Points the machine-wide settings store at a file of a temporary folder for the fixture's life, so
// tests never touch the workstation's own store.
class TemporaryMachineSettings {
public:
    TemporaryMachineSettings()
        : m_previous(qgetenv("SIPARIS_MACHINE_SETTINGS")) {
        qputenv("SIPARIS_MACHINE_SETTINGS", m_dir.filePath(QStringLiteral("Makine.ini")).toLocal8Bit());
    }
    ~TemporaryMachineSettings() {
        if (m_previous.isEmpty())
            qunsetenv("SIPARIS_MACHINE_SETTINGS");
        else
            qputenv("SIPARIS_MACHINE_SETTINGS", m_previous);
    }
    QString filePath() const { return m_dir.filePath(QStringLiteral("Makine.ini")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

} // namespace testsupport
