#pragma once

#include "core/printlayout.h"
#include "erpinterface.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace netsis {
class ISirket;
}

namespace netsis::print {

// A print job and where it goes (the print preview and the printer dialog come from netsis/ui,
// printtargets.h); the layout's PrintCancelled stops a job, and the output drops what it painted.
using core::print::PaintJob;
using core::print::PrintOutput;

enum class PrintTarget { Preview, PrinterDialog, PdfFile };

// Writes the job as an A4 PDF file (raises ErpError when the file cannot be written). The file is
// replaced only by a complete job: a cancelled one (PrintCancelled, passed on) leaves it as it was.
PrintOutput pdfOutput(const QString& path);

// The embedded ERP's print service: renders its own A4 document of kind 7 (customer order) or kind 2
// (dispatch note) from the company tables to the output. Raises ErpError (unknown kind, no such
// document, output failed) and DbError (reading failed).
class EmbeddedPrintService final : public IPrintService {
public:
    EmbeddedPrintService(QSqlDatabase erp, QString companyName, PrintOutput output);

    void print(int documentKind, const QString& customerCode, const QString& number) override;

    void setOutput(PrintOutput output) { m_output = std::move(output); }
    // Whether the last print was cancelled in its dialog.
    bool cancelled() const { return m_cancelled; }

private:
    QSqlDatabase m_erp;
    QString m_companyName;
    PrintOutput m_output;
    bool m_cancelled = false;
};

// Prints a customer order (kind 7) through the company's print service. Any error is shown as the
// attention message "Hata: " + its text and goes no further: the caller carries on. A company without
// a print service prints nothing (the same holds for IrsaliyeBas).
void SiparisBas(ISirket& sirket, const QString& cariKodu, const QString& belgeNo);
void SiparisBas(IPrintService& service, const QString& cariKodu, const QString& belgeNo);

// Prints a dispatch note (kind 2) through the company's print service; errors go to the caller.
void IrsaliyeBas(ISirket& sirket, const QString& cariKodu, const QString& belgeNo);

// The order control form of a sales dispatch. With no dispatch header the attention message
// "Sipariş bulunamadı tekrar kontrol ediniz..." is shown and nothing is printed. Returns whether a
// form went to the output (false: not found or cancelled). DbError and output errors go to the caller.
bool SiparisKontrolFisiBas(const QSqlDatabase& erp, const QString& irsaliyeNo, const QString& cariKodu,
                           const QString& kullaniciKodu, const PrintOutput& output);

} // namespace netsis::print
