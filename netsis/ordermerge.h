#pragma once

#include "transfer.h"

#include "core/db/resultset.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <array>
#include <functional>
#include <optional>

// The order merge: open customer-order lines of the ERP turned into one dispatch note (kind 2).
namespace netsis {

namespace msg {
inline const char* const kIrsaliyeEminmisiniz = "Sipariş irsaliyeleştirilecek. Eminmisiniz";
inline const char* const kTeslimStokYok = "Teslim edilecek stok bulunamadı......";
inline const char* const kIrsaliyeTamam = "Sipariş hatasız bir şekilde irsaliyeye çevrildi...";
inline const char* const kNetsisBaglanamadi = "Netsis Server'e bağlanamadı !...";
inline const char* const kSatirlarMesgul =
    "Seçilen satırlar başka bir kullanıcı tarafından irsaliyeye çevriliyor. Biraz sonra tekrar deneyiniz.";
inline const char* const kIrsaliyeBekliyor =
    "İrsaliye Netsis'e kaydedilmiş olabilir; satırlar bekletildi. Aynı satırların bir sonraki "
    "irsaliyeleştirmesi belgeyi bulup işlemi tamamlar.";
} // namespace msg

// Where the list's lines come from: one ERP order, the ERP orders of one customer, or the program's
// open shipment requests of the customer's order balances.
enum class MergeSource { ErpOrder, Customer, Balance };

// The select list the open-line statements share, and the condition an open customer-order line of
// TBLSIPATRA/TBLSIPAMAS meets, joined to the stock view named on STOK_KODU.
QString openLineColumns();
QString openLineCondition(const QString& stockView);

// The list statement of a source (all three return the same columns). ErpOrder binds FISNO and
// SUBE_KODU, the others CKOD1, CKOD2 and SUBE_KODU. Balance runs on the program's database, the others
// on the ERP's.
QString openLinesStatement(MergeSource source);

// The open lines, newest first; raises DbError.
core::db::ResultSet openOrderLines(QSqlDatabase db, MergeSource source, const QString& fisNo,
                                   const QString& cariKodu, int subeKodu);

// The extra descriptions ACIK1 to ACIK14 of an ERP order; nothing when it has none.
std::optional<std::array<QString, 14>> extraDescriptions(QSqlDatabase erp, const QString& fatirsNo,
                                                         const QString& cariKodu);

// "Sipariş No" left with a value: the customer of that ERP order; empty when there is none.
QString customerOfOrder(QSqlDatabase erp, const QString& fisNo);

// "Cari Kodu" left with a value: whether the card has a condition code and its salesman.
struct MergeCustomer {
    QString cariKodu;
    bool isKosul = false;
    QString plasiyerKodu;
};
std::optional<MergeCustomer> mergeCustomer(QSqlDatabase program, const QString& cariKodu);

// The branches offered: those of TB_SUBELER with several branches, otherwise the settings' one.
QStringList mergeBranches(QSqlDatabase program, bool cokluSube);

// One selected row of the list as the dispatch takes it.
struct MergeLine {
    QString fisNo;
    int sipKont = 0;
    QString stokKodu;
    double kalan = 0;     // the order line's remaining quantity when listed
    double kesilecek = 0; // the remaining quantity capped by the stock balance
    double brutFiyat = 0;
    double netFiyat = 0;
    double netTutar = 0;
    std::array<double, 6> iskonto{};
    int depoKodu = 0;
    QString ekAlan;
    QDate vadeTarihi;
    int vadeGun = 0;
    int programSiparisNo = 0; // the program's order number the ERP order carries (ACIKLAMA), 0: none
    int bakiyeIslem = 0;      // the balance transaction of a line listed from them, 0: none
};
MergeLine mergeLine(const core::db::ResultSet& rows, int row);

// "Seçilenlerin Tutarı : " with the sum of the selected lines' net amounts.
QString selectedAmountText(const QList<MergeLine>& lines);

// What "İrsaliye Oluştur" finds before it asks.
enum class MergeCheck { Ok, FocusSiparisNo, FocusCariKodu, FocusIrsaliyeNo, NoSelection, NoStock };
struct MergeForm {
    bool listOpen = false;
    int rowCount = 0;
    QString cariKodu;
    QString irsaliyeNo;
    QList<MergeLine> selected;
};
// The focus cases say nothing; no selection and no stock show their attention message.
MergeCheck checkMerge(const MergeForm& form);

struct MergeRequest {
    QString cariKodu;
    int subeKodu = 0;
    QDate tarih;     // the document dates; invalid: today
    QString belgeNo; // typed; empty: the series' next one when automatic
    QString seri;
    bool otomatikNumara = true;
    std::optional<std::array<QString, 14>> ekAciklama;
    bool bakiyeIslemleri = false; // the lines are balance transactions, closed with the dispatch
    QList<MergeLine> lines;       // in selection order; those with nothing to deliver are skipped
    bool yazdir = false;
    // The order control form in place of the ERP's print (IrsaliyeOzelBasim); unset: the ERP prints.
    std::function<void(const QString& belgeNo, const QString& cariKodu)> kontrolFisi;
};

struct MergeOutcome {
    enum Status {
        Created,    // a new dispatch note
        Reconciled, // an earlier, cut-off merge of these lines had made it: it was finished
        Nothing     // nothing was left to deliver
    };
    Status status = Nothing;
    QString belgeNo;
    QString printError; // "Irsaliye Basılamadı. …": the dispatch stands, only its print failed
};

// Points of the routine where a test stops it.
enum class MergePoint { CompanyOpened, Claimed, NumberTaken, DocumentBuilt, DocumentSaved, Printed };
const char* pointName(MergePoint point);

// Makes one dispatch note from open ERP order lines, exactly once:
// 1. open merges holding any of the lines are settled first: one whose program is still working on it
//    (a fresh claim of another) refuses the merge (msg::kSatirlarMesgul); a stale one is taken over and
//    the ERP asked for its document by its reference: found, it is finished; not found, it is given up;
// 2. the merge is claimed: a row of tb_irsaliyeis with its lines, each ERP order line held in
//    tb_irsaliyeis_kilit, so no other merge takes the same line meanwhile;
// 3. each line's quantity is read again from the ERP: less what was delivered since the list was read,
//    at most what is still open and what the stock now holds;
// 4. the document is saved with the merge's reference; the program's side (the staged rows of
//    tb_siparis_temp, the balance transactions, the merge itself) is finished in one transaction;
// 5. a failure before the save gives the merge up; once the save has begun the ERP is asked at once for
//    the document and, when it has it, the merge is finished; when that cannot be settled the merge
//    stays open, unclaimed, and the next merge of any of its lines finishes it.
// Errors are raised as "Netsis Uyari Mesajı: …".
class DispatchMerge {
public:
    DispatchMerge(QSqlDatabase db, OrderTransfer::KernelFactory kernel, login::TProgramUser user,
                  TransferSettings settings);

    void setPointHook(std::function<void(MergePoint)> hook) { m_hook = std::move(hook); }
    bool hasKernel() const { return bool(m_kernel); }

    MergeOutcome merge(const MergeRequest& request);

    // The reference a merge's document carries.
    static QString referans(int isNo);

private:
    void reach(MergePoint p) const {
        if (m_hook)
            m_hook(p);
    }
    // Step 1: returns the number of a finished earlier merge, if any.
    QString settleHolders(ISirket& sirket, const MergeRequest& request);
    int claim(const MergeRequest& request);
    void finish(int isNo, const QString& belgeNo);
    void giveUp(int isNo, const QString& text);
    void release(int isNo, const QString& text);
    std::unique_ptr<IFatura> buildDocument(ISirket& sirket, int isNo, const MergeRequest& request,
                                           const MergeCustomer& customer);
    [[noreturn]] void fail(int isNo, const QString& text);
    QString reconcileNow(ISirket* sirket, int isNo, bool saved, const QString& text);

    QSqlDatabase m_db;
    OrderTransfer::KernelFactory m_kernel;
    login::TProgramUser m_user;
    TransferSettings m_settings;
    std::function<void(MergePoint)> m_hook;
};

// "İrsaliye Oluştur" after its checks: refuses without an ERP kernel, asks, merges, and tells the user
// the outcome (the positive message, "Teslim edilecek stok bulunamadı......", a print error, or the
// error).
struct MergeRun {
    bool asked = false;                  // the user agreed; the dialog then clears for the next customer
    std::optional<MergeOutcome> outcome; // unset: refused or failed
};
MergeRun runMerge(DispatchMerge& merge, const MergeRequest& request);

} // namespace netsis
