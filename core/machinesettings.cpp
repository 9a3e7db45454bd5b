/*
 * Sends machine-wide settings to one store: the INI file named by SIPARIS_MACHINE_SETTINGS when it
 * is set, otherwise the registry on Windows, otherwise the system and user INI files.
 * MachineSettings turns a path split by backslashes or slashes into a QSettings group under
 * SOFTWARE/. Off Windows it hands the two-file case to MachineSettingsFiles, which reads the
 * system file first and writes there when it can. Every write syncs at once and reports the
 * QSettings status.
 */
#include "machinesettings.h"

#include "utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {
namespace {

QString groupOf(const QString& path) {
    // Example: "A\B\" becomes "SOFTWARE/A/B/", then "SOFTWARE/A/B" once the trailing slash is
    // chopped; "A\\B" first gives "A//B", which collapses to "A/B".
    QString group = QStringLiteral("SOFTWARE/") + QString(path).replace(u'\\', u'/');
    while (group.contains(QStringLiteral("//")))
        group.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

bool folderWritable(const QString& folder) {
    QFileInfo info(folder);
    if (info.exists())
        return info.isDir() && info.isWritable();
    // A missing folder counts as writable only if it can be created now, so the check creates it
    // as a side effect.
    return QDir().mkpath(folder);
}

QString overriddenFile() {
    return qEnvironmentVariable("SIPARIS_MACHINE_SETTINGS");
}

QString readFrom(QSettings& settings, const QString& key, const QString& defaultValue) {
    return settings.value(key, defaultValue).toString();
}

bool writeTo(QSettings& settings, const QString& key, const QString& value) {
    // A store that cannot be written reports false without attempting the value.
    if (!settings.isWritable())
        return false;
    settings.setValue(key, value);
    // sync() flushes at once, so status() reflects this write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

MachineSettingsFiles MachineSettingsFiles::standard() {
    return {QStringLiteral("/etc/xdg/Pyx/Makine.ini"),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/Pyx/Makine.ini")};
}

QString MachineSettingsFiles::writable() const {
    const QFileInfo info(system);
    // An existing system file must itself be writable; a missing one needs a folder that is, or
    // can be made, writable. Otherwise writes go to the user file.
    if (info.exists() ? info.isWritable() : folderWritable(info.absolutePath()))
        return system;
    return user;
}

QString MachineSettingsFiles::read(const QString& group, const QString& name,
                                   const QString& defaultValue) const {
    const QString key = group + u'/' + name;
    // The system file wins only for keys it holds; any other key falls through to the user file
    // and then to the default.
    if (QFileInfo::exists(system)) {
        QSettings systemFile(system, QSettings::IniFormat);
        if (systemFile.contains(key))
            return readFrom(systemFile, key, defaultValue);
    }
    QSettings userFile(user, QSettings::IniFormat);
    return readFrom(userFile, key, defaultValue);
}

bool MachineSettingsFiles::write(const QString& group, const QString& name, const QString& value) const {
    QSettings settings(writable(), QSettings::IniFormat);
    // Reading back catches a write that went to the user file while the system file still holds
    // another value for the key.
    return writeTo(settings, group + u'/' + name, value) && read(group, name, {}) == value;
}

QString MachineSettings::location() {
    const QString overridden = overriddenFile();
    if (!overridden.isEmpty())
        return overridden;
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_LOCAL_MACHINE");
#else
    return MachineSettingsFiles::standard().writable();
#endif
}

std::unique_ptr<QSettings> MachineSettings::open() {
#ifdef Q_OS_WIN
    // Without the override, Windows uses the native registry under HKEY_LOCAL_MACHINE; with it,
    // location() is the override's INI path.
    if (overriddenFile().isEmpty())
        return std::make_unique<QSettings>(location(), QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(location(), QSettings::IniFormat);
}

QString MachineSettings::read(const QString& path, const QString& name, const QString& defaultValue) {
#ifndef Q_OS_WIN
    // Off Windows, without the override, reads and writes go through the two-file store instead of
    // a single QSettings.
    if (overriddenFile().isEmpty())
        return MachineSettingsFiles::standard().read(groupOf(path), name, defaultValue);
#endif
    return readFrom(*open(), groupOf(path) + u'/' + name, defaultValue);
}

bool MachineSettings::write(const QString& path, const QString& name, const QString& value) {
#ifndef Q_OS_WIN
    if (overriddenFile().isEmpty())
        return MachineSettingsFiles::standard().write(groupOf(path), name, value);
#endif
    return writeTo(*open(), groupOf(path) + u'/' + name, value);
}

// Goes through MachineSettings::write, so it stores to the same place as MachineSettings on every
// platform.
bool WriteRegistryString(const QString& subKey, const QString& valueName, const QString& value) {
    return MachineSettings::write(subKey, valueName, value);
}

} // namespace core
