/*
 * Supplies the shared open-order-line SQL, loads the data for the merge screen, checks the form,
 * and merges the selected order lines into a single ERP dispatch document. DispatchMerge keeps a
 * job row, its line rows and a lock row per order line in the program's database, and tags the ERP
 * document with a reference built from the job number. The run order is fixed: settleHolders takes
 * over and resolves earlier jobs still holding these lines, claim records and locks the new job,
 * buildDocument re-reads each line and fills the document, and the save is followed by finish. If
 * the save or anything after it fails, reconcileNow asks the ERP whether the document exists.
 * runMerge wraps a merge in the user's confirmation and the result dialogs.
 */
#include "ordermerge.h"

#include "printservice.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/prompts.h"

#include <QHash>
#include <QUuid>
#include <algorithm>

using core::db::Call;
using core::db::DbError;
using core::db::Transaction;

namespace netsis {

namespace {

// The columns all three list statements return, and the conditions an open customer-order line meets.
const char* const kColumns =
    "TBLSIPATRA.*,(STHAR_SATISK*100000) AS STHAR_SATISK1,TBLSIPAMAS.TIPI,TBLSIPAMAS.KOD2,"
    "TBLSIPAMAS.ACIKLAMA,STOK_ADI,FIRMA_DOVTUT AS TESLIMMIK, CASE WHEN (STHAR_GCMIK-FIRMA_DOVTUT)> "
    "STOK_BAKIYE THEN STOK_BAKIYE ELSE (STHAR_GCMIK-FIRMA_DOVTUT) END AS KESILECEKMIK,"
    "TBLSIPAMAS.FATIRS_NO,TBLSIPAMAS.CARI_KODU,(STHAR_GCMIK-FIRMA_DOVTUT) AS KALANMIK,"
    "((STHAR_GCMIK-FIRMA_DOVTUT) * STHAR_NF) AS NETTUTAR,STOK_BAKIYE AS BAKIYE";
// The %1 placeholder is filled with the stock view that is joined on STOK_KODU. Which quantity
// columns are compared for "something left" depends on whether TBLSIPATRA.L_YEDEK9 is -1.
const char* const kOpenLine =
    "(STHAR_HTUR = 'H') AND (ISNULL(TBLSIPAMAS.UPDATE_KODU ,  '' )  <> 'Y') AND ((TBLSIPAMAS.TIPI <> 1) "
    "AND (TBLSIPAMAS.TIPI <> 3)) AND (TBLSIPATRA.STOK_KODU = %1.STOK_KODU) AND (STHAR_GCKOD='C') AND "
    "((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9<>-1)) OR "
    "(((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1))) AND "
    "(TBLSIPATRA.FISNO = TBLSIPAMAS.FATIRS_NO) AND (TBLSIPATRA.STHAR_FTIRSIP = TBLSIPAMAS.FTIRSIP) AND "
    "(TBLSIPATRA.STHAR_ACIKLAMA = TBLSIPAMAS.CARI_KODU) AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P')";
// Newest lines come first, by line date and then by key.
const char* const kOrder = " ORDER BY TBLSIPATRA.STHAR_TARIH DESC,TBLSIPATRA.INCKEYNO DESC";

QString openLine(const char* stockView) {
    return openLineCondition(QLatin1String(stockView));
}

} // namespace

// Also used by the closing list, so both screens select the same columns.
QString openLineColumns() {
    return QString::fromLatin1(kColumns);
}

// For example, openLineCondition("VW_LISTE") produces the join "(TBLSIPATRA.STOK_KODU =
// VW_LISTE.STOK_KODU)" inside the condition.
QString openLineCondition(const QString& stockView) {
    return QString::fromLatin1(kOpenLine).arg(stockView);
}

// ErpOrder and Customer read stock from PYX_VW_STOKSABIT, while Balance reads it from VW_LISTE and
// adds INC_KEY_NO as the first column. The customer code is used twice, as :CKOD1 and :CKOD2. A
// value outside the enum yields an empty statement.
QString openLinesStatement(MergeSource source) {
    const QString columns = QString::fromLatin1(kColumns);
    switch (source) {
    case MergeSource::ErpOrder:
        return QStringLiteral("SELECT ") + columns +
               QStringLiteral(" FROM TBLSIPAMAS,PYX_VW_STOKSABIT,TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU "
                              "=:SUBE_KODU) AND (TBLSIPATRA.FISNO=:FISNO) AND ") +
               openLine("PYX_VW_STOKSABIT") + QLatin1String(kOrder);
    case MergeSource::Customer:
        return QStringLiteral("SELECT ") + columns +
               QStringLiteral(" FROM TBLSIPAMAS,PYX_VW_STOKSABIT,TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = "
                              ":SUBE_KODU) AND (TBLSIPAMAS.CARI_KODU = :CKOD1) AND ") +
               openLine("PYX_VW_STOKSABIT") + QStringLiteral(" AND (STHAR_CARIKOD= :CKOD2)") +
               QLatin1String(kOrder);
    case MergeSource::Balance:
        // The shipment requests of the program's order balances, each on its open ERP order line.
        return QStringLiteral("SELECT TB_SIPARISBAKIYEISLEM.INC_KEY_NO,") + columns +
               QStringLiteral(
                   " FROM TBLSIPAMAS,VW_LISTE,TBLSIPATRA,TB_SIPARISBAKIYEISLEM WHERE "
                   "(TBLSIPATRA.SUBE_KODU = :SUBE_KODU) AND (TBLSIPAMAS.CARI_KODU = :CKOD1) AND ") +
               openLine("VW_LISTE") +
               QStringLiteral(
                   " AND (STHAR_CARIKOD= :CKOD2) AND (TB_SIPARISBAKIYEISLEM.CARI_KOD = "
                   "TBLSIPAMAS.CARI_KODU) AND (TB_SIPARISBAKIYEISLEM.STOK_KODU = "
                   "TBLSIPATRA.STOK_KODU) AND (TB_SIPARISBAKIYEISLEM.SIPARIS_NO = TBLSIPATRA.FISNO) "
                   "AND (TB_SIPARISBAKIYEISLEM.DURUM = 'A') AND (TB_SIPARISBAKIYEISLEM.ISLEM = "
                   "'SEVK')") +
               QLatin1String(kOrder);
    }
    return {};
}

core::db::ResultSet openOrderLines(QSqlDatabase db, MergeSource source, const QString& fisNo,
                                   const QString& cariKodu, int subeKodu) {
    Call c(db, openLinesStatement(source));
    // The placeholders bound here match the statement: :FISNO only for ErpOrder, otherwise the
    // customer code twice.
    c.bind(QStringLiteral(":SUBE_KODU"), subeKodu);
    if (source == MergeSource::ErpOrder)
        c.bind(QStringLiteral(":FISNO"), fisNo);
    else
        c.bind(QStringLiteral(":CKOD1"), cariKodu).bind(QStringLiteral(":CKOD2"), cariKodu);
    c.open();
    return c.takeResult();
}

// Returns the 14 description fields of the record with FKOD '6' for this document and customer, in
// order: values[0] holds ACIK1 and values[13] holds ACIK14. Returns nothing when there is no such
// record.
std::optional<std::array<QString, 14>> extraDescriptions(QSqlDatabase erp, const QString& fatirsNo,
                                                         const QString& cariKodu) {
    Call c(erp, QStringLiteral("SELECT ACIK1,ACIK2,ACIK3,ACIK4,ACIK5,ACIK6,ACIK7,ACIK8,ACIK9,ACIK10,ACIK11,"
                               "ACIK12,ACIK13,ACIK14 FROM TBLFATUEK WHERE FATIRSNO=:FATIRSNO AND CKOD=:CKOD "
                               "AND FKOD = '6'"));
    c.bind(QStringLiteral(":FATIRSNO"), fatirsNo).bind(QStringLiteral(":CKOD"), cariKodu).open();
    if (c.isEof())
        return std::nullopt;
    std::array<QString, 14> values;
    for (int i = 0; i < 14; ++i)
        values[size_t(i)] = c.field(QStringLiteral("ACIK%1").arg(i + 1)).asString();
    return values;
}

QString customerOfOrder(QSqlDatabase erp, const QString& fisNo) {
    // The order number is matched with LIKE, so wildcards in it are honoured. The customer comes
    // from the first row returned, and the result is empty when no row matches.
    Call c(erp,
           QStringLiteral("SELECT CARI_KODU FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :BELGENO AND FTIRSIP='6'"));
    c.bind(QStringLiteral(":BELGENO"), fisNo).open();
    return c.isEof() ? QString() : c.field(QStringLiteral("CARI_KODU")).asString();
}

std::optional<MergeCustomer> mergeCustomer(QSqlDatabase program, const QString& cariKodu) {
    // ISKOSUL is 1 exactly when the customer has a non-empty KOSUL_KODU. A customer missing from
    // TB_CARISABIT gives nothing, which merge reports as "Cari bulunamadı".
    Call c(program,
           QStringLiteral("SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 "
                          "END) AS BIT) AS ISKOSUL,CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE "
                          "CARI_KOD =:CARI_KOD"));
    c.bind(QStringLiteral(":CARI_KOD"), cariKodu).open();
    if (c.isEof())
        return std::nullopt;
    return MergeCustomer{c.field(QStringLiteral("CARI_KOD")).asString(),
                         c.field(QStringLiteral("ISKOSUL")).asBoolean(),
                         c.field(QStringLiteral("PLASIYER_KODU")).asString()};
}

QStringList mergeBranches(QSqlDatabase program, bool cokluSube) {
    // With several branches the distinct codes from TB_SUBELER are listed; otherwise the branch
    // comes from TB_AYARLAR.
    Call c(program, cokluSube ? QStringLiteral("SELECT SUBE_KODU FROM TB_SUBELER GROUP BY SUBE_KODU")
                              : QStringLiteral("SELECT SUBE_KODU FROM TB_AYARLAR"));
    QStringList branches;
    for (c.open(); !c.isEof(); c.next())
        branches << c.field(QStringLiteral("SUBE_KODU")).asString();
    return branches;
}

// Missing columns read as null fields, as in closingLine. INC_KEY_NO exists only in the Balance
// list.
MergeLine mergeLine(const core::db::ResultSet& rows, int row) {
    auto f = [&](const char* column) {
        const int index = rows.columnIndex(QString::fromLatin1(column));
        return index < 0 ? core::db::Field(QVariant()) : core::db::Field(rows, row, index);
    };
    MergeLine l;
    l.fisNo = f("FISNO").asString();
    l.sipKont = f("STRA_SIPKONT").asInteger();
    l.stokKodu = f("STOK_KODU").asString();
    l.kalan = f("KALANMIK").asFloat();
    l.kesilecek = f("KESILECEKMIK").asFloat();
    l.brutFiyat = f("STHAR_BF").asFloat();
    l.netFiyat = f("STHAR_NF").asFloat();
    l.netTutar = f("NETTUTAR").asFloat();
    for (int i = 0; i < 6; ++i) {
        // The first discount is taken from STHAR_SATISK1, the alias that kColumns computes as
        // STHAR_SATISK*100000, rather than from STHAR_SATISK itself.
        static const char* const names[] = {"STHAR_SATISK1", "STHAR_SATISK2", "STRA_SATISK3",
                                            "STRA_SATISK4",  "STRA_SATISK5",  "STRA_SATISK6"};
        l.iskonto[size_t(i)] = f(names[i]).asFloat();
    }
    l.depoKodu = f("DEPO_KODU").asInteger();
    l.ekAlan = f("EKALAN1").asString();
    l.vadeTarihi = f("VADE_TARIHI").asDate();
    l.vadeGun = f("STHAR_ODEGUN").asInteger();
    // The program's order number is read as an integer from the order header's ACIKLAMA column.
    l.programSiparisNo = f("ACIKLAMA").asInteger();
    l.bakiyeIslem = f("INC_KEY_NO").asInteger();
    return l;
}

// Sums netTutar and formats the total to two decimals: lines of 10.5 and 4.25 give "Seçilenlerin
// Tutarı : 14.75".
QString selectedAmountText(const QList<MergeLine>& lines) {
    double sum = 0;
    for (const MergeLine& l : lines)
        sum += l.netTutar;
    return QStringLiteral("Seçilenlerin Tutarı : ") + QString::number(sum, 'f', 2);
}

// Checks run in a fixed order and the first failure decides the result. Only the last two checks
// show a dialog; the others tell the caller which field to focus. A dispatch number must be empty
// or exactly 15 characters long.
MergeCheck checkMerge(const MergeForm& form) {
    if (form.listOpen && form.rowCount == 0)
        return MergeCheck::FocusSiparisNo;
    if (form.cariKodu.trimmed().isEmpty())
        return MergeCheck::FocusCariKodu;
    if (!form.irsaliyeNo.isEmpty() && form.irsaliyeNo.size() != 15)
        return MergeCheck::FocusIrsaliyeNo;
    if (form.selected.isEmpty()) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kSatirSecin), core::MessageAttention);
        return MergeCheck::NoSelection;
    }
    // Only positive quantities count. Selected lines with 5 and -2 to deliver give 5, so the check
    // passes. A selection where every line is at or below zero stops with NoStock.
    double toDeliver = 0;
    for (const MergeLine& l : form.selected)
        if (l.kesilecek > 0)
            toDeliver += l.kesilecek;
    if (toDeliver <= 0) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kTeslimStokYok), core::MessageAttention);
        return MergeCheck::NoStock;
    }
    return MergeCheck::Ok;
}

// A value outside the enum gives "?".
const char* pointName(MergePoint point) {
    switch (point) {
    case MergePoint::CompanyOpened:
        return "company opened";
    case MergePoint::Claimed:
        return "claimed";
    case MergePoint::NumberTaken:
        return "number taken";
    case MergePoint::DocumentBuilt:
        return "document built";
    case MergePoint::DocumentSaved:
        return "document saved";
    case MergePoint::Printed:
        return "printed";
    }
    return "?";
}

namespace {

// Every selected line had nothing left to deliver once the ERP was asked.
struct NothingToDeliver {};

// Another program is working on some of the lines.
struct LinesBusy {};

} // namespace

DispatchMerge::DispatchMerge(QSqlDatabase db, OrderTransfer::KernelFactory kernel, login::TProgramUser user,
                             TransferSettings settings)
    : m_db(db)
    , m_kernel(std::move(kernel))
    , m_user(std::move(user))
    , m_settings(std::move(settings)) {
    // The owner tag is the user code, '@' and a fresh UUID, so each DispatchMerge has its own tag.
    // claim relies on this to find its own job, and the claim conditions use it to tell this
    // merge's jobs from others'.
    if (m_settings.sahip.isEmpty())
        m_settings.sahip = m_user.KullaniciKodu + u'@' + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// For example, job 42 gives "IRSBRL42". The tag is written to the document header and later used
// to look the document up in the ERP.
QString DispatchMerge::referans(int isNo) {
    return QStringLiteral("IRSBRL%1").arg(isNo);
}

// Collects the distinct jobs whose locks cover the requested lines and takes each one over. If the
// ERP has a document with that job's reference, the job is finished. Otherwise it is given up and
// its locks are freed. Returns the document number of the last job that had one, or an empty text.
QString DispatchMerge::settleHolders(ISirket& sirket, const MergeRequest& request) {
    QList<int> holders;
    Call held(m_db,
              QStringLiteral("SELECT is_no FROM tb_irsaliyeis_kilit WHERE SUBE_KODU = :S AND FISNO = :F "
                             "AND STRA_SIPKONT = :K"));
    for (const MergeLine& l : request.lines) {
        // The same statement is re-bound and reopened for every line, and only its first row is
        // read.
        held.bind(QStringLiteral(":S"), request.subeKodu).bind(QStringLiteral(":F"), l.fisNo);
        held.bind(QStringLiteral(":K"), l.sipKont).open();
        if (!held.isEof() && !holders.contains(held.field(QStringLiteral("is_no")).asInteger()))
            holders << held.field(QStringLiteral("is_no")).asInteger();
    }
    QString finished;
    for (int isNo : std::as_const(holders)) {
        // Taken over only when its program has stopped (stale claim), let go of it, or is this one.
        Call take(m_db,
                  QStringLiteral("UPDATE tb_irsaliyeis SET AKTARIM_SAHIBI = :SAHIP, AKTARIM_ZAMANI = :SIMDI "
                                 "WHERE is_no = :IS AND durum = 'H' AND (COALESCE(AKTARIM_SAHIBI, '') = '' "
                                 "OR AKTARIM_SAHIBI = :SAHIP OR AKTARIM_ZAMANI IS NULL OR "
                                 "AKTARIM_ZAMANI < :ESKI)"));
        // A job can be taken over when it has no owner, is already ours, has no time, or was
        // stamped before the cut-off that serverNow gives for the claim timeout. Taking it over
        // stamps it with our tag and the server time.
        take.bind(QStringLiteral(":SAHIP"), m_settings.sahip).bind(QStringLiteral(":SIMDI"), serverNow(m_db));
        take.bind(QStringLiteral(":IS"), isNo)
            .bind(QStringLiteral(":ESKI"), serverNow(m_db, m_settings.claimTimeoutSeconds));
        // Any result other than exactly one updated row means another live program holds the job,
        // so merge reports the lines as busy.
        if (take.execute() != 1)
            throw LinesBusy{};
        try {
            const QString belgeNo = sirket.referansBelgeNo(IrsaliyeBelgesi, referans(isNo));
            if (belgeNo.isEmpty()) {
                giveUp(isNo, QStringLiteral("Netsis'te belgesi yok."));
            } else {
                finish(isNo, belgeNo);
                qWarning("İrsaliye birleştirme %d yarıda kalmıştı; belge %s referansıyla bulundu ve işlendi.",
                         isNo, qPrintable(belgeNo));
                finished = belgeNo;
            }
        } catch (const std::exception& e) {
            // On any failure the job's owner is cleared and the error is kept on it. The exception
            // is then rethrown, so a later run can retry the job.
            release(isNo, textOf(e));
            throw;
        }
    }
    return finished;
}

// Inserts the job and its lines inside one transaction. A lock that cannot be inserted rolls
// everything back, so no partial claim remains.
int DispatchMerge::claim(const MergeRequest& request) {
    Transaction tx(m_db);
    Call job(m_db, QStringLiteral("INSERT INTO tb_irsaliyeis (cari_kodu, SUBE_KODU, durum, AKTARIM_SAHIBI, "
                                  "AKTARIM_ZAMANI, kullanici) VALUES (:C, :S, 'H', :SAHIP, :SIMDI, :K)"));
    job.bind(QStringLiteral(":C"), request.cariKodu).bind(QStringLiteral(":S"), request.subeKodu);
    job.bind(QStringLiteral(":SAHIP"), m_settings.sahip).bind(QStringLiteral(":SIMDI"), serverNow(m_db));
    job.bind(QStringLiteral(":K"), m_user.KullaniciKodu).execute();
    // Finds the new job as the highest open job number carrying this merge's owner tag.
    Call id(m_db,
            QStringLiteral("SELECT MAX(is_no) AS IS_NO FROM tb_irsaliyeis WHERE AKTARIM_SAHIBI = :SAHIP "
                           "AND durum = 'H'"));
    id.bind(QStringLiteral(":SAHIP"), m_settings.sahip).open();
    const int isNo = id.field(QStringLiteral("IS_NO")).asInteger();

    Call line(m_db,
              QStringLiteral("INSERT INTO tb_irsaliyeis_satir (is_no, sira, FISNO, STRA_SIPKONT, stok_kodu, "
                             "miktar, siparis_no, bakiye_islem) VALUES (:IS, :SIRA, :F, :K, :STOK, :MIK, "
                             ":SIP, :BAK)"));
    // The insert is skipped when any job already locks this branch, order and line number, so it
    // affects 0 rows instead of 1.
    Call hold(m_db,
              QStringLiteral("INSERT INTO tb_irsaliyeis_kilit (SUBE_KODU, FISNO, STRA_SIPKONT, is_no) "
                             "SELECT :S, :F, :K, :IS WHERE NOT EXISTS (SELECT 1 FROM tb_irsaliyeis_kilit "
                             "WHERE SUBE_KODU = :S AND FISNO = :F AND STRA_SIPKONT = :K)"));
    int sira = 0;
    for (const MergeLine& l : request.lines) {
        // Lines with nothing to deliver are neither recorded nor locked. Order numbers count from
        // 1 over the included lines only.
        if (l.kesilecek <= 0)
            continue;
        line.bind(QStringLiteral(":IS"), isNo).bind(QStringLiteral(":SIRA"), ++sira);
        line.bind(QStringLiteral(":F"), l.fisNo).bind(QStringLiteral(":K"), l.sipKont);
        line.bind(QStringLiteral(":STOK"), l.stokKodu).bind(QStringLiteral(":MIK"), l.kesilecek);
        line.bind(QStringLiteral(":SIP"), l.programSiparisNo);
        // The balance transaction is stored only when the request asks for it; otherwise 0 is
        // stored, which finish skips.
        line.bind(QStringLiteral(":BAK"), request.bakiyeIslemleri ? l.bakiyeIslem : 0).execute();
        hold.bind(QStringLiteral(":S"), request.subeKodu).bind(QStringLiteral(":F"), l.fisNo);
        hold.bind(QStringLiteral(":K"), l.sipKont).bind(QStringLiteral(":IS"), isNo);
        if (hold.execute() != 1) {
            tx.rollback();
            throw LinesBusy{};
        }
    }
    tx.commit();
    return isNo;
}

// Marks the job done with its document and then clears the program-side state of its lines. Staged
// rows are deleted, balance transactions still 'A' are closed, and all locks of the job are
// removed, in one transaction.
void DispatchMerge::finish(int isNo, const QString& belgeNo) {
    Transaction tx(m_db);
    Call done(m_db, QStringLiteral(
                        "UPDATE tb_irsaliyeis SET durum = 'E', belge_no = :B, HATAACK = '', "
                        "AKTARIM_SAHIBI = NULL, AKTARIM_ZAMANI = NULL WHERE is_no = :IS AND durum = 'H'"));
    if (done.bind(QStringLiteral(":B"), belgeNo).bind(QStringLiteral(":IS"), isNo).execute() != 1) {
        tx.rollback(); // finished by another program meanwhile: its program side is done
        return;
    }
    Call lines(m_db,
               QStringLiteral("SELECT siparis_no, stok_kodu, bakiye_islem FROM tb_irsaliyeis_satir WHERE "
                              "is_no = :IS ORDER BY sira"));
    lines.bind(QStringLiteral(":IS"), isNo).open();
    Call staged(
        m_db,
        QStringLiteral("delete from tb_siparis_temp where siparis_no=:siparis_no and stok_kodu=:stok_kodu"));
    Call close(m_db, QStringLiteral("UPDATE tb_siparisbakiyeislem SET durum = 'K', kapatan_kullanici = :K, "
                                    "kapatma_tarihi = GETDATE() WHERE inc_key_no = :ID AND durum = 'A'"));
    for (; !lines.isEof(); lines.next()) {
        // A line with program order number 0 has no staged row to delete.
        if (const int siparisNo = lines.field(QStringLiteral("siparis_no")).asInteger(); siparisNo != 0)
            staged.bind(QStringLiteral(":siparis_no"), siparisNo)
                .bind(QStringLiteral(":stok_kodu"), lines.field(QStringLiteral("stok_kodu")).asString())
                .execute();
        if (const int id = lines.field(QStringLiteral("bakiye_islem")).asInteger(); id != 0)
            close.bind(QStringLiteral(":K"), m_user.PlasiyerKodu).bind(QStringLiteral(":ID"), id).execute();
    }
    Call(m_db, QStringLiteral("DELETE FROM tb_irsaliyeis_kilit WHERE is_no = :IS"))
        .bind(QStringLiteral(":IS"), isNo)
        .execute();
    tx.commit();
}

// Marks the job as given up only while this merge still owns it, and then frees its locks. If the
// job has another owner or has left 'H', nothing changes.
void DispatchMerge::giveUp(int isNo, const QString& text) {
    Transaction tx(m_db);
    Call mark(m_db,
              QStringLiteral("UPDATE tb_irsaliyeis SET durum = 'X', HATAACK = :H, AKTARIM_SAHIBI = NULL, "
                             "AKTARIM_ZAMANI = NULL WHERE is_no = :IS AND durum = 'H' AND AKTARIM_SAHIBI = "
                             ":SAHIP"));
    mark.bind(QStringLiteral(":H"), text).bind(QStringLiteral(":IS"), isNo);
    if (mark.bind(QStringLiteral(":SAHIP"), m_settings.sahip).execute() != 1) {
        tx.rollback();
        return;
    }
    Call(m_db, QStringLiteral("DELETE FROM tb_irsaliyeis_kilit WHERE is_no = :IS"))
        .bind(QStringLiteral(":IS"), isNo)
        .execute();
    tx.commit();
}

// Only clears the owner and records the text. The job stays 'H' with its locks in place, so
// settleHolders can later resolve it against the ERP. Errors are logged, not thrown.
void DispatchMerge::release(int isNo, const QString& text) {
    try {
        Call c(m_db, QStringLiteral(
                         "UPDATE tb_irsaliyeis SET HATAACK = :H, AKTARIM_SAHIBI = NULL, AKTARIM_ZAMANI = "
                         "NULL WHERE is_no = :IS AND durum = 'H' AND AKTARIM_SAHIBI = :SAHIP"));
        c.bind(QStringLiteral(":H"), text).bind(QStringLiteral(":IS"), isNo);
        c.bind(QStringLiteral(":SAHIP"), m_settings.sahip).execute();
    } catch (const std::exception& e) {
        // The claim goes stale by itself; the user's message is the failure that led here.
        qWarning("İrsaliye birleştirme %d bırakılamadı: %s", isNo, qPrintable(textOf(e)));
    }
}

// Always throws. Any error from giving up the job is appended to the text the user sees.
void DispatchMerge::fail(int isNo, const QString& text) {
    QString shown = text;
    try {
        giveUp(isNo, text);
    } catch (const std::exception& e) {
        shown += u'\n' + textOf(e);
    }
    throw ErpError(fill(msg::kUyariMesaji, shown));
}

// Returns a document number or throws. If the ERP lookup is impossible or fails, or it finds
// nothing after the save call returned, the job is released to wait and the warning includes
// kIrsaliyeBekliyor.
QString DispatchMerge::reconcileNow(ISirket* sirket, int isNo, bool saved, const QString& text) {
    QString shown = text;
    std::optional<QString> belgeNo; // unset: the ERP could not be asked
    try {
        if (sirket)
            belgeNo = sirket->referansBelgeNo(IrsaliyeBelgesi, referans(isNo));
    } catch (const std::exception& e) {
        shown += u'\n' + textOf(e);
    }
    // An empty lookup counts as proof only when the save call never returned. After a returned
    // save an empty answer is not trusted, and the code falls through to release.
    if (belgeNo && belgeNo->isEmpty() && !saved)
        fail(isNo, text); // the ERP says the save did not happen: an ordinary failure
    if (belgeNo && !belgeNo->isEmpty()) {
        try {
            // If finish fails, the document still exists, so the code falls through to release and
            // throws with the combined text.
            finish(isNo, *belgeNo);
            return *belgeNo;
        } catch (const std::exception& e) {
            shown += u'\n' + textOf(e);
        }
    }
    shown += u'\n' + QString::fromUtf8(msg::kIrsaliyeBekliyor);
    release(isNo, text);
    throw ErpError(fill(msg::kUyariMesaji, shown));
}

// The document number is the trimmed request number. If that is empty and automatic numbering is
// on, a new number is taken from the request's series or, when none is given, the settings'
// series. Otherwise the number stays empty.
std::unique_ptr<IFatura> DispatchMerge::buildDocument(ISirket& sirket, int isNo, const MergeRequest& request,
                                                      const MergeCustomer& customer) {
    QString numara = request.belgeNo.trimmed();
    if (numara.isEmpty() && request.otomatikNumara) {
        try {
            numara =
                sirket.yeniNumara(IrsaliyeBelgesi, request.seri.isEmpty() ? m_settings.seriNo : request.seri);
        } catch (const std::exception& e) {
            throw ErpError(fill(msg::kFaturaKaydedilemedi, textOf(e)));
        }
    }
    reach(MergePoint::NumberTaken);
    // Conditions are applied only when both the company check passes and the customer has a
    // condition code. Otherwise the document is marked as having none and carries the customer's
    // salesperson.
    const bool kosul = kosulKontrol(sirket, request.subeKodu) && customer.isKosul;

    auto document = sirket.yeniFatura(IrsaliyeBelgesi);
    if (!document)
        throw ErpError(QStringLiteral("Belge oluşturulamadı."));
    FaturaUst& ust = document->ust();
    ust.secenek1 = 0;
    ust.belgeNo = numara;
    ust.cariKod = request.cariKodu;
    // An invalid request date falls back to today. Due and delivery dates are always today.
    const QDate gun = request.tarih.isValid() ? request.tarih : QDate::currentDate();
    ust.tarih = ust.siparisTarihi = ust.fiiliTarih = gun;
    ust.vadeTarihi = ust.teslimTarihi = QDate::currentDate();
    ust.kdvDahil = false;
    ust.ekAciklama = request.ekAciklama;
    if (kosul) {
        document->kosulHesapla();
        document->kosulUygula();
    } else {
        ust.kosulsuz = true;
        ust.plasiyerKodu = customer.plasiyerKodu;
    }
    ust.referans = referans(isNo);
    if (m_settings.projeAktif)
        ust.projeKodu = m_settings.projeKodu;

    // Each ERP order line as it is now: a dispatch made since the list was read (by another program, or
    // by this merge before it was cut off) has delivered part of what the list offered, and the stock
    // may have gone.
    auto query = sirket.sorgu();
    if (!query)
        throw ErpError(QStringLiteral("Sorgu nesnesi oluşturulamadı."));
    QHash<QString, double> taken; // stock put on earlier lines of this document
    int count = 0;
    for (const MergeLine& l : request.lines) {
        if (l.kesilecek <= 0)
            continue;
        query->open(
            QStringLiteral("SELECT STHAR_GCMIK - FIRMA_DOVTUT AS KALAN, STOK_BAKIYE FROM TBLSIPATRA, "
                           "PYX_VW_STOKSABIT WHERE FISNO = :FISNO AND STRA_SIPKONT = :SIPKONT AND "
                           "STHAR_FTIRSIP = '6' AND SUBE_KODU = :SUBE_KODU AND TBLSIPATRA.STOK_KODU = "
                           ":STOK_KODU AND PYX_VW_STOKSABIT.STOK_KODU = TBLSIPATRA.STOK_KODU AND "
                           "STHAR_HTUR = 'H'"),
            {{QStringLiteral("FISNO"), l.fisNo},
             {QStringLiteral("SIPKONT"), l.sipKont},
             {QStringLiteral("SUBE_KODU"), request.subeKodu},
             {QStringLiteral("STOK_KODU"), l.stokKodu}});
        // A missing row, such as a line closed meanwhile or no longer 'H', reads as nothing
        // remaining and no stock, so the line is skipped.
        const double kalan = query->eof() ? 0 : query->field(QStringLiteral("KALAN")).toDouble();
        const double stok = query->eof() ? 0 : query->field(QStringLiteral("STOK_BAKIYE")).toDouble();
        query->close();
        // The amount delivered since the list was read. For example, kalan 10 in the list and 6
        // now means 4 delivered. Clamping at 0 means a rise in the remaining amount adds nothing.
        const double teslimEdilmis = std::max(0.0, l.kalan - kalan);
        // Continuing the example: kesilecek 8 minus 4 delivered, with 6 remaining and stock 20,
        // gives min(4, 6, 20) = 4.
        const double miktar = std::min({l.kesilecek - teslimEdilmis, kalan, stok - taken.value(l.stokKodu)});
        if (miktar <= 0)
            continue;
        // Counting stock per item keeps two lines of the same item within its stock. With stock 5,
        // a first line taking 3 limits the second to 2.
        taken[l.stokKodu] += miktar;
        IFatKalem* kalem = document->kalemYeni(l.stokKodu);
        if (!kalem)
            throw ErpError(QStringLiteral("Kalem oluşturulamadı: %1").arg(l.stokKodu));
        kalem->setMiktar(miktar);
        kalem->setBrutFiyat(l.brutFiyat);
        kalem->setSiparis(l.fisNo, l.sipKont);
        for (int i = 1; i <= 6; ++i)
            kalem->setIskonto(i, l.iskonto[size_t(i - 1)]);
        kalem->setFiyat(l.netFiyat);
        kalem->setDepoKodu(l.depoKodu);
        kalem->setAciklama(l.ekAlan);
        kalem->setVade(l.vadeTarihi, l.vadeGun);
        if (m_settings.projeAktif)
            kalem->setProjeKodu(m_settings.projeKodu);
        ++count;
    }
    // No line left anything to deliver, so no document is built. merge gives up the job instead of
    // failing.
    if (count == 0)
        throw NothingToDeliver{};
    return document;
}

MergeOutcome DispatchMerge::merge(const MergeRequest& request) {
    if (!m_kernel)
        throw ErpError(QString::fromUtf8(msg::kBaglantiYok));
    // The customer must exist in the program's data before the ERP is opened.
    const std::optional<MergeCustomer> customer = mergeCustomer(m_db, request.cariKodu);
    if (!customer)
        throw ErpError(fill(msg::kUyariMesaji, QStringLiteral("Cari bulunamadı: %1").arg(request.cariKodu)));

    MergeOutcome outcome;
    std::unique_ptr<IKernel> kernel;
    std::unique_ptr<ISirket> sirket;
    int isNo = 0;
    // stage tells failures before the save apart from failures during or after it. written marks
    // the point from which the job's fate is settled.
    enum class Stage { Building, Saving, Saved } stage = Stage::Building;
    bool written = false;
    try {
        // Errors before the claim are rethrown as the warning text. No job exists yet, so there is
        // nothing to undo.
        try {
            kernel = kernelCreate(m_kernel);
            sirket = sirketCreate(*kernel, m_settings, m_user, request.subeKodu);
            reach(MergePoint::CompanyOpened);
            // An earlier interrupted merge that did leave a document is reported as Reconciled,
            // even if this run then creates no document.
            if (const QString earlier = settleHolders(*sirket, request); !earlier.isEmpty()) {
                outcome.status = MergeOutcome::Reconciled;
                outcome.belgeNo = earlier;
            }
        } catch (const LinesBusy&) {
            throw ErpError(QString::fromUtf8(msg::kSatirlarMesgul));
        } catch (const ErpError& e) {
            throw ErpError(fill(msg::kUyariMesaji, e.text()));
        } catch (const DbError& e) {
            throw ErpError(fill(msg::kUyariMesaji, e.message()));
        }
        try {
            isNo = claim(request);
        } catch (const LinesBusy&) {
            throw ErpError(QString::fromUtf8(msg::kSatirlarMesgul));
        }

        try {
            reach(MergePoint::Claimed);
            auto fatura = buildDocument(*sirket, isNo, request, *customer);
            reach(MergePoint::DocumentBuilt);
            stage = Stage::Saving;
            // The stage is set before and after the save call. reconcileNow is told whether the
            // call returned.
            fatura->kayitYeni();
            stage = Stage::Saved;
            // The number is read back from the header after saving, not taken from the request.
            outcome.belgeNo = fatura->ust().belgeNo;
            outcome.status = MergeOutcome::Created;
            reach(MergePoint::DocumentSaved);
            finish(isNo, outcome.belgeNo);
        } catch (const NothingToDeliver&) {
            giveUp(isNo, QString::fromUtf8(msg::kTeslimStokYok));
            written = true;
            sirketClose(sirket);
            kernelClose(kernel);
            return outcome;
        } catch (const std::exception& e) {
            const QString text = textOf(e);
            // A failure while building goes through fail, which gives the job up and throws. Once
            // saving has started, the ERP is asked instead.
            if (stage == Stage::Building)
                fail(isNo, text);
            outcome.belgeNo = reconcileNow(sirket.get(), isNo, stage == Stage::Saved, text);
            outcome.status = MergeOutcome::Created;
        }
        written = true;

        // Only a document created by this run is printed. A supplied kontrolFisi callback replaces
        // the standard dispatch print.
        if (request.yazdir && outcome.status == MergeOutcome::Created) {
            try {
                if (request.kontrolFisi)
                    request.kontrolFisi(outcome.belgeNo, request.cariKodu);
                else
                    print::IrsaliyeBas(*sirket, request.cariKodu, outcome.belgeNo);
            } catch (const std::exception& e) {
                // The dispatch note stands; only its print failed.
                outcome.printError = fill(msg::kIrsaliyeBasilamadi, textOf(e));
            }
        }
        // Reached whether or not anything was printed.
        reach(MergePoint::Printed);
        sirketClose(sirket);
        kernelClose(kernel);
        return outcome;
    } catch (const std::exception& e) {
        sirketClose(sirket);
        try {
            kernelClose(kernel);
        } catch (...) {
        }
        if (!written)
            throw;
        throw ErpError(fill(msg::kUyariMesaji, textOf(e)));
    }
}

// asked stays false when there is no kernel or the user declines. outcome is filled only when
// merge returns. Every error is shown to the user here and not rethrown.
MergeRun runMerge(DispatchMerge& merge, const MergeRequest& request) {
    MergeRun run;
    if (!merge.hasKernel()) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kBaglantiYok), core::MessageWarning);
        return run;
    }
    if (!core::AskQuestion(QString::fromUtf8(msg::kIrsaliyeEminmisiniz)))
        return run;
    run.asked = true;
    try {
        const MergeOutcome outcome = merge.merge(request);
        // Nothing shows the no-stock message. Any other status reports success, followed by the
        // print error if there was one.
        if (outcome.status == MergeOutcome::Nothing) {
            core::ShowMessageDialog(QString::fromUtf8(msg::kTeslimStokYok), core::MessageAttention);
        } else {
            core::ShowMessageDialog(QString::fromUtf8(msg::kIrsaliyeTamam), core::MessagePositive);
            if (!outcome.printError.isEmpty())
                core::ShowMessageDialog(fill(msg::kUyariMesaji, outcome.printError), core::MessageWarning);
        }
        run.outcome = outcome;
    } catch (const ErpError& e) {
        core::ShowMessageDialog(e.text(), core::MessageWarning);
    } catch (const DbError& e) {
        core::ShowMessageDialog(fill(msg::kUyariMesaji, e.message()), core::MessageWarning);
    }
    return run;
}

} // namespace netsis
