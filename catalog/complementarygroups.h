#pragma once

#include "core/db/resultset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog {

// The complementary groups (tb_tamamlayici_urun) and their member items (tb_tamamlayici_urundetay):
// what the search shows for an item that belongs to one, and what staff maintain.
class ComplementaryGroups {
public:
    explicit ComplementaryGroups(QSqlDatabase db);

    // The groups the item belongs to (tamamlayici_id, aciklama), by name.
    core::db::ResultSet groupsOf(const QString& stokKodu) const;
    // The stock codes of the group's members.
    QStringList memberCodes(int tamamlayiciId) const;
    // The stock-list criterion that finds exactly these items: " ('A1','B2')", each code in the
    // server's Latin-1 spelling and quoted as a text literal; empty for no codes.
    static QString memberCriterion(const QStringList& stokKodlari);

    // Stock code (folded) → item name of the group's members that the stock master knows.
    QHash<QString, QString> memberNames(int tamamlayiciId) const;
    static QString nameKey(const QString& stokKodu);

    // Stores the group's name (id 0: a new group) and returns its id. A blank name writes nothing.
    std::optional<int> saveGroup(int tamamlayiciId, const QString& aciklama) const;
    // Removes the group and its members.
    void removeGroup(int tamamlayiciId) const;

    // The item's code as the stock master spells it; none when it is not there.
    std::optional<QString> stockCode(const QString& typed) const;
    // Stores a member (inckeyno 0: a new one) of the group under the stock master's spelling of the
    // code. An empty code or one missing from the stock master writes nothing and gives false.
    bool saveMember(int inckeyno, int tamamlayiciId, const QString& stokKodu) const;
    void removeMember(int inckeyno) const;

    // A member needs a stored group to belong to.
    static QString noGroupMessage();
    static QString deleteQuestion();

private:
    QSqlDatabase m_db;
};

// The groups grid's rows (tb_tamamlayici_urun by name), written through ComplementaryGroups so that
// its refusals hold: a refused row stays in editing.
class ComplementaryGroupTable : public QSqlTableModel {
    Q_OBJECT
public:
    explicit ComplementaryGroupTable(QSqlDatabase db, QObject* parent = nullptr);

    // The group of the row; none for a new row not stored yet.
    std::optional<int> groupId(int row) const;
    // The row of the stored group; -1 when not listed.
    int rowOf(int tamamlayiciId) const;
    // The group the last successful save wrote (0: none yet).
    int savedId() const { return m_savedId; }

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;

private:
    bool saved(std::optional<int> id);

    ComplementaryGroups m_store;
    int m_savedId = 0;
};

// The members grid's rows: the members of one group, with the read-only item name as the last
// column ("Stok Adi"). A new row belongs to the shown group; with no stored group shown, none is
// added (lastError says why).
class ComplementaryMemberTable : public QSqlTableModel {
    Q_OBJECT
public:
    explicit ComplementaryMemberTable(QSqlDatabase db, QObject* parent = nullptr);

    // Shows the group's members (none: no group, no rows) and reads their names.
    void showGroup(std::optional<int> tamamlayiciId);
    std::optional<int> group() const { return m_group; }
    int nameColumn() const { return QSqlTableModel::columnCount(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool select() override;

protected:
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;

private:
    ComplementaryGroups m_store;
    std::optional<int> m_group;
    QHash<QString, QString> m_names;
};

} // namespace catalog
