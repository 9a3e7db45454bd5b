/*
 * Ties document reading and painting to print outputs. pdfOutput makes a PrintOutput that writes a
 * paint job to an A4 PDF file, which is only replaced when the write succeeds.
 * EmbeddedPrintService reads a document, passes a paint job to its output, and records whether the
 * output was cancelled. SiparisBas, IrsaliyeBas and SiparisKontrolFisiBas are the entry points for
 * orders, dispatches and control forms; only SiparisBas turns errors into a message.
 */
#include "printservice.h"

#include "core/db/dberror.h"
#include "core/printlayout.h"
#include "core/prompts.h"
#include "printcontrolform.h"
#include "printdocument.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace netsis::print {

using namespace core::print;

PrintOutput pdfOutput(const QString& path) {
    return [path](const QString& jobName, const PaintJob& job) {
        // QSaveFile writes to a temporary file and replaces the target only on commit. If the job
        // throws before commit, the old file stays as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw ErpError(QStringLiteral("PDF dosyası yazılamıyor: %1").arg(path));
        {
            // The writer lives in an inner scope so it is destroyed, and the PDF completed, before
            // commit.
            QPdfWriter writer(&file);
            writer.setTitle(jobName);
            writer.setCreator(QStringLiteral("Sipariş"));
            writer.setResolution(300);
            prepareA4(writer);
            job(writer);
        } // the writer finishes the document when it goes
        if (!file.commit())
            throw ErpError(QStringLiteral("PDF dosyası yazılamıyor: %1").arg(path));
        return true;
    };
}

EmbeddedPrintService::EmbeddedPrintService(QSqlDatabase erp, QString companyName, PrintOutput output)
    : m_erp(std::move(erp))
    , m_companyName(std::move(companyName))
    , m_output(std::move(output)) {}

void EmbeddedPrintService::print(int documentKind, const QString& customerCode, const QString& number) {
    // Reset first, so a print that throws does not leave an earlier cancellation reported.
    m_cancelled = false;
    // The document is read before the output is checked, so a missing document is reported even
    // when no output is set.
    const ErpDocument document = readErpDocument(m_erp, documentKind, customerCode, number);
    if (!m_output)
        throw ErpError(QStringLiteral("Yazdırma hedefi seçilmedi"));
    // The job keeps its own copy of the company name rather than depending on this object.
    const QString company = m_companyName;
    // The output returns false for a cancelled job.
    m_cancelled = !m_output(
        document.title + QLatin1Char(' ') + document.number,
        [&document, company](QPagedPaintDevice& device) { paintErpDocument(document, company, device); });
}

// Returns straight after a successful print. Any ErpError, DbError or std::exception becomes a
// "Hata: " attention message instead of reaching the caller.
void SiparisBas(IPrintService& service, const QString& cariKodu, const QString& belgeNo) {
    QString error;
    try {
        service.print(SiparisBelgesi, cariKodu, belgeNo);
        return;
    } catch (const ErpError& e) {
        error = e.text();
    } catch (const core::db::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    core::ShowMessageDialog(QStringLiteral("Hata: ") + error, core::MessageAttention);
}

void SiparisBas(ISirket& sirket, const QString& cariKodu, const QString& belgeNo) {
    IPrintService* service = nullptr;
    try {
        service = sirket.printService();
    } catch (const std::exception& e) {
        core::ShowMessageDialog(QStringLiteral("Hata: ") + QString::fromUtf8(e.what()),
                                core::MessageAttention);
        return;
    }
    if (service) // a company without a print service prints nothing
        SiparisBas(*service, cariKodu, belgeNo);
}

// Does not catch anything, so read, database and output errors reach the caller.
void IrsaliyeBas(ISirket& sirket, const QString& cariKodu, const QString& belgeNo) {
    if (IPrintService* service = sirket.printService())
        service->print(IrsaliyeBelgesi, cariKodu, belgeNo);
}

bool SiparisKontrolFisiBas(const QSqlDatabase& erp, const QString& irsaliyeNo, const QString& cariKodu,
                           const QString& kullaniciKodu, const PrintOutput& output) {
    const std::optional<ControlForm> form = readControlForm(erp, irsaliyeNo, cariKodu, kullaniciKodu);
    if (!form) {
        core::ShowMessageDialog(QStringLiteral("Sipariş bulunamadı tekrar kontrol ediniz..."),
                                core::MessageAttention);
        return false;
    }
    // form is captured by reference; this works because the output runs the job before this
    // function returns.
    return output(QStringLiteral("Sipariş Kontrol Fişi ") + irsaliyeNo,
                  [&form](QPagedPaintDevice& device) { paintControlForm(*form, device); });
}

} // namespace netsis::print
