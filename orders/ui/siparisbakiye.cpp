/*
 * Builds the server-backed list pages of the order and support screens and the dialogs opened from
 * them. ServerListPage pairs a Yenile bar and a read-only grid over a ResultModel with a loader
 * that it calls with the page services; the salesman, follow-list and open-transaction pages are
 * instances with fixed columns. SiparisBakiyePage reads the customer's order balances for a date
 * range and opens TfrmSiparisBakiyeIslem, where each row gets a cancel or ship action and a note
 * before all rows are saved together. TfrmBakiyeListesi shows a result that has already been read,
 * with totals of chosen fields. Server errors go through one helper that shows the message and
 * reports failure.
 */
#include "siparisbakiye.h"

#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"
#include "orders/basket.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

using core::db::GridColumn;

namespace {

// Display formats handed to GridColumn: kQuantity goes on count columns and kAmount on money
// columns.
const QString kQuantity = QStringLiteral(",0.;-,0.");
const QString kAmount = QStringLiteral(",0.00;-,0.00");

// Turkish number formatting, so 1234.5 shown with 'f' and 2 decimals reads "1.234,50".
QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

// Shows a server error; returns whether the work ran.
template <class F> bool shown(F&& work) {
    // Only core::db::DbError is caught; any other exception passes on to the caller.
    try {
        work();
        return true;
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return false;
    }
}

// Gives a grid a right-click menu with "Excel'e Aktar" and returns it so callers can add their own
// actions. The menu is a child of the grid, so it is destroyed with the grid.
QMenu* contextMenu(QTableView* grid) {
    auto* menu = new QMenu(grid);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // customContextMenuRequested reports the point in viewport coordinates, hence the mapping from
    // the viewport to the screen.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    QObject::connect(menu->addAction(QStringLiteral("Excel'e Aktar")), &QAction::triggered, grid,
                     [grid] { core::ui::SaveToExcel(grid); });
    return menu;
}

} // namespace

// The loader is kept and called with the stored services on every read, so the field names given
// here must match the columns it returns.
ServerListPage::ServerListPage(login::PageServices services, const QString& name, QList<GridColumn> columns,
                               Loader loader, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_loader(std::move(loader)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    m_bar = new QHBoxLayout;
    auto* yenile = new QPushButton(QStringLiteral("Yenile"));
    yenile->setObjectName(QStringLiteral("btnYenile"));
    yenile->setMinimumWidth(96);
    connect(yenile, &QPushButton::clicked, this, [this] { btnYenileClick(); });
    m_bar->addWidget(yenile);
    m_bar->addStretch();
    layout->addLayout(m_bar);
    m_model = new core::db::ResultModel(std::move(columns), this);
    m_grid = new QTableView(this);
    // The grid name swaps the first three characters of the page name for "grd", e.g.
    // "tabTakipEdilecekStok" becomes "grdTakipEdilecekStok".
    m_grid->setObjectName(QStringLiteral("grd") + name.mid(3));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    m_menu = contextMenu(m_grid);
    layout->addWidget(m_grid, 1);
}

// Inserting at count() - 1 puts the button before the trailing stretch: with [Yenile, stretch] the
// new button lands at position 1, so all buttons stay packed to the left.
void ServerListPage::addButton(QPushButton* button) {
    m_bar->insertWidget(m_bar->count() - 1, button);
}

bool ServerListPage::btnYenileClick() {
    if (!m_services.mayLoad())
        return false;
    // m_loaded takes the outcome, so a failed read marks the page unloaded and the next show tries
    // again; without permission to load, the flag is untouched.
    return m_loaded = shown([this] { m_model->setResult(m_loader(m_services)); });
}

void ServerListPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Pages set to reload on show read again on every show; the others read only until one read
    // succeeds.
    if (!m_loaded || m_reloadOnShow)
        btnYenileClick();
}

ServerListPage* salesmanBalancesPage(const login::PageServices& services) {
    return new ServerListPage(services, QStringLiteral("tabPlsMusteriSiparisBakiye"),
                              {{QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80},
                               {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200},
                               {QStringLiteral("IL"), QStringLiteral("İl"), 80},
                               {QStringLiteral("ILCE"), QStringLiteral("İlçe"), 80},
                               {QStringLiteral("fisno"), QStringLiteral("Siparis No"), 120},
                               {QStringLiteral("tarih"), QStringLiteral("Tarih"), 80},
                               {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110},
                               {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200},
                               {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100},
                               {QStringLiteral("MARKA"), QStringLiteral("Marka"), 80},
                               {QStringLiteral("STOK_BAKIYE"), QStringLiteral("Stok Bakiye"), 70, kQuantity},
                               {QStringLiteral("miktar"), QStringLiteral("Sipariş Miktarı"), 70, kQuantity},
                               {QStringLiteral("TESLIMMIK"), QStringLiteral("Sevk Edilen"), 70, kQuantity},
                               {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 70, kQuantity},
                               {QStringLiteral("kalantutar"), QStringLiteral("Kalan Tutar"), 90, kAmount}},
                              [](const login::PageServices& s) { return salesmanBalances(s.db(), *s.user); });
}

ServerListPage* salesmanFollowListPage(const login::PageServices& services) {
    return new ServerListPage(
        services, QStringLiteral("tabTakipListesiKontrol"),
        {{QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 90},
         {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 200},
         {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110},
         {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 200},
         {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100},
         {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80},
         {QStringLiteral("KAYIT_ZAMANI"), QStringLiteral("Kayıt Zamanı"), 120},
         {QStringLiteral("MARKA"), QStringLiteral("Marka"), 80},
         {QStringLiteral("STOK_BAKIYE"), QStringLiteral("Stok Bakiye"), 70, kQuantity},
         {QStringLiteral("LISTE_FIYATI"), QStringLiteral("Liste Fiyatı"), 80, kAmount},
         {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 60, kQuantity}},
        [](const login::PageServices& s) { return salesmanFollowList(s.db(), *s.user); });
}

ServerListPage* customerFollowListPage(const login::PageServices& services,
                                       std::function<void(const QString&)> siparisEkle) {
    auto* page = new ServerListPage(
        services, QStringLiteral("tabTakipEdilecekStok"),
        {{QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 162},
         {QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 601},
         {QStringLiteral("MARKA"), QStringLiteral("Marka"), 100},
         {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 150},
         {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 80, kAmount}},
        [](const login::PageServices& s) { return customerFollowList(s.db(), s.user->CariKodu); });
    // The customer's follow list is read on every show, so items added elsewhere appear without
    // pressing Yenile.
    page->setReloadOnShow(true);
    QObject::connect(
        page->grid(), &QTableView::doubleClicked, page, [page, siparisEkle](const QModelIndex& index) {
            // The stock code comes from the clicked row, not the current one; without a
            // siparisEkle callback the double-click does nothing.
            if (siparisEkle && index.isValid())
                siparisEkle(page->model().value(index.row(), QStringLiteral("stok_kodu")).toString());
        });
    return page;
}

// --- the order page's balances ---

// The "Bakiye" column of the list, hidden unless the column settings show balances.
constexpr int kBakiyeColumn = 8;
// Index of the "muadil" field in the model columns below, counting from 0 with Marka at 5; both
// constants must follow that list if columns are added or moved.
constexpr int kMuadilColumn = 6;

SiparisBakiyePage::SiparisBakiyePage(BalanceContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("tabSiparisBakiye"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Adds a caption and a calendar date editor to the bar and returns the editor, so each editor
    // follows its caption, ahead of the buttons.
    auto date = [bar](const QString& caption, const QString& name, const QDate& value) {
        bar->addWidget(new QLabel(caption));
        auto* edit = new QDateEdit(value);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        bar->addWidget(edit);
        return edit;
    };
    const QDate today = QDate::currentDate();
    // The range starts from balancePeriodStart and balancePeriodEnd of today; every Getir reads
    // the dates again from the editors.
    m_ilk =
        date(QStringLiteral("Başlangıç Tarihi"), QStringLiteral("dtpIlkTarih"), balancePeriodStart(today));
    m_son = date(QStringLiteral("Bitiş Tarihi"), QStringLiteral("dtpSonTarih"), balancePeriodEnd(today));
    auto* getir = new QPushButton(QStringLiteral("Getir"));
    getir->setObjectName(QStringLiteral("btnSiparisGetir"));
    connect(getir, &QPushButton::clicked, this, [this] { btnSiparisGetirClick(); });
    bar->addWidget(getir);
    m_btnIslem = new QPushButton(QStringLiteral("Sipariş İşlemleri"));
    m_btnIslem->setObjectName(QStringLiteral("btnSiparisIslem"));
    connect(m_btnIslem, &QPushButton::clicked, this, &SiparisBakiyePage::btnSiparisIslemClick);
    bar->addWidget(m_btnIslem);
    bar->addStretch();
    layout->addLayout(bar);

    m_model = new core::db::ResultModel(
        {{QStringLiteral("FISNO"), QStringLiteral("Sipariş No"), 120},
         {QStringLiteral("sthar_tarih"), QStringLiteral("Tarihi"), 120},
         {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110},
         {QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 220},
         {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100},
         {QStringLiteral("MARKA"), QStringLiteral("Marka"), 80},
         {QStringLiteral("muadil"), QStringLiteral("Muadil"), 50, kQuantity},
         {QStringLiteral("STOK_DURUM"), QStringLiteral("Stok Durumu"), 70},
         {QStringLiteral("STOK_BAKIYE"), QStringLiteral("Bakiye"), 60, kQuantity, Qt::AlignRight, false},
         {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 70, kQuantity},
         {QStringLiteral("TESLIMMIK"), QStringLiteral("Gönderilen Miktar"), 70, kQuantity},
         {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 70, kQuantity}},
        this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdSiparisBakiye"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    QMenu* menu = contextMenu(m_grid);
    QAction* takip = menu->addAction(QStringLiteral("Takip Listesine Ekle"));
    takip->setObjectName(QStringLiteral("akipListesineEkle2"));
    // Disabled when no follow-list handler is set; the trigger still checks the handler and the
    // current row, since the menu can open on a grid with no current row.
    takip->setEnabled(bool(m_context.addToFollowList));
    connect(takip, &QAction::triggered, this, [this] {
        if (m_context.addToFollowList && m_grid->currentIndex().isValid())
            m_context.addToFollowList(focusedText(QStringLiteral("stok_kodu")),
                                      focusedText(QStringLiteral("stok_Adi")));
    });
    connect(menu->addAction(QStringLiteral("Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)")),
            &QAction::triggered, this, [this] {
                if (!m_grid->currentIndex().isValid() || !m_context.user)
                    return;
                // Reads the stock code, the order number and the remaining quantity (KALANMIK)
                // from the current row.
                const SiparisBakiyesi bakiye{
                    focusedText(QStringLiteral("stok_kodu")), focusedText(QStringLiteral("FISNO")),
                    m_model->value(m_grid->currentIndex().row(), QStringLiteral("KALANMIK")).toDouble()};
                bool added = false;
                // basketChanged runs only when the call raised no server error and
                // SiparisBakiyeSepeteEkle reported a line added; a refusal without an error stays
                // silent.
                if (shown([&] {
                        added = SiparisBakiyeSepeteEkle(m_context.db(), m_context.user->CariKodu, bakiye,
                                                        WriterValues::of(*m_context.user));
                    }) &&
                    added && m_context.basketChanged)
                    m_context.basketChanged();
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        // Only a double-click on the Muadil cell of a row with a positive equivalent count opens
        // the equivalents; muadil_kod is not a grid column but is read from the loaded row.
        if (index.column() == kMuadilColumn && m_context.showEquivalents &&
            m_model->value(row, QStringLiteral("muadil")).toInt() > 0)
            m_context.showEquivalents(m_model->value(row, QStringLiteral("muadil_kod")).toString());
    });
    layout->addWidget(m_grid, 1);
}

QString SiparisBakiyePage::focusedText(const QString& field) const {
    // Reads from the current row; callers check the current index first, since an invalid index
    // gives row -1.
    return m_model->value(m_grid->currentIndex().row(), field).toString();
}

void SiparisBakiyePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Evaluated again on each show so the button follows the logged-in user; only salesmen see
    // "Sipariş İşlemleri".
    m_btnIslem->setVisible(m_context.user && m_context.user->isSalesman());
    // Each show reads the list again with the dates currently in the editors, replacing the rows
    // loaded before.
    btnSiparisGetirClick();
}

bool SiparisBakiyePage::btnSiparisGetirClick() {
    // Without a user nothing is read; after a server error the grid keeps its previous rows.
    if (!m_context.mayLoad() || !m_context.user)
        return false;
    return shown([this] {
        m_model->setResult(
            customerBalances(m_context.db(), m_context.user->CariKodu, m_ilk->date(), m_son->date()));
    });
}

void SiparisBakiyePage::btnSiparisIslemClick() {
    // With no rows loaded, no dialog opens.
    if (m_model->rowCount() == 0)
        return;
    // The dialog gets every loaded row and shows its Bakiye column exactly when the page's Bakiye
    // column is visible; exec keeps it modal, and it is destroyed on return.
    TfrmSiparisBakiyeIslem dialog(m_context, transactionRows(m_model->result()),
                                  !m_grid->isColumnHidden(kBakiyeColumn), this);
    dialog.exec();
}

// --- the balance transaction dialog ---

namespace {
// Column positions of the dialog's grid; their order must match the twelve header labels and the
// widths list in the constructor.
enum Column {
    Tarih,
    SiparisNo,
    StokKodu,
    StokAdi,
    UreticiKodu,
    Marka,
    Durumu,
    Bakiye,
    Kalan,
    Islem,
    NetTutar,
    Aciklama
};
}

// Qt::Tool makes it a tool window. The rows are kept as they were read, and only the action and
// the note are taken from the grid when the amount is updated or the rows are saved.
TfrmSiparisBakiyeIslem::TfrmSiparisBakiyeIslem(login::PageServices services,
                                               QList<BalanceTransactionRow> rows, bool showBalance,
                                               QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_services(std::move(services))
    , m_rows(std::move(rows)) {
    setObjectName(QStringLiteral("frmSiparisBakiyeIslem"));
    setWindowTitle(QStringLiteral("Sipariş Bakiye İşlemleri"));
    resize(1260, 480);
    auto* layout = new QVBoxLayout(this);
    m_lblTutar = new QLabel;
    m_lblTutar->setObjectName(QStringLiteral("lblSecilenTutar"));
    m_lblTutar->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(m_lblTutar);

    m_grid = new QTableWidget(int(m_rows.size()), 12, this);
    m_grid->setObjectName(QStringLiteral("grdIslem"));
    m_grid->setHorizontalHeaderLabels({"Tarih", "Sipariş No", "Stok Kodu", "Stok Adı", "Üretici Kodu",
                                       "Marka", "Durumu", "Bakiye", "Kalan Miktar", "İşlem", "Net Tutar",
                                       "Açıklama"});
    // Net Tutar stays hidden, but its value stays in m_rows and so in every copy that currentRows
    // returns.
    m_grid->setColumnHidden(Bakiye, !showBalance);
    m_grid->setColumnHidden(NetTutar, true);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    const QList<int> widths{80, 120, 110, 220, 100, 80, 60, 60, 85, 90, 80, 220};
    for (int c = 0; c < widths.size(); ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QLocale tr = turkish();
    // One grid row per transaction row; quantities are shown without decimals and the net amount
    // with two, in Turkish formatting.
    for (int r = 0; r < m_rows.size(); ++r) {
        const BalanceTransactionRow& row = m_rows[r];
        const QStringList texts{row.tarih.toString(QStringLiteral("dd.MM.yyyy")),
                                row.siparisNo,
                                row.stokKodu,
                                row.stokAdi,
                                row.ureticiKodu,
                                row.marka,
                                row.stokDurum,
                                tr.toString(row.bakiye, 'f', 0),
                                tr.toString(row.kalan, 'f', 0),
                                QString(),
                                tr.toString(row.netTutar, 'f', 2),
                                QString()};
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Only the note column is editable; the Islem entry is an empty read-only item under
            // the combo set below, so item(r, Islem) exists.
            if (c != Aciklama)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == Bakiye || c == Kalan || c == NetTutar)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
        auto* islem = new QComboBox;
        // The combo index is read back as BalanceAction by position (blank, cancel, ship), so this
        // order must keep the enum's numeric order.
        islem->addItems(
            {QString(), actionCaption(BalanceAction::Cancel), actionCaption(BalanceAction::Ship)});
        // Any change of action recalculates the selected-amount label; note edits do not.
        connect(islem, &QComboBox::currentIndexChanged, this, &TfrmSiparisBakiyeIslem::updateAmount);
        m_grid->setCellWidget(r, Islem, islem);
    }
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Notes are cut to 200 characters, so pasting 250 keeps the first 200. setText emits
        // itemChanged again, and that second pass stops because the text is then short enough.
        if (item->column() == Aciklama && item->text().size() > 200)
            item->setText(item->text().left(200));
    });
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* kaydet = new QPushButton(QStringLiteral("Kaydet"));
    kaydet->setObjectName(QStringLiteral("btnKaydet"));
    connect(kaydet, &QPushButton::clicked, this, [this] { btnKaydetClick(); });
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(kaydet);
    buttons->addWidget(iptal);
    layout->addLayout(buttons);
    // Sets the label once before any combo changes.
    updateAmount();
}

void TfrmSiparisBakiyeIslem::setRow(int row, BalanceAction action, const QString& note) {
    // The combo index is set straight from the action's value, which also triggers updateAmount
    // through the signal.
    static_cast<QComboBox*>(m_grid->cellWidget(row, Islem))->setCurrentIndex(int(action));
    m_grid->item(row, Aciklama)->setText(note);
}

QList<BalanceTransactionRow> TfrmSiparisBakiyeIslem::currentRows() const {
    // Starts from the rows given at construction and overlays each row's chosen action and note,
    // so the grid is the only source of edits.
    QList<BalanceTransactionRow> rows = m_rows;
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].islem = BalanceAction(static_cast<QComboBox*>(m_grid->cellWidget(r, Islem))->currentIndex());
        rows[r].aciklama = m_grid->item(r, Aciklama)->text();
    }
    return rows;
}

void TfrmSiparisBakiyeIslem::updateAmount() {
    m_lblTutar->setText(selectedAmountText(currentRows()));
}

bool TfrmSiparisBakiyeIslem::btnKaydetClick() {
    const QList<BalanceTransactionRow> rows = currentRows();
    // The check runs before the question, so a refused set of rows is reported without asking and
    // the dialog stays open with its edits.
    if (const auto refusal = transactionRefusal(rows)) {
        core::ShowMessageDialog(*refusal, core::MessageAttention);
        return false;
    }
    if (!core::AskQuestion(QString::fromUtf8(msg::kIslemKaydedilecek)))
        return false;
    // The dialog closes only after the save succeeds; a server error keeps it open for another
    // try.
    if (!shown([&] { saveTransactions(m_services.db(), *m_services.user, rows); }))
        return false;
    accept();
    return true;
}

// --- the support page's open transactions ---

SiparisBakiyeIslemPage::SiparisBakiyeIslemPage(BalanceTransactionsContext context, QWidget* parent)
    : ServerListPage(
          context, QStringLiteral("tabSiparisBakiyeIslem"),
          {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kod"), 90},
           {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200},
           {QStringLiteral("islem_tarih"), QStringLiteral("Tarih"), 80},
           {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110},
           {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200},
           {QStringLiteral("siparis_no"), QStringLiteral("Sipariş No"), 120},
           {QStringLiteral("kalan_miktar"), QStringLiteral("Kalan Miktar"), 70, kQuantity},
           {QStringLiteral("islem_adi"), QStringLiteral("İşlem"), 70},
           {QStringLiteral("ACIKLAMA"), QStringLiteral("Not"), 220}},
          [](const login::PageServices& s) {
              // Copies each stored row cell by cell and appends a readable action caption as one
              // extra column. The result is filled row by row, so exactly columns.size() + 1
              // values are appended per row. The stored islem code stays in the rows for the
              // double-click handler.
              core::db::ResultSet rows = openBalanceTransactions(s.db());
              // "İptal Et"/"Sevk Et" for the stored code.
              core::db::ResultSet shown;
              QStringList columns = rows.columns();
              shown.setColumns(columns + QStringList{QStringLiteral("islem_adi")});
              const int islem = rows.columnIndex(QStringLiteral("islem"));
              for (int r = 0; r < rows.rowCount(); ++r) {
                  for (int c = 0; c < columns.size(); ++c)
                      shown.append(rows.at(r, c));
                  shown.append(actionCaption(actionOfCode(rows.at(r, islem).toString())));
              }
              return shown;
          },
          parent)
    , m_context(std::move(context)) {
    // Added through addButton, so it sits after Yenile and before the stretch.
    auto* kapat = new QPushButton(QStringLiteral("İşlemleri Kapat"));
    kapat->setObjectName(QStringLiteral("btnIslemKapat"));
    connect(kapat, &QPushButton::clicked, this, &SiparisBakiyeIslemPage::btnIslemKapatClick);
    addButton(kapat);
    // Renames the grid after the base class has named it from the page name.
    grid()->setObjectName(QStringLiteral("grdSipBakiye"));
    connect(grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            grdSipBakiyeViewDblClick(index.row());
    });
}

void SiparisBakiyeIslemPage::btnIslemKapatClick() {
    // Nothing happens on an empty list or when the user declines.
    if (model().rowCount() == 0 || !core::AskQuestion(QString::fromUtf8(msg::kIslemKapatilacak)))
        return;
    QList<int> keys;
    // Every listed row is closed, not only the selected ones, each identified by its inc_key_no.
    for (int r = 0; r < model().rowCount(); ++r)
        keys << model().value(r, QStringLiteral("inc_key_no")).toInt();
    if (!shown([&] { closeTransactions(m_context.db(), keys, m_context.user->PlasiyerKodu); }))
        return;
    core::ShowMessageDialog(QString::fromUtf8(msg::kIslemTamam), core::MessagePositive);
    // The list is read again only after success; on a server error the list keeps its rows.
    btnYenileClick();
}

void SiparisBakiyeIslemPage::grdSipBakiyeViewDblClick(int row) {
    const QString cari = model().value(row, QStringLiteral("cari_kod")).toString();
    // Reads the stored code, not the displayed caption. Cancel opens the closing screen and ship
    // opens the merge screen, each for the row's customer; an unset opener is skipped, but the
    // list is still read again.
    switch (actionOfCode(model().value(row, QStringLiteral("islem")).toString())) {
    case BalanceAction::Cancel:
        if (m_context.openClosing)
            m_context.openClosing(cari);
        break;
    case BalanceAction::Ship:
        if (m_context.openMerge)
            m_context.openMerge(cari);
        break;
    case BalanceAction::None:
        // A row without an action neither opens anything nor reads the list again.
        return;
    }
    btnYenileClick();
}

// --- the balance list dialogs ---

TfrmBakiyeListesi::TfrmBakiyeListesi(const QString& title, const QString& name, QList<GridColumn> columns,
                                     core::db::ResultSet rows, const QStringList& summed, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(title);
    resize(860, 420);
    auto* layout = new QVBoxLayout(this);
    m_model = new core::db::ResultModel(std::move(columns), this);
    m_model->setResult(std::move(rows));
    auto* grid = new QTableView(this);
    grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(grid, m_model->columns());
    layout->addWidget(grid, 1);
    QStringList sums;
    // For each summed field, totals all rows and labels the sum with that field's column header; a
    // field without a matching column gets an empty caption. For KALANMIK values 5, 3 and 2 the
    // label part reads "Kalan Miktar: 10".
    for (const QString& field : summed) {
        double total = 0;
        for (int r = 0; r < m_model->rowCount(); ++r)
            total += m_model->value(r, field).toDouble();
        QString caption;
        for (const GridColumn& column : m_model->columns())
            if (column.field == field)
                caption = column.header;
        // Totals are rounded to whole numbers, and the parts are joined with four spaces.
        sums << caption + QStringLiteral(": ") + turkish().toString(total, 'f', 0);
    }
    m_totals = new QLabel(sums.join(QStringLiteral("    ")));
    m_totals->setObjectName(QStringLiteral("lblToplam"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_totals);
    bottom->addStretch();
    auto* tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(tamam);
    layout->addLayout(bottom);
}

// The rows are read before the dialog is built. The dialog sums the order, delivered and remaining
// quantities, and it is returned unshown with parent as its owner.
TfrmBakiyeListesi* musteriSiparis(QSqlDatabase db, const QString& stokKodu, QWidget* parent) {
    return new TfrmBakiyeListesi(
        QStringLiteral("Müşteri Sipariş Bakiyeleri"), QStringLiteral("frmMusteriSiparis"),
        {{QStringLiteral("STHAR_TARIH"), QStringLiteral("Tarih"), 90},
         {QStringLiteral("FISNO"), QStringLiteral("Fiş No"), 130},
         {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110},
         {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 240},
         {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 80, kQuantity},
         {QStringLiteral("TESLIMMIK"), QStringLiteral("Teslim Miktarı"), 80, kQuantity},
         {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 80, kQuantity}},
        itemBalances(db, stokKodu),
        {QStringLiteral("STHAR_GCMIK"), QStringLiteral("TESLIMMIK"), QStringLiteral("KALANMIK")}, parent);
}

// The range from 1900 to 2050 is passed so that customerBalances returns the customer's balances
// whatever their dates.
TfrmBakiyeListesi* musteriSiparisCari(QSqlDatabase db, const QString& cariKodu, QWidget* parent) {
    return new TfrmBakiyeListesi(
        QStringLiteral("Müşteri bazında sipariş bakiyeleri"), QStringLiteral("frmMusteriSiparisCari"),
        {{QStringLiteral("sthar_tarih"), QStringLiteral("Tarihi"), 90},
         {QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110},
         {QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 260},
         {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 80, kQuantity},
         {QStringLiteral("TESLIMMIK"), QStringLiteral("Gönderilen Miktar"), 80, kQuantity},
         {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 80, kQuantity}},
        customerBalances(db, cariKodu, QDate(1900, 1, 1), QDate(2050, 12, 31)),
        {QStringLiteral("STHAR_GCMIK"), QStringLiteral("TESLIMMIK"), QStringLiteral("KALANMIK")}, parent);
}

} // namespace orders::ui
