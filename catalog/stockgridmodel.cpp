/*
 * Presents stock search results as a table model for the search grid: one row per result row and
 * one column per SearchColumn. setRows copies the result into a compact store, and resolveSources
 * maps each column to a result column index. data() then passes each role to the display,
 * decoration, hint, background, foreground and font helpers. Hover texts for notes, purchase
 * codes, factory stock and open orders query the server through the setServer callback each time
 * they are asked for. The tick column is the only editable one and keeps the user's changes apart
 * from the result's sp_onay value.
 */
#include "stockgridmodel.h"

#include "core/displayformat.h"
#include "core/itemroles.h"
#include "stockcodes.h"
#include "stockicons.h"
#include "stockinfo.h"

#include <QFont>

namespace catalog {
namespace {

// Hover texts are shown with line breaks where the server's texts carry carriage returns.
QString tooltipText(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Copies the grid colours and switches from the installation properties; equivalentHintTellsStock
// is not set here.
StockGridLook StockGridLook::of(const core::TProperties& properties, const QString& plasiyermi,
                                const std::array<std::optional<QColor>, 3>& renk) {
    StockGridLook look;
    look.campaign = properties.P_GridKmpColor;
    look.cost = properties.P_GridCostCoulmn;
    look.renk = renk;
    look.muadilVarYok = properties.MuadilVarYok;
    look.yoldaSiparisMiktari = properties.YoldaSiparisMiktari;
    look.plasiyermi = plasiyermi;
    return look;
}

StockGridModel::StockGridModel(QObject* parent)
    : StockGridModel(searchGridColumns(), parent) {}

StockGridModel::StockGridModel(QList<SearchColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {
    // Sources must be re-resolved whenever the columns, the view or the rows change. Here they are
    // resolved against the result held at construction.
    resolveSources();
}

// The database is a callback, called anew for each server-backed hover text. Until it is set,
// those hover texts stay empty.
void StockGridModel::setServer(std::function<QSqlDatabase()> db, const QString& cariKod) {
    m_db = std::move(db);
    m_cariKod = cariKod;
}

void StockGridModel::setLook(const StockGridLook& look) {
    m_look = look;
    // Only an open model signals a repaint of every cell with the new look.
    if (m_open)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Switching view moves the picture column's source between its own field and STOK_IMG, so the
// model resets and drops cached pictures.
void StockGridModel::setCatalogueView(bool on) {
    if (m_catalogue == on)
        return;
    beginResetModel();
    m_catalogue = on;
    m_pictures.clear();
    resolveSources();
    endResetModel();
}

// Columns are found by object name, not by field; an unknown name is ignored.
void StockGridModel::setHeader(const QString& columnName, const QString& header) {
    const int column = columnIndex(columnName);
    if (column < 0)
        return;
    m_columns[column].header = header;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// User ticks and cached pictures belong to the previous result and are dropped. Sources are
// re-resolved because the new result may hold its fields in a different order.
void StockGridModel::setRows(const core::db::ResultSet& rows) {
    beginResetModel();
    m_rows = core::db::CompactResult(rows);
    m_open = true;
    m_pictures.clear();
    m_ticks.clear();
    resolveSources();
    endResetModel();
}

void StockGridModel::clear() {
    beginResetModel();
    m_rows = {};
    m_open = false;
    m_pictures.clear();
    m_ticks.clear();
    endResetModel();
}

// In catalogue view the picture column reads STOK_IMG instead of its own field. An empty field, or
// one the result lacks, gives -1, which every helper treats as an empty cell. The indices below
// feed the hover texts, row colouring, balance colours and pictures.
void StockGridModel::resolveSources() {
    m_sources.clear();
    for (const SearchColumn& column : std::as_const(m_columns)) {
        const QString field =
            column.kind == CellKind::Picture && m_catalogue ? QStringLiteral("STOK_IMG") : column.field;
        m_sources << (field.isEmpty() ? -1 : m_rows.columnIndex(field));
    }
    m_kodu = m_rows.columnIndex(QStringLiteral("stok_kodu"));
    m_kampanya = m_rows.columnIndex(QStringLiteral("KAMPANYA"));
    m_renk = m_rows.columnIndex(QStringLiteral("RENK1"));
    m_fabrika = m_rows.columnIndex(QStringLiteral("TSTOKDURUM"));
    m_img = m_rows.columnIndex(QStringLiteral("IMG"));
    m_stokImg = m_rows.columnIndex(QStringLiteral("STOK_IMG"));
}

int StockGridModel::columnIndex(const QString& columnName) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == columnName)
            return i;
    return -1;
}

// Field lookups by name for callers outside the roles. A bad row or a missing field gives an empty
// value, empty text or 0.
QVariant StockGridModel::value(int row, const QString& field) const {
    const int column = m_rows.columnIndex(field);
    if (row < 0 || row >= m_rows.rowCount() || column < 0)
        return {};
    return m_rows.at(row, column);
}

QString StockGridModel::text(int row, const QString& field) const {
    const int column = m_rows.columnIndex(field);
    return row < 0 || row >= m_rows.rowCount() || column < 0 ? QString() : m_rows.text(row, column);
}

double StockGridModel::number(int row, const QString& field) const {
    const int column = m_rows.columnIndex(field);
    return row < 0 || row >= m_rows.rowCount() || column < 0 ? 0.0 : m_rows.number(row, column);
}

// Each row's picture is decoded once and cached after scaling to fit 190 by 140. A null or
// undecodable value caches a null pixmap, so it is not decoded again. Every reset clears the
// cache.
QPixmap StockGridModel::picture(int row) const {
    if (m_stokImg < 0 || row < 0 || row >= m_rows.rowCount())
        return {};
    if (QPixmap* cached = m_pictures.object(row))
        return *cached;
    QPixmap pixmap;
    const QVariant bytes = m_rows.at(row, m_stokImg);
    if (!bytes.isNull() && pixmap.loadFromData(bytes.toByteArray()))
        pixmap = pixmap.scaled(190, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_pictures.insert(row, new QPixmap(pixmap));
    return pixmap;
}

// A flat table: child indices have no rows or columns.
int StockGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int StockGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant StockGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.rowCount())
        return {};
    const int row = index.row();
    const SearchColumn& column = m_columns.at(index.column());
    const int source = m_sources.value(index.column(), -1);
    // The tick column answers only check state, alignment and a raw 0 or 1, whatever its source.
    if (column.kind == CellKind::Tick) {
        if (role == Qt::CheckStateRole)
            return isTicked(row) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(column.alignment);
        return role == core::RawValueRole ? QVariant(isTicked(row) ? 1 : 0) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return display(row, column, source);
    case Qt::DecorationRole:
        return decoration(row, column, source);
    case Qt::ToolTipRole: {
        const QString text = hint(row, column, source);
        // An empty hover text becomes an invalid value, so no tooltip shows.
        return text.isEmpty() ? QVariant() : QVariant(tooltipText(text));
    }
    case Qt::EditRole:
    case core::RawValueRole:
        // Edit and raw roles give the stored value unformatted; a column with no source gives
        // nothing.
        return source < 0 ? QVariant() : m_rows.at(row, source);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::BackgroundRole:
        return background(row, column, source);
    case Qt::ForegroundRole:
        return foreground(row, column, source);
    case Qt::FontRole:
        return font(row, column);
    default:
        return {};
    }
}

// Only text, number and balance cells show text; the other kinds show a glyph through decoration.
// Dates use the column's format, and null numbers stay blank instead of showing 0.
QVariant StockGridModel::display(int row, const SearchColumn& column, int source) const {
    if (source < 0)
        return {};
    switch (column.kind) {
    case CellKind::Text:
        if (m_rows.isDate(row, source))
            return core::formatDisplay(m_rows.at(row, source), column.format);
        return m_rows.text(row, source);
    case CellKind::Number:
    case CellKind::Balance:
        return m_rows.isNull(row, source)
                   ? QVariant()
                   : QVariant(core::formatDisplay(m_rows.at(row, source), column.format));
    default:
        return {}; // the picture says it
    }
}

QVariant StockGridModel::decoration(int row, const SearchColumn& column, int source) const {
    if (source < 0)
        return {};
    // Reads the cell as a number for the flag kinds, only when a case asks for it.
    const auto flag = [&] { return m_rows.number(row, source); };
    switch (column.kind) {
    case CellKind::Picture:
        if (m_catalogue)
            return picture(row);
        return flag() == 1 ? QVariant(stockIcon(QStringLiteral("resim_var"))) : QVariant();
    case CellKind::Note:
        return flag() == 1 ? QVariant(stockIcon(QStringLiteral("stoknot"))) : QVariant();
    case CellKind::PurchaseCode: {
        const QString code = m_rows.text(row, source);
        return isPurchaseCode(code) ? QVariant(purchaseCodeIcon(code)) : QVariant();
    }
    case CellKind::Equivalent: {
        const int muadil = int(flag());
        if (muadil != 1 && muadil != 2)
            return {};
        // With MuadilVarYok off, 1 and 2 show the same icon; with it on, in stock and not in stock
        // get different icons.
        if (!m_look.muadilVarYok)
            return stockIcon(QStringLiteral("muadil_var"));
        return stockIcon(muadil == 1 ? QStringLiteral("muadil_stokta")
                                     : QStringLiteral("muadil_stokta_degil"));
    }
    case CellKind::Complementary:
        return flag() == 1 ? QVariant(stockIcon(QStringLiteral("tamamlayici"))) : QVariant();
    case CellKind::CampaignFlag:
        return flag() == 1 ? QVariant(stockIcon(QStringLiteral("kampanya"))) : QVariant();
    case CellKind::Campaign:
        if (flag() == 1)
            return stockIcon(QStringLiteral("kampanya_net"));
        return flag() == 2 ? QVariant(stockIcon(QStringLiteral("kampanya_yuzde"))) : QVariant();
    case CellKind::StockState: {
        const StockState* state = stockState(m_rows.text(row, source));
        return state ? QVariant(stockIcon(QLatin1String(state->icon))) : QVariant();
    }
    case CellKind::Factory:
        return m_rows.text(row, source) == QLatin1String("1") ? QVariant(stockIcon(QStringLiteral("fabrika")))
                                                              : QVariant();
    default:
        return {};
    }
}

QString StockGridModel::hint(int row, const SearchColumn& column, int source) const {
    if (source < 0)
        return {};
    // The server lookups below need the stock code; without a stok_kodu field it is empty.
    const QString stokKodu = m_kodu < 0 ? QString() : m_rows.text(row, m_kodu);
    switch (column.kind) {
    case CellKind::StockState:
        return stockStateHint(row, column, m_rows.text(row, source));
    case CellKind::PurchaseCode: {
        const QString code = m_rows.text(row, source);
        // The server is asked for the other-basket quantity only when the code contains a 4, since
        // only those texts show it.
        const QString others = code.contains(QLatin1Char('4')) && m_db
                                   ? stocklookup::digerSepetMiktari(m_db(), stokKodu, m_cariKod)
                                   : QString();
        return purchaseCodeHint(code, others);
    }
    case CellKind::Note:
        if (m_rows.number(row, source) != 1 || !m_db)
            return {};
        try {
            return stocklookup::stokNotu(m_db(), stokKodu);
        } catch (...) { // the hover text is a convenience: a failed read leaves the ordinary one
            return {};
        }
    case CellKind::Equivalent:
        // The text tells in stock apart from not in stock when either the MuadilVarYok switch or
        // the look's own flag is on.
        return equivalentHint(int(m_rows.number(row, source)),
                              m_look.muadilVarYok || m_look.equivalentHintTellsStock);
    case CellKind::Complementary:
        return m_rows.number(row, source) > 0 ? QStringLiteral("Tamamlayıcısı var") : QString();
    case CellKind::Campaign:
        return campaignHint(int(m_rows.number(row, source)));
    case CellKind::Factory:
        if (m_rows.text(row, source) != QLatin1String("1") || !m_db)
            return {};
        return stocklookup::tedarikciStokNotu(m_db(), stokKodu, m_look.plasiyermi == QLatin1String("E"));
    default:
        break;
    }
    // Columns without a special kind get hover texts by object name. The sale price shows the
    // VAT-inclusive net cost, and the list price shows the discount breakdown.
    if (column.name == QLatin1String("grdAramaViewSizinFiat"))
        return priceText(number(row, QStringLiteral("KDVNETMALIYET")));
    if (column.name == QLatin1String("grdAramaViewListeFiyati")) {
        std::array<double, 7> rates{};
        static const char* const fields[] = {"oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7"};
        for (size_t i = 0; i < rates.size(); ++i)
            rates[i] = number(row, QLatin1String(fields[i]));
        return listPriceHint(rates, number(row, QStringLiteral("netmaliyet")),
                             number(row, QStringLiteral("KDVNETMALIYET")));
    }
    return {};
}

// Location columns other than the main one show the state's hint, except 3TOP, which gets none.
// When plasiyermi is not H, the main column shows open orders if YoldaSiparisMiktari is on or the
// state is 3YOL; otherwise it shows the state's hint.
QString StockGridModel::stockStateHint(int row, const SearchColumn& column, const QString& code) const {
    const StockState* state = stockState(code);
    const bool mainColumn = column.name == QLatin1String("grdAramaViewStokDurumu");
    if (!mainColumn)
        return state && code != QLatin1String("3TOP") ? QString::fromUtf8(state->hint) : QString();
    const bool customer = m_look.plasiyermi == QLatin1String("H");
    const QString stokKodu = m_kodu < 0 ? QString() : m_rows.text(row, m_kodu);
    if (!customer && (m_look.yoldaSiparisMiktari || code == QLatin1String("3YOL")))
        return openOrderText(stokKodu);
    return state ? QString::fromUtf8(state->hint) : QString();
}

QString StockGridModel::openOrderText(const QString& stokKodu) const {
    if (!m_db)
        return {};
    // Supplier and customer order texts come from two server queries joined by a carriage return,
    // which tooltipText turns into a line break.
    return stocklookup::acikSaticiSiparisi(m_db(), stokKodu) + QLatin1Char('\r') +
           stocklookup::acikMusteriSiparisi(m_db(), stokKodu, m_look.plasiyermi == QLatin1String("E"));
}

// Style 4 marks a campaign row, and a RENK1 value of 1 to 3 overrides it with that colour slot.
// For example, KAMPANYA 1 with RENK1 2 gives style 2, while KAMPANYA 1 with RENK1 0 gives 4.
int StockGridModel::rowStyle(int row) const {
    int style = 0;
    if (m_kampanya >= 0 && m_rows.number(row, m_kampanya) > 0)
        style = 4;
    if (m_renk >= 0) {
        const int renk = int(m_rows.number(row, m_renk));
        if (renk >= 1 && renk <= 3)
            style = renk;
    }
    return style;
}

QVariant StockGridModel::background(int row, const SearchColumn& column, int source) const {
    // Balance cells colour themselves from their own value. Only the stok_bakiye column, matched
    // without regard to case, takes factory stock into account: a zero balance with TSTOKDURUM
    // non-zero turns blue.
    if (column.kind == CellKind::Balance && source >= 0) {
        const bool factory = column.field.compare(QLatin1String("stok_bakiye"), Qt::CaseInsensitive) == 0 &&
                             m_fabrika >= 0 && m_rows.number(row, m_fabrika) != 0;
        return balanceColours(m_rows.number(row, source), factory).background;
    }
    const int style = rowStyle(row);
    if (style == 4)
        return m_look.campaign;
    // Styles 1 to 3 pick slots 0 to 2 of the look's colours. An unset slot falls through to the
    // cost column colour or to none.
    if (style >= 1 && m_look.renk[size_t(style - 1)])
        return *m_look.renk[size_t(style - 1)];
    if (column.name == QLatin1String("grdAramaViewKDVDahilMaliyet"))
        return m_look.cost;
    return {};
}

QVariant StockGridModel::foreground(int row, const SearchColumn& column, int source) const {
    if (column.kind == CellKind::Balance && source >= 0) {
        const bool factory = column.field.compare(QLatin1String("stok_bakiye"), Qt::CaseInsensitive) == 0 &&
                             m_fabrika >= 0 && m_rows.number(row, m_fabrika) != 0;
        return balanceColours(m_rows.number(row, source), factory).text;
    }
    return {};
}

QVariant StockGridModel::font(int row, const SearchColumn& column) const {
    // Campaign rows are bold 13-pixel Tahoma in every column; otherwise only the VAT-inclusive
    // cost column is bold.
    if (rowStyle(row) == 4) {
        QFont campaign(QStringLiteral("Tahoma"));
        campaign.setPixelSize(13);
        campaign.setBold(true);
        return campaign;
    }
    if (column.name == QLatin1String("grdAramaViewKDVDahilMaliyet")) {
        QFont cost;
        cost.setBold(true);
        return cost;
    }
    return {};
}

// A change the user made overrides the result's sp_onay value until the next setRows or clear.
// Without an sp_onay field, unchanged rows are unticked.
bool StockGridModel::isTicked(int row) const {
    const auto changed = m_ticks.constFind(row);
    if (changed != m_ticks.cend())
        return *changed;
    const int column = m_rows.columnIndex(QStringLiteral("sp_onay"));
    return column >= 0 && m_rows.number(row, column) != 0;
}

Qt::ItemFlags StockGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()).kind == CellKind::Tick)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool StockGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || m_columns.at(index.column()).kind != CellKind::Tick)
        return false;
    // Setting the state a row already has succeeds without signals, so tickChanged fires only on
    // real changes.
    const bool ticked = value.toInt() == Qt::Checked;
    if (ticked == isTicked(index.row()))
        return true;
    m_ticks.insert(index.row(), ticked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // dataChanged repaints just the check box, and tickChanged reports the row and its new state
    // to listeners.
    Q_EMIT tickChanged(index.row(), ticked);
    return true;
}

QVariant StockGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const SearchColumn& column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case Qt::DecorationRole:
        return column.kind == CellKind::Picture ? QVariant(stockIcon(QStringLiteral("resim_baslik")))
                                                : QVariant();
    case Qt::ToolTipRole:
        return column.headerHint.isEmpty() ? QVariant() : QVariant(column.headerHint);
    // Gives the column's display format string, empty for columns that have none.
    case core::NumberFormatRole:
        return column.format;
    default:
        return {};
    }
}

} // namespace catalog
