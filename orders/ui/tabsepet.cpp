/*
 * Builds the basket page: a stock grid of basket lines, a top bar that switches between the user's
 * basket and the whole basket, and a bottom row of notes, shipment places, totals and actions.
 * actSepetOpen is the single reload path. It binds the model to the server and the customer, reads
 * lines and totals through a BasketView, restores the focused row and fills the totals. Every
 * change (tick, delete, quantity, move) ends in that reload. applySettings uses the user and the
 * program properties to choose the visible menu entries, enabled shortcuts, columns and headers.
 * TfrmSepetCariDegistirme moves the ticked lines to another customer after looking its code up.
 */
#include "tabsepet.h"

#include "catalog/lookup.h"
#include "catalog/ui/stockgridview.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "orders/basketview.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

using catalog::CellKind;
using catalog::SearchColumn;

namespace {

// Right-aligned, framed label that shows "0,00" until setTotal writes a value into it.
QLabel* amountField(const QString& name) {
    auto* field = new QLabel(QStringLiteral("0,00"));
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMinimumWidth(110);
    return field;
}

} // namespace

TabSepet::TabSepet(BasketPageContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new catalog::StockGridModel(basketGridColumns(), this)) {
    setObjectName(QStringLiteral("tabSepet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildTopBar());
    m_grid = catalog::ui::createStockGridView(QStringLiteral("grdSepetView"), m_model);
    m_grid->verticalHeader()->setMinimumWidth(24); // the row indicator
    connect(m_grid, &QTableView::doubleClicked, this, &TabSepet::gridDoubleClicked);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    // A tick change from the model is written to the server at once, and the basket is then read
    // again.
    connect(m_model, &catalog::StockGridModel::tickChanged, this, &TabSepet::saveTick);
    layout->addWidget(m_grid, 1);
    m_footer = new QLabel;
    m_footer->setObjectName(QStringLiteral("lblSepetAltBilgi"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_footer);
    layout->addWidget(buildBottom());
    // The menu must be built after m_grid, because its entries are attached to the grid. The
    // context-menu lambda reads m_menu only at popup time.
    buildMenu();
    refreshFooter();
}

QWidget* TabSepet::buildTopBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    // Starts checked with the caption "Tümünü Seç"; chkSepetOnayClick switches the caption with
    // the state.
    m_chkSepetOnay = new QCheckBox(QStringLiteral("Tümünü Seç"));
    m_chkSepetOnay->setObjectName(QStringLiteral("chkSepetOnay"));
    m_chkSepetOnay->setChecked(true);
    connect(m_chkSepetOnay, &QCheckBox::clicked, this, &TabSepet::chkSepetOnayClick);
    row->addWidget(m_chkSepetOnay);
    row->addSpacing(20);
    auto* view = new QGroupBox;
    view->setObjectName(QStringLiteral("rdoSepet"));
    auto* choices = new QHBoxLayout(view);
    choices->setContentsMargins(6, 0, 6, 0);
    m_kullanici = new QRadioButton(QStringLiteral("Kullanıcı Sepeti"));
    m_kullanici->setObjectName(QStringLiteral("rdoKullaniciSepeti"));
    m_tum = new QRadioButton(QStringLiteral("Tüm Sepet"));
    m_tum->setObjectName(QStringLiteral("rdoTumSepet"));
    m_tum->setChecked(true);
    choices->addWidget(m_kullanici);
    choices->addWidget(m_tum);
    // Only m_tum is connected. The two radio buttons share a parent and are therefore mutually
    // exclusive, so every switch in either direction toggles m_tum and causes exactly one reload.
    connect(m_tum, &QRadioButton::toggled, this, [this] { actSepetOpen(); });
    row->addWidget(view);
    row->addStretch();
    return bar;
}

QWidget* TabSepet::buildBottom() {
    auto* bottom = new QWidget;
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);

    auto* notes = new QGroupBox(QStringLiteral("Notlar"));
    auto* notesLayout = new QVBoxLayout(notes);
    m_notlar = new QPlainTextEdit;
    m_notlar->setObjectName(QStringLiteral("mmNotlar"));
    m_notlar->setMaximumHeight(90);
    notesLayout->addWidget(m_notlar);
    row->addWidget(notes, 2);

    m_sevkiyat = new QGroupBox(QStringLiteral("Sevkiyat Yeri"));
    m_sevkiyat->setObjectName(QStringLiteral("rdgSevkiyatYeri"));
    // The layout is reached later through m_sevkiyat->layout() in setShipmentPlaces. The box stays
    // hidden until that method asks for it to be shown.
    new QVBoxLayout(m_sevkiyat);
    m_places = new QButtonGroup(this);
    m_sevkiyat->hide();
    row->addWidget(m_sevkiyat);

    auto* totals = new QGroupBox(QStringLiteral("Alt Toplamlar"));
    totals->setObjectName(QStringLiteral("grpAltToplamlar"));
    auto* form = new QFormLayout(totals);
    form->setVerticalSpacing(2);
    // Registers each label in m_totals under its object name so setTotal can find it. An empty
    // caption keeps the field out of the form, which is how numSatirIsk stores a value without
    // being shown.
    const auto total = [&](const char* name, const QString& caption) {
        QLabel* field = amountField(QLatin1String(name));
        m_totals.insert(QLatin1String(name), field);
        if (!caption.isEmpty())
            form->addRow(caption, field);
        return field;
    };
    total("numBrutTutar", QStringLiteral("Brüt Tutar"));
    total("numIskonto", QStringLiteral("İskonto"));
    total("numAraToplam", QStringLiteral("Ara Toplam"));
    total("numKDV", QStringLiteral("KDV"));
    QLabel* grand = total("numGenelToplam", QStringLiteral("Genel Toplam"));
    QFont bold = grand->font();
    bold.setBold(true);
    grand->setFont(bold);
    total("numSatirIsk", {})->hide();
    row->addWidget(totals);

    m_karsilanabilir = new QGroupBox(QStringLiteral("Karşılanabilir Toplamlar"));
    m_karsilanabilir->setObjectName(QStringLiteral("grpKarsilanabilir"));
    auto* available = new QFormLayout(m_karsilanabilir);
    available->setVerticalSpacing(2);
    // These fields are filled only while the group is visible, and applySettings turns the group
    // on.
    for (const auto& [name, caption] : {std::pair{"numKrsToplam", "Toplam"}, std::pair{"numKrsKDV", "KDV"},
                                        std::pair{"numKrsGenelToplam", "Genel Toplam"}}) {
        QLabel* field = amountField(QLatin1String(name));
        m_totals.insert(QLatin1String(name), field);
        available->addRow(QString::fromUtf8(caption), field);
    }
    m_karsilanabilir->hide();
    row->addWidget(m_karsilanabilir);

    auto* work = new QGroupBox(QStringLiteral("İşlem"));
    auto* buttons = new QVBoxLayout(work);
    m_siparisGonder = new QPushButton(QStringLiteral("Sipariş Gönder"));
    m_siparisGonder->setObjectName(QStringLiteral("btnSiparisGonder"));
    m_siparisGonder->setMinimumHeight(48);
    QFont big = m_siparisGonder->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_siparisGonder->setFont(big);
    // The button is enabled only when placeOrder is set; setPlaceOrder re-evaluates this later.
    m_siparisGonder->setEnabled(bool(m_context.placeOrder));
    connect(m_siparisGonder, &QPushButton::clicked, this, [this] {
        if (m_context.placeOrder)
            m_context.placeOrder();
    });
    auto* delete_ = new QPushButton(QStringLiteral("Tüm Sepeti Sil"));
    delete_->setObjectName(QStringLiteral("btnSepetSil"));
    connect(delete_, &QPushButton::clicked, this, &TabSepet::actSepetSil);
    auto* quick = new QPushButton(QStringLiteral("Hızlı Sipariş"));
    quick->setObjectName(QStringLiteral("btnHizliSiparis"));
    quick->setToolTip(QStringLiteral("Parça numarası listesini sepete ekler (Ctrl+L)"));
    // The click handler calls quickOrder without a check; the button is shown only when quickOrder
    // is set.
    quick->setVisible(bool(m_context.quickOrder));
    connect(quick, &QPushButton::clicked, this, [this] { m_context.quickOrder(); });
    buttons->addWidget(m_siparisGonder);
    buttons->addWidget(quick);
    buttons->addWidget(delete_);
    row->addWidget(work);
    return bottom;
}

void TabSepet::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmSepet"));
    // addGridMenuEntry adds the action to m_menu, tied to m_grid and the key. Every action is also
    // stored in m_actions by name, so applySettings can show or enable it. The work argument can
    // be a member function pointer or a lambda.
    const auto entry = [this](const char* name, const QString& text, const QKeySequence& key, auto work) {
        QAction* act = catalog::ui::addGridMenuEntry(m_menu, m_grid, name, text, key);
        connect(act, &QAction::triggered, this, work);
        m_actions.insert(QLatin1String(name), act);
        return act;
    };
    entry("mnSatirSil", QStringLiteral("Satır Sil"), {}, &TabSepet::satirSil);
    entry("mnMiktarDegistir", QStringLiteral("Miktar Değiştir"), {}, &TabSepet::miktarDegistir);
    entry("mnSepetExcel", QStringLiteral("Excel'e Aktar"), {}, [this] { core::ui::SaveToExcel(m_grid); });
    entry("mnSepetStokKoduKopyala", QStringLiteral("Stok Kodu Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &TabSepet::stokKoduKopyala);
    entry("mmSeciliurunleriFarkliCariyeaktar", QStringLiteral("Seçili Ürünleri Farklı Cariye aktar"), {},
          &TabSepet::cariDegistir);

    // These actions are not added to the menu or to any widget here. windowActions hands the three
    // of them to the surrounding window.
    const auto shortcut = [this](const char* name, const QString& text, const QKeySequence& key, auto work) {
        auto* act = new QAction(text, this);
        act->setObjectName(QLatin1String(name));
        act->setShortcut(key);
        connect(act, &QAction::triggered, this, work);
        m_actions.insert(QLatin1String(name), act);
    };
    shortcut("ackSepetSecim", QStringLiteral("Plasiyer Açık Sepet Rehberi"),
             QKeySequence(Qt::CTRL | Qt::Key_M), &TabSepet::ackSepetSecim);
    shortcut("ackTumSepetSecim", QStringLiteral("Tüm Plasiyer Açık Sepet Rehberi"),
             QKeySequence(Qt::CTRL | Qt::Key_N), &TabSepet::ackTumSepetSecim);
    shortcut("ackMusteriSepetSecim", QStringLiteral("Müşteri Açık Sepet Rehberi"),
             QKeySequence(Qt::CTRL | Qt::Key_B), &TabSepet::ackMusteriSepetSecim);
}

QList<QAction*> TabSepet::windowActions() const {
    return {m_actions.value(QStringLiteral("ackSepetSecim")),
            m_actions.value(QStringLiteral("ackTumSepetSecim")),
            m_actions.value(QStringLiteral("ackMusteriSepetSecim"))};
}

// m_context.user and m_context.properties must both be set before this is called. Users with
// KullaniciTipi 2 get the Excel export and the all-open-baskets shortcut. Salesmen get the move to
// another customer, their own open baskets and the customers' open baskets.
void TabSepet::applySettings(bool karsilanabilir) {
    const login::TProgramUser& user = *m_context.user;
    m_karsilanabilir->setVisible(karsilanabilir);
    m_actions.value(QStringLiteral("mnSepetExcel"))->setVisible(user.KullaniciTipi == 2);
    m_actions.value(QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"))->setVisible(user.isSalesman());
    m_actions.value(QStringLiteral("ackSepetSecim"))->setEnabled(user.isSalesman());
    m_actions.value(QStringLiteral("ackMusteriSepetSecim"))->setEnabled(user.isSalesman());
    m_actions.value(QStringLiteral("ackTumSepetSecim"))->setEnabled(user.KullaniciTipi == 2);
    const core::TProperties& p = *m_context.properties;
    const QString rates[] = {p.IskKolon1, p.IskKolon2, p.IskKolon3, p.IskKolon4,
                             p.IskKolon5, p.IskKolon6, p.IskKolon7};
    const char* const names[] = {"grdv_Spt_isk1", "grdv_spt_isk2",   "grdv_spt_isk3", "grdv_spt_isk4",
                                 "grdv_spt_isk5", "grdv_spt_KmpIsk", "grdv_spt_isk7"};
    // IskKolon1 to IskKolon7 label the seven discount columns in order; the sixth of them is named
    // KmpIsk.
    for (int i = 0; i < 7; ++i)
        m_model->setHeader(QLatin1String(names[i]), rates[i]);
    // The CepIsk header is replaced only when the property has text; otherwise the model keeps its
    // own header.
    if (!p.CepIsk.isEmpty())
        m_model->setHeader(QStringLiteral("grdv_spt_CepIsk"), p.CepIsk);
    const QString captions[] = {p.StokDurumCaption, p.StokDurumCaption1, p.StokDurumCaption2,
                                p.StokDurumCaption3};
    const char* const suffix[] = {"", "1", "2", "3"};
    // Each stock caption labels two columns with the same suffix. For example, StokDurumCaption1
    // names both grdv_Spt_stokdurum1 and Grdv_Spt_Bakiye1.
    for (int i = 0; i < 4; ++i) {
        m_model->setHeader(QStringLiteral("grdv_Spt_stokdurum") + QLatin1String(suffix[i]), captions[i]);
        m_model->setHeader(QStringLiteral("Grdv_Spt_Bakiye") + QLatin1String(suffix[i]), captions[i]);
    }
    const auto show = [this](const char* name, bool visible) {
        m_grid->setColumnHidden(m_model->columnIndex(QLatin1String(name)), !visible);
    };
    catalog::StockGridLook look = catalog::StockGridLook::of(p, user.Plasiyermi);
    look.equivalentHintTellsStock = true; // the basket always says whether an equivalent is in stock
    m_model->setLook(look);
    show("grdv_spt_CepIsk", user.isSalesman());
    // The special price column shows only for salesmen who also have IsOzelFiyat.
    show("grdv_Spt_OzelFiyat", user.isSalesman() && user.IsOzelFiyat);
}

// Names the model does not know (index below 0) are skipped. Columns not named in the hash keep
// whatever state they had.
void TabSepet::applyColumnVisibility(const QHash<QString, bool>& visibility) {
    for (auto it = visibility.cbegin(); it != visibility.cend(); ++it) {
        const int column = m_model->columnIndex(it.key());
        if (column >= 0)
            m_grid->setColumnHidden(column, !it.value());
    }
}

// Old buttons are taken out of the group and deleted before new ones are added. Each button's id
// is its index in m_placeList, and the first place starts checked. An empty list leaves no button,
// so shipmentPlace returns an empty value.
void TabSepet::setShipmentPlaces(const QList<login::Branch>& places, bool visible) {
    m_placeList = places;
    for (QAbstractButton* button : m_places->buttons()) {
        m_places->removeButton(button);
        delete button;
    }
    for (int i = 0; i < places.size(); ++i) {
        auto* choice = new QRadioButton(places[i].caption);
        m_places->addButton(choice, i);
        m_sevkiyat->layout()->addWidget(choice);
        choice->setChecked(i == 0);
    }
    m_sevkiyat->setVisible(visible);
}

// Maps the checked id back to a place. For example, with places [A, B] and B checked, the id is 1
// and the result is B's caption, value and depoKodu.
orders::ShipmentPlace TabSepet::shipmentPlace() const {
    const int chosen = m_places->checkedId();
    if (chosen < 0 || chosen >= m_placeList.size())
        return {};
    const login::Branch& branch = m_placeList.at(chosen);
    return {branch.caption, branch.value, branch.depoKodu};
}

void TabSepet::clearNotes() {
    m_notlar->clear();
}

void TabSepet::setPlaceOrder(std::function<void()> placeOrder) {
    m_context.placeOrder = std::move(placeOrder);
    m_siparisGonder->setEnabled(bool(m_context.placeOrder));
}

// ---- Reading ------------------------------------------------------------------------------------------

void TabSepet::actSepetOpen() {
    // The focused row is taken before the reload and restored after it, clamped to the new row
    // count. For example, row 7 with 5 rows left becomes row 4, and -1 (nothing focused) becomes
    // row 0, in column 1.
    const int row = focusedRow();
    // The server and customer are set on every reload, since the customer code can change between
    // loads.
    m_model->setServer(m_context.db, m_context.user->CariKodu);
    const BasketView basket = view();
    const BasketContents contents = basket.load(tumSepet());
    m_model->setRows(contents.rows);
    refreshFooter();
    // An empty basket zeroes the main totals and returns early, leaving the Karşılanabilir fields
    // as they were.
    if (m_model->rowCount() == 0) {
        actSepetAltBosalt();
        return;
    }
    m_grid->setCurrentIndex(m_model->index(qBound(0, row, m_model->rowCount() - 1), 1));
    if (!m_karsilanabilir->isHidden()) {
        // When no available totals come back, the three fields keep their previous values.
        if (const auto available = basket.availableTotals(tumSepet())) {
            setTotal("numKrsToplam", available->toplam);
            setTotal("numKrsKDV", available->kdv);
            setTotal("numKrsGenelToplam", available->genelToplam());
        }
    }
    const BasketTotals& totals = contents.totals;
    setTotal("numBrutTutar", totals.brut);
    setTotal("numIskonto", totals.iskonto);
    setTotal("numAraToplam", totals.araToplam());
    setTotal("numKDV", totals.kdv);
    setTotal("numGenelToplam", totals.genelToplam());
    setTotal("numSatirIsk", totals.satirIsk);
}

BasketView TabSepet::view() const {
    return BasketView(m_context.db(), *m_context.user);
}

void TabSepet::changeThenReload(const std::function<void()>& change) {
    // The list comes again whether or not the server took the change. A failing reload (the
    // connection is gone, often why the change failed) reports its own error.
    std::exception_ptr failure;
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    actSepetOpen();
    // The change's error is raised only after the list has been read again, so the grid and totals
    // are current when the caller handles it.
    if (failure)
        std::rethrow_exception(failure);
}

// Zeroes only the six main totals; the Karşılanabilir fields are not touched.
void TabSepet::actSepetAltBosalt() {
    for (const char* name :
         {"numBrutTutar", "numIskonto", "numAraToplam", "numKDV", "numGenelToplam", "numSatirIsk"})
        setTotal(name, 0);
}

// The raw value is kept in m_values for total(), and the label shows it formatted. The field must
// be one of the names registered in buildBottom.
void TabSepet::setTotal(const char* field, double value) {
    m_values.insert(QLatin1String(field), value);
    m_totals.value(QLatin1String(field))->setText(core::formatNumber(value, QStringLiteral(",0.00;-,0.00")));
}

// A field that was never set reads as 0.0.
double TabSepet::total(const char* field) const {
    return m_values.value(QLatin1String(field), 0.0);
}

QString TabSepet::notes() const {
    return m_notlar->toPlainText();
}

// Shows the line count and the sum of miktar. For example, three lines with 2, 5 and 1 give "Kalem
// : 3" and a T.Miktar of 8.
void TabSepet::refreshFooter() {
    double quantity = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        quantity += m_model->number(row, QStringLiteral("miktar"));
    m_footer->setText(QStringLiteral("Kalem : %1     T.Miktar : %2")
                          .arg(m_model->rowCount())
                          .arg(core::formatNumber(quantity, QStringLiteral("#,##0."))));
}

bool TabSepet::tumSepet() const {
    return m_tum->isChecked();
}

void TabSepet::setTumSepet(bool all) {
    (all ? m_tum : m_kullanici)->setChecked(true);
}

// The blocker stops the m_tum toggle from causing its own reload, so the whole basket is read
// exactly once here.
bool TabSepet::BasketHasItems() {
    try {
        const QSignalBlocker block(m_tum);
        setTumSepet(true);
        actSepetOpen();
        return m_model->rowCount() > 0;
    } catch (...) { // the exit question must not stop the exit
        return false;
    }
}

// The basket loads on show only when loading is allowed and a customer code is set.
void TabSepet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_context.mayLoad() && !m_context.user->CariKodu.isEmpty())
        actSepetOpen();
}

// ---- Changes ------------------------------------------------------------------------------------------

bool TabSepet::hasRows() const {
    return m_model->isOpen() && m_model->rowCount() > 0;
}

int TabSepet::focusedRow() const {
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TabSepet::saveTick(int row, bool ticked) {
    // A tick is saved at once, so the totals below always speak of what the user sees ticked.
    view().setTick(m_model->value(row, QStringLiteral("INCKEYNO")), ticked);
    actSepetOpen();
}

// The caption follows the new state even with an empty basket, but the ticks are written only when
// there are rows. Their scope follows the user-or-whole-basket choice.
void TabSepet::chkSepetOnayClick() {
    const bool ticked = m_chkSepetOnay->isChecked();
    m_chkSepetOnay->setText(ticked ? QStringLiteral("Tümünü Seç") : QStringLiteral("Tümünü Boşalt"));
    if (!hasRows())
        return;
    view().setAllTicks(ticked, tumSepet());
    actSepetOpen();
}

void TabSepet::satirSil() {
    const int row = focusedRow();
    if (!hasRows() || row < 0 || !core::AskQuestion(QStringLiteral("Satır silinecek eminmisiniz...")))
        return;
    // The line key is read before the change, because the reload replaces the rows. The lambda
    // captures it by reference, which holds because the change runs synchronously.
    const QVariant key = m_model->value(row, QStringLiteral("INCKEYNO"));
    changeThenReload([&] { view().deleteLine(key); });
}

void TabSepet::actSepetSil() {
    if (!hasRows() || !core::AskQuestion(QStringLiteral("Sepet silinecektir,Eminmisiniz?")))
        return;
    const bool all = tumSepet();
    changeThenReload([&] { view().deleteAll(all); });
}

// Passes the focused line's stok_kodu with "sepet" to siparisEkle, then reloads whatever it did.
void TabSepet::miktarDegistir() {
    const int row = focusedRow();
    if (!hasRows() || row < 0 || !m_context.siparisEkle)
        return;
    m_context.siparisEkle(m_model->text(row, QStringLiteral("stok_kodu")), QStringLiteral("sepet"));
    actSepetOpen();
}

// Double-clicking the tick column does nothing here, because ticks arrive through tickChanged. The
// equivalent column opens only when muadil is above 0, and the picture column only when IMG is
// "1". Any other column focuses that cell and edits its quantity.
void TabSepet::gridDoubleClicked(const QModelIndex& index) {
    if (!index.isValid() || !hasRows())
        return;
    const int row = index.row();
    const SearchColumn& column = m_model->columns().at(index.column());
    if (column.kind == CellKind::Tick)
        return;
    if (column.kind == CellKind::Equivalent) {
        if (m_model->number(row, QStringLiteral("muadil")) > 0 && m_context.showEquivalentWindow) {
            m_context.showEquivalentWindow(m_model->text(row, QStringLiteral("muadil_kod")));
            actSepetOpen();
        }
        return;
    }
    if (column.kind == CellKind::Picture) {
        if (m_model->text(row, QStringLiteral("IMG")) == QLatin1String("1") && m_context.showPicture)
            m_context.showPicture(m_model->text(row, QStringLiteral("stok_kodu")),
                                  m_model->text(row, QStringLiteral("STOK_ADI")));
        return;
    }
    m_grid->setCurrentIndex(index);
    miktarDegistir();
}

void TabSepet::stokKoduKopyala() {
    catalog::ui::copyFocusedCell(m_grid);
}

// The dialog's customer chooser applies the salesman's PlasiyerCariKisit restriction. The basket
// reloads after the dialog closes, whether or not anything was moved.
void TabSepet::cariDegistir() {
    if (!hasRows())
        return;
    const login::TProgramUser& user = *m_context.user;
    TfrmSepetCariDegistirme dialog(
        m_context.db(), user, tumSepet(),
        [this, &user] {
            return m_context.chooseCustomer
                       ? m_context.chooseCustomer(catalog::rbCari, user.PlasiyerCariKisit, {})
                       : QString();
        },
        this);
    dialog.exec();
    actSepetOpen();
}

// Both callbacks are required. An empty code, such as a cancelled lookup, loads nothing.
void TabSepet::chooseAndLoad(int kind, const QStringList& restrictions, const QVariantMap& values) {
    if (!m_context.chooseCustomer || !m_context.loadCustomer)
        return;
    const QString code = m_context.chooseCustomer(kind, restrictions, values);
    if (!code.isEmpty())
        m_context.loadCustomer(code);
}

void TabSepet::ackSepetSecim() {
    if (!m_context.user->isSalesman())
        return;
    // The lookup binds the code: a restriction line names a parameter, never the value.
    chooseAndLoad(catalog::rbPlsAcikSepet, {QStringLiteral("and plasiyer_kodu=:ACIKSEPET_PLASIYER")},
                  {{QStringLiteral("ACIKSEPET_PLASIYER"), m_context.user->KullaniciKodu}});
}

// Only users with KullaniciTipi 2 may open every open basket, with no restriction.
void TabSepet::ackTumSepetSecim() {
    if (m_context.user->KullaniciTipi == 2)
        chooseAndLoad(catalog::rbTumAcikSepet, {}, {});
}

// The customer open-basket lookup is limited by the salesman's customer restrictions.
void TabSepet::ackMusteriSepetSecim() {
    if (m_context.user->isSalesman())
        chooseAndLoad(catalog::rbMusteriAcikSepet, m_context.user->PlasiyerCariKisit, {});
}

// ---- Moving lines to another customer ---------------------------------------------------------------------

TfrmSepetCariDegistirme::TfrmSepetCariDegistirme(QSqlDatabase db, const login::TProgramUser& user,
                                                 bool tumSepet, std::function<QString()> chooseCustomer,
                                                 QWidget* parent)
    : QDialog(parent)
    , m_basket(std::move(db), user)
    , m_user(user)
    , m_tumSepet(tumSepet)
    , m_chooseCustomer(std::move(chooseCustomer))
    , m_yeniKod(new QLineEdit)
    , m_yeniIsim(new QLineEdit) {
    setObjectName(QStringLiteral("TfrmSepetCariDegistirme"));
    setWindowTitle(QStringLiteral("Sepette seçili ürünleri Farklı Cariye Aktarma"));
    auto* layout = new QVBoxLayout(this);
    auto* current = new QGroupBox(QStringLiteral("Sepet Cari Bilgileri"));
    auto* currentForm = new QFormLayout(current);
    auto* eskiKod = new QLineEdit(user.CariKodu);
    eskiKod->setObjectName(QStringLiteral("edtEskiCariKod"));
    auto* eskiIsim = new QLineEdit(user.Cariisim);
    eskiIsim->setObjectName(QStringLiteral("edtEskiCariIsim"));
    // The current customer is shown for reference only and cannot be edited.
    for (QLineEdit* box : {eskiKod, eskiIsim})
        box->setReadOnly(true);
    currentForm->addRow(QStringLiteral("Cari Kod"), eskiKod);
    currentForm->addRow(QStringLiteral("Cari İsim"), eskiIsim);
    layout->addWidget(current);

    auto* target = new QGroupBox(QStringLiteral("Değiştirilecek Cari Bilgiler"));
    auto* targetForm = new QFormLayout(target);
    m_yeniKod->setObjectName(QStringLiteral("edtYeniCariKod"));
    m_yeniIsim->setObjectName(QStringLiteral("edtYeniCariIsim"));
    m_yeniIsim->setReadOnly(true);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_yeniKod);
    auto* pick = new QToolButton;
    pick->setObjectName(QStringLiteral("btnCariSec"));
    pick->setText(QStringLiteral("..."));
    // A chosen code is put into the field and looked up at once; an empty result from the chooser
    // leaves the field unchanged.
    connect(pick, &QToolButton::clicked, this, [this] {
        const QString code = m_chooseCustomer ? m_chooseCustomer() : QString();
        if (!code.isEmpty()) {
            m_yeniKod->setText(code);
            checkNewCode();
        }
    });
    codeRow->addWidget(pick);
    targetForm->addRow(QStringLiteral("Cari Kod"), codeRow);
    targetForm->addRow(QStringLiteral("Cari İsim"), m_yeniIsim);
    layout->addWidget(target);
    // A typed code is also looked up when editing finishes, so its name appears before "Değiştir"
    // is pressed.
    connect(m_yeniKod, &QLineEdit::editingFinished, this, [this] { checkNewCode(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* change = new QPushButton(QStringLiteral("Değiştir"));
    change->setObjectName(QStringLiteral("btnDegistir"));
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    cancel->setObjectName(QStringLiteral("btnIptal"));
    connect(change, &QPushButton::clicked, this, [this] { btnDegistirClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());
}

// Uses the trimmed code. An empty code, or one whose name lookup returns nothing, puts the focus
// back on the field and returns false; an unknown code also clears the name.
bool TfrmSepetCariDegistirme::checkNewCode() {
    const QString code = m_yeniKod->text().trimmed();
    if (code.isEmpty()) {
        m_yeniKod->setFocus();
        return false;
    }
    const std::optional<QString> name = m_basket.targetCustomerName(code);
    if (!name) {
        m_yeniIsim->clear();
        m_yeniKod->setFocus();
        return false;
    }
    m_yeniIsim->setText(*name);
    return true;
}

// An empty code, or the basket's own customer, is refused with a message. The move happens only
// after a successful lookup and a confirmation. If moveTickedLines throws, accept is never reached
// and the dialog stays open.
bool TfrmSepetCariDegistirme::btnDegistirClick() {
    const QString code = m_yeniKod->text().trimmed();
    if (code.isEmpty() || code == m_user.CariKodu) {
        core::ShowMessageDialog(QStringLiteral("Yeni cari Kod girmelisiniz."), core::MessageAttention);
        return false;
    }
    if (!checkNewCode() ||
        !core::AskQuestion(QStringLiteral("Seçili ürünleri seçilen Cariye aktarılacak eminmisiniz !!...")))
        return false;
    m_basket.moveTickedLines(code, m_tumSepet);
    accept();
    return true;
}

} // namespace orders::ui
