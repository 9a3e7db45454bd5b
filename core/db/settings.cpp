/*
 * Builds ConnectionSettings from the ini file and the properties, then renders them as an ODBC
 * connection string or as a short description. fromProperties reads the connection kind first. An
 * empty or embedded kind gives file paths resolved against the ini file's folder, SQLServer takes
 * the server and credentials from the properties, and any other value raises a Settings DbError.
 * Both connection-string methods share one builder and differ only in the password they write.
 */
#include "settings.h"

#include "core/properties.h"
#include "core/utilities.h"
#include "dberror.h"

#include <QDir>
#include <QFileInfo>

namespace core::db {

namespace {

const QString kTur = QStringLiteral("Tur");
const QString kDosya = QStringLiteral("Dosya");
const QString kErpDosya = QStringLiteral("ErpDosya");
const QString kDefaultProgramFile = QStringLiteral("siparis.db");

// ODBC connection string values that hold a separator or a brace go inside braces, '}' doubled.
QString odbcValue(const QString& value) {
    // For example, "a;b}c" gives "{a;b}}c}", while a plain value such as "sa" is written as is. A
    // leading or trailing space also needs braces.
    const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                             value.contains(u'=') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!needsBraces)
        return value;
    QString inner = value;
    inner.replace(u'}', QStringLiteral("}}"));
    return u'{' + inner + u'}';
}

bool isFreeTds(const QString& driver) {
    return driver.compare(QStringLiteral("FreeTDS"), Qt::CaseInsensitive) == 0;
}

QString connectionString(const ConnectionSettings& s, const QString& password) {
    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(s.odbcDriver);
    // FreeTDS takes the port under its own key, while other drivers take it after a comma in
    // SERVER: host "db1" with port 5000 gives "SERVER=db1,5000".
    if (isFreeTds(s.odbcDriver)) {
        parts << QStringLiteral("SERVER=") + odbcValue(s.hostName);
        if (s.port > 0)
            parts << QStringLiteral("PORT=%1").arg(s.port);
    } else {
        parts << QStringLiteral("SERVER=") +
                     odbcValue(s.port > 0 ? QStringLiteral("%1,%2").arg(s.hostName).arg(s.port) : s.hostName);
    }
    parts << QStringLiteral("DATABASE=") + odbcValue(s.database);
    parts << QStringLiteral("UID=") + odbcValue(s.userName);
    // The password key is written even when the password is empty, as "PWD=".
    parts << QStringLiteral("PWD=") + odbcValue(password);
    if (!s.applicationName.isEmpty())
        parts << QStringLiteral("APP=") + odbcValue(s.applicationName);
    if (isFreeTds(s.odbcDriver))
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(u';');
}

} // namespace

ConnectionSettings ConnectionSettings::fromProperties(const TProperties& properties,
                                                      const QString& applicationName) {
    const QString ini = properties.iniPath();
    const QDir iniFolder = QFileInfo(ini).absoluteDir();
    ConnectionSettings s;
    s.applicationName = applicationName;

    const QString kind = ReadIniValue(ini, settingkeys::kConnect, kTur, {}).trimmed();
    // An empty kind means the embedded backend, as do both spellings of the embedded kind,
    // compared without regard to case.
    if (kind.isEmpty() || kind.compare(QStringLiteral("Gomulu"), Qt::CaseInsensitive) == 0 ||
        kind.compare(QStringLiteral("Gömülü"), Qt::CaseInsensitive) == 0) {
        s.backend = Backend::Embedded;
        const QString file = ReadIniValue(ini, settingkeys::kConnect, kDosya, {}).trimmed();
        s.programFile =
            QDir::cleanPath(iniFolder.absoluteFilePath(file.isEmpty() ? kDefaultProgramFile : file));
        const QString erp = ReadIniValue(ini, settingkeys::kConnect, kErpDosya, {}).trimmed();
        s.erpFile =
            erp.isEmpty() ? defaultErpFile(s.programFile) : QDir::cleanPath(iniFolder.absoluteFilePath(erp));
        return s;
    }
    if (kind.compare(QStringLiteral("SQLServer"), Qt::CaseInsensitive) != 0)
        throw DbError(
            DbError::Kind::Settings,
            QStringLiteral("Ayarlar.ini içindeki bağlantı türü (Tur=%1) tanınmıyor; Gomulu ya da SQLServer "
                           "olmalı.")
                .arg(kind));
    s.backend = Backend::SqlServer;
    s.hostName = properties.GetHostName();
    s.port = properties.GetPort();
    s.database = properties.plainDatabase();
    s.userName = properties.plainUserName();
    s.password = properties.plainPassword();
    return s;
}

ConnectionSettings ConnectionSettings::forErp(const ErpLogin& login) const {
    ConnectionSettings s = *this;
    s.role = ConnectionRole::Erp;
    // Embedded settings keep their files and change only the role, so describe() then reports
    // erpFile. For SQL Server the port is reset to 0, so SERVER names the host alone.
    if (backend == Backend::SqlServer) {
        s.hostName = login.hostName;
        s.port = 0;
        s.database = login.database;
        s.userName = login.userName;
        s.password = login.password;
        s.applicationName = login.applicationName;
    }
    return s;
}

QString ConnectionSettings::defaultOdbcDriver() {
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

QString ConnectionSettings::defaultErpFile(const QString& programFile) {
    const QFileInfo info(programFile);
    // For example, "/data/orders.db" gives "/data/orders_erp.db", "a.b.db" keeps "a.b" as its
    // base, and a name without a suffix just gets "_erp".
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_erp") + suffix);
}

QString ConnectionSettings::odbcConnectionString() const {
    return connectionString(*this, password);
}

QString ConnectionSettings::printableOdbcConnectionString() const {
    // Only a nonempty password is masked, so the printed string still shows whether a password was
    // set.
    return connectionString(*this, password.isEmpty() ? QString() : QStringLiteral("***"));
}

QString ConnectionSettings::describe() const {
    // The embedded description is the file the role uses; for SQL Server it is
    // host[,port]/database.
    if (backend == Backend::Embedded)
        return role == ConnectionRole::Erp ? erpFile : programFile;
    QString target = hostName;
    if (port > 0)
        target += u',' + QString::number(port);
    return target + u'/' + database;
}

} // namespace core::db
