#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

namespace netsis::print {

// One line of a printed ERP document.
struct DocumentLine {
    QString stokKodu;
    QString stokAdi;
    QString birim;
    double miktar = 0;
    double brutFiyat = 0; // unit price before discounts
    double netFiyat = 0;  // unit price after the line's discounts
    double iskonto[6] = {0, 0, 0, 0, 0, 0};
    double kdvOrani = 0;
    double tutar() const { return miktar * netFiyat; }
};

// A customer order (kind 7) or a dispatch note (kind 2) of the ERP company tables, as printed.
struct ErpDocument {
    int kind = 0;
    QString title;
    QString number;
    QDateTime date;
    QString cariKodu;
    QString cariIsim;
    QString cariAdres;
    QString cariIlIlce;
    QString cariTel;
    QString vergiDairesi;
    QString vergiNumarasi;
    QString plasiyerKodu;
    QString referans; // the header's description: the program's order number, or the order delivered
    std::vector<DocumentLine> lines;
    double brutTutar = 0;
    double satirIskonto = 0;
    double genelIskonto = 0;
    double kdv = 0;
    double genelToplam = 0;
    QStringList notes;
};

// Reads a document of kind 7 (TBLSIPAMAS and TBLSIPATRA) or kind 2 (sales dispatch of TBLFATUIRS and
// TBLSTHAR) for a customer and number. `erp` is the ERP connection or the program connection with the
// ERP file attached. Raises ErpError for an unknown kind or a document that is not there, DbError when
// reading fails.
ErpDocument readErpDocument(const QSqlDatabase& erp, int kind, const QString& customerCode,
                            const QString& number);

// Paints the document as A4 pages onto the device (a PDF writer or a printer); returns the pages.
int paintErpDocument(const ErpDocument& document, const QString& companyName, QPagedPaintDevice& device);

} // namespace netsis::print
