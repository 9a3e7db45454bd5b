/*
 * Enciphers and deciphers the workstation's stored settings with OpenSSL block ciphers in ECB
 * mode, and derives the key phrase that keys them. SettingsKey turns a program key into a
 * 16-hex-digit phrase, and SettingCipher hashes that phrase into its cipher key. runCipher
 * processes whole blocks with OpenSSL's padding turned off, so encipher adds the count-byte fill
 * itself and decipher checks the Base64, the block multiple and the zero fill. The four free
 * functions pick Triple DES or AES-128 and give empty text on any failure to decipher.
 */
#include "ciphers.h"

#include "utilities.h"
#include "windows1254.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <memory>
#include <openssl/evp.h>

namespace core {
namespace {

// Fixed inputs of the key derivation. They are not secret by themselves: without the workstation's
// program key nothing can be deciphered.
constexpr char kDerivationKey[16] = {'\x51', '\x7a', '\x03', '\xc4', '\x9e', '\x21', '\x6b', '\xd0',
                                     '\x38', '\xf5', '\x12', '\x8c', '\x47', '\xe9', '\x2d', '\x76'};
// Part of the HMAC message after the '|' separator; changing it or kDerivationKey changes every
// key phrase, so settings enciphered before would no longer decipher.
constexpr char kDerivationDate[] = "2009-03-17";

const EVP_CIPHER* cipherOf(SettingCipher::Kind kind) {
    // Both ciphers take the 16-byte MD5 digest as their key; EVP_des_ede_ecb is the two-key Triple
    // DES.
    return kind == SettingCipher::Kind::TripleDes ? EVP_des_ede_ecb() : EVP_aes_128_ecb();
}

int blockSizeOf(SettingCipher::Kind kind) {
    return kind == SettingCipher::Kind::TripleDes ? 8 : 16;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<QByteArray> runCipher(const QByteArray& key, const QByteArray& input, SettingCipher::Kind kind,
                                    bool encrypt) {
    // The deleter frees the context on every early return below.
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipherOf(kind), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                                  encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding is off because callers pass whole blocks; with padding on, OpenSSL would add or
    // strip a padding block of its own.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Room beyond the input for whatever OpenSSL writes at the final step; the result is cut to
    // the real length below.
    QByteArray output(input.size() + blockSizeOf(kind), '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(output.data()) + written, &tail) != 1)
        return std::nullopt;
    output.resize(written + tail);
    return output;
}

} // namespace

SettingCipher::SettingCipher(const QString& settingsKey)
    : m_key(QCryptographicHash::hash(settingsKey.toLatin1(), QCryptographicHash::Md5)) {}

QString SettingCipher::encipher(const QString& value, Kind kind) const {
    const int block = blockSizeOf(kind);
    QByteArray plain = encodeWindows1254(value);
    // Trace with Triple DES: 10 value bytes give inLastBlock 2, so six zeros are appended and the
    // 16th byte is set to 2. Sixteen value bytes give 0, so a whole zero block is appended and its
    // last byte stays 0.
    const int inLastBlock = static_cast<int>(plain.size() % block);
    plain.append(QByteArray(block - inLastBlock, '\0'));
    plain[plain.size() - 1] = static_cast<char>(inLastBlock);
    const auto enciphered = runCipher(m_key, plain, kind, true);
    return enciphered ? QString::fromLatin1(enciphered->toBase64()) : QString();
}

std::optional<QString> SettingCipher::decipher(const QString& text, Kind kind) const {
    const int block = blockSizeOf(kind);
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % block != 0)
        return std::nullopt;
    const auto plain = runCipher(m_key, decoded.decoded, kind, false);
    if (!plain)
        return std::nullopt;
    // Trace: 16 deciphered bytes ending in 2 give fillStart 10, bytes 10 to 14 must be zero and
    // the value is the first 10 bytes.
    const int inLastBlock = static_cast<unsigned char>(plain->back());
    if (inLastBlock >= block)
        return std::nullopt;
    // The last block is zero-filled after its value bytes: anything else was enciphered with another key.
    const qsizetype fillStart = plain->size() - block + inLastBlock;
    for (qsizetype i = fillStart; i < plain->size() - 1; ++i) {
        if (plain->at(i) != '\0')
            return std::nullopt;
    }
    return decodeWindows1254(plain->left(plain->size() - block + inLastBlock));
}

QString SettingsKey(const QString& programKey) {
    const QByteArray message = encodeWindows1254(Decode64(programKey)) + '|' + kDerivationDate;
    const QByteArray mac = QMessageAuthenticationCode::hash(
        message, QByteArray(kDerivationKey, sizeof kDerivationKey), QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.left(8).toHex().toUpper());
}

QString newProgramKey() {
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString text;
    for (int i = 0; i < 15; ++i)
        text.append(QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]));
    return Encode64(text);
}

QString DecipherSetting(const QString& text, const QString& settingsKey) {
    if (settingsKey.isEmpty())
        return {}; // a workstation without a program key deciphers nothing
    return SettingCipher(settingsKey).decipher(text, SettingCipher::Kind::TripleDes).value_or(QString());
}

QString DecipherHostSetting(const QString& text, const QString& settingsKey) {
    if (settingsKey.isEmpty())
        return {};
    return SettingCipher(settingsKey).decipher(text, SettingCipher::Kind::Aes128).value_or(QString());
}

QString EncipherSetting(const QString& value, const QString& settingsKey) {
    return SettingCipher(settingsKey).encipher(value, SettingCipher::Kind::TripleDes);
}

QString EncipherHostSetting(const QString& value, const QString& settingsKey) {
    return SettingCipher(settingsKey).encipher(value, SettingCipher::Kind::Aes128);
}

} // namespace core
