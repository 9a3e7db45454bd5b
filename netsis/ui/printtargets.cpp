#include "printtargets.h"

#include "core/printlayout.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace netsis::print {

using namespace core::print;

namespace {

// The window at its preferred size where the screen has room, otherwise as large as the screen's free
// area (the task bar left out) allows, centred on it: at 1366 × 768 a page-high preview would run
// off the bottom of the screen.
void fitToScreen(QWidget& window, QSize preferred) {
    const QWidget* anchor = window.parentWidget();
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    // The free area less the frame and title bar the window manager adds around the window's own area.
    constexpr int border = 8;
    constexpr int titleBar = 32;
    const QRect room = screen->availableGeometry().adjusted(border, titleBar, -border, -border);
    QRect geometry(QPoint(), preferred.boundedTo(room.size()));
    geometry.moveCenter(room.center());
    window.setGeometry(geometry);
}

} // namespace

PrintOutput previewOutput(QWidget* parent) {
    return [parent](const QString& jobName, const PaintJob& job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        prepareA4(printer);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setObjectName(QStringLiteral("printPreview"));
        preview.setWindowTitle(jobName);
        fitToScreen(preview, QSize(900, 1000));
        // A job stopped by its user closes the preview; no half-painted document stays on screen.
        bool cancelled = false;
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&job, &preview, &cancelled](QPrinter* target) {
                             try {
                                 job(*target);
                             } catch (const core::print::PrintCancelled&) {
                                 cancelled = true;
                                 QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
                             }
                         });
        return preview.exec() == QDialog::Accepted && !cancelled;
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
        try {
            job(printer);
        } catch (const core::print::PrintCancelled&) {
            return false; // no more pages; those painted before the stop are with the printer already
        }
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
