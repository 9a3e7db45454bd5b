#pragma once

#include "netsis/printservice.h"

class QWidget;

namespace netsis::print {

// The print preview window (QPrintPreviewDialog) on an A4 printer; printing from it goes to the
// printer the user picks there. Returns false when the preview was closed without printing.
PrintOutput previewOutput(QWidget* parent = nullptr);

// The printer dialog; the job is printed when the user confirms it.
PrintOutput printerDialogOutput(QWidget* parent = nullptr);

// The output of a target: the preview, the printer dialog or the PDF file at pdfPath.
PrintOutput outputFor(PrintTarget target, const QString& pdfPath = {}, QWidget* parent = nullptr);

} // namespace netsis::print
