/*
 * Finds a version stamp in the program itself and in other files. A stamp is the prefix from
 * stampPrefix() followed by a NUL-terminated text of four dot-separated numbers.
 */
#include "utilities.h"

#include <QFile>
#include <QRegularExpression>

namespace core {
namespace detail {
extern const char kVersionStamp[];
}

namespace {

// Built from two pieces so that the search text never stands in the binary by itself.
QByteArray stampPrefix() {
    return QByteArray("PYX") + QByteArray("SURUM=");
}

} // namespace

QString programVersion() {
    // Skips the prefix's length at the start of kVersionStamp, leaving the version text after it.
    return QString::fromLatin1(detail::kVersionStamp + stampPrefix().size());
}

QString GetFileVersionText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ConversionError(QStringLiteral("%1 dosyası okunamadı").arg(fileName));
    const qint64 size = file.size();
    // An empty file, or one that cannot be mapped, is read whole instead.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray contents =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : file.readAll();
    static const QRegularExpression fourNumbers(
        QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const QByteArray prefix = stampPrefix();
    for (qsizetype at = contents.indexOf(prefix); at >= 0; at = contents.indexOf(prefix, at + 1)) {
        const qsizetype start = at + prefix.size();
        const qsizetype end = contents.indexOf('\0', start);
        // Four numbers of up to five digits plus three points make at most 23 characters. Longer
        // text, or text with no NUL after it, is skipped and the search goes on.
        if (end < 0 || end - start > 23)
            continue;
        const QString candidate = QString::fromLatin1(contents.mid(start, end - start));
        const auto match = fourNumbers.match(candidate);
        if (match.hasMatch())
            return QStringLiteral("%1.%2.%3.%4")
                .arg(match.captured(1).toInt())
                .arg(match.captured(2).toInt())
                .arg(match.captured(3).toInt())
                .arg(match.captured(4).toInt());
    }
    return {};
}

} // namespace core
