/*
 * Keeps the follow list table (one row per customer and item, with a wanted quantity and a tick)
 * and moves ticked arrivals into the basket. Adding checks for an existing row, then inserts only
 * if the row is still absent. arrivals lists the followed items whose stock state matches the
 * listed values, and moveArrivalsToBasket turns ticked keys into basket lines in one transaction.
 * ArrivalCheck runs a check supplied by the caller on an hourly QTimer and hands any failure text
 * to a log supplied by the caller.
 */
#include "followlist.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

#include <cmath>

namespace orders {

using core::db::Call;

QString followedItemName(QSqlDatabase db, const QString& stokKodu) {
    Call c(db, QStringLiteral("SELECT STOK_ADI FROM TB_STOKSABIT WHERE STOK_KODU = :S"));
    c.bind(QStringLiteral("S"), stokKodu).open();
    // An unknown code gives an empty name rather than an error.
    return c.isEof() ? QString() : c.field(QStringLiteral("STOK_ADI")).asString();
}

FollowAdd addToFollowList(QSqlDatabase db, const QString& cariKodu, const QString& stokKodu, double miktar) {
    Call found(db, QStringLiteral("SELECT STOK_KODU FROM TB_STOKTAKIPLISTESI WHERE CARI_KODU=:CARIKODU AND "
                                  "STOK_KODU=:STOKKODU"));
    found.bind(QStringLiteral("CARIKODU"), cariKodu).bind(QStringLiteral("STOKKODU"), stokKodu).open();
    // The existing-row check comes before the quantity check, so a followed item reports
    // AlreadyFollowed even with a quantity of 0.
    if (!found.isEof())
        return FollowAdd::AlreadyFollowed;
    if (miktar <= 0)
        return FollowAdd::NoQuantity;
    // Two workstations adding the same item at once: the unique key lets one row in.
    const int inserted =
        Call(db, QStringLiteral("INSERT INTO tb_stoktakiplistesi (CARI_KODU, STOK_KODU, MIKTAR) "
                                "SELECT :CARIKODU, :STOKKODU, :MIKTAR WHERE NOT EXISTS (SELECT 1 "
                                "FROM tb_stoktakiplistesi WHERE CARI_KODU = :CARIKODU AND "
                                "STOK_KODU = :STOKKODU)"))
            .bind(QStringLiteral("CARIKODU"), cariKodu)
            .bind(QStringLiteral("STOKKODU"), stokKodu)
            .bind(QStringLiteral("MIKTAR"), miktar)
            .execute();
    // execute returns the affected row count. A count of 0 means another workstation's row arrived
    // between the check and the insert, and that is reported like a row found by the check.
    return inserted > 0 ? FollowAdd::Added : FollowAdd::AlreadyFollowed;
}

core::db::ResultSet arrivals(QSqlDatabase db, const QString& cariKodu) {
    Call c(db,
           QStringLiteral("select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,"
                          "URETICI_KODU from tb_stoktakiplistesi,vw_liste where "
                          "tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu  and cari_kodu=:cari_kodu and "
                          "stok_durum  IN ('1VAR','2KRT') order by inckeyno"));
    c.bind(QStringLiteral("cari_kodu"), cariKodu).open();
    return c.takeResult();
}

void setTicked(QSqlDatabase db, int inckeyno, bool ticked) {
    Call(db, QStringLiteral("UPDATE tb_stoktakiplistesi SET onay = :ONAY WHERE INCKEYNO = :KEY"))
        .bind(QStringLiteral("ONAY"), ticked ? 1 : 0)
        .bind(QStringLiteral("KEY"), inckeyno)
        .execute();
}

namespace {

// The quantity raised to a multiple of the item's minimum order quantity.
double toMinimum(double quantity, int minimum) {
    // A minimum of 1 or less, or a quantity that is already a multiple, is left as it is.
    // Otherwise, 7 with a minimum of 5 gives ceil(1.4) × 5 = 10.
    if (minimum <= 1 || rules::isMultipleOfMinimum(quantity, minimum))
        return quantity;
    return std::ceil(quantity / minimum) * minimum;
}

} // namespace

int moveArrivalsToBasket(QSqlDatabase db, const QString& cariKodu, const QList<int>& keys,
                         const WriterValues& writer) {
    // One transaction covers all keys. The count is returned only after the commit, and each key's
    // basket write and follow-row delete belong to the same unit.
    core::db::Transaction transaction(db);
    int moved = 0;
    for (int key : keys) {
        // Filtering by customer as well as by key means a key of another customer's row reads
        // nothing and is skipped. The left joins keep the row when the item has no stock card (the
        // minimum is then 1 through IFNULL) or has no basket line.
        Call item(db, QStringLiteral(
                          "SELECT F.STOK_KODU, F.MIKTAR, IFNULL(S.BR1_PAYDA, 1) AS MINIMUM, "
                          "B.miktar AS SEPET_MIKTAR, B.cep_isk, B.sp_not, B.OZELFIYAT "
                          "FROM tb_stoktakiplistesi F "
                          "LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = F.STOK_KODU "
                          "LEFT JOIN tb_sepet B ON B.cari_kodu = F.CARI_KODU AND B.stok_kodu = F.STOK_KODU "
                          "WHERE F.INCKEYNO = :KEY AND F.CARI_KODU = :CARI"));
        item.bind(QStringLiteral("KEY"), key).bind(QStringLiteral("CARI"), cariKodu).open();
        if (item.isEof())
            continue; // moved already by another workstation
        BasketLine line;
        line.cariKodu = cariKodu;
        line.stokKodu = item.field(QStringLiteral("STOK_KODU")).asString();
        // The raised follow quantity is added to the basket line's current quantity. The line's
        // discount, note and special price are carried over, so the overwrite in yeniSatir keeps
        // them.
        line.miktar = item.field(QStringLiteral("SEPET_MIKTAR")).asFloat() +
                      toMinimum(item.field(QStringLiteral("MIKTAR")).asFloat(),
                                item.field(QStringLiteral("MINIMUM")).asInteger());
        line.cepIsk = item.field(QStringLiteral("cep_isk")).asFloat();
        line.spNot = item.field(QStringLiteral("sp_not")).asString();
        line.ozelFiyat = item.field(QStringLiteral("OZELFIYAT")).asFloat();
        yeniSatir(db, line, writer);
        // The row is deleted only after the basket write, so it leaves the list only once its item
        // has been written.
        Call(db, QStringLiteral("DELETE FROM tb_stoktakiplistesi where INCKEYNO=:KEY"))
            .bind(QStringLiteral("KEY"), key)
            .execute();
        ++moved;
    }
    transaction.commit();
    return moved;
}

core::db::ResultSet customerFollowList(QSqlDatabase db, const QString& cariKodu) {
    Call c(db, QStringLiteral("EXEC ap_TakipListesi :CARIKOD"));
    c.bind(QStringLiteral("CARIKOD"), cariKodu).open();
    return c.takeResult();
}

core::db::ResultSet salesmanFollowList(QSqlDatabase db, const login::TProgramUser& user) {
    const std::optional<QString> salesman = user.salesmanScope();
    // No salesman scope gives an empty result without any database call. An empty scope is bound
    // as NULL.
    if (!salesman)
        return {};
    Call c(db, QStringLiteral("EXEC ap_TakipListesiTum :PLASIYERKODU"));
    c.bind(QStringLiteral("PLASIYERKODU"), salesman->isEmpty() ? QVariant() : QVariant(*salesman)).open();
    return c.takeResult();
}

ArrivalCheck::ArrivalCheck(std::function<void()> check, std::function<void(const QString&)> log,
                           QObject* parent)
    : QObject(parent)
    , m_check(std::move(check))
    , m_log(std::move(log)) {
    m_timer.setObjectName(QStringLiteral("tmrTakipListesi"));
    // The timer is set up here but not started; start begins the hourly runs.
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &ArrivalCheck::run);
}

void ArrivalCheck::run() {
    // Stopping first and starting again at the end puts the next run an hour after this one
    // finished. A manual call also starts the timer, even when it had been stopped.
    m_timer.stop();
    try {
        m_check();
    } catch (const core::db::DbError& e) {
        m_log(e.message());
    } catch (const std::exception& e) {
        m_log(QString::fromUtf8(e.what()));
    }
    m_timer.start();
}

} // namespace orders
