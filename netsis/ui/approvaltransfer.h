#pragma once

#include "netsis/transfer.h"
#include "orders/orderdetail.h"

#include <QSqlDatabase>
#include <functional>

class QWidget;

namespace netsis::ui {

// What the approval list's transfer needs of the program.
struct ApprovalTransferContext {
    std::function<QSqlDatabase()> db;
    login::TProgramUser* user = nullptr;
    // The settings at the time of the transfer (read after login).
    std::function<TransferSettings()> settings;
    // The ERP kernel, chosen where the program is put together (app/); unset: no ERP can be reached
    // from this server and the transfer is refused before any order is claimed.
    OrderTransfer::KernelFactory kernel;
    // The document printing; unset: nothing is printed.
    IPrintService* print = nullptr;
    QWidget* parent = nullptr;
};

// The function for OrderApprovalContext::transfer: the batch transfer with a progress window
// ("Netsis'e aktarılıyor...") over the selected orders.
std::function<void(const QList<int>&)> approvalTransfer(ApprovalTransferContext context);

// The function for OrderDetailContext::transfer: the order of the detail dialog through the same
// exactly-once transfer, with the dialog's date, document number, series, reply and print choice.
// A failure comes back as its message ("Netsis Uyari Mesajı: …"), an order no longer waiting or
// claimed by another program as NotWaiting.
std::function<orders::DetailTransferResult(const orders::DetailTransferRequest&)>
detailTransfer(ApprovalTransferContext context);

} // namespace netsis::ui
