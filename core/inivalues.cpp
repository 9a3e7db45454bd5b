#include "utilities.h"

#include "inifile.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QDir>

namespace core {

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QString resolveProgramFile(const QString& fileName) {
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& defaultValue) {
    IniFile ini(resolveProgramFile(fileName));
    if (!ini.load()) {
        PromptService::current().systemError(QStringLiteral("Hata"),
                                             QStringLiteral("Ini dosyadan okunamadı"));
        return defaultValue;
    }
    return ini.value(section, key).value_or(defaultValue);
}

bool WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& value) {
    IniFile ini(resolveProgramFile(fileName));
    if (!ini.load())
        return false;
    ini.setValue(section, key, value);
    return ini.save();
}

} // namespace core
