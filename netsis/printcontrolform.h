#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace netsis::print {

// Header of the order control form (data set frxSiparis): the sales dispatch with its customer and
// the note lines of its additional fields.
struct ControlFormHeader {
    QString fatirsNo;
    QString cariKodu;
    QDateTime tarih;
    double kdv = 0;
    double genelToplam = 0;
    QString cariIsim;
    QString cariIlIlce;
    QString cariAdres;
    QString cariTel;
    QString plasiyerKodu;
    QString acik4, acik8, acik9, acik10;
};

// One line of the form (data set frxSiparisDetay).
struct ControlFormLine {
    QString stokKodu;
    QString ureticiKodu;
    QString stokAdi;
    QString marka;
    double miktar = 0;
    QString rafKodu;
    QString satirNot;
    double bakiye = 0; // warehouse 1 balance with the dispatched quantity added back
};

struct ControlForm {
    ControlFormHeader header;
    std::vector<ControlFormLine> lines; // by shelf code, then stock code
    // Report variables.
    QString siparisNumaralari; // the delivered order numbers, each preceded by a space
    QString siparisTarihi;     // date and time of the last of them; empty without one
    QString yazdiran;          // the printing user's code
    QDateTime printedAt;
};

// Reads the control form of a sales dispatch from the ERP company tables; nothing when the dispatch
// header is not there. Raises DbError when reading fails.
std::optional<ControlForm> readControlForm(const QSqlDatabase& erp, const QString& fatirsNo,
                                           const QString& cariKodu, const QString& yazdiran);

// Paints the form as A4 pages ("S İ P A R İ Ş  K O N T R O L  F İ Ş İ"); returns the pages.
int paintControlForm(const ControlForm& form, QPagedPaintDevice& device);

} // namespace netsis::print
