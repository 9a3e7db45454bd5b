/*
 * Shows one stored order in a maximized dialog. From there the user can recompute totals, delete a
 * line or the order, edit a line, change the salesman, approve it for accounting or pass it to the
 * transfer callback. The constructor only builds widgets; the first show runs FormShow, which
 * loads the header and lines through m_store. Changes run inside change, which turns exceptions
 * into messages, and most are followed by reopen to reload. Several edits are found again by
 * object name, tying the builders to the show methods.
 */
#include "siparisdetay.h"

#include "core/db/dberror.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"
#include "orders/approval.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// Formats for core::formatNumber: kAmount for header amounts, account figures and the editor's
// price, kFooter for the sums under the grid.
const QString kAmount = QStringLiteral(",0.00;-,0.00");
const QString kFooter = QStringLiteral("#,##0.00");
// Characters kept in the Cevap memo, whose text goes into the transfer request as yanit.
constexpr int kCevapLength = 280;

// Prefers the database error's own message and falls back to what() for any other std::exception.
QString errorText(const std::exception& e) {
    if (auto* db = dynamic_cast<const core::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// m_store is built from m_context after the move, so it reads the moved-in services; without a
// user it gets an empty user code.
TFrmSiparisDetay::TFrmSiparisDetay(OrderDetailContext context, int siparisNo, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_siparisNo(siparisNo)
    , m_store(m_context.db(), m_context.user ? m_context.user->KullaniciKodu : QString())
    , m_lines(new SiparisKalemModel(this)) {
    setObjectName(QStringLiteral("TFrmSiparisDetay"));
    setWindowTitle(QStringLiteral("Sipariş Detay"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto* top = new QHBoxLayout;
    // Stretch factors 3, 1 and 2 split the top row between the header, the finance and totals
    // column, and the ERP fields; the line grid below takes the remaining height.
    top->addWidget(buildHeader(), 3);
    auto* right = new QVBoxLayout;
    right->addWidget(buildFinance());
    right->addWidget(buildTotals());
    right->addStretch();
    top->addLayout(right, 1);
    top->addWidget(buildErpFields(), 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildLines(), 1);
}

// Every read-only edit on the form comes from here; a width of zero or less leaves it unbounded.
// showHeader and showAccount later look the edit up by this object name with findChild, so a name
// changed here must change there too.
QLineEdit* TFrmSiparisDetay::field(const char* name, int width) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    if (width > 0)
        edit->setMaximumWidth(width);
    return edit;
}

QGroupBox* TFrmSiparisDetay::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral("Sipariş Bilgileri"));
    box->setObjectName(QStringLiteral("grpSiparisBilgileri"));
    auto* form = new QGridLayout(box);
    // Puts two widgets side by side in one grid cell, pushed left by a trailing stretch.
    auto pair = [](QWidget* a, QWidget* b) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch();
        return row;
    };
    int r = 0;
    // Captures r by reference, so each call takes the next grid row, with the caption in column 0
    // and the widget in column 1.
    auto add = [&](const QString& caption, QWidget* widget) {
        form->addWidget(new QLabel(caption), r, 0);
        form->addWidget(widget, r++, 1);
    };
    add(QStringLiteral("Sipariş No"), field("edtSiparisNo", 120));
    add(QStringLiteral("Cari Kodu"), field("edtCariKodu", 160));
    add(QStringLiteral("Cari İsim"), field("edtCariIsim"));
    add(QStringLiteral("Tarih"), field("edtTarih", 160));
    add(QStringLiteral("Plasiyer"), pair(field("edtPlasiyer", 40), field("edtPlasiyerKodu", 120)));
    auto* not_ = new QPlainTextEdit;
    not_->setObjectName(QStringLiteral("memNot"));
    not_->setReadOnly(true);
    not_->setMaximumHeight(54);
    add(QStringLiteral("Not:"), not_);
    m_cmbSevkTipi = new QComboBox;
    m_cmbSevkTipi->setObjectName(QStringLiteral("cmbSevkTipi"));
    // The item data are the codes held in the header's SEVKTIPI column; showHeader selects by
    // data, and a stored value not in this list leaves the combo blank.
    m_cmbSevkTipi->addItem(QStringLiteral("NORMAL SEVKİYAT"), QStringLiteral("N"));
    m_cmbSevkTipi->addItem(QStringLiteral("ACİL SEVKİYAT"), QStringLiteral("A"));
    // What the placement writes: the balance tracking the customer chose.
    m_cmbSevkTipi->addItem(QStringLiteral("BAKİYE TAKİBİ VAR"), QStringLiteral("BVAR"));
    m_cmbSevkTipi->addItem(QStringLiteral("BAKİYE TAKİBİ YAPILMASIN"), QStringLiteral("BYOK"));
    // Display only: the combo shows the stored value and cannot be changed here.
    m_cmbSevkTipi->setEnabled(false);
    add(QStringLiteral("Sevkiyat Tipi"), m_cmbSevkTipi);
    add(QStringLiteral("Sevk"), field("edtSevk"));
    add(QStringLiteral("Şube / Depo "), pair(field("edtSubeKodu", 60), field("edtDepoKodu", 60)));
    auto* firma = new QWidget;
    auto* h = new QHBoxLayout(firma);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field("edtAdres"), 2);
    h->addWidget(field("edtIl"), 1);
    h->addWidget(field("edtIlce"), 1);
    add(QStringLiteral("Firma"), firma);
    return box;
}

QGroupBox* TFrmSiparisDetay::buildFinance() {
    auto* box = new QGroupBox(QStringLiteral("Finans"));
    box->setObjectName(QStringLiteral("grpFinans"));
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Borç"), field("edtBorc", 140));
    form->addRow(QStringLiteral("Alacak"), field("edtAlacak", 140));
    form->addRow(QStringLiteral("Bakiye"), field("edtBakiye", 140));
    m_puan = field("edtPuan", 50);
    m_puan->setAlignment(Qt::AlignCenter);
    QFont bold = m_puan->font();
    bold.setBold(true);
    m_puan->setFont(bold);
    form->addRow(QStringLiteral("PUAN"), m_puan);
    m_btnYaslandirma = new QPushButton(QStringLiteral("Borç Yaşlandırma Listesi"));
    m_btnYaslandirma->setObjectName(QStringLiteral("btnBorcYaslandirma"));
    // Enabled only with an aging callback; the click handler checks again and passes the header's
    // kayit_carikodu.
    m_btnYaslandirma->setEnabled(bool(m_context.agingReport));
    if (!m_context.agingReport)
        m_btnYaslandirma->setToolTip(QStringLiteral("Borç yaşlandırma raporu henüz yok."));
    connect(m_btnYaslandirma, &QPushButton::clicked, this, [this] {
        if (m_context.agingReport)
            m_context.agingReport(headerText("kayit_carikodu"));
    });
    form->addRow(m_btnYaslandirma);
    return box;
}

QGroupBox* TFrmSiparisDetay::buildTotals() {
    auto* box = new QGroupBox(QStringLiteral("Alt Toplamlar"));
    box->setObjectName(QStringLiteral("grpAltToplamlar"));
    auto* form = new QFormLayout(box);
    auto amount = [this](const char* name) {
        QLineEdit* edit = field(name, 140);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    };
    form->addRow(QStringLiteral("Brüt Toplam"), amount("edtBrutToplam"));
    form->addRow(QStringLiteral("İskonto"), amount("edtIskonto"));
    form->addRow(QStringLiteral("Ara Toplam"), amount("edtAraToplam"));
    form->addRow(QStringLiteral("KDV"), amount("edtKdv"));
    form->addRow(QStringLiteral("Genel Toplam"), amount("edtGenelToplam"));
    auto* hesapla = new QPushButton(QStringLiteral("Toplamları Hesapla"));
    hesapla->setObjectName(QStringLiteral("actAltHesap"));
    connect(hesapla, &QPushButton::clicked, this, &TFrmSiparisDetay::actAltHesapExecute);
    form->addRow(hesapla);
    return box;
}

QWidget* TFrmSiparisDetay::buildErpFields() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* box = new QGroupBox(QStringLiteral("Netsis Bilgi Ekranı"));
    box->setObjectName(QStringLiteral("grpNetsisBilgi"));
    auto* form = new QFormLayout(box);
    m_edtNetsisNo = new QLineEdit;
    m_edtNetsisNo->setObjectName(QStringLiteral("edtNetsisSiparisNo"));
    // Fifteen is the exact length actTicariExecute demands of a non-empty number.
    m_edtNetsisNo->setMaxLength(15);
    form->addRow(QStringLiteral("Sipariş No"), m_edtNetsisNo);
    m_dtpTarih = new QDateEdit;
    m_dtpTarih->setObjectName(QStringLiteral("dtpTarih"));
    m_dtpTarih->setCalendarPopup(true);
    m_dtpTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto* bugun = new QPushButton(QStringLiteral("Bugün"));
    bugun->setObjectName(QStringLiteral("btnBugun"));
    connect(bugun, &QPushButton::clicked, this, [this] { m_dtpTarih->setDate(QDate::currentDate()); });
    auto* tarih = new QHBoxLayout;
    tarih->addWidget(m_dtpTarih, 1);
    tarih->addWidget(bugun);
    form->addRow(QStringLiteral("Tarih"), tarih);
    m_chkBasim = new QCheckBox(QStringLiteral("Basım"));
    m_chkBasim->setObjectName(QStringLiteral("chkBasim"));
    m_edtSeri = new QLineEdit;
    m_edtSeri->setObjectName(QStringLiteral("edtSeri"));
    // The series is a single character; FormShow presets it from the SeriNo setting.
    m_edtSeri->setMaxLength(1);
    m_edtSeri->setMaximumWidth(36);
    auto* basim = new QHBoxLayout;
    basim->addWidget(m_chkBasim);
    basim->addStretch();
    basim->addWidget(new QLabel(QStringLiteral("Seri")));
    basim->addWidget(m_edtSeri);
    form->addRow(basim);
    m_lblPlasiyer = new QLabel(QStringLiteral("Plasiyer Kodu"));
    m_cmbPlasiyer = new QComboBox;
    m_cmbPlasiyer->setObjectName(QStringLiteral("cmbPlasiyerKodu"));
    form->addRow(m_lblPlasiyer, m_cmbPlasiyer);
    // Stays hidden until showAccount fills it, which happens only when IsPlasiyerChange is set and
    // the order has lines.
    m_lblPlasiyer->setVisible(false);
    m_cmbPlasiyer->setVisible(false);
    // activated fires only on user choices, so the setCurrentIndex calls in showAccount and
    // salesmanChosen do not come back here.
    connect(m_cmbPlasiyer, &QComboBox::activated, this, &TFrmSiparisDetay::salesmanChosen);
    layout->addWidget(box);

    auto* cevap = new QGroupBox(QStringLiteral("Cevap"));
    cevap->setObjectName(QStringLiteral("grpCevap"));
    auto* cevapLayout = new QVBoxLayout(cevap);
    m_memCevap = new QPlainTextEdit;
    m_memCevap->setObjectName(QStringLiteral("memCevap"));
    m_memCevap->setMaximumHeight(80);
    // Cuts the text back to kCevapLength characters. The setPlainText call emits textChanged once
    // more, and that second pass finds the text short enough and stops. Example: pasting 300
    // characters leaves the first 280.
    connect(m_memCevap, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_memCevap->toPlainText();
        if (text.size() > kCevapLength)
            m_memCevap->setPlainText(text.left(kCevapLength));
    });
    cevapLayout->addWidget(m_memCevap);
    layout->addWidget(cevap);

    auto* buttons = new QHBoxLayout;
    m_btnMuhasebeOnay = new QPushButton(QStringLiteral("Muhasebe Onay"));
    m_btnMuhasebeOnay->setObjectName(QStringLiteral("actMuhasebeOnay"));
    auto* sil = new QPushButton(QStringLiteral("Siparişi Sil"));
    sil->setObjectName(QStringLiteral("actSiparisSil"));
    m_btnNetsisAktar = new QPushButton(QStringLiteral("Netsis'e Aktar"));
    m_btnNetsisAktar->setObjectName(QStringLiteral("actTicari"));
    // Netsis'e Aktar only does anything when a transfer callback was given.
    m_btnNetsisAktar->setEnabled(bool(m_context.transfer));
    connect(m_btnMuhasebeOnay, &QPushButton::clicked, this, &TFrmSiparisDetay::actMuhasebeOnayExecute);
    connect(sil, &QPushButton::clicked, this, &TFrmSiparisDetay::actSiparisSilExecute);
    connect(m_btnNetsisAktar, &QPushButton::clicked, this, &TFrmSiparisDetay::actTicariExecute);
    buttons->addWidget(m_btnMuhasebeOnay);
    buttons->addWidget(sil);
    buttons->addWidget(m_btnNetsisAktar);
    layout->addLayout(buttons);
    layout->addStretch();
    return column;
}

QWidget* TFrmSiparisDetay::buildLines() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdKalem"));
    m_grid->setModel(m_lines);
    core::ui::setUpReadOnlyGrid(m_grid, m_lines->columns());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmKalem"));
    QAction* satirSil = menu->addAction(QStringLiteral("Satir Sil"));
    satirSil->setObjectName(QStringLiteral("mnSatirSil"));
    connect(satirSil, &QAction::triggered, this, &TFrmSiparisDetay::actSatirSilExecute);
    // The position arrives in viewport coordinates, so it is mapped from the viewport to place the
    // menu under the click.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { grdKalemDblClick(); });
    layout->addWidget(m_grid, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    // Slots 0, 1 and 2 of m_footer are quantity, gross and net; showFooter writes them by these
    // positions.
    const char* names[] = {"lblToplamMiktar", "lblToplamBrut", "lblToplamNet"};
    for (int i = 0; i < 3; ++i) {
        m_footer[i] = new QLabel;
        m_footer[i]->setObjectName(QString::fromLatin1(names[i]));
        m_footer[i]->setMinimumWidth(160);
        m_footer[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        footer->addWidget(m_footer[i]);
    }
    layout->addLayout(footer);
    return panel;
}

void TFrmSiparisDetay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads only on the first show, so hiding and showing again keeps the current data instead of
    // reading it again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

QString TFrmSiparisDetay::headerText(const char* column) const {
    // Gives an empty text when the header has no row or no such column, so a test like == "H" on a
    // missing value is simply false.
    const int index = m_header.columnIndex(QString::fromLatin1(column));
    return m_header.rowCount() > 0 && index >= 0 ? m_header.field(0, index).asString() : QString();
}

QString TFrmSiparisDetay::grade() const {
    // The PUAN text as refreshGrade last set it; empty until a grade has been found.
    return m_puan->text();
}

bool TFrmSiparisDetay::FormShow() {
    // Set here too, so calling FormShow before the dialog is shown stops showEvent from loading a
    // second time.
    m_shown = true;
    const core::TProperties* settings = m_context.properties;
    m_dtpTarih->setDate(QDate::currentDate());
    // Settings are optional: without them printing is unchecked, the series is empty and the
    // accounting button is hidden.
    m_chkBasim->setChecked(settings && settings->IsPrintCheck);
    m_edtSeri->setText(settings ? settings->SeriNo : QString());
    m_btnMuhasebeOnay->setVisible(settings && settings->MuhasebeOnay);
    // Header and lines load together; a failure in either shows one message and returns false,
    // leaving whatever was already filled.
    try {
        m_header = m_store.header(m_siparisNo);
        m_lines->setResult(m_store.lines(m_siparisNo));
        showHeader();
        showFooter();
        // An order without lines is shown as it is.
        if (m_lines->rowCount() > 0)
            showAccount();
    } catch (const std::exception& e) {
        core::ShowMessageDialog(QStringLiteral("Sipariş Açılamadı : ") + errorText(e),
                                core::MessageAttention);
        return false;
    }
    return true;
}

void TFrmSiparisDetay::showAccount() {
    const core::TProperties* settings = m_context.properties;
    // The debt is looked up by the header's kayit_carikodu rather than the displayed cari_kodu.
    const CustomerDebt debt = m_store.customerDebt(headerText("kayit_carikodu"));
    findChild<QLineEdit*>(QStringLiteral("edtBorc"))->setText(core::formatNumber(debt.borc, kAmount));
    findChild<QLineEdit*>(QStringLiteral("edtAlacak"))->setText(core::formatNumber(debt.alacak, kAmount));
    // bakiye() is derived from the debt's two figures rather than read as a third value.
    findChild<QLineEdit*>(QStringLiteral("edtBakiye"))->setText(core::formatNumber(debt.bakiye(), kAmount));
    refreshGrade();
    if (settings && settings->IsPlasiyerChange) {
        const core::db::ResultSet salesmen = m_store.salesmen();
        const int code = salesmen.columnIndex(QStringLiteral("PLASIYER_KODU"));
        const int name = salesmen.columnIndex(QStringLiteral("ACIKLAMA"));
        m_cmbPlasiyer->clear();
        for (int row = 0; row < salesmen.rowCount(); ++row) {
            const QString kod = salesmen.field(row, code).asString();
            m_cmbPlasiyer->addItem(kod + QStringLiteral(" - ") + salesmen.field(row, name).asString(), kod);
        }
        // Selects the order's salesman by code; a code missing from the list leaves the combo
        // blank.
        m_cmbPlasiyer->setCurrentIndex(m_cmbPlasiyer->findData(headerText("plasiyer_kodu")));
        m_lblPlasiyer->setVisible(true);
        m_cmbPlasiyer->setVisible(true);
    }
}

void TFrmSiparisDetay::showHeader() {
    auto set = [this](const char* name, const QString& text) {
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    set("edtSiparisNo", headerText("siparis_no"));
    set("edtCariKodu", headerText("cari_kodu"));
    set("edtCariIsim", headerText("cari_isim"));
    set("edtTarih", m_header.rowCount() > 0 ? orders::tarihText(m_header.at(0, m_header.columnIndex("tarih")))
                                            : QString());
    set("edtPlasiyer", headerText("plasiyermi"));
    set("edtPlasiyerKodu", headerText("plasiyer_kodu"));
    findChild<QPlainTextEdit*>(QStringLiteral("memNot"))->setPlainText(headerText("siparis_not"));
    // Chosen by data code, so the combo shows the matching caption for the stored SEVKTIPI.
    m_cmbSevkTipi->setCurrentIndex(m_cmbSevkTipi->findData(headerText("SEVKTIPI")));
    set("edtSevk", headerText("SEVKFIRMA"));
    set("edtSubeKodu", headerText("SUBE_KODU"));
    set("edtDepoKodu", headerText("DEPO_KODU"));
    set("edtAdres", headerText("ADRES1"));
    set("edtIl", headerText("IL"));
    set("edtIlce", headerText("ILCE"));
    // Header amounts are read as floats and formatted with kAmount; with no header row the edits
    // are emptied.
    auto amount = [this](const char* column) {
        const int index = m_header.columnIndex(QString::fromLatin1(column));
        return m_header.rowCount() > 0 ? core::formatNumber(m_header.field(0, index).asFloat(), kAmount)
                                       : QString();
    };
    set("edtBrutToplam", amount("brut_toplam"));
    set("edtIskonto", amount("iskonto"));
    set("edtAraToplam", amount("aratoplam"));
    set("edtKdv", amount("kdv"));
    set("edtGenelToplam", amount("genel_toplam"));
}

void TFrmSiparisDetay::showFooter() {
    // Quantity and net are plain column sums of the line model; gross comes from its own grossSum.
    m_footer[0]->setText(QStringLiteral("Miktar: ") +
                         core::formatNumber(m_lines->sum(QStringLiteral("miktar")), kFooter));
    m_footer[1]->setText(QStringLiteral("Brüt: ") + core::formatNumber(m_lines->grossSum(), kFooter));
    m_footer[2]->setText(QStringLiteral("Net: ") +
                         core::formatNumber(m_lines->sum(QStringLiteral("nettoplam")), kFooter));
}

// Called on the first load through showAccount and after every reload, so PUAN follows line
// changes.
void TFrmSiparisDetay::refreshGrade() {
    // Without lines the grade stays as it was.
    if (const std::optional<QString> grade = m_store.profitGrade(m_siparisNo))
        m_puan->setText(*grade);
}

// Reloads header, lines and grade after a change. Header and footer are redrawn even after a
// failure, from whatever m_header and the line model then hold. The account figures and salesman
// list are not refreshed here.
void TFrmSiparisDetay::reopen() {
    try {
        m_header = m_store.header(m_siparisNo);
        m_lines->setResult(m_store.lines(m_siparisNo));
        refreshGrade();
    } catch (const std::exception& e) {
        core::ShowMessageDialog(QStringLiteral("Sipariş Açılamadı : ") + errorText(e),
                                core::MessageAttention);
    }
    showHeader();
    showFooter();
}

// Returns -1 when no cell is current or the index points past the model; callers treat -1 as no
// line.
int TFrmSiparisDetay::currentLine() const {
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() && index.row() < m_lines->rowCount() ? index.row() : -1;
}

// Passes the dialog to m_dialogHook, when set, before the modal loop starts, then returns the exec
// result.
int TFrmSiparisDetay::runDialog(QDialog& dialog) {
    if (m_dialogHook)
        m_dialogHook(dialog);
    return dialog.exec();
}

// Runs one store change and reports whether it succeeded. An OrderChangedError shows its own fixed
// message; any other std::exception shows its text through errorText. Other exception types are
// not caught here.
bool TFrmSiparisDetay::change(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const OrderChangedError&) {
        core::ShowMessageDialog(OrderChangedError::message(), core::MessageWarning);
    } catch (const std::exception& e) {
        core::ShowMessageDialog(errorText(e), core::MessageWarning);
    }
    return false;
}

void TFrmSiparisDetay::actAltHesapExecute() {
    // Reloads even when the recompute failed, so the form matches what the store holds.
    change([this] { m_store.recomputeTotals(m_siparisNo); });
    reopen();
}

void TFrmSiparisDetay::actSatirSilExecute() {
    const int row = currentLine();
    // Needs a current line and a yes; the store gets the line's inckeyno, not its grid row.
    if (row < 0 || !core::AskQuestion(QStringLiteral("Satır silinecek eminmisiniz...")))
        return;
    const qint64 key = m_lines->value(row, QStringLiteral("inckeyno")).toLongLong();
    // The line and the totals go in one transaction.
    change([this, key] { m_store.deleteLine(m_siparisNo, key); });
    reopen();
}

void TFrmSiparisDetay::grdKalemDblClick() {
    const int row = currentLine();
    const core::TProperties* settings = m_context.properties;
    if (row < 0 || !settings || !settings->SiparisDegisim)
        return;
    // Only when SiparisDegisim is set, and SiparisIskontoDegistiremesin decides whether discounts
    // are locked. The form reloads only if the editor saved.
    TfrmSepetStokGuncel editor(m_store, m_siparisNo, *m_lines, row, settings->SiparisIskontoDegistiremesin,
                               this);
    if (runDialog(editor) == QDialog::Accepted)
        reopen();
}

void TFrmSiparisDetay::actMuhasebeOnayExecute() {
    // Only an order still marked H can be approved; an empty or any other value returns at once.
    if (headerText("muhasebe_onay") != QLatin1String("H"))
        return;
    // With Yaslandirma set, the aging report opens before the question, so the user sees the
    // customer's debt before deciding.
    if (m_context.properties && m_context.properties->Yaslandirma && m_context.agingReport)
        m_context.agingReport(headerText("kayit_carikodu"));
    if (!core::AskQuestion(
            QStringLiteral("Sipariş Carinin Muhasebe problemi yoksa onaylanacak eminmisiniz...")))
        return;
    // The dialog closes only if the approval succeeded; on failure it stays open after the
    // message.
    if (change([this] { m_store.approveForAccounting(m_siparisNo); }))
        accept();
}

void TFrmSiparisDetay::actSiparisSilExecute() {
    if (!core::AskQuestion(QStringLiteral("Sipariş Silinecek Eminmisiniz")))
        return;
    // Closes only when the delete succeeded; otherwise the message is shown and the form stays as
    // it was.
    if (change([this] { m_store.deleteOrder(m_siparisNo); }))
        accept();
}

void TFrmSiparisDetay::salesmanChosen(int index) {
    const QString kod = m_cmbPlasiyer->itemData(index).toString();
    // Picking the salesman already on the order does nothing.
    if (kod == headerText("plasiyer_kodu"))
        return;
    change([this, kod] { m_store.setSalesman(m_siparisNo, kod); });
    reopen();
    // Reselects by the stored code, so after a failed change the combo goes back to the salesman
    // the order still has.
    m_cmbPlasiyer->setCurrentIndex(m_cmbPlasiyer->findData(headerText("plasiyer_kodu")));
}

// The checks run in this order and each one stops the transfer: a callback is present; accounting
// approval is given where MuhasebeOnay demands it; there is at least one line; the document number
// is empty or exactly 15 characters; a customer code is present. Only then is the user asked.
void TFrmSiparisDetay::actTicariExecute() {
    if (!m_context.transfer)
        return;
    const core::TProperties* settings = m_context.properties;
    if (settings && settings->MuhasebeOnay && headerText("muhasebe_onay") == QLatin1String("H")) {
        core::ShowMessageDialog(QStringLiteral("Muhasebe Onayından sonra netsise çevirebilirsiniz...."),
                                core::MessageAttention);
        return;
    }
    if (m_lines->rowCount() == 0) {
        core::ShowMessageDialog(QStringLiteral("Siparişte Kalem Bilgileri Bulunamadı"),
                                core::MessageAttention);
        return;
    }
    const QString belgeNo = m_edtNetsisNo->text().trimmed();
    // Example: an empty number passes; a 14-character one puts the focus back on the field without
    // a message.
    if (!belgeNo.isEmpty() && belgeNo.size() != 15) {
        m_edtNetsisNo->setFocus();
        return;
    }
    const QString cariKodu = headerText("cari_kodu");
    if (cariKodu.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Sipariş Üst Bilgileri Bulunamadı"), core::MessageAttention);
        return;
    }
    // Answering no rejects the whole dialog, not just this step.
    if (!core::AskQuestion(QStringLiteral("Sipariş Netsis'e Aktarılacak. Eminmisiniz"))) {
        reject();
        return;
    }
    const QString notWaiting = QStringLiteral("Sipariş sisteme aktarılmış tekrar aktaramazsınız..");
    // Checked again right before the request is built; an order that is already transferred shows
    // the message and closes the dialog.
    if (!m_store.isWaiting(m_siparisNo)) {
        core::ShowMessageDialog(notWaiting, core::MessageAttention);
        reject();
        return;
    }
    DetailTransferRequest request;
    request.siparisNo = m_siparisNo;
    request.tarih = m_dtpTarih->date();
    request.belgeNo = belgeNo;
    request.seri = m_edtSeri->text().trimmed();
    // SeriOtomatik reaches the callback as otomatikNumara; without settings it is false.
    request.otomatikNumara = settings && settings->SeriOtomatik;
    request.yanit = m_memCevap->toPlainText();
    request.basim = m_chkBasim->isChecked();
    const DetailTransferResult result = m_context.transfer(request);
    // Failed keeps the dialog open and reloads. NotWaiting closes it like the earlier check.
    // Transferred falls through to show the returned document number.
    switch (result.status) {
    case DetailTransferResult::Failed:
        core::ShowMessageDialog(result.message, core::MessageWarning);
        reopen();
        return;
    case DetailTransferResult::NotWaiting:
        core::ShowMessageDialog(notWaiting, core::MessageAttention);
        reject();
        return;
    case DetailTransferResult::Transferred:
        break;
    }
    m_edtNetsisNo->setText(result.belgeNo);
    core::ShowMessageDialog(QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı..."),
                            core::MessagePositive);
    // The merge offer needs IsIrsaliye, an openMerge callback and a yes; the dialog is accepted
    // afterwards either way.
    if (settings && settings->IsIrsaliye && m_context.openMerge &&
        core::AskQuestion(QStringLiteral("Siparişi ve bakiyeleri irsaliyeye çevirmek istiyormusunuz?")))
        m_context.openMerge(cariKodu);
    accept();
}

// ---- The line editor ------------------------------------------------------------------------------------

TfrmSepetStokGuncel::TfrmSepetStokGuncel(const OrderDetail& store, int siparisNo,
                                         const SiparisKalemModel& lines, int row, bool iskontoKilitli,
                                         QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_siparisNo(siparisNo)
    , m_inckeyno(lines.value(row, QStringLiteral("inckeyno")).toLongLong())
    , m_miktar(new QSpinBox) {
    // Edits one order line. The line's inckeyno and starting values are copied from the model row
    // while the editor is built, and the fixed fields are shown read-only. The quantity and the
    // six discounts are editable. The model row is not read again after that.
    setObjectName(QStringLiteral("TfrmSepetStokGuncel"));
    setWindowTitle(QStringLiteral("Stok Güncelleme"));
    auto text = [&](const char* name, const QString& value) {
        auto* edit = new QLineEdit(value);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    auto number = [&](const char* column, const QString& format) {
        return core::formatNumber(lines.value(row, QString::fromLatin1(column)).toDouble(), format);
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Stok Kodu"),
                 text("edtStokKodu", lines.value(row, QStringLiteral("stok_kodu")).toString()));
    form->addRow(QStringLiteral("Ürün Adı"),
                 text("edtUrunAdi", lines.value(row, QStringLiteral("stok_adi")).toString()));
    form->addRow(QStringLiteral("Brüt Fiyatı"), text("edtBrutFiyat", number("brutfiyat", kAmount)));
    form->addRow(QStringLiteral("Stok Bakiye"),
                 text("edtStokBakiye", number("stok_bakiye", QStringLiteral(",0.;-,0."))));
    form->addRow(QStringLiteral("Koli Adedi"),
                 text("edtKoliAdedi", number("br1_payda", QStringLiteral("0"))));
    m_miktar->setObjectName(QStringLiteral("edtMiktar"));
    // The range is 1 to 999999; the stored quantity is rounded to a whole number, and one below 1
    // shows as 1.
    m_miktar->setRange(1, 999999);
    m_miktar->setValue(qRound(lines.value(row, QStringLiteral("miktar")).toDouble()));
    form->addRow(QStringLiteral("Miktar"), m_miktar);
    auto* discounts = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        // The exact stored discount is kept beside the rounded box value, so btnGuncelleClick can
        // tell whether the user changed it.
        m_iskOnce[size_t(i)] = lines.value(row, QStringLiteral("isk%1").arg(i + 1)).toDouble();
        auto* spin = new QSpinBox;
        spin->setObjectName(QStringLiteral("edtIsk%1").arg(i + 1));
        spin->setRange(0, 100);
        spin->setValue(qRound(m_iskOnce[size_t(i)]));
        // Locked boxes still show the values, and since they cannot change, btnGuncelleClick sends
        // the originals.
        spin->setEnabled(!iskontoKilitli);
        m_isk[size_t(i)] = spin;
        discounts->addWidget(new QLabel(QStringLiteral("İsk %1").arg(i + 1)));
        discounts->addWidget(spin);
    }
    form->addRow(discounts);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* guncelle = new QPushButton(QStringLiteral("Güncelle"));
    guncelle->setObjectName(QStringLiteral("btnGuncelle"));
    guncelle->setDefault(true);
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(guncelle, &QPushButton::clicked, this, [this] { btnGuncelleClick(); });
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(guncelle);
    buttons->addWidget(iptal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

bool TfrmSepetStokGuncel::btnGuncelleClick() {
    LineChange line;
    line.miktar = m_miktar->value();
    for (size_t i = 0; i < 6; ++i) {
        // The boxes hold whole numbers: a fractional discount the user left alone is kept as it was.
        const int shown = m_isk[i]->value();
        // Example: a stored 12.5 shows as 13; left at 13 it saves 12.5, moved to 14 it saves 14.
        line.isk[i] = shown == qRound(m_iskOnce[i]) ? m_iskOnce[i] : shown;
    }
    try {
        m_store.updateLine(m_siparisNo, m_inckeyno, line);
    } catch (const OrderChangedError&) {
        core::ShowMessageDialog(OrderChangedError::message(), core::MessageWarning);
        reject();
        return false;
    } catch (const std::exception&) {
        core::ShowMessageDialog(QStringLiteral("İşlem Tamamlanamadı.."), core::MessageWarning);
        return false;
    }
    // Accepted is what makes grdKalemDblClick reload the order.
    accept();
    return true;
}

} // namespace orders::ui
