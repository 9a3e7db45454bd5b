/*
 * A read-only dialog listing the basket lines that hold one stock item. The constructor binds the
 * grid to the member model once, so each later load replaces the model's result and the grid shows
 * the new rows without further setup.
 */
#include "urunsepetlistesi.h"

#include "core/ui/readonlygrid.h"
#include "orders/basket.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// Each entry gives the field name, header text and width; only MIKTAR carries a fourth element,
// its display format.
QList<core::db::GridColumn> columns() {
    return {{QStringLiteral("KAYIT_ZAMANI"), QStringLiteral("Tarih"), 130},
            {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110},
            {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 240},
            {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 220},
            {QStringLiteral("MIKTAR"), QStringLiteral("Miktarı"), 70, QStringLiteral(",0.;-,0.")},
            {QStringLiteral("TERMINAL_NO"), QStringLiteral("Terminal No"), 80},
            {QStringLiteral("KAYIT_ID"), QStringLiteral("Kaydeden"), 100},
            {QStringLiteral("PLASIYERMI"), QStringLiteral("Plasiyermi"), 70},
            {QStringLiteral("SP_NOT"), QStringLiteral("Not"), 160}};
}

} // namespace

TfrmUrunSepetListesi::TfrmUrunSepetListesi(QWidget* parent)
    : QDialog(parent)
    , m_model(columns())
    , m_grid(new QTableView) {
    setObjectName(QStringLiteral("frmUrunSepetListesi"));
    setWindowTitle(QStringLiteral("Stok SepetListesi"));
    auto* layout = new QVBoxLayout(this);
    m_grid->setObjectName(QStringLiteral("grdUrunSepet"));
    // The model is a member, so it lives as long as the view; it is set before setUpReadOnlyGrid,
    // which receives the same column list.
    m_grid->setModel(&m_model);
    core::ui::GridLook look;
    look.rowIndicator = false;
    look.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(m_grid, m_model.columns(), look);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"));
    ok->setObjectName(QStringLiteral("btnTamam"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(1000, 420);
}

void TfrmUrunSepetListesi::load(const QSqlDatabase& db, const QString& stokKodu) {
    // Replaces any rows of an earlier item; showing the window is left to the caller.
    m_model.setResult(basketsHoldingItem(db, stokKodu));
}

} // namespace orders::ui
