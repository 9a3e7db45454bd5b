/*
 * Builds a publication: it writes the package, stores its version, file name, byte size and
 * SHA-256 digest in the manifest, and signs the manifest text, so the signature covers the
 * package's size and digest.
 */
#include "publisher.h"

#include "ed25519.h"

#include <QCryptographicHash>

namespace update {

Publication publish(const QList<PackageEntry>& files, const ProgramVersion& version,
                    const QByteArray& privateKey) {
    Publication publication;
    publication.package = package::write(files);
    publication.manifest.version = version;
    publication.manifest.packageFile = QStringLiteral("siparis-%1.paket").arg(version.text());
    publication.manifest.size = publication.package.size();
    publication.manifest.sha256 = QCryptographicHash::hash(publication.package, QCryptographicHash::Sha256);
    publication.manifestText = publication.manifest.toText();
    publication.signature = ed25519::sign(privateKey, publication.manifestText).toBase64();
    return publication;
}

} // namespace update
