/*
 * Builds the demo dealer's basket lines and writer values, deletes the lines that carry a run's
 * marker, and places the dealer's order through the ap_SiparisKaydetDepo procedure.
 */
#include "dealerbasket.h"

#include "catalogue.h"
#include "core/db/call.h"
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

// Matching on both the dealer and the note limits the delete to this run's lines; the dealer's
// other basket lines stay.
void removeMarkedLines(const QSqlDatabase& db, const QString& marker) {
    execute(db, QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C AND sp_not = :M"),
            {{QStringLiteral("C"), server::demodata::logins::kDealer}, {QStringLiteral("M"), marker}});
}

// The marker doubles as the order note, so one text finds both the run's basket lines and its
// order. The order number is read from the @SIPARISNO output after execute.
qint64 placeDealerOrder(const QSqlDatabase& db, const QString& marker) {
    const QString dealer = server::demodata::logins::kDealer;
    core::db::Call call = core::db::Call::procedure(db, QStringLiteral("ap_SiparisKaydetDepo"));
    call.bind(QStringLiteral("@CARIKOD"), dealer)
        .bind(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
        .bind(QStringLiteral("@PLASIYERKODU"), QString())
        .bind(QStringLiteral("@TERMINALNO"), 1)
        .bind(QStringLiteral("@TUMU"), true)
        .bind(QStringLiteral("@SIPARISNOT"), marker)
        .bind(QStringLiteral("@SEVKTIPI"), QString())
        .bind(QStringLiteral("@SEVKFIRMA"), QString())
        .bind(QStringLiteral("@NAKLIYE"), false)
        .bind(QStringLiteral("@SUBEKODU"), QString())
        .bind(QStringLiteral("@DEPOKODU"), 0)
        .bind(QStringLiteral("@GONDERENID"), dealer)
        .execute();
    return call.output(QStringLiteral("@SIPARISNO")).asInteger();
}

} // namespace bench
