#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace content {

// The largest picture the server may send to a banner or notification: bigger bytes or sizes are
// refused before the picture is decoded, so a broken or hostile row cannot exhaust the memory.
inline constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;
inline constexpr QSize kMaxPictureSize(4096, 4096);

// The picture in the bytes, or a null image when they are empty, too large or not a picture.
QImage decodeServerPicture(const QByteArray& bytes, qint64 maxBytes = kMaxPictureBytes,
                           QSize maxSize = kMaxPictureSize);

} // namespace content
