#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

// The program's shared free-standing routines. They keep no state between calls.
namespace core {

// Raised where a routine is handed text that is not a number (AmountToWords) or a file it cannot
// read (GetFileVersionText). The message is Turkish and fit to show.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// INI access. A relative file name is taken from the executable's folder. A file that exists but
// cannot be read shows the system message "Ini dosyadan okunamadı" and yields the default.
QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& defaultValue);
// Writes one value, or several of one section in a single save. False, and the file unchanged, when it
// cannot be read or saved or a value holds a line break; the caller tells the user.
bool WriteIniValue(const QString& fileName, const QString& section, const QString& key, const QString& value);
bool WriteIniValues(const QString& fileName, const QString& section,
                    const QList<std::pair<QString, QString>>& keysAndValues);
QString resolveProgramFile(const QString& fileName);

// Writes a string under the machine-wide store's "SOFTWARE" branch (the Windows registry's
// HKEY_LOCAL_MACHINE\SOFTWARE, a system settings file elsewhere). False on any error.
bool WriteRegistryString(const QString& subKey, const QString& valueName, const QString& value);

// The program's radix-64 text form. Text goes through its 8-bit form (Windows-1254), so Turkish
// letters survive a round trip; characters outside that code page become '?'.
QString Encode64(const QString& text);
QString Decode64(const QString& text);

// MD5 of the text's 8-bit form (Windows-1254), 32 upper-case hexadecimal digits. Passwords are
// sent and compared in this form.
QString Md5Hex(const QString& text);
QString Md5Hex(const QByteArray& bytes);

// "major.minor.release.build" of the version stamp compiled into a program file; empty when the
// file carries none. Raises ConversionError when the file cannot be read.
QString GetFileVersionText(const QString& fileName);
// This program's own version, the same four numbers.
QString programVersion();

// Turkish words of an amount. Mode 0: lira and kuruş, 1: lira only, 2: kuruş only. The amount is read
// to its 15 significant digits, kuruş digits past the second are dropped, so a leftover of arithmetic
// below one kuruş (5.55e-17, -2.8e-17) reads as zero. Raises ConversionError for what it cannot say:
// a negative amount, more than 15 lira digits, not a number.
QString AmountToWords(double amount, int mode);

// Network reachability. Each waits at most the given time and never raises.
bool UrlExists(const QString& url, int timeoutMs = 10000);
bool PortOpen(const QString& host, int port, int timeoutMs = 5000);
// The first 20 characters of what the echo service answers; empty on any error.
QString GetPublicIp(const QString& serviceUrl, int timeoutMs = 5000);

// Turkish letters replaced by the Latin-1 letters of the same byte in the Turkish code page, for
// matching text against data the ERP stored through a Latin-1 path.
QString ToLatin1Lookalike(const QString& text);
QString ReplaceChar(const QString& text, QChar character, QChar replacement);

} // namespace core
