/*
 * Reads and writes the four-line manifest as key=value text in Latin-1. parse accepts blank lines
 * and fields in any order, but rejects a line without a key, a repeated key and any count other
 * than four, then checks each value; toText writes the same fields in a fixed order.
 */
#include "manifest.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>

namespace update {

namespace {

const char kVersion[] = "surum";
const char kPackage[] = "paket";
const char kSize[] = "boyut";
const char kDigest[] = "sha256";

bool isPlainFileName(const QString& name) {
    // The name starts with a letter or digit and has at most 128 characters from this set; ".." is
    // refused even inside a name such as "a..b".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    return plain.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

} // namespace

std::optional<UpdateManifest> UpdateManifest::parse(const QByteArray& text) {
    QMap<QByteArray, QByteArray> fields;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        const QByteArray key = line.left(equals).trimmed();
        if (fields.contains(key))
            return std::nullopt;
        fields.insert(key, line.mid(equals + 1).trimmed());
    }
    if (fields.size() != 4)
        return std::nullopt;

    UpdateManifest manifest;
    const auto version = ProgramVersion::parse(QString::fromLatin1(fields.value(kVersion)));
    bool sizeOk = false;
    manifest.size = fields.value(kSize).toLongLong(&sizeOk);
    manifest.packageFile = QString::fromLatin1(fields.value(kPackage));
    const QByteArray digestHex = fields.value(kDigest);
    manifest.sha256 = QByteArray::fromHex(digestHex);
    // fromHex skips characters that are not hex digits, so re-encoding and comparing with the
    // lower-cased text rejects such digests, while "9F86..." is accepted as "9f86...".
    if (!version || !sizeOk || manifest.size <= 0 || !isPlainFileName(manifest.packageFile) ||
        digestHex.size() != 64 || manifest.sha256.toHex() != digestHex.toLower())
        return std::nullopt;
    manifest.version = *version;
    return manifest;
}

QByteArray UpdateManifest::toText() const {
    return QByteArray(kVersion) + '=' + version.text().toLatin1() + '\n' + kPackage + '=' +
           packageFile.toLatin1() + '\n' + kSize + '=' + QByteArray::number(size) + '\n' + kDigest + '=' +
           sha256.toHex() + '\n';
}

QString signatureAddress(const QString& manifestFile) {
    return manifestFile + QStringLiteral(".imza");
}

// Only the path changes: the host, port and query of the manifest's address are kept.
QUrl signatureAddress(const QUrl& manifestAddress) {
    QUrl address = manifestAddress;
    address.setPath(signatureAddress(manifestAddress.path()));
    return address;
}

} // namespace update
