#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace core {

// Elsewhere than Windows the machine-wide store is two INI files: the system's, shared by every user of
// the workstation, and the user's own. A value is read from the system's file when it holds one, from
// the user's only when it does not, so an administrator's program key serves every user; a value is
// written to the system's file when it can be, else to the user's.
struct MachineSettingsFiles {
    QString system;
    QString user;

    // <system config folder>/Pyx/Makine.ini and <user config folder>/Pyx/Makine.ini.
    static MachineSettingsFiles standard();

    QString writable() const;
    QString read(const QString& group, const QString& name, const QString& defaultValue) const;
    bool write(const QString& group, const QString& name, const QString& value) const;
};

// The machine-wide settings store: the Windows registry's HKEY_LOCAL_MACHINE on Windows, the two files
// of MachineSettingsFiles elsewhere. It holds what belongs to the workstation rather than to one program
// folder: the key of the enciphered connection settings and the database client alias.
//
// On every platform the environment variable SIPARIS_MACHINE_SETTINGS names one INI file that stands
// in for the whole store, for tests and portable set-ups; tests never touch the real store.
class MachineSettings {
public:
    // Values live under "SOFTWARE/<path>"; groups are separated by '/' or '\'.
    // open() and location() name the store that writes go to.
    static std::unique_ptr<QSettings> open();
    static QString location();

    static QString read(const QString& path, const QString& name, const QString& defaultValue = {});
    // False when the value could not be stored, or when it is stored but the system's value still wins.
    static bool write(const QString& path, const QString& name, const QString& value);
};

} // namespace core
