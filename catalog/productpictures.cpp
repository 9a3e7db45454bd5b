/*
 * Reads an item's stored picture files from the server and turns each one into what a picture tab
 * can show: a still image, an animation's bytes with its first frame, or a message in its place.
 * loadPictures fetches one extension and byte array per row. decodePicture maps the extension to
 * an image format and turns empty, oversized, undecodable or too-large-in-pixels files into
 * placeholders, probing only the header before it decodes anything. It also scales large pictures
 * down while reading them. PictureSteps::step moves the current row through callbacks that the
 * caller provides.
 */
#include "productpictures.h"

#include "core/db/call.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace catalog {

namespace {

// Maps the three-letter upper-case extension to a Qt image format name. Any other extension yields
// an empty array, which decodePicture turns into a placeholder.
QByteArray formatOf(QString extension) {
    // The server's Turkish upper case makes "gif" "GİF".
    extension.replace(QChar(0x130), u'I');
    if (extension == QLatin1String("BMP"))
        return "bmp";
    if (extension == QLatin1String("JPG"))
        return "jpeg";
    if (extension == QLatin1String("PNG"))
        return "png";
    if (extension == QLatin1String("GIF"))
        return "gif";
    return {};
}

DecodedPicture placeholder(const QString& message) {
    DecodedPicture picture;
    picture.message = message;
    return picture;
}

} // namespace

QList<StoredPicture> loadPictures(const QSqlDatabase& db, const QString& stokKodu) {
    core::db::Call call(
        db, QStringLiteral("SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD"));
    call.bind(QStringLiteral("KOD"), stokKodu).open();
    QList<StoredPicture> pictures;
    for (; !call.isEof(); call.next())
        pictures.append({call.field(QStringLiteral("UZANTI")).asString(),
                         call.value(QStringLiteral("BILGI")).toByteArray()});
    return pictures;
}

DecodedPicture decodePicture(const StoredPicture& stored) {
    const QByteArray format = formatOf(stored.extension);
    if (format.isEmpty())
        return placeholder(QStringLiteral("Bu resim biçimi gösterilemiyor (%1).").arg(stored.extension));
    if (stored.bytes.isEmpty())
        return placeholder(QStringLiteral("Resim dosyası boş."));
    // The byte limit is checked before a buffer or reader exists, so an oversized file is never
    // decoded.
    if (stored.bytes.size() > kMaxPictureBytes)
        return placeholder(QStringLiteral("Resim dosyası gösterilemeyecek kadar büyük."));

    QBuffer buffer;
    buffer.setData(stored.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // size() reads only the header, so the pixel limit applies before any bitmap is allocated. A
    // corrupt header, or one that does not match the format, gives an invalid size.
    const QSize natural = reader.size();
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > kMaxPicturePixels)
        return placeholder(QStringLiteral("Resim açılamadı: dosya bozuk ya da uzantısına uymuyor."));
    QSize shown = natural;
    // Only pictures larger than kPictureSide on a side are scaled down, keeping their aspect
    // ratio; for example, 3200×1200 is shown at 1600×600.
    if (natural.width() > kPictureSide || natural.height() > kPictureSide)
        shown = natural.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio);
    // A format that supports animation but reports exactly one frame counts as a still picture;
    // any other frame count counts as an animation.
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    if (shown != natural)
        reader.setScaledSize(shown);
    DecodedPicture picture;
    picture.image = reader.read();
    if (picture.image.isNull())
        return placeholder(QStringLiteral("Resim açılamadı: dosya bozuk ya da uzantısına uymuyor."));
    picture.size = shown;
    picture.kind = animated ? DecodedPicture::Kind::Animation : DecodedPicture::Kind::Still;
    // Only animations keep the raw bytes, for a movie player; their image then holds the first
    // frame.
    if (animated)
        picture.animation = stored.bytes;
    return picture;
}

int PictureSteps::step(int delta) const {
    // An unset count callback means no rows. Example: with 5 rows, current row 4 and delta +1,
    // clamp(5, 0, 4) gives 4, so the window stays on the last row.
    const int rows = count ? count() : 0;
    if (rows <= 0)
        return -1;
    const int row = std::clamp(current() + delta, 0, rows - 1);
    setCurrent(row);
    return row;
}

} // namespace catalog
