#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace errors {

// Where error reports are mailed: deployment values kept in "Ayarlar.ini", section [Mail]:
//   Host            the SMTP server (submission port, user name and password)
//   Port            default 587
//   User            the error-report account's address; the mail's sender and login name
//   To              the support mailbox (several addresses separated by ',' or ';')
//   AllowPlainText  1 lets a local test server (127.0.0.1, ::1, localhost) be reached without TLS;
//                   any other server always needs STARTTLS
// The account's password is the enciphered [Mail] Password, read by core::TProperties.
struct MailSettings {
    QString host;
    int port = 587;
    QString account;
    QString recipient;
    bool allowPlainText = false;
};
MailSettings ReadMailSettings(const QString& iniPath);

// True for the loopback addresses a local test server listens on.
bool isLocalHost(const QString& host);

// One HTML message: header lines and a base64 body in the Turkish ISO character set.
struct MailMessage {
    QString fromName;
    QString fromAddress;
    QStringList recipients;
    QString subject;
    QStringList body;
    QDateTime date;
    QByteArray charset = "iso-8859-9";
};
// The message as it goes over the wire (CRLF line ends).
QByteArray composeMail(const MailMessage& message);
// Text in ISO-8859-9; characters it cannot hold become '?'.
QByteArray toIso8859_9(const QString& text);

// Sends one message over SMTP with user-name and password authentication. STARTTLS is required
// unless plain text is allowed and the server is a local one.
class TMailSend {
public:
    TMailSend(const QString& HostName, const QString& SendUserName, const QString& Password,
              const QString& UserName);
    ~TMailSend();
    TMailSend(const TMailSend&) = delete;
    TMailSend& operator=(const TMailSend&) = delete;

    void setPort(int port) { m_port = port; }
    // Honoured only for a local server.
    void setAllowPlainText(bool allow) { m_allowPlainText = allow; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

    // Connects, authenticates, sends to the addresses (',' or ';' separated) and disconnects.
    // False on any error on the way; lastError() tells which, never with the password.
    bool SendMesaj(const QString& EMailAdres, const QString& Subject, const QStringList& sMessage);
    QString lastError() const { return m_lastError; }

private:
    void* fIdSMTP = nullptr; // the SMTP client (a libcurl handle)
    MailMessage fIdMessage;
    QString m_host;
    QString m_userName;
    QString m_password;
    int m_port = 587;
    bool m_allowPlainText = false;
    int m_timeoutSeconds = 60;
    QString m_lastError;
};

} // namespace errors
