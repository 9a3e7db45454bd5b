#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace update {

// The workstation's update settings, section [Guncelleme] of "Ayarlar.ini":
//   Adres        the manifest's address; empty (the default) means the program is never updated
//   AcikAnahtar  the publisher's Ed25519 public key in base-64; empty means the built-in key
//   YerelHttp    1 lets a plain http address on this machine (127.0.0.1, ::1, localhost) serve
//                updates; meant for tests, never for a real feed
// Nothing here is secret: the program carries only a public key.
struct UpdateSettings {
    QString feedAddress;
    QByteArray publicKey;
    bool allowLoopbackHttp = false;

    static UpdateSettings read(const QString& iniPath);
    // The Turkish refusal for an address the program must not fetch from; empty when it may.
    std::optional<QString> refusalFor(const QUrl& address) const;
};

// The publisher's public key compiled into the program.
QByteArray builtInPublicKey();

} // namespace update
