#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace core {

// The machine-wide settings store: the Windows registry's HKEY_LOCAL_MACHINE on Windows, a system
// settings file elsewhere. It holds what belongs to the workstation rather than to one program
// folder: the key of the enciphered connection settings and the database client alias.
//
// Elsewhere than Windows the file is <system config folder>/Pyx/Makine.ini; when that folder cannot be
// written (an ordinary user on Linux) the user's configuration folder stands in for it. The
// environment variable SIPARIS_MACHINE_SETTINGS names another file, for tests and portable set-ups.
class MachineSettings {
public:
    // Values live under "SOFTWARE/<path>"; groups are separated by '/' or '\'.
    static std::unique_ptr<QSettings> open();
    static QString location();

    static QString read(const QString& path, const QString& name, const QString& defaultValue = {});
    static bool write(const QString& path, const QString& name, const QString& value);
};

} // namespace core
