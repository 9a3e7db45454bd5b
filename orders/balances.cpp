/*
 * Reads customers' open order balances through stored procedures and turns a balance list into
 * rows for the balance transaction dialog. The dialog fills each row's action and description,
 * which transactionRefusal checks before saveTransactions records the rows. selectedAmountText
 * sums only the rows marked for shipping. saveTransactions and closeTransactions each run their
 * statements inside one core::db::Transaction and commit once, after the loop. actionCode,
 * actionOfCode and actionCaption translate between the enum, the codes stored in the table and the
 * button captions.
 */
#include "balances.h"

#include "core/db/call.h"
#include "core/db/transaction.h"

#include <QLocale>

namespace orders {

using core::db::Call;
using core::db::Field;

// The year of today alone decides the result: any day of year Y gives 1 January of Y-1, so the
// period always spans two calendar years.
QDate balancePeriodStart(const QDate& today) {
    return QDate(today.year() - 1, 1, 1);
}

QDate balancePeriodEnd(const QDate& today) {
    return QDate(today.year(), 12, 31);
}

core::db::ResultSet customerBalances(QSqlDatabase db, const QString& cariKodu, const QDate& ilk,
                                     const QDate& son) {
    Call c(db, QStringLiteral("EXEC ap_MSiparisBak :CARKODS,:ILKTARIH,:SONTARIH"));
    c.bind(QStringLiteral("CARKODS"), cariKodu)
        .bind(QStringLiteral("ILKTARIH"), ilk)
        .bind(QStringLiteral("SONTARIH"), son)
        .open();
    return c.takeResult();
}

core::db::ResultSet salesmanBalances(QSqlDatabase db, const login::TProgramUser& user) {
    // A missing scope ends here with an empty result set, so nothing reaches the server.
    const std::optional<QString> salesman = user.salesmanScope();
    if (!salesman)
        return {};
    Call c(db, QStringLiteral("EXEC ap_PlsSiparisBakiye :PLASIYERKODU,:SUBEKODU"));
    // An empty scope is bound as NULL rather than as an empty code.
    c.bind(QStringLiteral("PLASIYERKODU"), salesman->isEmpty() ? QVariant() : QVariant(*salesman))
        .bind(QStringLiteral("SUBEKODU"), QVariant())
        .open();
    return c.takeResult();
}

core::db::ResultSet itemBalances(QSqlDatabase db, const QString& stokKodu) {
    Call c(db, QStringLiteral("EXEC ap_StokMusteriSiparis :STOKKODU,:SUBEKODU"));
    c.bind(QStringLiteral("STOKKODU"), stokKodu).bind(QStringLiteral("SUBEKODU"), 0).open();
    return c.takeResult();
}

core::db::ResultSet openBalanceTransactions(QSqlDatabase db) {
    Call c(db, QStringLiteral("EXEC ap_SiparisBakiyeIslemleri"));
    c.open();
    return c.takeResult();
}

// Round-trips with actionOfCode; None maps to an empty string, and actionOfCode maps that back to
// None.
QString actionCode(BalanceAction action) {
    switch (action) {
    case BalanceAction::Cancel:
        return QStringLiteral("IPTAL");
    case BalanceAction::Ship:
        return QStringLiteral("SEVK");
    case BalanceAction::None:
        break;
    }
    return {};
}

BalanceAction actionOfCode(const QString& code) {
    if (code == QLatin1String("IPTAL"))
        return BalanceAction::Cancel;
    if (code == QLatin1String("SEVK"))
        return BalanceAction::Ship;
    return BalanceAction::None;
}

QString actionCaption(BalanceAction action) {
    switch (action) {
    case BalanceAction::Cancel:
        return QStringLiteral("İptal Et");
    case BalanceAction::Ship:
        return QStringLiteral("Sevk Et");
    case BalanceAction::None:
        break;
    }
    return {};
}

QList<BalanceTransactionRow> transactionRows(const core::db::ResultSet& balances) {
    QList<BalanceTransactionRow> rows;
    for (int r = 0; r < balances.rowCount(); ++r) {
        // A column the result lacks reads as a null Field instead of failing, so every row still
        // gets all its fields.
        auto f = [&](const char* column) {
            const int index = balances.columnIndex(QString::fromLatin1(column));
            return index < 0 ? Field(QVariant()) : Field(balances, r, index);
        };
        BalanceTransactionRow row;
        row.tarih = f("sthar_tarih").asDate();
        row.siparisNo = f("FISNO").asString();
        row.stokKodu = f("stok_kodu").asString();
        row.stokAdi = f("stok_Adi").asString();
        row.ureticiKodu = f("URETICI_KODU").asString();
        row.marka = f("MARKA").asString();
        row.stokDurum = f("STOK_DURUM").asString();
        row.bakiye = f("STOK_BAKIYE").asFloat();
        row.kalan = f("KALANMIK").asFloat();
        row.netTutar = f("NETTUTAR").asFloat();
        // islem and aciklama keep their defaults (None and empty) until the dialog sets them.
        rows << row;
    }
    return rows;
}

QString selectedAmountText(const QList<BalanceTransactionRow>& rows) {
    double total = 0;
    for (const BalanceTransactionRow& row : rows)
        if (row.islem == BalanceAction::Ship)
            total += row.netTutar;
    // The Turkish locale groups thousands with '.' and uses ',' for decimals; removing '.' drops
    // only the grouping. For example, 1234.5 becomes "1.234,50", then "1234,50".
    return QString::fromUtf8(msg::kSecilenTutar) +
           QLocale(QLocale::Turkish, QLocale::Turkey).toString(total, 'f', 2).remove(QLatin1Char('.'));
}

// The first row that has an action decides: its blank description gives kAciklamaDoldur, otherwise
// nothing is returned. When no row has an action, kIslemSecin is returned.
std::optional<QString> transactionRefusal(const QList<BalanceTransactionRow>& rows) {
    for (const BalanceTransactionRow& row : rows) {
        if (row.islem == BalanceAction::None)
            continue;
        if (row.aciklama.trimmed().isEmpty())
            return QString::fromUtf8(msg::kAciklamaDoldur);
        return std::nullopt;
    }
    return QString::fromUtf8(msg::kIslemSecin);
}

int saveTransactions(QSqlDatabase db, const login::TProgramUser& user,
                     const QList<BalanceTransactionRow>& rows, const QDate& today) {
    // Rows without an action are skipped, and each remaining row is inserted as an open ('A')
    // transaction. The commit after the loop makes all the inserts land together.
    core::db::Transaction transaction(db);
    int saved = 0;
    for (const BalanceTransactionRow& row : rows) {
        if (row.islem == BalanceAction::None)
            continue;
        Call(db, QStringLiteral(
                     "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, "
                     "kalan_miktar, islem, durum, ACIKLAMA, KAYITID, TERMINALNO) VALUES (:cari_kod, "
                     ":islem_tarih, :stok_kodu, :siparis_no, :kalan_miktar, :islem, 'A', :ACIKLAMA, "
                     ":KAYITID, :TERMINALNO)"))
            .bind(QStringLiteral("cari_kod"), user.CariKodu)
            .bind(QStringLiteral("islem_tarih"), today)
            .bind(QStringLiteral("stok_kodu"), row.stokKodu)
            .bind(QStringLiteral("siparis_no"), row.siparisNo)
            .bind(QStringLiteral("kalan_miktar"), row.kalan)
            .bind(QStringLiteral("islem"), actionCode(row.islem))
            .bind(QStringLiteral("ACIKLAMA"), row.aciklama.left(200))
            .bind(QStringLiteral("KAYITID"), user.writerCode())
            .bind(QStringLiteral("TERMINALNO"), user.TerninalNo)
            .execute();
        ++saved;
    }
    transaction.commit();
    return saved;
}

// The durum = 'A' condition means the statement changes no row for a transaction that is already
// closed, so its row count tells whether it closed anything.
QString closeTransactionStatement() {
    return QStringLiteral("UPDATE tb_siparisbakiyeislem\n"
                          "   SET durum ='K'\n"
                          "      ,kapatan_kullanici = :kapatan_kullanici\n"
                          "      ,kapatma_tarihi    = GETDATE()\n"
                          " WHERE inc_key_no=:inc_key_no AND durum = 'A'");
}

int closeTransactions(QSqlDatabase db, const QList<int>& keys, const QString& kapatan) {
    core::db::Transaction transaction(db);
    int closed = 0;
    // Each execute returns the rows it changed. For example, with three keys of which one is
    // already closed, the result is 2.
    for (int key : keys)
        closed += Call(db, closeTransactionStatement())
                      .bind(QStringLiteral("kapatan_kullanici"), kapatan)
                      .bind(QStringLiteral("inc_key_no"), key)
                      .execute();
    transaction.commit();
    return closed;
}

} // namespace orders
