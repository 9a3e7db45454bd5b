/*
 * Shows the items for one muadilId in a read-only grid, with a quantity box and an "Ekle" button
 * on each row. The items are loaded by FormShow on the first non-spontaneous show, and m_minimums
 * keeps each row's minimum quantity by row index. Ekle checks the quantity against that minimum
 * through equivalents::check, adds the item with equivalents::add, sets m_written and accepts the
 * dialog. A context menu passes the current row to showStockMovements, and double-clicking the
 * picture column calls showPicture. applyColumns hides or renames columns as the context's column
 * settings say.
 */
#include "muadilsiparis.h"

#include "catalog/stockcodes.h"
#include "catalog/stockicons.h"
#include "core/prompts.h"
#include "orders/equivalentorder.h"

#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// kColumns holds one of these per column, in the order of the Column enum. Header text is UTF-8,
// and width is in pixels.
struct ColumnLook {
    const char* header;
    int width;
};

// Headers and widths in the grid's order.
constexpr ColumnLook kColumns[TfrmMuadilSiparis::ColumnCount] = {
    {"Resim", 50},         {"Stok Kodu", 100},
    {"Stok Adı", 250},     {"Marka", 80},
    {"ORJİNAL KODU", 100}, {"Min Sip", 54},
    {"Koli Adet", 60},     {"Alım /Sepet", 75},
    {"Stok Durum", 80},    {"Durum 1", 80},
    {"Durum 2", 80},       {"Bakiye", 50},
    {"Bakiye 1", 50},      {"Bakiye 2", 50},
    {"Net Maliyet", 100},  {"KDV'li Net Maliyet", 113},
    {"Miktar", 61},        {"", 73}};

// Turkish grouping with no decimals, so 1234.6 is shown as "1.235".
QString quantityText(double value) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 0);
}

// Cells can be selected but not edited.
QTableWidgetItem* cell(const QString& text = {}, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// A null pixmap leaves the cell without a picture, but the tooltip is still set.
QTableWidgetItem* iconCell(const QPixmap& icon, const QString& hint) {
    QTableWidgetItem* item = cell();
    if (!icon.isNull())
        item->setData(Qt::DecorationRole, icon);
    item->setToolTip(hint);
    return item;
}

} // namespace

// The grid is created without a parent. The layout added in the constructor makes the dialog its
// parent.
TfrmMuadilSiparis::TfrmMuadilSiparis(MuadilSiparisContext context, const QString& muadilId, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_context(std::move(context))
    , m_muadilId(muadilId)
    , m_grid(new QTableWidget(0, ColumnCount))
    , m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("frmMuadilSiparis"));
    setWindowTitle(QStringLiteral("Muadil"));
    setModal(true);
    resize(1236, 394);

    m_grid->setObjectName(QStringLiteral("grdMuadil"));
    QStringList headers;
    for (const ColumnLook& look : kColumns)
        headers << QString::fromUtf8(look.header);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColumnWidth(c, kColumns[c].width);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // The name takes what the other columns leave, so that the quantity and "Ekle" stay in sight.
    m_grid->horizontalHeader()->setSectionResizeMode(StokAdi, QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmMuadilSiparis::cellDoubleClicked);

    QAction* hareket = m_menu->addAction(QStringLiteral("Stok Hareket"));
    hareket->setObjectName(QStringLiteral("mnStokHareket"));
    QAction* cariHareket = m_menu->addAction(QStringLiteral("Cari Bazda Stok Hareket"));
    cariHareket->setObjectName(QStringLiteral("mnCariStokHareket"));
    // Only the general movement item can be hidden. The customer-based one is always visible.
    hareket->setVisible(m_context.stokHareketVisible);
    for (QAction* action : {hareket, cariHareket}) {
        const bool customerOnly = action == cariHareket;
        // With no callback in the context, both menu items are disabled.
        action->setEnabled(bool(m_context.showStockMovements));
        connect(action, &QAction::triggered, this, [this, customerOnly] {
            const int row = m_grid->currentRow();
            // The callback is checked again, and nothing happens when no row is current.
            if (row >= 0 && m_context.showStockMovements)
                m_context.showStockMovements(text(row, StokKodu), text(row, StokAdi), customerOnly);
        });
    }
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // An empty grid shows no menu.
        if (m_grid->rowCount() > 0)
            m_menu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid);
    // Column visibility and captions are set before any rows are loaded.
    applyColumns();
}

void TfrmMuadilSiparis::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads once, on the first show the program itself causes. Shows caused by the window system
    // do not reload the items.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMuadilSiparis::applyColumns() {
    const EquivalentColumns& columns = m_context.columns;
    // The three state columns and the three balance columns sit next to each other from StokDurum
    // and Bakiye, so they are indexed by offset. The balance captions come from the context.
    for (int i = 0; i < 3; ++i) {
        m_grid->setColumnHidden(StokDurum + i, !columns.stokDurum[size_t(i)]);
        m_grid->setColumnHidden(Bakiye + i, !columns.bakiye[size_t(i)]);
        m_grid->horizontalHeaderItem(Bakiye + i)->setText(columns.bakiyeCaption[size_t(i)]);
    }
    m_grid->setColumnHidden(KoliAdet, !columns.koliAdet);
}

void TfrmMuadilSiparis::FormShow() {
    // Setting the flag here means that calling FormShow directly also stops the automatic load on
    // the first show.
    m_shown = true;
    const core::db::ResultSet rows = equivalents::items(m_context.db, *m_context.user, m_muadilId);
    // Column indices are looked up by name once, and every row uses them.
    const auto column = [&rows](const char* name) { return rows.columnIndex(QLatin1String(name)); };
    const int img = column("IMG"), kodu = column("STOK_KODU"), adi = column("STOK_ADI"),
              marka = column("MARKA"), uretici = column("URETICI_KODU"), min = column("br1_payda"),
              koli = column("br2_payda"), icon = column("STOKICON"), net = column("NETMALIYET"),
              kdvNet = column("KDVNETMALIYET");
    const int durum[3] = {column("STOK_DURUM"), column("STOK_DURUM1"), column("STOK_DURUM2")};
    const int bakiye[3] = {column("STOK_BAKIYE"), column("STOK_BAKIYE1"), column("STOK_BAKIYE2")};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    // Drawing is paused while the rows are rebuilt and turned back on at the end.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(0);
    // Rebuilt with the rows, so that m_minimums[r] stays the minimum of grid row r.
    m_minimums.clear();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto value = [&rows, r](int c) { return rows.field(r, c); };
        m_grid->insertRow(r);
        // An IMG of "1" gets the picture icon. The 1 or 0 stored under UserRole is what
        // cellDoubleClicked checks.
        const bool resim = value(img).asString() == QLatin1String("1");
        QTableWidgetItem* picture =
            iconCell(resim ? catalog::stockIcon(QStringLiteral("resim_var")) : QPixmap(), {});
        picture->setData(Qt::UserRole, resim ? 1 : 0);
        m_grid->setItem(r, Resim, picture);
        m_grid->setItem(r, StokKodu, cell(value(kodu).asString()));
        m_grid->setItem(r, StokAdi, cell(value(adi).asString()));
        m_grid->setItem(r, Marka, cell(value(marka).asString()));
        m_grid->setItem(r, OrjinalKodu, cell(value(uretici).asString()));
        // The minimum is kept as a float for the multiple check. The grid shows its integer value.
        m_minimums << value(min).asFloat();
        m_grid->setItem(r, MinSip, cell(quantityText(value(min).asInteger()), right));
        m_grid->setItem(r, KoliAdet, cell(quantityText(value(koli).asFloat()), right));
        const QString code = value(icon).asString();
        m_grid->setItem(r, AlimSepet,
                        catalog::isPurchaseCode(code)
                            ? iconCell(catalog::purchaseCodeIcon(code), catalog::purchaseCodeHint(code, {}))
                            : cell());
        for (int i = 0; i < 3; ++i) {
            // A state text with no known entry gives an empty cell.
            const catalog::StockState* state = catalog::stockState(value(durum[i]).asString());
            m_grid->setItem(r, StokDurum + i,
                            state ? iconCell(catalog::stockIcon(QLatin1String(state->icon)),
                                             QString::fromUtf8(state->hint))
                                  : cell());
            const double balance = value(bakiye[i]).asFloat();
            QTableWidgetItem* item = cell(quantityText(balance), right);
            // The colours depend on the balance value, with the second argument false.
            const catalog::CellColours colours = catalog::balanceColours(balance, false);
            item->setBackground(colours.background);
            item->setForeground(colours.text);
            m_grid->setItem(r, Bakiye + i, item);
        }
        m_grid->setItem(r, NetMaliyet, cell(catalog::priceText(value(net).asFloat()), right));
        m_grid->setItem(r, KdvNetMaliyet, cell(catalog::priceText(value(kdvNet).asFloat()), right));

        auto* quantity = new QSpinBox;
        quantity->setObjectName(QStringLiteral("edtMiktar"));
        quantity->setRange(0, 999999);
        quantity->setAlignment(Qt::AlignRight);
        m_grid->setCellWidget(r, Miktar, quantity);
        auto* ekle = new QPushButton(QStringLiteral("Ekle"));
        ekle->setObjectName(QStringLiteral("btnEkle"));
        // The button finds its row at click time by comparing cell widgets, and does not use the r
        // of the loop that built it.
        connect(ekle, &QPushButton::clicked, this, [this, ekle] {
            for (int row = 0; row < m_grid->rowCount(); ++row)
                if (m_grid->cellWidget(row, Ekle) == ekle) {
                    btnEkleClick(row);
                    return;
                }
        });
        m_grid->setCellWidget(r, Ekle, ekle);
    }
    m_grid->setUpdatesEnabled(true);
}

QString TfrmMuadilSiparis::text(int row, Column column) const {
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text() : QString();
}

void TfrmMuadilSiparis::focusQuantity(int row) {
    m_grid->setCurrentCell(row, Miktar);
    if (QWidget* editor = m_grid->cellWidget(row, Miktar))
        editor->setFocus();
}

bool TfrmMuadilSiparis::btnEkleClick(int row) {
    auto* quantityBox = qobject_cast<QSpinBox*>(m_grid->cellWidget(row, Miktar));
    // Refuses a row with no quantity box or with no stored minimum.
    if (!quantityBox || row >= m_minimums.size())
        return false;
    const double quantity = quantityBox->value();
    switch (equivalents::check(quantity, m_minimums.at(row))) {
    // A quantity that is not a multiple of the minimum moves focus to the quantity box and shows a
    // message.
    case equivalents::Refusal::NotMultipleOfMinimum:
        focusQuantity(row);
        core::ShowMessageDialog(QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda"),
                                core::MessageAttention);
        return false;
    // No quantity only moves focus to the box, with no message.
    case equivalents::Refusal::NoQuantity:
        focusQuantity(row);
        return false;
    case equivalents::Refusal::None:
        break;
    }
    // The dialog closes as accepted only after the item has been added.
    equivalents::add(m_context.db, *m_context.user, text(row, StokKodu), quantity);
    m_written = true;
    accept();
    return true;
}

void TfrmMuadilSiparis::cellDoubleClicked(int row, int column) {
    if (column != Resim || !m_context.showPicture)
        return;
    // Only rows marked as having a picture open the picture view.
    if (m_grid->item(row, Resim)->data(Qt::UserRole).toInt() == 1)
        m_context.showPicture(text(row, StokKodu), text(row, StokAdi));
}

} // namespace orders::ui
