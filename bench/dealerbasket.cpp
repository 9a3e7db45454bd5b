#include "dealerbasket.h"

#include "catalogue.h"
#include "server/demodata/demologins.h"

namespace bench {

orders::WriterValues dealerWriter() {
    orders::WriterValues w;
    w.plasiyermi = QStringLiteral("H");
    w.terminalNo = server::demodata::logins::kTerminal;
    w.kayitId = server::demodata::logins::kDealer;
    return w;
}

orders::BasketLine dealerLine(const QString& item, double quantity, const QString& marker) {
    orders::BasketLine l;
    l.cariKodu = server::demodata::logins::kDealer;
    l.stokKodu = item;
    l.miktar = quantity;
    l.spNot = marker;
    return l;
}

void removeMarkedLines(const QSqlDatabase& db, const QString& marker) {
    execute(db, QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C AND sp_not = :M"),
            {{QStringLiteral("C"), server::demodata::logins::kDealer}, {QStringLiteral("M"), marker}});
}

} // namespace bench
