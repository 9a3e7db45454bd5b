#include "printtargets.h"

#include "netsis/printlayout.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace netsis::print {

PrintOutput previewOutput(QWidget* parent) {
    return [parent](const QString& jobName, const PaintJob& job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        prepareA4(printer);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setObjectName(QStringLiteral("printPreview"));
        preview.setWindowTitle(jobName);
        preview.resize(900, 1000);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&job](QPrinter* target) { job(*target); });
        return preview.exec() == QDialog::Accepted;
    };
}

PrintOutput printerDialogOutput(QWidget* parent) {
    return [parent](const QString& jobName, const PaintJob& job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        prepareA4(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(jobName);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        job(printer);
        return true;
    };
}

PrintOutput outputFor(PrintTarget target, const QString& pdfPath, QWidget* parent) {
    switch (target) {
    case PrintTarget::Preview:
        return previewOutput(parent);
    case PrintTarget::PrinterDialog:
        return printerDialogOutput(parent);
    case PrintTarget::PdfFile:
        break;
    }
    return pdfOutput(pdfPath);
}

} // namespace netsis::print
