#pragma once

#include "erpinterface.h"

#include <QSqlDatabase>
#include <functional>

namespace netsis {

// The ERP of the embedded server: companies are the ERP company tables reached through a program
// connection (ERP file attached). Users and passwords are those of TBLNETSISKULLANICI; orders (kind 7)
// go to TBLSIPAMAS/TBLSIPATRA, dispatch notes (kind 2) to TBLFATUIRS/TBLSTHAR, numbers come from
// TBLSERINO and the extra header fields go to TBLFATUEK.
class EmbeddedKernel : public IKernel {
public:
    explicit EmbeddedKernel(QSqlDatabase db);
    std::unique_ptr<ISirket> yeniSirket(const SirketAyarlari& ayar) override;
    void release() override;

    // The print service every company of this kernel offers; unset: printing does nothing.
    void setPrintService(IPrintService* service) { m_print = service; }

private:
    QSqlDatabase m_db;
    IPrintService* m_print = nullptr;
    bool m_released = false;
};

// A document number: the series followed by the counter, zero-padded to 15 characters.
QString belgeNumarasi(const QString& seri, qint64 sayac);

} // namespace netsis
