/*
 * Turns a chosen list file into tab-separated text, or into a message for the user when it cannot.
 * QuickOrderFile::read checks the suffix and size, then passes the path to the .xlsx reader, the
 * path to the .xls reader through freexl, or the file's bytes to the text decoder. The .xlsx
 * reader opens the zip through Workbook and parses its shared strings and first sheet with
 * QXmlStreamReader. Both workbook readers put cells into a SheetText by row and column, which
 * joins them with tabs and newlines and fills the gaps with empty cells. Every Result returned
 * here holds either text or an error, not both.
 */
#include "quickorderfile.h"

#include "core/windows1254.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringConverter>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <minizip/unzip.h>
#include <optional>

namespace orders {

namespace {

using Result = QuickOrderFile::Result;

// A Result that carries a message: its text stays empty, and read checks the error before anything
// else.
Result failure(const QString& text) {
    return {QString(), text};
}

// A number as a cell shows it: whole numbers without decimals, others with a dot.
QString numberText(double value) {
    // Whole values print without decimals, so a quantity cell holding 5.0 gives "5". The 1e15
    // bound keeps the qint64 conversion far from overflow. Any other value, such as 2.5, gets up
    // to 15 significant digits and gives "2.5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Tabs and line breaks separate cells and rows in the result, so inside a cell they become spaces.
QString cellText(QString text) {
    return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

// Rows of cells into text; cells keep their columns, so a heading still names them.
class SheetText {
public:
    // Empty values and negative positions are dropped, and so are columns past 255, which also
    // bounds how far a row is padded. The row grows with empty cells up to the column: a value in
    // column 3 of an empty row gives three leading tabs.
    void set(int row, int column, const QString& value) {
        if (row < 0 || column < 0 || column > 255 || value.isEmpty())
            return;
        QStringList& cells = m_rows[row];
        while (cells.size() <= column)
            cells << QString();
        cells[column] = cellText(value);
        m_last = qMax(m_last, row);
    }
    // Every row from 0 to the last one set gives a line, and rows without cells give empty lines,
    // so the text's line numbers follow the sheet's rows.
    QString text() const {
        QStringList lines;
        for (int row = 0; row <= m_last; ++row)
            lines << m_rows.value(row).join(u'\t');
        return lines.join(u'\n');
    }

private:
    // Sparse by row index; only rows that received a value have an entry.
    QHash<int, QStringList> m_rows;
    // Stays -1 when no cell was set, so text() returns an empty string and read reports that there
    // are no rows.
    int m_last = -1;
};

// ---- .xlsx ---------------------------------------------------------------------------------------

class Workbook {
public:
    // A null minizip handle means the path is not a zip; isOpen reports it. Copying is deleted so
    // that the handle is closed exactly once.
    explicit Workbook(const QString& path)
        : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Workbook() {
        if (m_zip)
            unzClose(m_zip);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The entry's bytes; none when it is missing or broken, or too large to unpack (then `tooLarge`).
    std::optional<QByteArray> entry(const QString& name, bool* tooLarge = nullptr) {
        constexpr int caseInsensitive = 2;
        if (unzLocateFile(m_zip, name.toUtf8().constData(), caseInsensitive) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return std::nullopt;
        // The size declared in the entry's header is checked first, so an entry that declares too
        // much is refused without being unpacked.
        if (info.uncompressed_size > quint64(QuickOrderFile::kMaxSheetBytes)) {
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        // The size the entry claims is only believed up to the limit: read until the data ends.
        QByteArray bytes;
        char buffer[65536];
        int got = 0;
        // The limit is checked before each append, so at most one buffer past it is kept; the
        // check below then rejects it.
        while ((got = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0 &&
               bytes.size() <= QuickOrderFile::kMaxSheetBytes)
            bytes.append(buffer, got);
        // got is 0 only when the data ended; a read error leaves it negative and stopping at the
        // limit leaves it positive. The close must succeed too. The size check comes first, so an
        // oversized entry reports tooLarge rather than a broken file.
        const bool whole = unzCloseCurrentFile(m_zip) == UNZ_OK && got == 0;
        if (bytes.size() > QuickOrderFile::kMaxSheetBytes) {
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
        if (!whole)
            return std::nullopt;
        return bytes;
    }

    // The part of the first sheet: the workbook's first <sheet> through its relationships.
    QString firstSheet() {
        // The first <sheet> element's attribute whose local name is id names its relationship; the
        // loop stops once it is found.
        QString relation;
        if (const auto workbook = entry(QStringLiteral("xl/workbook.xml"))) {
            QXmlStreamReader xml(*workbook);
            while (relation.isEmpty() && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"sheet")
                    for (const QXmlStreamAttribute& attribute : xml.attributes())
                        if (attribute.name() == u"id")
                            relation = attribute.value().toString();
            }
        }
        if (const auto relations = entry(QStringLiteral("xl/_rels/workbook.xml.rels")); relations) {
            QXmlStreamReader xml(*relations);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"Relationship" &&
                    xml.attributes().value(QStringLiteral("Id")) == relation) {
                    const QString target = xml.attributes().value(QStringLiteral("Target")).toString();
                    // A relative target is relative to xl/: "worksheets/sheet1.xml" becomes
                    // "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet2.xml" loses its slash.
                    return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                }
            }
        }
        // Used when either part is missing or no relationship matches.
        return QStringLiteral("xl/worksheets/sheet1.xml");
    }

private:
    unzFile m_zip;
};

// The text of every <si> of the shared strings, runs joined.
QStringList sharedStrings(const QByteArray& bytes) {
    // The strings follow the order of the <si> elements, which is the index an s-type cell stores.
    // Every <t> inside an <si>, whether direct or in a rich-text run, is appended, while <rPh> is
    // skipped whole so that its own <t> stays out.
    QStringList strings;
    QXmlStreamReader xml(bytes);
    QString current;
    bool inString = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") {
            inString = true;
            current.clear();
        } else if (xml.isStartElement() && xml.name() == u"rPh") {
            xml.skipCurrentElement(); // phonetic reading, not the text
        } else if (inString && xml.isStartElement() && xml.name() == u"t") {
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"si") {
            strings << current;
            inString = false;
        }
    }
    return strings;
}

// "BC12" → column 54 (zero-based); -1 when it names none.
int columnOf(QStringView reference) {
    // Letters are read in base 26 with A as 1: "BC" gives 2*26+3 = 55, and 54 after the shift to
    // zero-based. The first character that is not an upper-case letter, normally the row's first
    // digit, ends the column.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c.unicode() - u'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters ? column - 1 : -1;
}

// Walks rows, cells and values in document order and keeps the current row, column and cell type
// between elements. A row's r is one-based ("3" is row 2), and a missing r continues from the
// previous row or column. The cell's t picks the reading: s indexes the shared strings (an index
// out of range gives an empty string, which set drops), str, inlineStr and e take the text, b
// becomes the Turkish true or false word, and anything else is formatted by numberText. Returns
// false only when the XML is malformed.
bool readSheet(const QByteArray& bytes, const QStringList& strings, SheetText& sheet) {
    QXmlStreamReader xml(bytes);
    int row = -1, column = -1;
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const QStringView r = xml.attributes().value(QStringLiteral("r"));
            row = r.isEmpty() ? row + 1 : r.toInt() - 1;
            column = -1;
        } else if (xml.name() == u"c") {
            const QStringView r = xml.attributes().value(QStringLiteral("r"));
            column = r.isEmpty() ? column + 1 : columnOf(r);
            type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.name() == u"v") {
            const QString value = xml.readElementText();
            if (type == u"s")
                sheet.set(row, column, strings.value(value.toInt()));
            else if (type == u"str" || type == u"inlineStr" || type == u"e")
                sheet.set(row, column, value);
            else if (type == u"b")
                sheet.set(row, column, value == u"1" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ"));
            else
                sheet.set(row, column, numberText(value.toDouble()));
        } else if (xml.name() == u"is") {
            QString text;
            // Collects the <t> runs of an inline string up to its closing </is>.
            while (!(xml.isEndElement() && xml.name() == u"is") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"t")
                    text += xml.readElementText();
            }
            sheet.set(row, column, text);
        }
    }
    return !xml.hasError();
}

Result readWorkbook(const QString& path, const QString& name) {
    const QString notWorkbook = QStringLiteral("\"%1\" bir Excel (.xlsx) dosyası değil.").arg(name);
    Workbook workbook(path);
    if (!workbook.isOpen())
        return failure(notWorkbook);
    bool tooLarge = false;
    QStringList strings;
    // The shared strings are optional, and a missing part leaves the list empty. Both entries
    // share tooLarge, so an oversized strings part also fails the file.
    if (const auto shared = workbook.entry(QStringLiteral("xl/sharedStrings.xml"), &tooLarge))
        strings = sharedStrings(*shared);
    const auto sheetBytes = workbook.entry(workbook.firstSheet(), &tooLarge);
    if (tooLarge)
        return failure(QStringLiteral("\"%1\" çok büyük: açıldığında %2 MB'ı aşıyor.")
                           .arg(name)
                           .arg(QuickOrderFile::kMaxSheetBytes / (1024 * 1024)));
    SheetText sheet;
    if (!sheetBytes || !readSheet(*sheetBytes, strings, sheet))
        return failure(notWorkbook);
    return {sheet.text(), {}};
}

// ---- .xls ----------------------------------------------------------------------------------------

Result readOldWorkbook(const QString& path, const QString& name) {
    // A handle that is set even though the open failed is closed before returning.
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return failure(QStringLiteral("\"%1\" bir Excel 97-2003 (.xls) dosyası değil.").arg(name));
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    SheetText sheet;
    // Only worksheet 0 is read. If it cannot be selected or sized, the sheet stays empty and read
    // then reports that there are no rows.
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell;
                // Cells that cannot be read are skipped. A type not listed leaves value empty, and
                // set drops empty values.
                if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                    continue;
                QString value;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    value = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    value = numberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    value = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
                }
                sheet.set(int(row), column, value);
            }
        }
    }
    freexl_close(handle);
    return {sheet.text(), {}};
}

// ---- .csv, .txt ----------------------------------------------------------------------------------

Result readText(const QByteArray& bytes, const QString& name) {
    // A byte order mark decides the encoding before any other check.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return {decoder(bytes), {}};
    }
    // Without a mark, a zero byte, as found in binary data, makes the file unreadable as text.
    if (bytes.contains('\0'))
        return failure(QStringLiteral("\"%1\" bir metin dosyası değil.").arg(name));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded as Windows-1254 instead, so a text file without
    // zero bytes never fails here.
    if (!utf8.hasError())
        return {text, {}};
    return {core::decodeWindows1254(bytes), {}};
}

} // namespace

QString QuickOrderFile::filter() {
    return QStringLiteral("Sipariş listesi (*.xlsx *.xls *.csv *.txt)");
}

Result QuickOrderFile::read(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString kind = info.suffix().toLower();
    // The checks run in this order: suffix, open, empty, size. A file of the wrong kind is
    // reported by its kind even when it cannot be opened.
    if (kind != u"xlsx" && kind != u"xls" && kind != u"csv" && kind != u"txt")
        return failure(
            QStringLiteral("\"%1\" okunamaz: .xlsx, .xls, .csv veya .txt dosyası seçiniz.").arg(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("\"%1\" açılamadı.").arg(name));
    if (file.size() == 0)
        return failure(QStringLiteral("\"%1\" boş.").arg(name));
    if (file.size() > kMaxFileBytes)
        return failure(QStringLiteral("\"%1\" çok büyük: en fazla %2 MB okunur.")
                           .arg(name)
                           .arg(kMaxFileBytes / (1024 * 1024)));
    Result result;
    // The workbook readers open the path themselves, so this handle is closed first; text files
    // are read from the handle that is already open.
    if (kind == u"xlsx") {
        file.close();
        result = readWorkbook(path, name);
    } else if (kind == u"xls") {
        file.close();
        result = readOldWorkbook(path, name);
    } else {
        result = readText(file.readAll(), name);
    }
    // A file read without error can still hold only whitespace, or a sheet can have no cells, and
    // either case fails with a message.
    if (result.error.isEmpty() && result.text.trimmed().isEmpty())
        return failure(QStringLiteral("\"%1\" içinde okunacak satır yok.").arg(name));
    return result;
}

} // namespace orders
