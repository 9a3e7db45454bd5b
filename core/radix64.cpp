/*
 * Converts text to and from a 64-character notation over its Windows-1254 bytes, using the
 * program's own digit-first alphabet and no padding characters, and hashes text with MD5 as
 * upper-case hex. positionOf is the inverse of kAlphabet, used when decoding.
 */
#include "utilities.h"

#include "windows1254.h"

#include <QCryptographicHash>

namespace core {
namespace {

// The program's own arrangement of the 64 characters; every writer of such texts uses this one.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

int positionOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'Z')
        return 10 + (u - 'A');
    if (u >= 'a' && u <= 'z')
        return 36 + (u - 'a');
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}

} // namespace

QString Encode64(const QString& text) {
    const QByteArray bytes = encodeWindows1254(text);
    QString out;
    out.reserve(bytes.size() * 4 / 3 + 2);
    unsigned accumulator = 0;
    int pending = 0;
    for (const char ch : bytes) {
        accumulator = (accumulator << 8) | static_cast<unsigned char>(ch);
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            out.append(QLatin1Char(kAlphabet[(accumulator >> pending) & 0x3F]));
        }
    }
    // A leftover of 2 or 4 bits is filled with zero bits into one last character, so the single
    // byte 0x41 gives "GG": 010000, then 01 followed by four zeros.
    if (pending > 0)
        out.append(QLatin1Char(kAlphabet[(accumulator << (6 - pending)) & 0x3F]));
    return out;
}

QString Decode64(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4 + 1);
    unsigned accumulator = 0;
    int pending = 0;
    for (const QChar c : text) {
        const int position = positionOf(c);
        // Decoding stops at the first character outside the alphabet, and fewer than 8 bits left
        // at the end are dropped, which discards the filler bits Encode64 added.
        if (position < 0)
            break;
        accumulator = (accumulator << 6) | static_cast<unsigned>(position);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            bytes.append(static_cast<char>((accumulator >> pending) & 0xFF));
        }
    }
    return decodeWindows1254(bytes);
}

QString Md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString Md5Hex(const QString& text) {
    return Md5Hex(encodeWindows1254(text));
}

} // namespace core
