/*
 * Connects the approval list and the order detail dialog to the exactly-once OrderTransfer. Each
 * returned function keeps a copy of the context and builds a new transfer on the context's
 * connection each time it is called, so the settings and the kernel are read at that moment. The
 * batch function drives a window-modal progress dialog from transferOrders' progress callback. The
 * detail function copies the dialog's fields into a TransferRequest and turns the outcome, or the
 * ERP or database error, into a DetailTransferResult.
 */
#include "approvaltransfer.h"

#include "core/db/dberror.h"

#include <QApplication>
#include <QProgressDialog>

namespace netsis::ui {

namespace {

// The transfer of the context on its connection, with the ERP kernel the program chose (none: every
// transfer is refused before anything is claimed).
OrderTransfer makeTransfer(const ApprovalTransferContext& context, const QSqlDatabase& db) {
    // A context without a user gets a default TProgramUser, so the null pointer is never
    // dereferenced.
    const login::TProgramUser user = context.user ? *context.user : login::TProgramUser();
    return OrderTransfer(db, context.kernel, user,
                         context.settings ? context.settings() : TransferSettings());
}

} // namespace

std::function<void(const QList<int>&)> approvalTransfer(ApprovalTransferContext context) {
    return [context](const QList<int>& siparisNolar) {
        const QSqlDatabase db = context.db();
        OrderTransfer transfer = makeTransfer(context, db);
        QProgressDialog progress(QStringLiteral("Netsis'e aktarılıyor..."), QString(), 0,
                                 int(siparisNolar.size()), context.parent);
        progress.setObjectName(QStringLiteral("frmPreloader"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        // Printing is asked for only when a print service is set. The callback always returns
        // true, so nothing here stops the batch, and processEvents keeps the modal window painted
        // between orders.
        transferOrders(transfer, siparisNolar, context.print != nullptr, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return true;
        });
        progress.reset();
    };
}

std::function<orders::DetailTransferResult(const orders::DetailTransferRequest&)>
detailTransfer(ApprovalTransferContext context) {
    return [context](const orders::DetailTransferRequest& detail) {
        OrderTransfer transfer = makeTransfer(context, context.db());
        TransferRequest request;
        request.siparisNo = detail.siparisNo;
        request.tarih = detail.tarih;
        request.yanit = detail.yanit;
        request.belgeNo = detail.belgeNo;
        request.seri = detail.seri;
        request.otomatikNumara = detail.otomatikNumara;
        // The dialog's print choice counts only when a print service is set.
        request.yazdir = detail.basim && context.print != nullptr;
        orders::DetailTransferResult result;
        try {
            const TransferOutcome outcome = transfer.transfer(request);
            // Skipped covers a missing, non-waiting or locked order and one claimed by another
            // program; the dialog gets all of these as NotWaiting.
            if (outcome.status == TransferOutcome::Skipped) {
                result.status = orders::DetailTransferResult::NotWaiting;
            } else {
                result.status = orders::DetailTransferResult::Transferred;
                result.belgeNo = outcome.belgeNo;
            }
        } catch (const ErpError& e) {
            // The ERP error's text is already the user's message. A database error is put into the
            // same warning pattern by replacing %s with its message.
            result.message = e.text();
        } catch (const core::db::DbError& e) {
            result.message = QString::fromUtf8(msg::kUyariMesaji).replace(QStringLiteral("%s"), e.message());
        }
        return result;
    };
}

} // namespace netsis::ui
