#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <functional>

namespace core {

// Called with rows done and rows in all; returning false stops the export.
using ExportProgress = std::function<bool(int done, int total)>;

// Writes the model's rows as an Office Open XML workbook: the given columns in the given order, the
// horizontal header texts as the first row, numbers as numbers in the column's display format
// (NumberFormatRole), dates as dates, text as text. Values are taken from RawValueRole when a model
// gives it, otherwise from EditRole. A failed or stopped export leaves no file behind.
class ExcelWriter {
public:
    ExcelWriter(const QAbstractItemModel& model, QList<int> columns);

    void setSheetName(const QString& name) { m_sheetName = name; }
    void setProgress(ExportProgress progress) { m_progress = std::move(progress); }

    bool write(const QString& fileName);
    // Turkish text of the last failure, for the user.
    const QString& errorText() const { return m_error; }

private:
    const QAbstractItemModel& m_model;
    QList<int> m_columns;
    QString m_sheetName = QStringLiteral("Liste");
    ExportProgress m_progress;
    QString m_error;
};

// Display formats of the program (",0.00 TL;-,0.00 TL", "##.0000") in the workbook's own notation.
QString excelNumberFormat(const QString& displayFormat);

// Gives the file name the ".xlsx" extension the workbook format needs.
QString withWorkbookExtension(const QString& fileName);

// Every column of the model, in model order, into the named file (its extension made ".xlsx").
bool ExportViewToExcel(const QAbstractItemModel& model, const QString& fileName);

} // namespace core
