/*
 * Supports the customer visit form and the salesman's collection reports. VisitCollections keeps
 * three lists: the rows read by open, the added rows and the deleted keys. dayList merges them for
 * display, remove maps a shown row back to its list, and save writes the visit, the deletions and
 * the additions in one transaction, so open must come first. CollectionReports asks AgingScope for
 * the salesman scope before each procedure and returns an empty result when there is none.
 */
#include "collections.h"

#include "aging.h"
#include "core/db/call.h"
#include "core/db/transaction.h"
#include "login/programuser.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace finance {

using core::db::Call;

const QStringList& collectionMethods() {
    static const QStringList methods{QStringLiteral("Nakit"),   QStringLiteral("Çek"),
                                     QStringLiteral("Senet"),   QStringLiteral("Havale"),
                                     QStringLiteral("K.Kartı"), QStringLiteral("Taksitli K.Kartı"),
                                     QStringLiteral("Virman")};
    return methods;
}

bool methodHasDueDate(const QString& method) {
    // An empty method counts as having a due date, so the chosen date is kept until a method is
    // picked; "Havale" gives false and is due today.
    return method.isEmpty() || method == u"Çek" || method == u"Senet";
}

QDate collectionDueDate(const QString& method, const QDate& chosen, const QDate& today) {
    return methodHasDueDate(method) ? chosen : today;
}

std::optional<double> parseAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    // Turkish grouping ("1.250,50") or a plain decimal point ("1250.50"), nothing else.
    static const QRegularExpression turkish(QStringLiteral(R"(^-?(\d{1,3}(\.\d{3})+|\d+)(,\d+)?$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^-?\d+\.\d+$)"));
    if (turkish.match(trimmed).hasMatch()) {
        // Dropping the group points and then turning the comma into a point gives a C-locale
        // number: "1.250,50" becomes "1250.50", which is 1250.5.
        QString normal = trimmed;
        normal.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return normal.toDouble();
    }
    if (plain.match(trimmed).hasMatch())
        return trimmed.toDouble();
    return std::nullopt;
}

QString amountRefusal() {
    return QStringLiteral("Geçerli bir tutar giriniz (örnek: 1.250,50).");
}

CollectionSummary summarize(const std::vector<Collection>& rows, const QDate& today) {
    CollectionSummary summary;
    summary.count = int(rows.size());
    // Each due date's days from today are weighted by its amount. With 100 due in 10 days and 300
    // due in 30 days, weighted is 10000 and total is 400, so the average due is today plus 25
    // days.
    double weighted = 0;
    for (const Collection& row : rows) {
        summary.total += row.miktar;
        weighted += double(today.daysTo(row.vade)) * row.miktar;
    }
    // A zero total (no rows, or amounts that cancel out) leaves averageDue empty instead of
    // dividing by zero.
    if (summary.total != 0)
        summary.averageDue =
            today.addDays(qint64(std::nearbyint(weighted / summary.total))); // halves to even
    return summary;
}

VisitCollections::VisitCollections(QSqlDatabase db, const login::TProgramUser& user, QString cariKod,
                                   QDate day)
    : m_db(std::move(db))
    , m_user(user)
    , m_cariKod(std::move(cariKod))
    , m_day(day) {}

void VisitCollections::open(const QDateTime& now) {
    Call visit(m_db, QStringLiteral("SELECT * FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih"));
    visit.bind(QStringLiteral("cari_kod"), m_cariKod).bind(QStringLiteral("tarih"), m_day).open();
    // No visit row for the customer and day means a new visit; it starts and ends at now with no
    // notes, and save later inserts it instead of updating it.
    m_visitIsNew = visit.isEof();
    if (m_visitIsNew) {
        m_visit = {now, now, QString()};
    } else {
        m_visit = {visit.field(QStringLiteral("giristarih")).asDateTime(),
                   visit.field(QStringLiteral("cikistarih")).asDateTime(),
                   visit.field(QStringLiteral("notlar")).asString()};
    }
    Call list(m_db, QStringLiteral(
                        "SELECT * FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD=:CARIKOD AND TL_TARIH=:TARIH"));
    list.bind(QStringLiteral("CARIKOD"), m_cariKod).bind(QStringLiteral("TARIH"), m_day).open();
    m_stored.clear();
    for (; !list.isEof(); list.next())
        m_stored.push_back({list.field(QStringLiteral("TL_INCKEYNO")).value().toLongLong(),
                            list.field(QStringLiteral("TL_TARIH")).asDate(),
                            list.field(QStringLiteral("TL_TAHSILATSEKLI")).asString(),
                            list.field(QStringLiteral("TL_VADE")).asDate(),
                            list.field(QStringLiteral("TL_MIKTAR")).asFloat(),
                            list.field(QStringLiteral("TL_NOT")).asString()});
    // Pending additions and deletions are dropped, so calling open again abandons unsaved edits.
    m_added.clear();
    m_deleted.clear();
}

std::vector<Collection> VisitCollections::dayList() const {
    std::vector<Collection> rows;
    // Stored rows come first, minus those whose key is in m_deleted. Added rows follow, but only
    // those dated m_day, so a row added with a different today stays hidden here yet is still
    // written by save.
    for (const Collection& row : m_stored)
        if (std::find(m_deleted.begin(), m_deleted.end(), row.key) == m_deleted.end())
            rows.push_back(row);
    for (const Collection& row : m_added)
        if (row.tarih == m_day)
            rows.push_back(row);
    return rows;
}

bool VisitCollections::add(const QString& method, const QDate& vade, double miktar, const QString& note,
                           const QDate& today) {
    // Only an exact zero is refused; negative amounts pass. The row gets key 0 and today's date,
    // with its due date chosen by collectionDueDate.
    if (miktar == 0)
        return false;
    m_added.push_back({0, today, method, collectionDueDate(method, vade, today), miktar, note});
    return true;
}

void VisitCollections::remove(int row) {
    const std::vector<Collection> rows = dayList();
    if (row < 0 || row >= int(rows.size()))
        return;
    const Collection& target = rows[size_t(row)];
    // A stored row is only marked; dayList's filter hides it, and the table loses it only when
    // save runs.
    if (target.key != 0) {
        m_deleted.push_back(target.key);
        return;
    }
    // A new row: the n-th new row of the day's list is the n-th shown one of that day.
    int shownNew = 0;
    // Count the added rows shown before the target. For a list [stored, new X, new Y] with row 2,
    // shownNew is 1, so the loop below erases the second added row of m_day, which is Y.
    for (int i = 0; i < row; ++i)
        shownNew += rows[size_t(i)].key == 0 ? 1 : 0;
    // Added rows of other days are skipped because dayList does not show them; the post-decrement
    // reaches zero exactly at the wanted shown row.
    for (auto it = m_added.begin(); it != m_added.end(); ++it)
        if (it->tarih == m_day && shownNew-- == 0) {
            m_added.erase(it);
            return;
        }
}

void VisitCollections::save(bool keepNewVisit) {
    core::db::Transaction transaction(m_db);
    // A new visit is written only when it is kept; an existing one is always updated, and only its
    // exit time and notes change.
    if (!m_visitIsNew || keepNewVisit) {
        Call visit(m_db,
                   m_visitIsNew
                       ? QStringLiteral("INSERT INTO TB_ZIYARET (cari_kod, tarih, giristarih, cikistarih, "
                                        "notlar, plasiyer_kodu) VALUES (:KOD, :TARIH, :GIRIS, :CIKIS, "
                                        ":NOTLAR, :PLASIYER)")
                       : QStringLiteral("UPDATE TB_ZIYARET SET cikistarih = :CIKIS, notlar = :NOTLAR "
                                        "WHERE cari_kod = :KOD AND tarih = :TARIH"));
        // A new visit is keyed by the date of its entry time and an existing one by m_day. Entry
        // time and salesman are bound only for the insert, since only that statement names them.
        visit.bind(QStringLiteral("KOD"), m_cariKod)
            .bind(QStringLiteral("TARIH"), m_visitIsNew ? m_visit.giris.date() : m_day)
            .bind(QStringLiteral("CIKIS"), m_visit.cikis)
            .bind(QStringLiteral("NOTLAR"), m_visit.notlar);
        if (m_visitIsNew)
            visit.bind(QStringLiteral("GIRIS"), m_visit.giris)
                .bind(QStringLiteral("PLASIYER"), m_user.PlasiyerKodu);
        visit.execute();
    }
    // Deletions run before insertions, all inside the one transaction; each new row records the
    // logged-in salesman's code as TL_KAYDEDEN.
    for (qint64 key : m_deleted)
        Call(m_db, QStringLiteral("delete from tb_tahsilatlistesi where tl_inckeyno=:inckeyno"))
            .bind(QStringLiteral("inckeyno"), key)
            .execute();
    for (const Collection& row : m_added)
        Call(m_db,
             QStringLiteral("INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,"
                            "TL_MIKTAR,TL_NOT,TL_KAYDEDEN) VALUES(:CARIKOD,:TARIH,:TAHSILATSEKLI,:VADE,"
                            ":MIKTAR,:NOT,:KAYDEDEN)"))
            .bind(QStringLiteral("CARIKOD"), m_cariKod)
            .bind(QStringLiteral("TARIH"), row.tarih)
            .bind(QStringLiteral("TAHSILATSEKLI"), row.method)
            .bind(QStringLiteral("VADE"), row.vade)
            .bind(QStringLiteral("MIKTAR"), row.miktar)
            .bind(QStringLiteral("NOT"), row.note)
            .bind(QStringLiteral("KAYDEDEN"), m_user.PlasiyerKodu)
            .execute();
    transaction.commit();
    // The pending lists are emptied only after commit returns, so if anything before it throws
    // they remain for another save.
    m_added.clear();
    m_deleted.clear();
}

CollectionReports::CollectionReports(QSqlDatabase db, const login::TProgramUser& user)
    : m_db(std::move(db))
    , m_user(user) {}

std::optional<QVariant> CollectionReports::salesmanParameter() const {
    // regionalSalesman gives nothing when the user may see no rows, a null string for all
    // salesmen, and a code otherwise; the null string becomes a null QVariant for the procedures.
    const std::optional<QString> salesman = AgingScope(m_db, m_user).regionalSalesman();
    if (!salesman)
        return std::nullopt;
    return salesman->isNull() ? QVariant() : QVariant(*salesman);
}

core::db::ResultSet CollectionReports::visitList(const QDate& bas, const QDate& bit) const {
    const auto salesman = salesmanParameter();
    // Without a scope no statement runs and an empty result set is returned; the other two reports
    // do the same.
    if (!salesman)
        return {};
    Call call(m_db, QStringLiteral("EXEC ap_ZiyaretListesi :PLSKODU,:BAS,:BIT"));
    call.bind(QStringLiteral("PLSKODU"), *salesman)
        .bind(QStringLiteral("BAS"), bas)
        .bind(QStringLiteral("BIT"), bit)
        .open();
    return call.takeResult();
}

core::db::ResultSet CollectionReports::paymentAnalysis(int bas, int bit) const {
    const auto salesman = salesmanParameter();
    if (!salesman)
        return {};
    Call call(m_db, QStringLiteral("EXEC ap_PlsOdemeAnalizi :PLASIYERKODU,:BAS,:BIT"));
    call.bind(QStringLiteral("PLASIYERKODU"), *salesman)
        .bind(QStringLiteral("BAS"), bas)
        .bind(QStringLiteral("BIT"), bit)
        .open();
    return call.takeResult();
}

core::db::ResultSet CollectionReports::cardPayments(const QDate& bas, const QDate& bit) const {
    const auto salesman = salesmanParameter();
    if (!salesman)
        return {};
    Call call(m_db, QStringLiteral("EXEC ap_SanalPOSOdeme :PLASIYERKODU,:BASLAMA,:BITIS"));
    call.bind(QStringLiteral("PLASIYERKODU"), *salesman)
        .bind(QStringLiteral("BASLAMA"), bas)
        .bind(QStringLiteral("BITIS"), bit)
        .open();
    return call.takeResult();
}

QString analysisCaption(const QString& islem) {
    static const QHash<QString, QString> captions{
        {QStringLiteral("IADEYUZDE"), QStringLiteral("İADE")},
        {QStringLiteral("CEKODEMEYUZDE"), QStringLiteral("ÇEK TAHSİLATI")},
        {QStringLiteral("SENETODEMEYUZDE"), QStringLiteral("SENET TAHSİLATI")},
        {QStringLiteral("NAKITODEMEYUZDE"), QStringLiteral("NAKİT TAHSİLAT")},
        {QStringLiteral("HAVALEODEMEYUZDE"), QStringLiteral("HAVALE TAHSİLATI")},
        {QStringLiteral("KKARTIODEMEYUZDE"), QStringLiteral("K.KARTI TAHSİLATI")}};
    return captions.value(islem, islem);
}

const QStringList& monthNames() {
    static const QStringList names{
        QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
        QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
        QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
        QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
    return names;
}

} // namespace finance
