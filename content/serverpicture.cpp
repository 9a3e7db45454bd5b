#include "serverpicture.h"

#include <QBuffer>
#include <QImageReader>

namespace content {

QImage decodeServerPicture(const QByteArray& bytes, qint64 maxBytes, QSize maxSize) {
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header alone tells the size; a picture whose header says nothing is not read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSize.width() || size.height() > maxSize.height())
        return {};
    return reader.read();
}

} // namespace content
