/*
 * Stores complementary groups and their member items, and adapts the two tables to editable grids.
 * ComplementaryGroups runs each statement on its own connection. The two QSqlTableModel subclasses
 * use manual submit and override the insert, update and delete hooks, so each row change goes
 * through the store instead of the model's own SQL. The members grid follows the group chosen with
 * showGroup. showGroup sets the filter and re-reads a code-to-name map, which feeds an extra
 * read-only name column.
 */
#include "complementarygroups.h"

#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/db/turkishtext.h"
#include "core/utilities.h"

#include <QSqlError>
#include <QSqlRecord>

namespace catalog {

using core::db::Call;

namespace {

const QString kId = QStringLiteral("tamamlayici_id");
const QString kAciklama = QStringLiteral("aciklama");
const QString kStokKodu = QStringLiteral("stok_kodu");
const QString kInckeyno = QStringLiteral("INCKEYNO");

} // namespace

ComplementaryGroups::ComplementaryGroups(QSqlDatabase db)
    : m_db(std::move(db)) {}

QString ComplementaryGroups::noGroupMessage() {
    return QStringLiteral("Tamamlayıcı Grubunu tanımlamalısınız...");
}

QString ComplementaryGroups::deleteQuestion() {
    return QStringLiteral("Kayıt silinecek eminmisiniz....");
}

// Opens the view filtered by item, ordered by description, and hands the rows to the caller
// through takeResult.
core::db::ResultSet ComplementaryGroups::groupsOf(const QString& stokKodu) const {
    Call call(m_db, QStringLiteral("select * from vw_tamamlayici_grupstok where stok_kodu=:stok_kodu "
                                   "order by aciklama"));
    call.bind(kStokKodu, stokKodu).open();
    return call.takeResult();
}

QStringList ComplementaryGroups::memberCodes(int tamamlayiciId) const {
    Call call(m_db,
              QStringLiteral("select stok_kodu from tb_tamamlayici_urundetay where tamamlayici_id=:id"));
    call.bind(QStringLiteral("id"), tamamlayiciId).open();
    QStringList codes;
    for (; !call.isEof(); call.next())
        codes << call.field(kStokKodu).asString();
    return codes;
}

// Builds a literal list body for an IN test: each code goes through ToLatin1Lookalike and has
// every single quote doubled before it is quoted. An empty list gives an empty string rather than
// "()".
QString ComplementaryGroups::memberCriterion(const QStringList& stokKodlari) {
    if (stokKodlari.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& code : stokKodlari)
        quoted << u'\'' + core::ToLatin1Lookalike(code).replace(u'\'', QStringLiteral("''")) + u'\'';
    return QStringLiteral(" (") + quoted.join(u',') + u')';
}

// Both the map built in memberNames and the lookup in ComplementaryMemberTable::data go through
// this key, so the two sides agree on trimming and spelling.
QString ComplementaryGroups::nameKey(const QString& stokKodu) {
    return core::db::turkish::plainLatinKey(stokKodu.trimmed());
}

QHash<QString, QString> ComplementaryGroups::memberNames(int tamamlayiciId) const {
    // The join with the stock table means a member code with no stock row gets no name, and the
    // grid shows an empty cell for it.
    Call call(m_db, QStringLiteral("SELECT tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi "
                                   "FROM tb_tamamlayici_urundetay,tb_stoksabit "
                                   "where tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu "
                                   "and tamamlayici_id=:tamamlayici_id"));
    call.bind(kId, tamamlayiciId).open();
    QHash<QString, QString> names;
    for (; !call.isEof(); call.next())
        names.insert(nameKey(call.field(kStokKodu).asString()),
                     call.field(QStringLiteral("Stok_adi")).asString());
    return names;
}

// A blank description is refused with nullopt. A non-zero id updates that group and returns the
// same id; zero inserts a new group.
std::optional<int> ComplementaryGroups::saveGroup(int tamamlayiciId, const QString& aciklama) const {
    const QString name = aciklama.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (tamamlayiciId != 0) {
        Call(m_db, QStringLiteral("UPDATE tb_tamamlayici_urun SET aciklama=:aciklama "
                                  "WHERE tamamlayici_id=:tamamlayici_id"))
            .bind(kAciklama, name)
            .bind(kId, tamamlayiciId)
            .execute();
        return tamamlayiciId;
    }
    // The new key is read on the same connection before anyone else can insert.
    core::db::Transaction transaction(m_db);
    Call(m_db, QStringLiteral("INSERT INTO tb_tamamlayici_urun (aciklama) VALUES (:aciklama)"))
        .bind(kAciklama, name)
        .execute();
    // Reads the key the insert just produced on this connection; the commit comes only after the
    // id has been read.
    Call key(m_db, QStringLiteral("SELECT @@IDENTITY"));
    key.open();
    const int id = key.field(0).asInteger();
    transaction.commit();
    return id;
}

void ComplementaryGroups::removeGroup(int tamamlayiciId) const {
    // Members are deleted first and the group row second, inside one transaction that is committed
    // only after both deletes have run.
    core::db::Transaction transaction(m_db);
    Call(m_db, QStringLiteral("DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id=:tamamlayici_id"))
        .bind(kId, tamamlayiciId)
        .execute();
    Call(m_db, QStringLiteral("DELETE FROM tb_tamamlayici_urun WHERE tamamlayici_id=:tamamlayici_id"))
        .bind(kId, tamamlayiciId)
        .execute();
    transaction.commit();
}

// Trims the typed text and returns the code as the stock table stores it, or nullopt when the text
// is blank or no item matches.
std::optional<QString> ComplementaryGroups::stockCode(const QString& typed) const {
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    Call call(m_db, QStringLiteral("select stok_kodu from tb_stoksabit where stok_kodu=:stok_kodu"));
    call.bind(kStokKodu, code).open();
    if (call.isEof())
        return std::nullopt;
    return call.field(kStokKodu).asString();
}

bool ComplementaryGroups::saveMember(int inckeyno, int tamamlayiciId, const QString& stokKodu) const {
    // The stock master's spelling, so that the stock list's member criterion finds the item.
    const std::optional<QString> code = stockCode(stokKodu);
    // Refuses an unknown item or a missing group. An inckeyno of 0 inserts a member row; any other
    // value replaces that row's code.
    if (!code || tamamlayiciId == 0)
        return false;
    if (inckeyno == 0)
        Call(m_db, QStringLiteral("INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) "
                                  "VALUES (:tamamlayici_id, :stok_kodu)"))
            .bind(kId, tamamlayiciId)
            .bind(kStokKodu, *code)
            .execute();
    else
        Call(m_db, QStringLiteral("UPDATE tb_tamamlayici_urundetay SET stok_kodu=:stok_kodu "
                                  "WHERE INCKEYNO=:INCKEYNO"))
            .bind(kStokKodu, *code)
            .bind(kInckeyno, inckeyno)
            .execute();
    return true;
}

void ComplementaryGroups::removeMember(int inckeyno) const {
    Call(m_db, QStringLiteral("DELETE FROM tb_tamamlayici_urundetay WHERE INCKEYNO=:INCKEYNO"))
        .bind(kInckeyno, inckeyno)
        .execute();
}

// ---- The groups grid ------------------------------------------------------------------------------

ComplementaryGroupTable::ComplementaryGroupTable(QSqlDatabase db, QObject* parent)
    : QSqlTableModel(parent, db)
    , m_store(db) {
    setTable(QStringLiteral("tb_tamamlayici_urun"));
    // With manual submit, edits reach the overridden hooks below only when the view submits.
    setEditStrategy(OnManualSubmit);
}

QString ComplementaryGroupTable::orderByClause() const {
    // SQL Server sorts by the database's Turkish collation; the embedded server needs it named.
    return core::db::backendOf(database()) == core::db::Backend::Embedded
               ? QStringLiteral("ORDER BY aciklama COLLATE TURKCE")
               : QStringLiteral("ORDER BY aciklama");
}

// A null or 0 id marks a row that is not saved yet, such as a freshly inserted grid row, and is
// reported as no group.
std::optional<int> ComplementaryGroupTable::groupId(int row) const {
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    const QVariant id = record(row).value(kId);
    if (id.isNull() || id.toInt() == 0)
        return std::nullopt;
    return id.toInt();
}

// Comparing an empty optional with an int is false, so rowOf(0) always gives -1.
int ComplementaryGroupTable::rowOf(int tamamlayiciId) const {
    for (int row = 0; row < rowCount(); ++row)
        if (groupId(row) == tamamlayiciId)
            return row;
    return -1;
}

// Only the description is taken from the new row; the id comes from saveGroup.
bool ComplementaryGroupTable::insertRowIntoTable(const QSqlRecord& values) {
    return saved(m_store.saveGroup(0, values.value(kAciklama).toString()));
}

bool ComplementaryGroupTable::saved(std::optional<int> id) {
    if (!id) {
        setLastError(QSqlError()); // refused: the user corrects the row, no message
        return false;
    }
    // m_savedId holds the last id saveGroup returned; for an update that is the id it was given.
    m_savedId = *id;
    return true;
}

bool ComplementaryGroupTable::updateRowInTable(int row, const QSqlRecord& values) {
    const QSqlRecord stored = record(row);
    // isGenerated is false for a field the edit did not change, so an untouched description falls
    // back to the stored value.
    const QString name = values.isGenerated(kAciklama) ? values.value(kAciklama).toString()
                                                       : stored.value(kAciklama).toString();
    return saved(m_store.saveGroup(stored.value(kId).toInt(), name));
}

bool ComplementaryGroupTable::deleteRowFromTable(int row) {
    // Deletes by the row's stored id; removeGroup also deletes the members.
    m_store.removeGroup(record(row).value(kId).toInt());
    return true;
}

// ---- The members grid -----------------------------------------------------------------------------

ComplementaryMemberTable::ComplementaryMemberTable(QSqlDatabase db, QObject* parent)
    : QSqlTableModel(parent, db)
    , m_store(db) {
    setTable(QStringLiteral("tb_tamamlayici_urundetay"));
    setSort(fieldIndex(kInckeyno), Qt::AscendingOrder);
    setEditStrategy(OnManualSubmit);
    // Starts with no group, so the filter is 1=0 and the grid stays empty until a group is chosen.
    showGroup(std::nullopt);
}

// Use this rather than setFilter, so that m_group, which insertRows and the name map rely on,
// stays in step with the filter.
void ComplementaryMemberTable::showGroup(std::optional<int> tamamlayiciId) {
    m_group = tamamlayiciId;
    // The filter is a number of our own, never typed text.
    setFilter(m_group ? QStringLiteral("tamamlayici_id=%1").arg(*m_group) : QStringLiteral("1=0"));
    select();
}

// The name map is refreshed before the rows are read, so data() finds names for the rows just
// selected.
bool ComplementaryMemberTable::select() {
    m_names = m_group ? m_store.memberNames(*m_group) : QHash<QString, QString>{};
    return QSqlTableModel::select();
}

// Adds one item-name column to the table's own columns; child indexes have no columns.
int ComplementaryMemberTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : QSqlTableModel::columnCount() + 1;
}

// The name column is computed from the same row's stok_kodu through nameKey. Any role other than
// display returns an empty QVariant, so the column has no edit value.
QVariant ComplementaryMemberTable::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == nameColumn()) {
        if (role != Qt::DisplayRole)
            return {};
        const QString code = QSqlTableModel::data(this->index(index.row(), fieldIndex(kStokKodu))).toString();
        return m_names.value(ComplementaryGroups::nameKey(code));
    }
    return QSqlTableModel::data(index, role);
}

QVariant ComplementaryMemberTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == nameColumn())
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Stok Adi")) : QVariant();
    return QSqlTableModel::headerData(section, orientation, role);
}

// Without ItemIsEditable a view cannot edit the name column, and setData refuses it as well.
Qt::ItemFlags ComplementaryMemberTable::flags(const QModelIndex& index) const {
    if (index.isValid() && index.column() == nameColumn())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QSqlTableModel::flags(index);
}

bool ComplementaryMemberTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (index.isValid() && index.column() == nameColumn())
        return false;
    return QSqlTableModel::setData(index, value, role);
}

// Without a chosen group the insert is refused, with the no-group message as the error text.
// Otherwise each new row gets the group's id preset, so the user only types the item code.
bool ComplementaryMemberTable::insertRows(int row, int count, const QModelIndex& parent) {
    if (!m_group) {
        setLastError(QSqlError(QString(), ComplementaryGroups::noGroupMessage()));
        return false;
    }
    if (!QSqlTableModel::insertRows(row, count, parent))
        return false;
    for (int r = row; r < row + count; ++r)
        QSqlTableModel::setData(index(r, fieldIndex(kId)), *m_group);
    return true;
}

bool ComplementaryMemberTable::insertRowIntoTable(const QSqlRecord& values) {
    // The group comes from m_group rather than from the row, and saveMember checks the code
    // against the stock table.
    if (m_group && m_store.saveMember(0, *m_group, values.value(kStokKodu).toString()))
        return true;
    setLastError(QSqlError()); // refused: the user corrects the row, no message
    return false;
}

bool ComplementaryMemberTable::updateRowInTable(int row, const QSqlRecord& values) {
    // The inckeyno and group come from the stored row; the code comes from the edit when it was
    // changed.
    const QSqlRecord stored = record(row);
    const QString code = values.isGenerated(kStokKodu) ? values.value(kStokKodu).toString()
                                                       : stored.value(kStokKodu).toString();
    if (m_store.saveMember(stored.value(kInckeyno).toInt(), stored.value(kId).toInt(), code))
        return true;
    setLastError(QSqlError()); // refused: the user corrects the row, no message
    return false;
}

bool ComplementaryMemberTable::deleteRowFromTable(int row) {
    m_store.removeMember(record(row).value(kInckeyno).toInt());
    return true;
}

} // namespace catalog
