/*
 * Packs program files into one blob and unpacks it: write() puts the header, then for each file a
 * tag line and its qCompress'd bytes; read() walks the same layout, taking exactly the stated
 * number of bytes after each line. read() refuses the whole blob at the first bad line, unsafe or
 * repeated path, or size beyond the blob's end, and also a blob holding no files.
 */
#include "package.h"

#include <QSet>

namespace update::package {

namespace {

const QByteArray kHeader = QByteArrayLiteral("SIPARIS-PAKET 1\n");
const QByteArray kFileTag = QByteArrayLiteral("dosya ");

} // namespace

bool isSafePath(const QString& path) {
    // Absolute paths, backslashes and colons are refused, since on Windows they could lead to
    // another folder or drive.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')))
        return false;
    for (const QString& piece : path.split(QLatin1Char('/'))) {
        if (piece.isEmpty() || piece == QStringLiteral(".") || piece == QStringLiteral(".."))
            return false;
    }
    return true;
}

QByteArray write(const QList<PackageEntry>& entries) {
    QByteArray blob = kHeader;
    for (const PackageEntry& entry : entries) {
        const QByteArray packed = qCompress(entry.contents, 9);
        blob += kFileTag + QByteArray::number(packed.size()) + (entry.executable ? " x " : " - ") +
                entry.path.toUtf8() + '\n';
        blob += packed;
    }
    return blob;
}

std::optional<QList<PackageEntry>> read(const QByteArray& blob) {
    if (!blob.startsWith(kHeader))
        return std::nullopt;
    QList<PackageEntry> entries;
    QSet<QString> seen;
    qsizetype at = kHeader.size();
    while (at < blob.size()) {
        const qsizetype end = blob.indexOf('\n', at);
        if (end < 0)
            return std::nullopt;
        const QByteArray line = blob.mid(at, end - at);
        const QList<QByteArray> fields = line.split(' ');
        if (!line.startsWith(kFileTag) || fields.size() < 4)
            return std::nullopt;
        bool ok = false;
        const qint64 size = fields.at(1).toLongLong(&ok);
        PackageEntry entry;
        entry.executable = fields.at(2) == "x";
        // The path is cut from the raw line after "dosya ", the size digits and the three flag
        // characters, so it may hold spaces: for "dosya 120 x bin/siparis" that is 6 + 3 + 3,
        // starting at position 12.
        entry.path = QString::fromUtf8(line.mid(kFileTag.size() + fields.at(1).size() + 3));
        // The size may use no more than the bytes left after this line.
        if (!ok || size < 0 || size > blob.size() - end - 1 || (fields.at(2) != "x" && fields.at(2) != "-") ||
            !isSafePath(entry.path) || seen.contains(entry.path))
            return std::nullopt;
        seen.insert(entry.path);
        entry.contents = qUncompress(blob.mid(end + 1, size));
        // Only an entry of at most 4 stored bytes may unpack to nothing, as an empty file's
        // compressed form does.
        if (entry.contents.isEmpty() && size > 4)
            return std::nullopt; // not a compressed file, or a damaged one
        entries << entry;
        at = end + 1 + size;
    }
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

} // namespace update::package
