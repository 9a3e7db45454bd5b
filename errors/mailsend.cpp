/*
 * Composes an HTML mail in ISO-8859-9 and sends it over SMTP through libcurl. ReadMailSettings
 * takes the server data from the INI file. TMailSend keeps one curl handle for its lifetime. Each
 * SendMesaj fills a MailMessage, turns it into wire bytes with composeMail and streams them to
 * curl through readUpload from an Upload buffer. The curl options are set anew on every call and
 * reset afterwards, so no call depends on what an earlier one left.
 */
#include "mailsend.h"

#include "core/utilities.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace errors {

namespace {

const QString kMail = QStringLiteral("Mail");

QByteArray encodedWord(const QString& text, const QByteArray& charset) {
    // Printable ASCII (0x20 to 0x7e) goes into the header as it is; any other character makes the
    // whole text an encoded word holding the base64 of its ISO-8859-9 bytes.
    bool plain = true;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toLatin1();
    return "=?" + charset + "?B?" + toIso8859_9(text).toBase64() + "?=";
}

QByteArray wrapBase64(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray wrapped;
    // Encoded text is cut into lines of 76 characters, each ended by CRLF: 100 characters give a
    // line of 76 and one of 24.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        wrapped += encoded.mid(i, 76) + "\r\n";
    return wrapped;
}

QStringList splitAddresses(const QString& addresses) {
    QStringList result;
    // Empty pieces from doubled or trailing separators are dropped: "a@x; ;b@y," gives two
    // addresses.
    for (const QString& part : addresses.split(QRegularExpression(QStringLiteral("[,;]")))) {
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    }
    return result;
}

// The message bytes and how many of them curl has already taken.
struct Upload {
    QByteArray data;
    qsizetype position = 0;
};

// libcurl's read callback: copies at most size*count bytes per call and returns 0 once everything
// is sent, which curl takes as the end of the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = upload->data.size() - upload->position;
    const qsizetype n = qMin(room, left);
    if (n > 0) {
        memcpy(buffer, upload->data.constData() + upload->position, size_t(n));
        upload->position += n;
    }
    return size_t(n);
}

void initialiseCurl() {
    static std::once_flag once;
    // call_once limits curl_global_init, which must not run concurrently, to one run per process
    // even when several senders are built.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

MailSettings ReadMailSettings(const QString& iniPath) {
    MailSettings settings;
    settings.host = core::ReadIniValue(iniPath, kMail, QStringLiteral("Host"), {}).trimmed();
    bool ok = false;
    const int port = core::ReadIniValue(iniPath, kMail, QStringLiteral("Port"), {}).trimmed().toInt(&ok);
    // A missing, non-numeric or out-of-range port keeps the default 587.
    if (ok && port > 0 && port < 65536)
        settings.port = port;
    settings.account = core::ReadIniValue(iniPath, kMail, QStringLiteral("User"), {}).trimmed();
    settings.recipient = core::ReadIniValue(iniPath, kMail, QStringLiteral("To"), {}).trimmed();
    const QString plain = core::ReadIniValue(iniPath, kMail, QStringLiteral("AllowPlainText"), {}).trimmed();
    // Only "1" or "true" in any letter case allow plain text; anything else, blank included, keeps
    // TLS required.
    settings.allowPlainText =
        plain == QStringLiteral("1") || plain.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return settings;
}

bool isLocalHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString address = host;
    // An IPv6 address may come bracketed as in a URL, "[::1]"; the brackets are removed so
    // QHostAddress can parse it.
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    const QHostAddress parsed(address);
    // A host name other than localhost does not parse and counts as not local, so no name lookup
    // decides whether TLS may be skipped.
    return !parsed.isNull() && parsed.isLoopback();
}

QByteArray toIso8859_9(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // The six Turkish letters take byte positions that Latin-1 gives to other characters.
        case u'Ğ':
            bytes += char(0xD0);
            continue;
        case u'ğ':
            bytes += char(0xF0);
            continue;
        case u'İ':
            bytes += char(0xDD);
            continue;
        case u'ı':
            bytes += char(0xFD);
            continue;
        case u'Ş':
            bytes += char(0xDE);
            continue;
        case u'ş':
            bytes += char(0xFE);
            continue;
        // The Latin-1 characters at those code points cannot be written here, since their bytes
        // now mean the Turkish letters, so they become '?'.
        case 0xD0:
        case 0xF0:
        case 0xDD:
        case 0xFD:
        case 0xDE:
        case 0xFE:
            bytes += '?';
            continue;
        default:
            // Every other character below 0x100 keeps its Latin-1 byte; anything above has no byte
            // and becomes '?'.
            bytes += u < 0x100 ? char(u) : '?';
        }
    }
    return bytes;
}

QByteArray composeMail(const MailMessage& message) {
    const QDateTime date = message.date.isValid() ? message.date : QDateTime::currentDateTime();
    QByteArray offset;
    {
        // The UTC offset as +hhmm or -hhmm: 10800 seconds give 180 minutes, "+0300"; -12600 give
        // 210 minutes, "-0330".
        const int seconds = date.offsetFromUtc();
        const int minutes = qAbs(seconds) / 60;
        offset = (seconds < 0 ? "-" : "+") + QByteArray::number(minutes / 60).rightJustified(2, '0') +
                 QByteArray::number(minutes % 60).rightJustified(2, '0');
    }
    QByteArray mail;
    // The C locale keeps the day and month names in English, as the mail Date header needs,
    // whatever the user's language.
    mail += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
            offset + "\r\n";
    mail += "From: " + encodedWord(message.fromName, message.charset) + " <" + message.fromAddress.toUtf8() +
            ">\r\n";
    mail += "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    mail += "Subject: " + encodedWord(message.subject, message.charset) + "\r\n";
    // A fresh UUID per message makes the ID unique without a host name.
    mail += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@siparis>\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/html; charset=\"" + message.charset + "\"\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n";
    mail += "\r\n";
    // The body is joined with CRLF, converted to ISO-8859-9 and wrapped as base64, as the
    // transfer-encoding header above declares.
    mail += wrapBase64(toIso8859_9(message.body.join(QStringLiteral("\r\n"))));
    return mail;
}

TMailSend::TMailSend(const QString& HostName, const QString& SendUserName, const QString& Password,
                     const QString& UserName)
    : m_host(HostName.trimmed())
    , m_userName(UserName.trimmed())
    , m_password(Password) {
    // curl_easy_init may give null; SendMesaj then refuses to send rather than use the handle.
    initialiseCurl();
    fIdSMTP = curl_easy_init();
    fIdMessage.fromName = SendUserName;
}

TMailSend::~TMailSend() {
    if (fIdSMTP)
        curl_easy_cleanup(static_cast<CURL*>(fIdSMTP));
}

bool TMailSend::SendMesaj(const QString& EMailAdres, const QString& Subject, const QStringList& sMessage) {
    m_lastError.clear();
    auto* curl = static_cast<CURL*>(fIdSMTP);
    const QStringList recipients = splitAddresses(EMailAdres);
    // Checked before anything is composed, so a missing host, account or recipient fails at once
    // with a readable message.
    if (!curl || m_host.isEmpty() || m_userName.isEmpty() || recipients.isEmpty()) {
        m_lastError = QStringLiteral("E-posta sunucusu, hesabı veya alıcısı tanımlı değil.");
        return false;
    }

    // The login account is also the envelope and header sender; SendUserName is only the display
    // name.
    fIdMessage.fromAddress = m_userName;
    fIdMessage.recipients = recipients;
    fIdMessage.subject = Subject;
    fIdMessage.body = sMessage;
    fIdMessage.date = QDateTime::currentDateTime();
    Upload upload{composeMail(fIdMessage)};

    // TLS is optional only when the setting allows it and the host is loopback; otherwise
    // CURLUSESSL_ALL makes the transfer fail if STARTTLS cannot be used.
    const bool plain = m_allowPlainText && isLocalHost(m_host);
    QString host = m_host;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(host).arg(m_port).toUtf8();
    const QByteArray user = m_userName.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray from = QByteArray("<" + user + ">");
    curl_slist* rcpt = nullptr;
    for (const QString& address : recipients)
        rcpt = curl_slist_append(rcpt, QByteArray("<" + address.toUtf8() + ">").constData());
    char errorText[CURL_ERROR_SIZE] = {};

    // Clears options left from an earlier call before the new ones are set.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(plain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readUpload);
    // upload, url, user, password, from and rcpt are locals of this call; curl reads them only
    // during curl_easy_perform below.
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_timeoutSeconds));
    // No signals for the timeouts, so a sending thread does not disturb the process's signal
    // handling.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    // The handle keeps no pointer into the buffers of this call once it is reset.
    curl_easy_reset(curl);
    if (result != CURLE_OK) {
        // curl's own detail text is preferred; the generic text of the result code is used when
        // the buffer stayed empty.
        const QString detail =
            errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(result));
        m_lastError = detail;
        // The password is masked in lastError, which callers may show or log.
        if (!m_password.isEmpty())
            m_lastError.replace(m_password, QStringLiteral("***"));
        return false;
    }
    return true;
}

} // namespace errors
