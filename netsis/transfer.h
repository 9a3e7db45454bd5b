#pragma once

#include "erpinterface.h"
#include "login/programuser.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>

namespace core {
struct ProgramSettings;
}
namespace core::db {
class Call;
}

namespace netsis {

// Helpers of the ERP routines: a message pattern with its "%s" filled, the text of an error (the ERP's,
// the database's or the program's own), the server's clock (less some seconds) as the stored text form.
QString fill(const char* pattern, const QString& text);
QString textOf(const std::exception& e);
QString serverNow(QSqlDatabase db, int minusSeconds = 0);

// The ERP database login companies are opened with, unless Ayarlar.ini [Netsis] User names another.
inline const char* const kDefaultErpUser = "FWOSHWLA";
QString erpUserSetting(const QString& iniPath);

// The values of the program's settings a transfer uses.
struct TransferSettings {
    QString seriNo;         // document number series
    QString aktarimSirketi; // the ERP company database
    QString erpKullanici = QString::fromLatin1(kDefaultErpUser);
    bool kdvDahil = false;
    bool projeAktif = false;
    QString projeKodu;
    // Who claims orders: a program instance (user, computer and process by default).
    QString sahip;
    // A claim older than this is taken over (its program is taken to have stopped).
    int claimTimeoutSeconds = 300;

    static TransferSettings from(const core::ProgramSettings& settings, const QString& iniPath,
                                 const login::TProgramUser& user);
};

// Points between claiming an order and writing the ERP number back, where a test stops the routine.
enum class TransferPoint { Claimed, CompanyOpened, NumberTaken, DocumentBuilt, DocumentSaved, Printed };
const char* pointName(TransferPoint point);

struct TransferRequest {
    int siparisNo = 0;
    QDate tarih;     // the document dates; invalid: today
    QString yanit;   // the reply text written back (empty from the approval list)
    QString belgeNo; // a typed document number; empty: the series' next one when automatic
    QString seri;    // the series of an automatic number; empty: the settings' series
    bool otomatikNumara = true;
    bool yazdir = false;        // print through the company's print service afterwards
    bool sadeceKilitsiz = true; // a locked order is not transferred
};

struct TransferOutcome {
    enum Status {
        Transferred, // a new ERP document
        Reconciled,  // the ERP already had the order's document: only the number was written back
        Skipped      // missing, not waiting, locked or being transferred by another program
    };
    Status status = Skipped;
    QString belgeNo;
    QString cariKodu;
};

// The order header query: one order with its customer card.
QString orderHeaderQuery(bool withAddress = false);

// Transfers waiting orders to ERP customer-order documents (kind 7), each exactly once:
// the order is claimed with one conditional update, the document carries the order number as its
// reference, and a document found by that reference is written back instead of made again.
// A failure before the document is saved marks the order "X" with the text in HATAACK and raises
// "Netsis Uyari Mesajı: …". A failure once the save has begun never marks it "X": the ERP is asked at
// once for the document by the order number and, when it has it, its number is written back; when that
// cannot be settled now the order stays waiting, unclaimed, and the next attempt finds the document.
// Without an ERP kernel nothing is claimed: the transfer is refused (msg::kBaglantiYok).
// Runs outside any transaction of the caller's connection: the claim must be seen by others.
class OrderTransfer {
public:
    using KernelFactory = std::function<std::unique_ptr<IKernel>()>;

    OrderTransfer(QSqlDatabase db, KernelFactory kernel, login::TProgramUser user, TransferSettings settings);

    // Called at every point; a test throws from it to stop the routine there.
    void setPointHook(std::function<void(TransferPoint)> hook) { m_hook = std::move(hook); }

    TransferOutcome transfer(const TransferRequest& request);

    // False when no ERP is reachable: every transfer is refused before anything is claimed.
    bool hasKernel() const { return bool(m_kernel); }

private:
    void reach(TransferPoint p) const {
        if (m_hook)
            m_hook(p);
    }
    bool claim(int siparisNo, bool sadeceKilitsiz);
    void writeBack(int siparisNo, const QString& belgeNo, const QString& yanit);
    // The order's ERP document, built but not saved: the number, the header, the conditions and the lines.
    std::unique_ptr<IFatura> buildDocument(ISirket& sirket, const core::db::Call& header,
                                           core::db::Call& lines, int sube,
                                           const TransferRequest& request) const;
    void markFailed(int siparisNo, const QString& text);
    void releaseClaim(int siparisNo, const QString& text);
    // Marks the order "X" and raises the user's message; a failure to mark it is told, not swallowed.
    [[noreturn]] void fail(int siparisNo, const QString& text);
    // After a failure once the save had begun: the document's number when the ERP has it and it was
    // written back now; otherwise the order is left waiting and the user's message raised.
    QString reconcileNow(ISirket* sirket, int siparisNo, bool saved, const QString& yanit,
                         const QString& text);

    QSqlDatabase m_db;
    KernelFactory m_kernel;
    login::TProgramUser m_user;
    TransferSettings m_settings;
    std::function<void(TransferPoint)> m_hook;
};

// The company operations with the messages the user sees.
std::unique_ptr<IKernel> kernelCreate(const OrderTransfer::KernelFactory& factory);
std::unique_ptr<ISirket> sirketCreate(IKernel& kernel, const TransferSettings& settings,
                                      const login::TProgramUser& user, int subeKodu);
QString getFaturaNo(ISirket& sirket, const QString& seri);
bool kosulKontrol(ISirket& sirket, int subeKodu);
void sirketClose(std::unique_ptr<ISirket>& sirket);
void kernelClose(std::unique_ptr<IKernel>& kernel);

} // namespace netsis

namespace netsis {

// "Netsis'e Aktar ve Yazdır" of the approval list over the selected orders, in selection order:
// nothing selected is refused, a transfer without an ERP kernel is refused, the user is asked once, each
// waiting unlocked order is transferred and printed (yazdir), and the first failure is shown and ends the
// run; orders done before stay done. progress(done, total) is called before each order and at the end; it
// returns false to stop.
struct BatchResult {
    int transferred = 0;
    int skipped = 0;
    bool asked = false; // the user agreed
    QString error;      // the message shown for the failure that ended the run
};
BatchResult transferOrders(OrderTransfer& transfer, const QList<int>& siparisNolar, bool yazdir,
                           const std::function<bool(int done, int total)>& progress = {});

} // namespace netsis
