#include "machinesettings.h"

#include "utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {
namespace {

QString groupOf(const QString& path) {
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
    return QDir().mkpath(folder);
}

} // namespace

QString MachineSettings::location() {
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_LOCAL_MACHINE");
#else
    const QByteArray overridden = qgetenv("SIPARIS_MACHINE_SETTINGS");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    const QString systemFolder = QStringLiteral("/etc/xdg/Pyx");
    const QString systemFile = systemFolder + QStringLiteral("/Makine.ini");
    if (QFileInfo(systemFile).isWritable() ||
        (!QFileInfo::exists(systemFile) && folderWritable(systemFolder)))
        return systemFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pyx/Makine.ini");
#endif
}

std::unique_ptr<QSettings> MachineSettings::open() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(location(), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(location(), QSettings::IniFormat);
#endif
}

QString MachineSettings::read(const QString& path, const QString& name, const QString& defaultValue) {
    auto settings = open();
    return settings->value(groupOf(path) + u'/' + name, defaultValue).toString();
}

bool MachineSettings::write(const QString& path, const QString& name, const QString& value) {
    auto settings = open();
    if (!settings->isWritable())
        return false;
    settings->setValue(groupOf(path) + u'/' + name, value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool WriteRegistryString(const QString& subKey, const QString& valueName, const QString& value) {
    return MachineSettings::write(subKey, valueName, value);
}

} // namespace core
