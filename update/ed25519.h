#pragma once

#include <QByteArray>

// Ed25519 signatures through OpenSSL. Keys travel as their raw bytes (32 for the public key, 32 for
// the private seed), usually in base-64 text; a signature is 64 bytes.
namespace update::ed25519 {

struct KeyPair {
    QByteArray publicKey;
    QByteArray privateKey;
};

// False for a key or signature of the wrong size and for every signature that does not match.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// For the publishing tool and tests only: the program itself never holds a private key.
KeyPair generate();
// Empty when the private key is not a valid seed.
QByteArray sign(const QByteArray& privateKey, const QByteArray& message);
// The public key that belongs to a private key; empty when the seed is not valid.
QByteArray publicKeyOf(const QByteArray& privateKey);

} // namespace update::ed25519
