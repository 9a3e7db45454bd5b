#include "approvaltransfer.h"

#include <QApplication>
#include <QProgressDialog>

namespace netsis::ui {

std::function<void(const QList<int>&)> approvalTransfer(ApprovalTransferContext context) {
    return [context](const QList<int>& siparisNolar) {
        const login::TProgramUser user = context.user ? *context.user : login::TProgramUser();
        OrderTransfer transfer(context.db(), context.kernel, user,
                               context.settings ? context.settings() : TransferSettings());
        QProgressDialog progress(QStringLiteral("Netsis'e aktarılıyor..."), QString(), 0,
                                 int(siparisNolar.size()), context.parent);
        progress.setObjectName(QStringLiteral("frmPreloader"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        transferOrders(transfer, siparisNolar, context.print != nullptr, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return true;
        });
        progress.reset();
    };
}

} // namespace netsis::ui
