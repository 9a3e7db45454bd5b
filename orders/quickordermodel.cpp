/*
 * Backs the quick-order preview table with a list of QuickOrderRow values. Each row's state and
 * reason come from calling assess with the current "complete boxes" switch, not from stored
 * fields. setRows loads the matched lines, and the view edits quantity, tick and item choice
 * through setData. requests collects the ready rows for the basket write, and markWritten records
 * what that write did. After these changes the repeated marks are recomputed and every cell is
 * reported changed, because an edit to one row can change another row's mark. exportNotTaken
 * writes the rows that stay out of the basket to a workbook.
 */
#include "quickordermodel.h"

#include "catalog/stockcodes.h"
#include "catalog/stockicons.h"
#include "core/excelexport.h"
#include "core/itemroles.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QLocale>
#include <QStandardItemModel>

namespace orders {

namespace {

// Ordered as the Column enum. The assertion checks only the count, so a reordered or renamed
// column must change here as well.
const char* const kHeaders[] = {
    "Satır",        "Yazılan",  "Miktar",  "Al",          "Stok Kodu", "Ürün Adı",
    "Durum",        "Açıklama", "Bulunan", "Stok Durumu", "Net Fiyat", "KDV'li Net Fiyat",
    "Liste Fiyatı", "Min.",     "Koli",    "Marka",       "Parça No"};
static_assert(std::size(kHeaders) == QuickOrderModel::ColumnCount);

QString quantityText(double value) {
    // Turkish formatting with the shortest exact digits: 2.5 gives "2,5" and 3 gives "3". setData
    // parses with the same locale, so the edited text reads back as the same number.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', QLocale::FloatingPointShortest);
}

// The failure states share one tint, a row that needs a choice gets another and an added row a
// third. Any other state gets an invalid colour, so data sets no background.
QColor stateColour(QuickOrderState state) {
    switch (state) {
    case QuickOrderState::Unreadable:
    case QuickOrderState::NotFound:
    case QuickOrderState::Refused:
        return QColor(255, 214, 214);
    case QuickOrderState::Choose:
        return QColor(255, 241, 184);
    case QuickOrderState::Added:
        return QColor(206, 242, 206);
    default:
        return {};
    }
}

} // namespace

QuickOrderModel::QuickOrderModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void QuickOrderModel::setRows(QList<QuickOrderRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // The marks are computed before endResetModel, so the reset views see them already set.
    refreshRepeats();
    endResetModel();
}

// The switch changes how assess judges every row, so all cells are reported changed. An empty
// table emits nothing, because index(-1, …) would be invalid.
void QuickOrderModel::setCompleteBoxes(bool on) {
    m_completeBoxes = on;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QuickOrderRow::Verdict QuickOrderModel::verdict(int row) const {
    return m_rows.at(row).assess(m_completeBoxes);
}

// Each request carries the row's line number so that markWritten can find the row again. The
// quantity is the verdict's quantityToWrite, not the typed quantity.
QList<QuickOrderRequest> QuickOrderModel::requests() const {
    QList<QuickOrderRequest> requests;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QuickOrderRow::Verdict v = verdict(i);
        if (v.state == QuickOrderState::Ready)
            requests << QuickOrderRequest{m_rows[i].line.lineNo, m_rows[i].item()->stokKodu,
                                          v.quantityToWrite};
    }
    return requests;
}

void QuickOrderModel::markWritten(const QList<QuickOrderWritten>& written) {
    // Results are matched to rows by line number. If a line number appears twice, the later result
    // replaces the earlier one. A result for a line that is not in the table is ignored, and a row
    // without a result keeps its earlier written value.
    QHash<int, QuickOrderWritten> byLine;
    for (const QuickOrderWritten& done : written)
        byLine.insert(done.lineNo, done);
    for (QuickOrderRow& row : m_rows)
        if (byLine.contains(row.line.lineNo))
            row.written = byLine.value(row.line.lineNo);
    refreshRepeats();
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// A row whose item another ready row takes too: the quantities go onto one basket line. (Whether a row
// is ready does not depend on this mark.)
void QuickOrderModel::refreshRepeats() {
    // One pass counts the ready rows per stock code, and a second pass marks each ready row whose
    // code is counted more than once. Two ready rows of the same item are both marked; a third row
    // of that item that is not ready is not.
    QHash<QString, int> ready;
    QList<bool> isReady;
    for (QuickOrderRow& row : m_rows) {
        isReady << (row.assess(m_completeBoxes).state == QuickOrderState::Ready);
        if (isReady.last())
            ++ready[row.item()->stokKodu];
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].repeated = isReady[i] && ready.value(m_rows[i].item()->stokKodu) > 1;
}

int QuickOrderModel::count(QuickOrderState state) const {
    int n = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        n += verdict(i).state == state ? 1 : 0;
    return n;
}

QString QuickOrderModel::summary() const {
    if (m_rows.isEmpty())
        return {};
    QStringList parts;
    // Each state with at least one row is listed in this fixed order, as its lower-cased state
    // text.
    for (QuickOrderState state :
         {QuickOrderState::Added, QuickOrderState::Ready, QuickOrderState::Choose, QuickOrderState::Skipped,
          QuickOrderState::Refused, QuickOrderState::NotFound, QuickOrderState::Unreadable}) {
        const int n = count(state);
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(stateText(state).toLower());
    }
    // Headings are not lines of the list: 12 rows, one of them a heading, give "11 satır".
    const int lines = int(m_rows.size()) - count(QuickOrderState::Heading);
    return QStringLiteral("%1 satır: %2").arg(lines).arg(parts.join(QStringLiteral(", ")));
}

bool QuickOrderModel::isTickable(int row) const {
    const QuickOrderState state = verdict(row).state;
    return state == QuickOrderState::Ready || state == QuickOrderState::Skipped;
}

// Everything except an added, a ready or a heading row: rows that wait for a choice, are unticked,
// refused, not found or unreadable all count.
bool QuickOrderModel::isNotTaken(int row) const {
    const QuickOrderState state = verdict(row).state;
    return state != QuickOrderState::Added && state != QuickOrderState::Ready &&
           state != QuickOrderState::Heading;
}

int QuickOrderModel::notTakenCount() const {
    int n = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        n += isNotTaken(i) ? 1 : 0;
    return n;
}

bool QuickOrderModel::exportNotTaken(const QString& fileName, QString* error) const {
    const QStringList headers{QStringLiteral("Satır"),    QStringLiteral("Yazılan"),
                              QStringLiteral("Parça No"), QStringLiteral("Miktar"),
                              QStringLiteral("Durum"),    QStringLiteral("Açıklama")};
    QStandardItemModel sheet(0, int(headers.size()));
    sheet.setHorizontalHeaderLabels(headers);
    // Gives the quantity column a number format in the workbook.
    sheet.setHeaderData(3, Qt::Horizontal, QStringLiteral(",0.##"), core::NumberFormatRole);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!isNotTaken(i))
            continue;
        const QuickOrderRow& row = m_rows[i];
        const QuickOrderRow::Verdict v = verdict(i);
        QList<QStandardItem*> cells;
        for (const QVariant& value :
             {QVariant(row.line.lineNo), QVariant(row.line.source), QVariant(row.line.partNo),
              row.line.readable ? QVariant(row.quantity) : QVariant(), QVariant(stateText(v.state)),
              QVariant(v.reason)}) {
            // Each cell gets its value in EditRole; appendRow hands the cells to the sheet model.
            auto* cell = new QStandardItem;
            cell->setData(value, Qt::EditRole);
            cells << cell;
        }
        sheet.appendRow(cells);
    }
    core::ExcelWriter writer(sheet, {0, 1, 2, 3, 4, 5});
    writer.setSheetName(QStringLiteral("Alınmayanlar"));
    if (writer.write(core::withWorkbookExtension(fileName)))
        return true;
    // The error text is set only when the caller passes somewhere to put it.
    if (error)
        *error = writer.errorText();
    return false;
}

int QuickOrderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QuickOrderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuickOrderModel::display(const QuickOrderRow& row, int column) const {
    // The line's own columns and the row's state are filled even without an item, while the item's
    // columns stay empty until there is one. A row with several items and none chosen shows
    // "Seçiniz (n)".
    const QuickOrderItem* item = row.item();
    switch (column) {
    case Satir:
        return row.line.lineNo;
    case Yazilan:
        return row.line.source;
    case ParcaNo:
        return row.line.partNo;
    case Miktar:
        return row.line.readable ? QVariant(quantityText(row.quantity)) : QVariant();
    case StokKodu:
        if (item)
            return item->stokKodu;
        return row.items.size() > 1 ? QVariant(QStringLiteral("Seçiniz (%1)").arg(row.items.size()))
                                    : QVariant();
    case Durum:
        return stateText(row.assess(m_completeBoxes).state);
    case Aciklama:
        return row.assess(m_completeBoxes).reason;
    default:
        break;
    }
    if (!item)
        return {};
    switch (column) {
    case StokAdi:
        return item->stokAdi;
    case Bulunan:
        return matchText(item->eslesme);
    case Marka:
        return item->marka;
    case ListeFiyati:
        return catalog::priceText(item->listeFiyat);
    case NetFiyat:
        return catalog::priceText(item->netFiyat);
    case KdvNetFiyat:
        return catalog::priceText(item->kdvNetFiyat);
    case MinSiparis:
        return item->minSiparis;
    case Koli:
        return item->koliAdedi;
    default:
        return {};
    }
}

QVariant QuickOrderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QuickOrderRow& row = m_rows[index.row()];
    const int column = index.column();
    const QuickOrderItem* item = row.item();
    switch (role) {
    case Qt::DisplayRole:
        return display(row, column);
    case Qt::EditRole:
        if (column == Miktar) // as text: a spin box would stop at 99,99
            return quantityText(row.quantity);
        // The chosen index is what the choice editor edits and what setData passes back to choose.
        if (column == StokKodu)
            return row.chosen;
        return display(row, column);
    case core::RawValueRole:
        // The quantity as a number, where the display role gives its formatted text.
        if (column == Miktar)
            return row.quantity;
        return display(row, column);
    case Qt::CheckStateRole:
        // Only a tickable row shows a check box in the "Al" column; any other cell returns no
        // check state at all.
        if (column == Al && isTickable(index.row()))
            return row.take ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column == StokDurumu && item)
            if (const catalog::StockState* state = catalog::stockState(item->stokDurum))
                return catalog::stockIcon(QLatin1String(state->icon));
        return {};
    case Qt::ToolTipRole:
        if (column == StokDurumu && item)
            if (const catalog::StockState* state = catalog::stockState(item->stokDurum))
                return QString::fromUtf8(state->hint);
        if (column == Aciklama || column == Durum)
            return row.assess(m_completeBoxes).reason;
        // This hint appears only while the row is unwritten and has items to choose from.
        if (column == StokKodu && row.items.size() > 1 && !row.written)
            return QStringLiteral("Çift tıklayıp ürünü seçiniz.");
        return {};
    case Qt::BackgroundRole: {
        const QColor colour = stateColour(row.assess(m_completeBoxes).state);
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (column == Miktar || column == ListeFiyati || column == NetFiyat || column == KdvNetFiyat ||
            column == MinSiparis || column == Koli || column == Satir)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (column == Al || column == StokDurumu)
            return int(Qt::AlignCenter);
        return {};
    case ChoicesRole: {
        // One text per candidate, in the order of row.items, so the editor's list position is the
        // index that choose receives. An inactive item is marked as withdrawn from sale.
        QStringList choices;
        for (const QuickOrderItem& candidate : row.items)
            choices << QStringLiteral("%1 — %2 (%3, %4 TL)%5")
                           .arg(candidate.stokKodu, candidate.stokAdi, matchText(candidate.eslesme),
                                catalog::priceText(candidate.netFiyat),
                                candidate.aktif ? QString() : QStringLiteral(" satıştan kalkmış"));
        return choices;
    }
    default:
        return {};
    }
}

QVariant QuickOrderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    return {};
}

Qt::ItemFlags QuickOrderModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.row() >= m_rows.size())
        return flags;
    const QuickOrderRow& row = m_rows[index.row()];
    // Written, unreadable and heading rows are read-only. setData checks only these flags, which
    // is why it can index the row without checking the index again.
    if (row.written || !row.line.readable || row.line.header)
        return flags;
    if (index.column() == Miktar)
        flags |= Qt::ItemIsEditable;
    if (index.column() == StokKodu && row.items.size() > 1)
        flags |= Qt::ItemIsEditable;
    if (index.column() == Al && isTickable(index.row()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool QuickOrderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QuickOrderRow& row = m_rows[index.row()];
    if (index.column() == Al && role == Qt::CheckStateRole) {
        row.take = value.toInt() == Qt::Checked;
    } else if (index.column() == Miktar && role == Qt::EditRole) {
        bool ok = false;
        double quantity = value.toDouble(&ok);
        if (value.typeId() == QMetaType::QString)
            quantity = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(value.toString(), &ok);
        if (!ok)
            return false;
        row.quantity = quantity;
    } else if (index.column() == StokKodu && role == Qt::EditRole) {
        // The value is the index into row.items taken from ChoicesRole.
        row.choose(value.toInt());
    } else {
        return false;
    }
    // Any accepted edit can change the row's state and other rows' repeated marks, so the marks
    // are recomputed and every cell is reported changed.
    refreshRepeats();
    Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, ColumnCount - 1));
    return true;
}

} // namespace orders
