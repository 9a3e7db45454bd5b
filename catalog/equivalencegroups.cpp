/*
 * Maintains the stock master's equivalence group numbers and lists items for that work.
 * EquivalenceGroups runs ap_HizliStok for the choice list and writes MUADILID with one UPDATE per
 * stock code inside a transaction. EquivalenceListModel lays that list out as grid columns and
 * draws the picture flag as an icon, so its data override relies on IMG staying the first column
 * of gridColumns.
 */
#include "equivalencegroups.h"

#include "core/db/call.h"
#include "core/db/transaction.h"
#include "stockicons.h"

namespace catalog {

using core::db::Call;

EquivalenceGroups::EquivalenceGroups(QSqlDatabase db)
    : m_db(std::move(db)) {}

core::db::ResultSet EquivalenceGroups::list(const QString& metin, const QString& marka,
                                            const QString& muadilId) const {
    Call call(m_db, QStringLiteral("EXEC ap_HizliStok :METIN,:MARKA,:MUADILID"));
    call.bind(QStringLiteral("METIN"), metin)
        .bind(QStringLiteral("MARKA"), marka)
        .bind(QStringLiteral("MUADILID"), muadilId)
        .open();
    return call.takeResult();
}

// A duplicate code is updated twice to the same number. A code without a stock master row matches
// no row in its UPDATE.
int EquivalenceGroups::joinInNewGroup(const QStringList& stokKodlari) const {
    if (stokKodlari.isEmpty())
        return 0;
    // The commit is reached only after the number was read and every update ran, so an error
    // thrown midway skips it.
    core::db::Transaction transaction(m_db);
    // UPDLOCK, HOLDLOCK keep SQL Server's range locked until the commit, as the embedded server's
    // write lock does; an empty table or one without groups gives 1.
    Call next(m_db, QStringLiteral(
                        "SELECT ISNULL(MAX(MUADILID), 0) + 1 FROM TB_STOKSABIT WITH (UPDLOCK, HOLDLOCK)"));
    next.open();
    // With the largest MUADILID at 7 the query gives 8. qMax keeps the result at 1 or more, so a
    // new group never gets 0, which means no group.
    const int group = qMax(1, next.isEof() ? 1 : int(next.field(0).asInteger()));
    for (const QString& code : stokKodlari)
        Call(m_db, QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID=:MUID WHERE STOK_KODU =:KOD"))
            .bind(QStringLiteral("MUID"), group)
            .bind(QStringLiteral("KOD"), code)
            .execute();
    transaction.commit();
    return group;
}

// An empty list still opens and commits a transaction that makes no updates.
void EquivalenceGroups::removeFromGroup(const QStringList& stokKodlari) const {
    core::db::Transaction transaction(m_db);
    for (const QString& code : stokKodlari)
        Call(m_db, QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID=0 WHERE STOK_KODU =:KOD"))
            .bind(QStringLiteral("KOD"), code)
            .execute();
    transaction.commit();
}

EquivalenceListModel::EquivalenceListModel(QObject* parent)
    : ResultModel(gridColumns(), parent) {}

QList<core::db::GridColumn> EquivalenceListModel::gridColumns() {
    const Qt::Alignment centre = Qt::AlignCenter;
    QList<core::db::GridColumn> columns{
        {QStringLiteral("IMG"), QStringLiteral("Resim"), 40, {}, centre},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 120},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 400},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 80},
        {QStringLiteral("STOK_BAKIYE"), QStringLiteral("Stok Bakiye"), 80, QStringLiteral(",0.;-,0.")},
        {QStringLiteral("SATIS1"), QStringLiteral("Satış Fiyat1"), 100, QStringLiteral(",0.00;-,0.00")},
        {QStringLiteral("MUADIL_KOD"), QStringLiteral("Muadil ID"), 80, {}, centre},
        {QStringLiteral("MARKA"), QStringLiteral("Marka"), 80},
        {QStringLiteral("GRUP_KODU"), QStringLiteral("Grup Kodu"), 60},
    };
    // Adds KOD_1 to KOD_5 and then KULL1S to KULL8S after the nine fixed columns, 22 columns in
    // all.
    for (int i = 1; i <= 5; ++i)
        columns.append({QStringLiteral("KOD_%1").arg(i), QStringLiteral("Kod %1").arg(i), 60});
    for (int i = 1; i <= 8; ++i)
        columns.append({QStringLiteral("KULL%1S").arg(i), QStringLiteral("Kull%1s").arg(i), 60});
    return columns;
}

QVariant EquivalenceListModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == 0) {
        // Only the text "1" counts as having a picture; any other value, empty included, gives no
        // icon.
        const bool picture = value(index.row(), QStringLiteral("IMG")).toString() == QLatin1String("1");
        if (role == Qt::DecorationRole)
            return picture ? QVariant(stockIcon(QStringLiteral("resim_var"))) : QVariant();
        // The raw flag text is hidden so the cell shows only the icon, while the column's other
        // roles, alignment among them, fall through to ResultModel.
        if (role == Qt::DisplayRole)
            return {};
    }
    return ResultModel::data(index, role);
}

QString EquivalenceListModel::stockCode(int row) const {
    return value(row, QStringLiteral("STOK_KODU")).toString();
}

} // namespace catalog
