#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace core {

// The enciphered form of the workstation's connection settings: Base64 of a block cipher in ECB mode
// over the value's 8-bit bytes (Windows-1254); the last block is zero-filled and its final byte holds
// how many value bytes that block carries, so the exact length comes back. A value that fills its
// last block gets one more block holding only the count 0.
class SettingCipher {
public:
    enum class Kind {
        TripleDes, // two-key Triple DES, 8-byte blocks: database login, password, name, mail password
        Aes128     // AES-128, 16-byte blocks: hosts and port
    };

    // The 16-byte cipher key is the MD5 digest of the key phrase (SettingsKey).
    explicit SettingCipher(const QString& settingsKey);

    QString encipher(const QString& value, Kind kind) const;
    // Empty optional when the text is not Base64, not whole blocks or its count byte is impossible.
    std::optional<QString> decipher(const QString& text, Kind kind) const;

private:
    QByteArray m_key;
};

// The key phrase: the program key text is decoded with Decode64, an 8-byte code is derived from it
// (HMAC-SHA-256 under a fixed 16-byte key and date) and written as 16 upper-case hexadecimal digits.
QString SettingsKey(const QString& programKey);

// A fresh program key text (20 characters of the radix-64 form), for setting up a workstation.
QString newProgramKey();

// Deciphered setting, or empty text when it does not decipher (the connection then fails and the
// login reports it).
QString DecipherSetting(const QString& text, const QString& settingsKey);
QString DecipherHostSetting(const QString& text, const QString& settingsKey);
QString EncipherSetting(const QString& value, const QString& settingsKey);
QString EncipherHostSetting(const QString& value, const QString& settingsKey);

} // namespace core
