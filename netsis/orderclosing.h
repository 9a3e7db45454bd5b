#pragma once

#include "transfer.h"

#include "core/db/resultset.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// Closing open customer-order lines in the ERP ("Sipariş Kapatma"), chosen by order, by customer, by
// the customer's cancel requests or by brand.
namespace netsis {

namespace msg {
inline const char* const kKapatilacakEminmisiniz = "Siparişler Kapatılacak. Eminmisiniz";
inline const char* const kSiparislerKapatildi = "Siparişler Kapatıldı";
inline const char* const kKapatilacakSatirSecin = "Kapatılacak satırları seçmelisiniz...";
inline const char* const kSubeSayiDegil = "Şube kodu bir sayı olmalıdır: %s";
} // namespace msg

enum class ClosingSource { ErpOrder, Customer, CancelRequests, Brand };

// The list statement of a source; all bind SUBE_KODU, then FISNO, CARI_KODU or MARKA.
QString closingLinesStatement(ClosingSource source);
// The open lines of the branch, by order number, line number; raises DbError.
core::db::ResultSet closingLines(QSqlDatabase db, ClosingSource source, const QString& key, int subeKodu);

// "Marka" left with a value: whether the brand exists (the text is compared in its Latin form).
bool brandExists(QSqlDatabase db, const QString& marka);

// The branch of the dialog as the ERP takes it; nothing when the text is not a whole number.
std::optional<int> branchNumber(const QString& text);

// A selected line as the closing takes it.
struct ClosingLine {
    QString fisNo;
    QString stokKodu;
    int sipKont = 0;
    QString cariKodu;
    int bakiyeIslem = 0; // the balance transaction listed with it, 0: none
};
ClosingLine closingLine(const core::db::ResultSet& rows, int row);

// What a closing did, line by line.
struct ClosingOutcome {
    int closed = 0;        // lines closed now
    int alreadyClosed = 0; // lines found closed (an earlier run): only their transaction was closed
    QStringList failed;    // "order / item (KN n): reason" of each line left as it was
    // The message for the user: "Siparişler Kapatıldı" with the counts and the failed lines.
    QString message() const;
};

// Closes lines in the ERP through the company's query object, each line on its own: the two ERP
// statements and the closing of its balance transaction are kept or undone together, so an error
// leaves no line half closed, and a second run over the same lines skips what is closed already.
class OrderClosing {
public:
    OrderClosing(QSqlDatabase db, OrderTransfer::KernelFactory kernel, login::TProgramUser user,
                 TransferSettings settings);

    // The branch text is checked before the ERP is touched; raises ErpError when it is not a number or
    // when the kernel or the company cannot be opened ("Netsis Uyari Mesajı: …").
    ClosingOutcome close(const QString& subeKodu, const QList<ClosingLine>& lines);

private:
    enum class LineResult { Closed, AlreadyClosed };
    LineResult closeLine(IQuery& query, const ClosingLine& line);

    QSqlDatabase m_db;
    OrderTransfer::KernelFactory m_kernel;
    login::TProgramUser m_user;
    TransferSettings m_settings;
};

} // namespace netsis
