#pragma once

#include "financepagecontext.h"

#include "finance/invoicedetail.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace finance::ui {

// "Fatura Detay": an invoice or dispatch note as the ERP holds it, on two tabs (header and lines,
// totals); "Basım Yap" prints it, "E-Belge Getir" opens the e-document of a sales invoice.
class TFrmFaturaDetay : public QDialog {
    Q_OBJECT
public:
    TFrmFaturaDetay(const FinancePageContext& context, InvoiceDetail detail, const QString& customerName,
                    QWidget* parent = nullptr);

    // Reads the document and shows it modally; a document the ERP does not hold gives a message and
    // no window.
    static void open(const FinancePageContext& context, const DocumentKey& key, const QString& customerName,
                     QWidget* parent);

    void btnBasimYapClick();
    void btnEBelgeGetirClick();
    const InvoiceDetail& detail() const { return m_detail; }

private:
    QWidget* headerTab(const QString& customerName);
    QWidget* totalsTab();
    QLineEdit* box(const char* name, const QString& text);
    QString amount(const char* field) const;

    const FinancePageContext& m_context;
    InvoiceDetail m_detail;
    QTableView* m_lines = nullptr;
};

} // namespace finance::ui
