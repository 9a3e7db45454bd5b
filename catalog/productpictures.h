#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace catalog {

// One picture of an item as the ERP keeps it: the last three letters of its file name in upper case
// and the file's bytes.
struct StoredPicture {
    QString extension;
    QByteArray bytes;
};

// The item's pictures in the order the ERP lists them.
QList<StoredPicture> loadPictures(const QSqlDatabase& db, const QString& stokKodu);

// Pictures larger than this are not decoded at all; those larger than kPictureSide on a side are
// decoded scaled down to it, so that a tab never holds a huge bitmap.
inline constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;
inline constexpr int kPictureSide = 1600;
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// What one picture tab shows: a still picture, an animation (its bytes, for a movie player) or, for
// a picture that cannot be shown, a message in its place.
struct DecodedPicture {
    enum class Kind { Still, Animation, Placeholder };
    Kind kind = Kind::Placeholder;
    QImage image;         // Still: the picture; Animation: its first frame
    QByteArray animation; // Animation: the file's bytes
    QSize size;           // the size it is shown at in its natural size mode
    QString message;      // Placeholder: why nothing is shown
};

// Decodes a picture by its extension (BMP, JPG, PNG, GIF; an animated GIF stays an animation).
// Checks the byte and pixel counts before decoding; never throws.
DecodedPicture decodePicture(const StoredPicture& picture);

// The rows a picture window steps through: the opener's result, whose current row moves with the
// window's steps. Without it the window shows one item only.
struct PictureSteps {
    std::function<int()> count;
    std::function<int()> current;
    std::function<void(int)> setCurrent;
    std::function<QString(int)> code;
    std::function<QString(int)> name;

    // Moves one row back (-1) or forward (+1), staying on the first or last row at the ends; returns
    // the row now current, -1 when there are no rows.
    int step(int delta) const;
};

} // namespace catalog
