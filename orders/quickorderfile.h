#pragma once

#include <QString>

namespace orders {

// A list file for the quick order read into text, one line a row and the cells of a row apart by a
// tab: a workbook (.xlsx, its first sheet), an Excel 97-2003 workbook (.xls, its first sheet) or a
// text file (.csv, .txt: UTF-8 or UTF-16 with a byte order mark, UTF-8, else Windows-1254). A file
// that is missing, empty, too large, of another kind or not what its name says gives a message for
// the user instead.
class QuickOrderFile {
public:
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    // What a sheet may unpack to: a small workbook can unpack to gigabytes.
    static constexpr qint64 kMaxSheetBytes = 64 * 1024 * 1024;

    struct Result {
        QString text;
        QString error; // empty when the file was read
    };
    static Result read(const QString& path);
    // The file dialog's filter of the kinds read.
    static QString filter();
};

} // namespace orders
