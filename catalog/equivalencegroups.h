#pragma once

#include "core/db/resultmodel.h"
#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalog {

// The equivalence groups of the stock master (TB_STOKSABIT.MUADILID, 0 = no group) as staff maintain
// them: the stock list to choose from, joining items into a new group and taking them out.
class EquivalenceGroups {
public:
    explicit EquivalenceGroups(QSqlDatabase db);

    // The maintenance list (ap_HizliStok): quick text, brand (empty: all) and group number text.
    core::db::ResultSet list(const QString& metin, const QString& marka, const QString& muadilId) const;

    // Puts every item into one new group and returns its number. The number is read and written in
    // one transaction that holds the write lock, so two users grouping at once get two groups. The
    // first group is 1: 0 means no group. Nothing is written for an empty list (returns 0).
    int joinInNewGroup(const QStringList& stokKodlari) const;
    // Takes every item out of its group, in one transaction.
    void removeFromGroup(const QStringList& stokKodlari) const;

private:
    QSqlDatabase m_db;
};

// The maintenance list as its grid shows it: the picture column as the picture icon.
class EquivalenceListModel : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit EquivalenceListModel(QObject* parent = nullptr);
    static QList<core::db::GridColumn> gridColumns();

    QVariant data(const QModelIndex& index, int role) const override;
    QString stockCode(int row) const;
};

} // namespace catalog
