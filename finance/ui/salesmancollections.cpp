/*
 * Three report tabs for a salesman built on one base, SalesmanListTab, which lays out the range
 * boxes, a "Getir" button, a grid and a total label. Each subclass constructor makes its two range
 * boxes and calls build with its grid columns, and then works with the members that build creates.
 * "Getir" calls the tab's own btnGetirClick, which loads only when the page services allow it,
 * fills the model from CollectionReports for the chosen range and updates the total. The
 * collection list also opens a collection form through a hook, for the current customer or for a
 * double-clicked row.
 */
#include "salesmancollections.h"

#include "core/db/resultmodel.h"
#include "core/displayformat.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"
#include "finance/collections.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

using core::db::GridColumn;

namespace {

// Date boxes start on today and open a calendar.
QDateEdit* dayBox(QWidget* parent, const QString& name) {
    auto* box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    return box;
}

// Items carry their 1-based month number as data; month is 1-based too, so 12 selects index 11.
QComboBox* monthBox(QWidget* parent, const QString& name, int month) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int i = 0; i < monthNames().size(); ++i)
        box->addItem(monthNames()[i], i + 1);
    box->setCurrentIndex(month - 1);
    return box;
}

// Money format for amount columns.
const QString kAmount = QStringLiteral(",0.00;-,0.00");

} // namespace

// Only names the tab; build must run before the grid, model, total label or button row is used.
SalesmanListTab::SalesmanListTab(login::PageServices services, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    setObjectName(name);
}

// Lays out the range boxes with captions by position; a third box would get an empty caption. The
// stretch goes in last, so a button inserted at count() - 1 lands just before it.
void SalesmanListTab::build(const QList<QWidget*>& rangeBoxes, const QList<GridColumn>& columns) {
    auto* layout = new QVBoxLayout(this);
    m_buttons = new QHBoxLayout;
    const QStringList captions{QStringLiteral("Başlangıç"), QStringLiteral("Bitiş")};
    for (int i = 0; i < rangeBoxes.size(); ++i) {
        m_buttons->addWidget(new QLabel(captions.value(i), this));
        m_buttons->addWidget(rangeBoxes[i]);
    }
    auto* getir = new QPushButton(QStringLiteral("Getir"), this);
    getir->setObjectName(QStringLiteral("btnGetir"));
    // The button calls btnGetirClick through this tab when clicked.
    connect(getir, &QPushButton::clicked, this, [this] { btnGetirClick(); });
    m_buttons->addWidget(getir);
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
    m_model = new core::db::ResultModel(columns, this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, columns);
    layout->addWidget(m_grid, 1);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblToplam"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_total);
}

// Sums one field over all model rows, reading each as a double; an empty model gives 0. With a
// count caption the text becomes that caption, the row count, four spaces, then the total.
void SalesmanListTab::showTotal(const QString& field, const QString& countCaption) {
    double sum = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        sum += m_model->value(row, field).toDouble();
    QString text = QStringLiteral("Toplam: ") + core::formatNumber(sum, QStringLiteral("#,###.##"));
    if (!countCaption.isEmpty())
        text = countCaption + QString::number(m_model->rowCount()) + QStringLiteral("    ") + text;
    m_total->setText(text);
}

TabTahsilatListesi::TabTahsilatListesi(login::PageServices services, OpenForm openForm, QWidget* parent)
    : SalesmanListTab(std::move(services), QStringLiteral("tabTahsilatListesi"), parent)
    , m_openForm(std::move(openForm)) {
    m_bas = dayBox(this, QStringLiteral("edtBaslangic"));
    m_bit = dayBox(this, QStringLiteral("edtBitis"));
    // The amount column gets the money format; the others show as read.
    build({m_bas, m_bit}, {{QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 90},
                           {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
                           {QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 100},
                           {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 260},
                           {QStringLiteral("IL"), QStringLiteral("İl"), 100},
                           {QStringLiteral("ILCE"), QStringLiteral("İlçe"), 100},
                           {QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat Miktarı"), 110, kAmount}});
    m_grid->setObjectName(QStringLiteral("grdUListesi"));
    auto* save = new QPushButton(QStringLiteral("Tahsilat Kaydet"), this);
    save->setObjectName(QStringLiteral("btnTahsilatKayit"));
    // count() - 1 is the stretch's index, so the button goes between "Getir" and the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, save);
    connect(save, &QPushButton::clicked, this, &TabTahsilatListesi::btnTahsilatKayitClick);
    connect(m_grid, &QTableView::doubleClicked, this, &TabTahsilatListesi::grdUListesiViewDblClick);
    auto* excel = new QAction(QStringLiteral("Excel'e Aktar"), m_grid);
    excel->setObjectName(QStringLiteral("mnExcel"));
    connect(excel, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
    m_grid->addAction(excel);
    // The grid's right-click menu lists the actions added to it, here only the Excel export.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Shows a zero count and total before anything is loaded.
    showTotal(QStringLiteral("TAHSILAT"), QStringLiteral("Kayıt: "));
}

void TabTahsilatListesi::btnGetirClick() {
    // No reload, and the grid keeps its rows, when the services do not allow loading.
    if (!m_services.mayLoad())
        return;
    m_model->setResult(
        CollectionReports(m_services.db(), *m_services.user).visitList(m_bas->date(), m_bit->date()));
    showTotal(QStringLiteral("TAHSILAT"), QStringLiteral("Kayıt: "));
}

void TabTahsilatListesi::btnTahsilatKayitClick() {
    const login::TProgramUser& user = *m_services.user;
    // Opens the form for the selected customer with today's date; nothing happens when no customer
    // is selected or no hook is set.
    if (m_openForm && !user.CariKodu.isEmpty())
        m_openForm(user.CariKodu, user.Cariisim, QDate::currentDate());
}

void TabTahsilatListesi::grdUListesiViewDblClick() {
    const int row = m_grid->currentIndex().row();
    // No current row gives -1 and nothing opens.
    if (row < 0 || !m_openForm)
        return;
    m_openForm(m_model->value(row, QStringLiteral("CARI_KOD")).toString(),
               m_model->value(row, QStringLiteral("CARI_ISIM")).toString(),
               m_model->value(row, QStringLiteral("TARIH")).toDate());
    // The list is loaded again for the current range after the hook returns.
    btnGetirClick();
}

TabTahsilatAnalizi::TabTahsilatAnalizi(login::PageServices services, QWidget* parent)
    : SalesmanListTab(std::move(services), QStringLiteral("tabTahsilatAnalizi"), parent) {
    // The range starts as January to December.
    m_bas = monthBox(this, QStringLiteral("cmbBaslangic"), 1);
    m_bit = monthBox(this, QStringLiteral("cmbBitis"), 12);
    build({m_bas, m_bit},
          {{QStringLiteral("ISLEM"), QStringLiteral("Tahsilat ve İadenin Toplam satışa Oranı"), 300},
           {QStringLiteral("MIKTAR"), QStringLiteral("Yüzde"), 100, kAmount}});
    m_grid->setObjectName(QStringLiteral("grdOdemeAnalizi"));
    // The total label stays hidden: these rows are percentages.
    m_total->hide();
}

void TabTahsilatAnalizi::btnGetirClick() {
    if (!m_services.mayLoad())
        return;
    const core::db::ResultSet rows =
        CollectionReports(m_services.db(), *m_services.user)
            .paymentAnalysis(m_bas->currentData().toInt(), m_bit->currentData().toInt());
    // The codes shown through their captions.
    core::db::ResultSet shown;
    shown.setColumns({QStringLiteral("ISLEM"), QStringLiteral("MIKTAR")});
    for (int row = 0; row < rows.rowCount(); ++row)
        shown.appendRow({analysisCaption(rows.field(row, 0).asString()), rows.field(row, 1).asFloat()});
    m_model->setResult(std::move(shown));
}

TabSanalPosRaporu::TabSanalPosRaporu(login::PageServices services, QWidget* parent)
    : SalesmanListTab(std::move(services), QStringLiteral("tabSanalPosRaporu"), parent) {
    m_bas = dayBox(this, QStringLiteral("edtBaslangic"));
    m_bit = dayBox(this, QStringLiteral("edtBitis"));
    build({m_bas, m_bit},
          {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kod"), 100},
           {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 300},
           {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer"), 100},
           {QStringLiteral("ISLEMTARIHI"), QStringLiteral("Tarih"), 140},
           {QStringLiteral("BANKAADI"), QStringLiteral("Banka"), 120},
           {QStringLiteral("TAKSITSAYISI"), QStringLiteral("Taksit"), 40},
           {QStringLiteral("KARTUZERINDEKIISIM"), QStringLiteral("Kart Sahibi"), 100},
           {QStringLiteral("IS3D"), QStringLiteral("3D"), 40},
           {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 80, QStringLiteral(",0.00 TL;-,0.00 TL")}});
    m_grid->setObjectName(QStringLiteral("grdSanalPos"));
    // Without a count caption the label shows only "Toplam: " and the sum.
    showTotal(QStringLiteral("TUTAR"));
}

void TabSanalPosRaporu::btnGetirClick() {
    if (!m_services.mayLoad())
        return;
    m_model->setResult(
        CollectionReports(m_services.db(), *m_services.user).cardPayments(m_bas->date(), m_bit->date()));
    showTotal(QStringLiteral("TUTAR"));
}

} // namespace finance::ui
