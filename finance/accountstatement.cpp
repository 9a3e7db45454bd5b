/*
 * Loads the data of a printed account statement and decides who may read it. loadStatement takes
 * the rows, header and totals from one procedure and its outputs. loadPreviousYearStatement runs a
 * rows query and a separate totals query, and fills the header from the user's own customer
 * fields. Both return nothing when there are no rows, and both keep the rows when the totals fail,
 * leaving the reason in totals.error. variables then turns the result into the report's named
 * texts.
 */
#include "accountstatement.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/printlayout.h"
#include "login/programuser.h"

namespace finance {

using core::db::Call;

QMap<QString, QString> Statement::variables() const {
    // Unread totals print as empty texts rather than zeros, so a failed read is not shown as a
    // zero balance.
    const auto amount = [this](double value) {
        return totals.read ? core::print::amountText(value) : QString();
    };
    return {{QStringLiteral("FirmaUnvan"), firmaUnvan},
            {QStringLiteral("CariKod"), cariKod},
            {QStringLiteral("CariIsim"), cariIsim},
            {QStringLiteral("CariAdres"), cariAdres},
            {QStringLiteral("CariIL"), cariIl},
            {QStringLiteral("CariILCE"), cariIlce},
            {QStringLiteral("CariTEL"), cariTel},
            {QStringLiteral("ToplamBorc"), amount(totals.borc)},
            {QStringLiteral("ToplamAlacak"), amount(totals.alacak)},
            {QStringLiteral("Bakiye"), amount(totals.balance())}};
}

std::optional<Statement> loadStatement(const QSqlDatabase& db, const QString& cariKod,
                                       const QString& firmaUnvan) {
    Call call = Call::procedure(db, QStringLiteral("ap_CariHareketDokumu"));
    call.bind(QStringLiteral("@CARIKOD"), cariKod)
        .bind(QStringLiteral("@TBORC"), 0.0)
        .bind(QStringLiteral("@TALACAK"), 0.0);
    // The header texts are bound as empty strings so the procedure has output parameters to fill.
    for (const char* text : {"@CARIISIM", "@CARIADRES", "@CARIL", "@CARIILCE", "@CARITEL"})
        call.bind(QLatin1String(text), QString());
    call.open();
    if (call.recordCount() == 0)
        return std::nullopt;
    // The call moves to the last row before any output is read, as in loadMovements.
    call.last();
    Statement statement;
    statement.firmaUnvan = firmaUnvan;
    statement.cariKod = cariKod;
    statement.totals = readTotals(call, QStringLiteral("@TBORC"), QStringLiteral("@TALACAK"));
    // Each header text is read on its own, so one failing output empties only that field.
    const auto text = [&call](const char* name) {
        try {
            return call.output(QLatin1String(name)).asString();
        } catch (const core::db::DbError&) {
            return QString(); // the header goes without it; the totals say whether the report is whole
        }
    };
    statement.cariIsim = text("@CARIISIM");
    statement.cariAdres = text("@CARIADRES");
    statement.cariIl = text("@CARIL");
    statement.cariIlce = text("@CARIILCE");
    statement.cariTel = text("@CARITEL");
    statement.rows = call.takeResult();
    return statement;
}

std::optional<Statement> loadPreviousYearStatement(const QSqlDatabase& db, const login::TProgramUser& user,
                                                   const QString& firmaUnvan) {
    Call rows(db, QStringLiteral("EXEC ap_OncekiSeneCariHareket :CARIKOD"));
    rows.bind(QStringLiteral(":CARIKOD"), user.CariKodu).open();
    if (rows.recordCount() == 0)
        return std::nullopt;
    Statement statement;
    statement.firmaUnvan = firmaUnvan;
    statement.cariKod = user.CariKodu;
    statement.cariIsim = user.Cariisim;
    statement.cariAdres = user.CariAdres;
    statement.cariIl = user.CariIl;
    statement.cariIlce = user.CariIlce;
    statement.cariTel = user.CariTel;
    try {
        // The totals come from a second procedure and are read by position, the first two columns
        // being debit and credit. A missing row, fewer than two columns or a NULL leaves them
        // unread with an error text.
        Call totals(db, QStringLiteral("EXEC ap_OncekiSeneCariToplam :CARIKOD"));
        totals.bind(QStringLiteral(":CARIKOD"), user.CariKodu).open();
        if (totals.isEof() || totals.columnCount() < 2 || totals.field(0).isNull() ||
            totals.field(1).isNull()) {
            statement.totals.error = QStringLiteral("Borç ve alacak toplamları sunucudan okunamadı.");
        } else {
            statement.totals.borc = totals.field(0).asFloat();
            statement.totals.alacak = totals.field(1).asFloat();
            statement.totals.read = true;
        }
    } catch (const core::db::DbError& e) {
        statement.totals.error = e.message();
    }
    statement.rows = rows.takeResult();
    return statement;
}

bool mayReadAccount(const QSqlDatabase& db, const login::TProgramUser& user, const QString& cariKod) {
    // An empty code is refused before any other check, so it can never match an empty user field.
    if (cariKod.isEmpty())
        return false;
    // The current customer was chosen within the user's scope.
    if (user.KullaniciTipi == 2 || cariKod == user.CariKodu)
        return true;
    // A salesman reaches other customers only through their cards. An empty salesman code is
    // refused so it cannot match cards without a salesman, and the count must be above zero.
    if (user.isSalesman()) {
        if (user.PlasiyerKodu.isEmpty())
            return false;
        Call call(db, QStringLiteral("SELECT count(*) FROM TB_CARISABIT WHERE cari_kod = :CARIKOD"
                                     " AND PLASIYER_KODU = :PLASIYERKODU"));
        call.bind(QStringLiteral(":CARIKOD"), cariKod)
            .bind(QStringLiteral(":PLASIYERKODU"), user.PlasiyerKodu)
            .open();
        return call.field(0).asInteger() > 0;
    }
    // A dealer's own account is its user code. The group check needs a non-empty AyniCari for the
    // same reason as the salesman code.
    if (cariKod == user.KullaniciKodu)
        return true;
    if (user.AyniCari.isEmpty())
        return false;
    Call call(db, QStringLiteral(
                      "SELECT count(*) FROM TB_CARISABIT WHERE cari_kod = :CARIKOD AND AYNICARI = :AYNIKOD"));
    // One matching card in the same AYNICARI group is enough to allow reading.
    call.bind(QStringLiteral(":CARIKOD"), cariKod).bind(QStringLiteral(":AYNIKOD"), user.AyniCari).open();
    return call.field(0).asInteger() > 0;
}

} // namespace finance
