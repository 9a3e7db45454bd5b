/*
 * Lists customer-order lines that can be closed in the ERP, and closes the ones the user chose.
 * closingLinesStatement and closingLines build and run the list for one branch, keyed by order
 * number, customer, the customer's pending cancel requests or brand. They reuse the open-line
 * columns and conditions from ordermerge. closingLine turns a listed row into a ClosingLine.
 * OrderClosing::close opens the ERP kernel, company and query once and passes each line to
 * closeLine. closeLine updates the ERP rows and the line's balance transaction inside one
 * transaction on the program's connection. close gathers each line's result or failure into a
 * ClosingOutcome, whose message reports them.
 */
#include "orderclosing.h"

#include "ordermerge.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/utilities.h"
#include "orders/balances.h"

using core::db::Call;
using core::db::DbError;

namespace netsis {

namespace {

// Orders by order number and then by line number, so the rows of one order stay together in the
// list.
const char* const kOrder = " ORDER BY TBLSIPATRA.FISNO,TBLSIPATRA.STRA_SIPKONT";

} // namespace

QString closingLinesStatement(ClosingSource source) {
    QString select = QStringLiteral("SELECT (CASE WHEN TBLSIPATRA.STHAR_HTUR = 'K' THEN 'Kapalı' WHEN "
                                    "TBLSIPATRA.STHAR_HTUR = 'H' THEN 'Açık' END) AS SIPDURUM,") +
                     openLineColumns();
    QString from = QStringLiteral(" FROM TBLSIPAMAS,VW_LISTE,TBLSIPATRA");
    QString where = QStringLiteral(" WHERE (TBLSIPATRA.SUBE_KODU = :SUBE_KODU) AND ") +
                    openLineCondition(QStringLiteral("VW_LISTE"));
    switch (source) {
    case ClosingSource::ErpOrder:
        where += QStringLiteral(" AND (TBLSIPATRA.FISNO = :FISNO)");
        break;
    case ClosingSource::CancelRequests:
        // Replaces the leading "SELECT " (7 characters) so that INC_KEY_NO becomes the first
        // column: "SELECT (CASE…" turns into "SELECT TB_SIPARISBAKIYEISLEM.INC_KEY_NO,(CASE…".
        select = QStringLiteral("SELECT TB_SIPARISBAKIYEISLEM.INC_KEY_NO,") + select.mid(7);
        from += QStringLiteral(",TB_SIPARISBAKIYEISLEM");
        where +=
            QStringLiteral(" AND (TB_SIPARISBAKIYEISLEM.CARI_KOD = TBLSIPAMAS.CARI_KODU) AND "
                           "(TB_SIPARISBAKIYEISLEM.STOK_KODU = TBLSIPATRA.STOK_KODU) AND "
                           "(TB_SIPARISBAKIYEISLEM.SIPARIS_NO = TBLSIPATRA.FISNO) AND "
                           "(TB_SIPARISBAKIYEISLEM.DURUM = 'A') AND (TB_SIPARISBAKIYEISLEM.ISLEM = 'IPTAL')");
        // Falls through so that cancel requests are also limited to the customer. The single
        // :CARI_KODU value is bound once and used in both customer conditions.
        [[fallthrough]];
    case ClosingSource::Customer:
        where += QStringLiteral(" AND (TBLSIPAMAS.CARI_KODU = :CARI_KODU) AND (STHAR_CARIKOD = :CARI_KODU)");
        break;
    case ClosingSource::Brand:
        where += QStringLiteral(" AND (VW_LISTE.MARKA = :MARKA)");
        break;
    }
    return select + from + where + QLatin1String(kOrder);
}

// Each source binds exactly the placeholder its branch of closingLinesStatement added.
// CancelRequests shares Customer's CARI_KODU binding.
core::db::ResultSet closingLines(QSqlDatabase db, ClosingSource source, const QString& key, int subeKodu) {
    Call c(db, closingLinesStatement(source));
    c.bind(QStringLiteral("SUBE_KODU"), subeKodu);
    switch (source) {
    case ClosingSource::ErpOrder:
        c.bind(QStringLiteral("FISNO"), key);
        break;
    case ClosingSource::Customer:
    case ClosingSource::CancelRequests:
        c.bind(QStringLiteral("CARI_KODU"), key);
        break;
    case ClosingSource::Brand:
        c.bind(QStringLiteral("MARKA"), key);
        break;
    }
    c.open();
    return c.takeResult();
}

bool brandExists(QSqlDatabase db, const QString& marka) {
    Call c(db, QStringLiteral("SELECT MARKA FROM VW_MARKA WHERE MARKA =:MARKA "));
    // Converts the brand text with ToLatin1Lookalike before comparing, and reports true as soon as
    // the view returns any row.
    c.bind(QStringLiteral("MARKA"), core::ToLatin1Lookalike(marka)).open();
    return !c.isEof();
}

// Surrounding spaces are ignored, so " 12 " gives 12, while "1a" or an empty text gives nothing.
std::optional<int> branchNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A column missing from the result set reads as a field over a null QVariant. Only the
// cancel-request list carries INC_KEY_NO. cariKodu comes from STHAR_ACIKLAMA, which the open-line
// condition requires to equal TBLSIPAMAS.CARI_KODU.
ClosingLine closingLine(const core::db::ResultSet& rows, int row) {
    auto f = [&](const char* column) {
        const int index = rows.columnIndex(QString::fromLatin1(column));
        return index < 0 ? core::db::Field(QVariant()) : core::db::Field(rows, row, index);
    };
    ClosingLine l;
    l.fisNo = f("FISNO").asString();
    l.stokKodu = f("STOK_KODU").asString();
    l.sipKont = f("STRA_SIPKONT").asInteger();
    l.cariKodu = f("STHAR_ACIKLAMA").asString();
    l.bakiyeIslem = f("INC_KEY_NO").asInteger();
    return l;
}

// For example, closed 3 with nothing already closed and no failures gives only the heading and
// "Kapatılan satır: 3". Each further part is added only when it has something to report.
QString ClosingOutcome::message() const {
    QString text =
        QString::fromUtf8(msg::kSiparislerKapatildi) + QStringLiteral("\nKapatılan satır: %1").arg(closed);
    if (alreadyClosed > 0)
        text += QStringLiteral("\nDaha önce kapatılmış satır: %1").arg(alreadyClosed);
    if (!failed.isEmpty())
        text += QStringLiteral("\nKapatılamayan satırlar (%1):\n").arg(failed.size()) +
                failed.join(QLatin1Char('\n'));
    return text;
}

OrderClosing::OrderClosing(QSqlDatabase db, OrderTransfer::KernelFactory kernel, login::TProgramUser user,
                           TransferSettings settings)
    : m_db(db)
    , m_kernel(std::move(kernel))
    , m_user(std::move(user))
    , m_settings(std::move(settings)) {}

// The branch is validated before the kernel exists, so a bad branch text leaves the ERP untouched.
ClosingOutcome OrderClosing::close(const QString& subeKodu, const QList<ClosingLine>& lines) {
    const std::optional<int> sube = branchNumber(subeKodu);
    if (!sube)
        throw ErpError(fill(msg::kSubeSayiDegil, subeKodu));
    if (!m_kernel)
        throw ErpError(QString::fromUtf8(msg::kBaglantiYok));

    std::unique_ptr<IKernel> kernel;
    std::unique_ptr<ISirket> sirket;
    std::unique_ptr<IQuery> query;
    ClosingOutcome outcome;
    // Releases in the reverse order of creation: the query first, then the company, then the
    // kernel. Only the objects that were actually created are released.
    auto cleanUp = [&] {
        query.reset();
        if (sirket)
            sirket->close();
        if (kernel)
            kernel->release();
    };
    // A failure while opening the kernel or company releases whatever was opened, then rethrows
    // the ERP text inside the warning message.
    try {
        kernel = kernelCreate(m_kernel);
        sirket = sirketCreate(*kernel, m_settings, m_user, *sube);
        query = sirket->sorgu();
    } catch (const ErpError& e) {
        cleanUp();
        throw ErpError(fill(msg::kUyariMesaji, e.text()));
    }
    // Lines are independent. An ErpError or DbError on one line is recorded in failed, and the
    // loop moves on to the next line.
    for (const ClosingLine& line : lines) {
        try {
            // closeLine's result decides which counter goes up.
            closeLine(*query, line) == LineResult::Closed ? ++outcome.closed : ++outcome.alreadyClosed;
        } catch (const ErpError& e) {
            outcome.failed << QStringLiteral("%1 / %2 (KN %3): %4")
                                  .arg(line.fisNo, line.stokKodu)
                                  .arg(line.sipKont)
                                  .arg(e.text());
        } catch (const DbError& e) {
            outcome.failed << QStringLiteral("%1 / %2 (KN %3): %4")
                                  .arg(line.fisNo, line.stokKodu)
                                  .arg(line.sipKont)
                                  .arg(e.message());
        }
    }
    cleanUp();
    return outcome;
}

// Reads the line's state first, so a line that is already closed skips both ERP updates but still
// gets its balance transaction closed. Everything runs before a single commit.
OrderClosing::LineResult OrderClosing::closeLine(IQuery& query, const ClosingLine& line) {
    const QVariantMap values{{QStringLiteral("FISNO"), line.fisNo},
                             {QStringLiteral("STOK_KODU"), line.stokKodu},
                             {QStringLiteral("STRA_SIPKONT"), line.sipKont},
                             {QStringLiteral("CARI_KODU"), line.cariKodu}};
    // The ERP statements and the balance transaction in one transaction of the program's connection,
    // which on the embedded server is the ERP's too; elsewhere the state read first makes a repeat safe.
    core::db::Transaction transaction(m_db);
    // Matches the line on order number, item, line number, customer and STHAR_GCKOD 'C'. A false
    // result from open is treated as "no such line".
    if (!query.open(
            QStringLiteral("SELECT STHAR_HTUR FROM TBLSIPATRA WHERE FISNO = :FISNO AND STOK_KODU = "
                           ":STOK_KODU AND STRA_SIPKONT = :STRA_SIPKONT AND STHAR_ACIKLAMA = :CARI_KODU "
                           "AND STHAR_GCKOD = 'C'"),
            values))
        throw ErpError(QStringLiteral("Sipariş satırı bulunamadı."));
    // Only 'H' counts as open; any other state is taken as already closed.
    const bool open = query.field(QStringLiteral("STHAR_HTUR")).toString() == QLatin1String("H");
    query.close();
    if (open) {
        query.open(
            QStringLiteral("UPDATE TBLSIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = :FISNO "
                           "AND STOK_KODU = :STOK_KODU AND STRA_SIPKONT = :STRA_SIPKONT AND STHAR_ACIKLAMA "
                           "= :CARI_KODU AND STHAR_GCKOD = 'C'"),
            values);
        query.close();
        // The TBLSTHAR statement has no :CARI_KODU placeholder, so that key is dropped from the
        // values it gets.
        QVariantMap sthar = values;
        sthar.remove(QStringLiteral("CARI_KODU"));
        query.open(
            QStringLiteral("UPDATE TBLSTHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = :FISNO AND "
                           "STOK_KODU = :STOK_KODU AND STRA_SIPKONT = :STRA_SIPKONT AND STHAR_GCKOD = 'C'"),
            sthar);
        query.close();
    }
    // Runs whether the line was closed now or earlier. A repeat run therefore finishes a balance
    // transaction left open by an interrupted one. Zero means the line has none.
    if (line.bakiyeIslem > 0)
        Call(m_db, orders::closeTransactionStatement())
            .bind(QStringLiteral("kapatan_kullanici"), m_user.PlasiyerKodu)
            .bind(QStringLiteral("inc_key_no"), line.bakiyeIslem)
            .execute();
    transaction.commit();
    return open ? LineResult::Closed : LineResult::AlreadyClosed;
}

} // namespace netsis
