#include "approvaltransfer.h"

#include "netsis/embeddederp.h"

#include <QApplication>
#include <QProgressDialog>

namespace netsis::ui {

std::function<void(const QList<int>&)> approvalTransfer(ApprovalTransferContext context) {
    return [context](const QList<int>& siparisNolar) {
        const QSqlDatabase db = context.db();
        IPrintService* print = context.print;
        OrderTransfer::KernelFactory factory = context.kernel;
        if (!factory)
            factory = [db, print]() -> std::unique_ptr<IKernel> {
                auto kernel = std::make_unique<EmbeddedKernel>(db);
                kernel->setPrintService(print);
                return kernel;
            };
        const login::TProgramUser user = context.user ? *context.user : login::TProgramUser();
        OrderTransfer transfer(db, factory, user, context.settings ? context.settings() : TransferSettings());
        QProgressDialog progress(QStringLiteral("Netsis'e aktarılıyor..."), QString(), 0,
                                 int(siparisNolar.size()), context.parent);
        progress.setObjectName(QStringLiteral("frmPreloader"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        transferOrders(transfer, siparisNolar, print != nullptr, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return true;
        });
        progress.reset();
    };
}

} // namespace netsis::ui
