#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orders {

// One line of a quick-order list as the reader understood it.
struct QuickOrderLine {
    int lineNo = 0; // 1-based: the line of the text or the row of the sheet
    QString source; // as written; the cells of a sheet row joined by a tab
    QString partNo; // the part number as written (the server makes its search key)
    double quantity = 0;
    bool readable = false;
    bool header = false; // a heading row ("Parça No;Miktar"): shown, never matched
    QString note;        // why the line cannot be read, or what was assumed for it
};

// Reads the lines of a list a dealer pastes or imports: a part number and a quantity in the common
// forms. Fields are split at tabs, else at ';', else, in a line without blanks, at ','; a line of
// one field is read as words: "W75/3 x4", "4 adet W75/3", "0 986 452 041 2", "W75/3 - 4 adet".
// The quantity is the one a marker names ("x4", "4x", "4 adet", "adet: 4"), else the last number
// that can be a quantity, else the first; with none the line asks for 1 and says so. A number is a
// quantity when it has at most five digits before its decimals and no leading zero; a Turkish
// decimal comma is read as one ("2,5"), a dot before exactly three digits as a thousands mark
// ("1.000"). A first line of words without digits that names a column ("Parça No", "Miktar") is a
// heading: its columns then say where the part number and the quantity are. Blank lines are left
// out; every other line comes back, the ones that cannot be read with the reason.
class QuickOrderParser {
public:
    // More lines than this are refused as a whole.
    static constexpr int kMaxLines = 1000;

    // A workbook's rows come as text too, their cells apart by a tab (QuickOrderFile).
    static QList<QuickOrderLine> parseText(const QString& text);
    // The lines of the text that hold anything.
    static int countLines(const QString& text);
};

} // namespace orders
