#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace finance {

// Which lines of the ERP's line table belong to a document kind (FTIRSIP): sales and purchase
// invoices (1, 2), sales and purchase dispatch notes (3, 4). Another kind has none.
struct DocumentLineKind {
    QString gcKod; // C out, G in; empty for an unknown kind
    QString bgTip; // F invoice, I dispatch note
};
DocumentLineKind documentLineKind(const QString& ftirsip);

// "Kapalı", "Açık", "Muhtelif", "İade", "Zayi İade" for TIPI 1 to 5; another value as it is.
QString documentTypeText(int tipi);

// The document the invoice window is asked for.
struct DocumentKey {
    QString belgeNo;
    QString cariKod;
    QDate tarih;
};

// An invoice or dispatch note as the ERP holds it: the header (one row, with the customer's address,
// ARATOPLAM and EBELGEMI), the additional fields ACIK1 to ACIK4 (no row when the document has none)
// and the lines in their order, each with its first discount rate scaled back (ISK1).
struct InvoiceDetail {
    core::db::ResultSet header;
    core::db::ResultSet extra;
    core::db::ResultSet lines;

    bool found() const { return header.rowCount() > 0; }
    core::db::Field head(const QString& column) const;
    QString extraText(const QString& column) const;
    // Whether the e-document button is offered (EBELGEMI above 0).
    bool hasEDocument() const;
    // Only a sales invoice opens its e-document.
    bool opensEDocument() const;
};

// Reads the document; without a header row nothing else is read and found() is false.
InvoiceDetail loadInvoiceDetail(const QSqlDatabase& db, const DocumentKey& key);

// The message for a document the ERP does not hold.
QString invoiceNotFoundMessage(const DocumentKey& key);

// The e-document of a document number (ap_eBelgeBilgi); empty uuid when it has none.
struct EDocumentRef {
    QString tip;
    QString uuid;
};
EDocumentRef loadEDocumentRef(const QSqlDatabase& db, const QString& belgeNo);

// The line grid's columns, in the window's order.
QList<core::db::GridColumn> invoiceLineColumns();

// "YALNIZ : " and the amount in words, as the printed document carries it under the lines.
QString amountInWordsLine(double amount);

} // namespace finance
