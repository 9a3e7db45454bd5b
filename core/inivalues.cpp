/*
 * Helpers that address an INI file by name over IniFile: a relative name resolves against the
 * executable's folder, each call loads the file afresh, and a batch of writes is saved once after
 * every key is set.
 */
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
    // An unreadable file is reported through the current PromptService and yields the default; a
    // missing file loads empty and yields the default without a message.
    if (!ini.load()) {
        PromptService::current().systemError(QStringLiteral("Hata"),
                                             QStringLiteral("Ini dosyadan okunamadı"));
        return defaultValue;
    }
    return ini.value(section, key).value_or(defaultValue);
}

bool WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& value) {
    return WriteIniValues(fileName, section, {{key, value}});
}

bool WriteIniValues(const QString& fileName, const QString& section,
                    const QList<std::pair<QString, QString>>& keysAndValues) {
    IniFile ini(resolveProgramFile(fileName));
    if (!ini.load())
        return false;
    // The first value holding a line break ends the call before save(), so the file on disk keeps
    // no part of the batch.
    for (const auto& [key, value] : keysAndValues)
        if (!ini.setValue(section, key, value))
            return false;
    return ini.save();
}

} // namespace core
