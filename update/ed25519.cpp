/*
 * Wraps OpenSSL's Ed25519 in byte-array calls: keys go in and out as raw 32-byte values, the
 * private one as its seed, and signatures as 64 bytes. Every OpenSSL object is held by a
 * unique_ptr with its matching free call, so each early return releases it. Failures never throw;
 * they come back as false or an empty array, which callers test.
 */
#include "ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace update::ed25519 {

namespace {

constexpr int kKeySize = 32;
constexpr int kSignatureSize = 64;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// A seed of any other length gives no key, which sign and publicKeyOf turn into an empty result.
Key privateKeyFrom(const QByteArray& seed) {
    if (seed.size() != kKeySize)
        return nullptr;
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(seed), seed.size()));
}

// OpenSSL writes at most the 32 bytes the buffer offers; a failure gives an empty array instead.
QByteArray rawPublicKey(EVP_PKEY* key) {
    QByteArray raw(kKeySize, '\0');
    size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1)
        return {};
    return raw;
}

} // namespace

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    if (publicKey.size() != kKeySize || signature.size() != kSignatureSize)
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), publicKey.size()));
    const Context context(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message is
    // checked in one EVP_DigestVerify call.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message),
                            message.size()) == 1;
}

KeyPair generate() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_keygen(context.get(), &generated) != 1)
        return {};
    const Key key(generated);
    QByteArray seed(kKeySize, '\0');
    size_t size = seed.size();
    // The seed is read back from the generated key, and the public key below comes from the same
    // key, so both halves belong together.
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(seed.data()), &size) != 1)
        return {};
    return {rawPublicKey(key.get()), seed};
}

QByteArray sign(const QByteArray& privateKey, const QByteArray& message) {
    const Key key = privateKeyFrom(privateKey);
    const Context context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(kSignatureSize, '\0');
    size_t size = signature.size();
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       bytes(message), message.size()) != 1)
        return {};
    return signature;
}

// Deriving the public key also tests whether a seed is usable, which is how the publishing tool
// checks the key it read.
QByteArray publicKeyOf(const QByteArray& privateKey) {
    const Key key = privateKeyFrom(privateKey);
    return key ? rawPublicKey(key.get()) : QByteArray();
}

} // namespace update::ed25519
