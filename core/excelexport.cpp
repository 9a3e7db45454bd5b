/*
 * Exports a model to an xlsx workbook through libxlsxwriter. write() creates a ".part" file beside
 * the target and writes a header row with per-column number formats from excelNumberFormat() and
 * convertSection(). It then writes the rows cell by cell by kind of value, closes the workbook and
 * renames it over the target with replaceFile(). WorkbookCloser closes the workbook on early
 * returns; paths that close it themselves null its pointer afterwards so it is not closed twice.
 * ExportViewToExcel() runs the writer over every column with the extension fixed.
 */
#include "excelexport.h"

#include "displayformat.h"
#include "itemroles.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace core {
namespace {

// A leading ',' becomes "#,##0", every character after the point becomes a required zero, and
// trailing text is quoted: ",0.00 TL" gives "#,##0.00\" TL\"" and "##.0000" gives "0.0000".
QString convertSection(QString section) {
    section = section.trimmed();
    const bool thousands = section.startsWith(u',');
    if (thousands)
        section.remove(0, 1);
    qsizetype end = 0;
    while (end < section.size() && QStringLiteral("#0.,").contains(section.at(end)))
        ++end;
    QString digits = section.left(end);
    const QString suffix = section.mid(end);
    QString prefix;
    // A sign before the digits is kept, and the rest is converted on its own: "-,0.00" gives
    // "-#,##0.00".
    if (digits.isEmpty() && section.startsWith(u'-')) {
        prefix = QStringLiteral("-");
        return prefix + convertSection(section.mid(1));
    }
    const qsizetype point = digits.indexOf(u'.');
    const QString decimals = point < 0 ? QString() : digits.mid(point + 1);
    QString out = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!decimals.isEmpty())
        out += u'.' + QString(decimals.size(), u'0');
    if (!suffix.isEmpty())
        out += u'"' + suffix + u'"';
    return out;
}

// Puts the finished file in the target's place in one step: the old file stays whole until the new
// one has taken its name, and stays as it was when that fails (open in another program, say).
bool replaceFile(const QString& finished, const QString& target, QString* reason) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (!error)
        return true;
    *reason = QStringLiteral("dosya değiştirilemedi");
    return false;
}

struct WorkbookCloser {
    lxw_workbook* book;
    ~WorkbookCloser() {
        if (book)
            workbook_close(book);
    }
};

} // namespace

QString excelNumberFormat(const QString& displayFormat) {
    // A blank format yields no format at all, so numbers in that column are written without one.
    if (displayFormat.trimmed().isEmpty())
        return {};
    QStringList sections;
    for (const QString& section : displayFormat.split(u';'))
        sections << convertSection(section);
    return sections.join(u';');
}

QString withWorkbookExtension(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        return fileName;
    // Only the last extension is replaced: "liste.csv" becomes "liste.xlsx", and "liste" gets
    // ".xlsx" added.
    const QString base =
        info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".xlsx");
}

ExcelWriter::ExcelWriter(const QAbstractItemModel& model, QList<int> columns)
    : m_model(model)
    , m_columns(std::move(columns)) {}

bool ExcelWriter::write(const QString& fileName) {
    m_error.clear();
    // Written beside the target first, so a failed export leaves an existing file as it was.
    const QString partial = fileName + QStringLiteral(".part");
    // libxlsxwriter takes file names as UTF-8 on every platform (on Windows it widens them itself);
    // the local 8-bit form would lose a Turkish letter of the user's folder there.
    const QByteArray path = partial.toUtf8();
    lxw_workbook_options options{};
    // Constant-memory mode writes each row out as the next one starts, so cells must arrive in row
    // order, header first, as the loops below write them.
    options.constant_memory = LXW_TRUE;
    WorkbookCloser closer{workbook_new_opt(path.constData(), &options)};
    if (!closer.book) {
        m_error = QStringLiteral("%1 dosyası oluşturulamadı.").arg(fileName);
        return false;
    }
    // The workbook format limits sheet names to 31 characters.
    const QByteArray sheetName = m_sheetName.left(31).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(closer.book, sheetName.constData());
    lxw_format* headerFormat = workbook_add_format(closer.book);
    format_set_bold(headerFormat);
    format_set_bg_color(headerFormat, 0xDDE3E8);
    format_set_border(headerFormat, LXW_BORDER_THIN);
    lxw_format* dateFormat = workbook_add_format(closer.book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(closer.book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm");

    // Keyed by model column; a column without a format has no entry, and its numbers get no
    // format.
    QHash<int, lxw_format*> numberFormats;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns[i];
        const QByteArray header =
            m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8();
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), header.constData(), headerFormat);
        const QString excelFormat =
            excelNumberFormat(m_model.headerData(column, Qt::Horizontal, NumberFormatRole).toString());
        if (!excelFormat.isEmpty()) {
            lxw_format* format = workbook_add_format(closer.book);
            const QByteArray formatText = excelFormat.toUtf8();
            format_set_num_format(format, formatText.constData());
            numberFormats.insert(column, format);
        }
        // The width is the header's UTF-8 byte count plus 4, kept within 10 to 50: "Tutar" gives 9
        // and so 10.
        const int width = std::clamp(static_cast<int>(header.size()) + 4, 10, 50);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), width, nullptr);
    }

    const int rows = m_model.rowCount();
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < m_columns.size(); ++i) {
            const QModelIndex index = m_model.index(row, m_columns[i]);
            QVariant value = m_model.data(index, RawValueRole);
            if (!value.isValid())
                value = m_model.data(index, Qt::EditRole);
            const auto excelRow = static_cast<lxw_row_t>(row + 1);
            const auto excelColumn = static_cast<lxw_col_t>(i);
            // A null value leaves the cell empty.
            if (!value.isValid() || value.isNull())
                continue;
            if (isNumeric(value)) {
                worksheet_write_number(sheet, excelRow, excelColumn, value.toDouble(),
                                       numberFormats.value(m_columns[i], nullptr));
                continue;
            }
            switch (value.metaType().id()) {
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime when = value.toDateTime();
                lxw_datetime stamp{when.date().year(), when.date().month(),  when.date().day(),
                                   when.time().hour(), when.time().minute(), double(when.time().second())};
                // A date-time at exactly midnight gets the date-only format too; seconds are kept
                // whole and milliseconds are dropped.
                const bool plainDate =
                    value.metaType().id() == QMetaType::QDate || when.time() == QTime(0, 0);
                worksheet_write_datetime(sheet, excelRow, excelColumn, &stamp,
                                         plainDate ? dateFormat : dateTimeFormat);
                break;
            }
            case QMetaType::Bool:
                worksheet_write_boolean(sheet, excelRow, excelColumn, value.toBool(), nullptr);
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                worksheet_write_string(sheet, excelRow, excelColumn, text.constData(), nullptr);
            }
            }
        }
        // Progress is reported every 500 rows and after the last one: 1200 rows report 500, 1000
        // and 1200. A false answer closes the workbook and deletes the partial file.
        if (m_progress && (row % 500 == 499 || row == rows - 1) && !m_progress(row + 1, rows)) {
            workbook_close(closer.book);
            closer.book = nullptr;
            QFile::remove(partial);
            m_error = QStringLiteral("Aktarım durduruldu.");
            return false;
        }
    }
    const lxw_error result = workbook_close(closer.book);
    closer.book = nullptr;
    QString reason;
    // A failed close and a failed rename both remove the ".part" file; the error text names the
    // target, not the partial file.
    if (result != LXW_NO_ERROR)
        reason = QString::fromUtf8(lxw_strerror(result));
    else if (replaceFile(partial, fileName, &reason))
        return true;
    QFile::remove(partial);
    m_error = QStringLiteral("%1 dosyası yazılamadı: %2").arg(fileName, reason);
    return false;
}

// Uses the default sheet name and no progress callback. The writer's error text is not passed on,
// so callers see only true or false.
bool ExportViewToExcel(const QAbstractItemModel& model, const QString& fileName) {
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        columns << column;
    ExcelWriter writer(model, columns);
    return writer.write(withWorkbookExtension(fileName));
}

} // namespace core
