#pragma once

#include "programversion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace update {

// What a feed offers: the version, the package's file name beside the manifest, its size and its
// SHA-256. The manifest's bytes are what the publisher signs, so every field is covered.
//
//     surum=1.0.0.2
//     paket=siparis-1.0.0.2.paket
//     boyut=48211
//     sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
struct UpdateManifest {
    ProgramVersion version;
    QString packageFile;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes

    // Empty for anything else than exactly these four fields with sound values; the package name is
    // a plain file name (no folder, no "..").
    static std::optional<UpdateManifest> parse(const QByteArray& text);
    QByteArray toText() const;
};

// The file beside the manifest that holds its signature, in base-64 text.
QString signatureAddress(const QString& manifestFile);
QUrl signatureAddress(const QUrl& manifestAddress);

} // namespace update
