#pragma once

#include <QString>

namespace core {
class TProperties;
}

namespace core::db {

// The two kinds of database server the program talks to.
enum class Backend {
    Embedded,  // the embedded server: SQLite files on this machine, shared by its processes
    SqlServer, // Microsoft SQL Server through ODBC
};

// Which database of the server a connection is for.
enum class ConnectionRole {
    Program, // dbSirket: the program's own database (on the embedded server with the ERP file attached)
    Erp,     // dbNetsis: the ERP company database alone
};

// The login of the ERP company database on SQL Server; the program's server settings supply it.
struct ErpLogin {
    QString hostName; // vtHostName
    QString database; // AktarimSirketi
    QString userName; // vtUserName
    QString password; // vtPassword
    QString applicationName = QStringLiteral("Z2A");
};

// Everything needed to open a connection. "Ayarlar.ini" chooses the server:
//   [Connect] Tur=Gomulu      the embedded server (the default)
//             Tur=SQLServer   SQL Server at the enciphered Host/Port with the enciphered login
//             Dosya=          the embedded server's program database file (plain; relative to the INI's
//             folder;
//                             default "siparis.db")
//             ErpDosya=       the embedded ERP company file (default: the program file's name + "_erp")
struct ConnectionSettings {
    Backend backend = Backend::Embedded;
    ConnectionRole role = ConnectionRole::Program;

    // Embedded server.
    QString programFile;
    QString erpFile;
    int busyTimeoutMs = 5000; // how long a writer waits for another writer

    // SQL Server.
    QString hostName;
    int port = 0; // 0: the driver's default (the ERP login names no port)
    QString database;
    QString userName;
    QString password;
    QString applicationName; // seen by the server as the connection's program name
    QString odbcDriver = defaultOdbcDriver();
    int loginTimeoutSeconds = 5; // without it FreeTDS can wait for an unreachable host forever

    // The workstation's settings; the application name is user code + ".t" + terminal + ".v" + version.
    // The enciphered values are deciphered only for the SQL Server backend.
    static ConnectionSettings fromProperties(const TProperties& properties, const QString& applicationName);
    // The ERP company database on the same server kind: the ERP file on the embedded server, the given
    // login on SQL Server.
    ConnectionSettings forErp(const ErpLogin& login = {}) const;

    static QString defaultOdbcDriver();
    static QString defaultErpFile(const QString& programFile);

    // The ODBC connection string; printable() puts "***" in place of the password.
    QString odbcConnectionString() const;
    QString printableOdbcConnectionString() const;
    // What a message may say about the target: the file for the embedded server, host and database
    // otherwise. Never the password.
    QString describe() const;
};

} // namespace core::db
