/*
 * Exports a grid to an .xlsx file through ExcelWriter after a save dialog from the current
 * PromptService. A grid without a model, or an empty file name, ends it silently.
 */
#include "excel.h"

#include "core/excelexport.h"
#include "core/prompts.h"

#include <QApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTableView>

namespace core::ui {

void SaveToExcel(QAbstractItemView* grid) {
    if (!grid || !grid->model())
        return;
    const QString chosen = PromptService::current().saveFileName(QStringLiteral("Excel'e Aktar"),
                                                                 QStringLiteral("Excel (*.xlsx)"), QString());
    if (chosen.isEmpty())
        return;

    QList<int> columns;
    const QAbstractItemModel* model = grid->model();
    // For a table the columns follow the header's visual order and skip hidden sections; any other
    // view exports every model column in model order.
    if (const auto* table = qobject_cast<QTableView*>(grid)) {
        const QHeaderView* header = table->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                columns << logical;
        }
    } else {
        for (int column = 0; column < model->columnCount(); ++column)
            columns << column;
    }

    ExcelWriter writer(*model, columns);
    QProgressDialog progress(QStringLiteral("Excel dosyası yazılıyor..."), QStringLiteral("Durdur"), 0,
                             model->rowCount(), grid->window());
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if writing takes longer than 700 ms.
    progress.setMinimumDuration(700);
    writer.setProgress([&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
        // processEvents keeps the dialog painted and its Durdur button working; the callback
        // returns false once Durdur has been pressed.
        return !progress.wasCanceled();
    });
    // When the write fails, the writer's own error text is shown as a warning.
    if (!writer.write(withWorkbookExtension(chosen)))
        ShowMessageDialog(writer.errorText(), MessageWarning);
}

} // namespace core::ui
