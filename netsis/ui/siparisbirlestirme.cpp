/*
 * A dialog that gathers open order lines of one customer and turns the selected lines into one
 * dispatch (irsaliye). The filter row takes an order number or a customer code, either typed or
 * picked from a lookup list, plus a branch and a balance box. "Stokları Getir" loads the lines
 * into a read-only grid, and each change of selection updates the amount label. "İrsaliye Oluştur"
 * checks a snapshot of the form and runs DispatchMerge through runMerge. The list's state
 * (m_listOpen, m_ekAciklama, m_bakiyeListed) is set only by showRows, closeList and the fetch, and
 * typing in a filter field closes the list, so a merge always uses the list that is on screen.
 */
#include "siparisbirlestirme.h"

#include "printtargets.h"

#include "catalog/ui/rehber.h"
#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace netsis::ui {

namespace {

using core::db::GridColumn;

// Format patterns with a positive section before the semicolon and a negative one after it:
// quantities without decimals, amounts with two.
const QString kQuantity = QStringLiteral(",0.;-,0.");
const QString kAmount = QStringLiteral(",0.00;-,0.00");

// The list's columns in the order the dispatch reads them.
QList<GridColumn> mergeColumns() {
    // Each entry holds the result field, its caption, its width and an optional format.
    QList<GridColumn> c = {
        {QStringLiteral("STHAR_TARIH"), QStringLiteral("Belge Tarihi"), 125},
        {QStringLiteral("FISNO"), QStringLiteral("Belge No"), 135},
        {QStringLiteral("STRA_SIPKONT"), QStringLiteral("KN"), 36, QStringLiteral("0")},
        {QStringLiteral("STHAR_TESTAR"), QStringLiteral("Teslim Tarihi"), 125},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 120},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 220},
        {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Miktar"), 60, kQuantity},
        {QStringLiteral("TESLIMMIK"), QStringLiteral("Teslim Miktar"), 60, kQuantity},
        {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 60, kQuantity},
        {QStringLiteral("BAKIYE"), QStringLiteral("Stok Bakiye"), 60, kQuantity},
        {QStringLiteral("KESILECEKMIK"), QStringLiteral("Kesilecek Miktar"), 70, kQuantity},
        {QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), 80, kAmount},
        {QStringLiteral("INCKEYNO"), QStringLiteral("Sıra"), 60, QStringLiteral("0")},
        {QStringLiteral("STHAR_CARIKOD"), QStringLiteral("Tes.Cari Kodu"), 100},
        {QStringLiteral("KOSULKODU"), QStringLiteral("Koşul Kodu"), 80},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 90},
        {QStringLiteral("STHAR_SATISK1"), QStringLiteral("İsk 1"), 60, kAmount},
        {QStringLiteral("STHAR_SATISK2"), QStringLiteral("İsk 2"), 50, kAmount},
    };
    // Appends İsk 3 to İsk 6, four columns named STRA_SATISK3 to STRA_SATISK6, after İsk 1 and İsk
    // 2 above.
    for (int i = 3; i <= 6; ++i)
        c.append({QStringLiteral("STRA_SATISK%1").arg(i), QStringLiteral("İsk %1").arg(i), 50, kAmount});
    // Four fields are added with zero width and the last flag false, and with the field name as
    // their caption. They stay in the result the merge reads but take no room in the grid.
    for (const char* hidden : {"STHAR_NF", "DEPO_KODU", "INC_KEY_NO", "NETTUTAR"})
        c.append({QString::fromLatin1(hidden), QString::fromLatin1(hidden), 0, {}, Qt::AlignRight, false});
    c.append({QStringLiteral("EKALAN1"), QStringLiteral("Ek Alan1"), 100});
    c.append({QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarih"), 90});
    c.append({QStringLiteral("STHAR_ODEGUN"), QStringLiteral("Vade Gün"), 60, QStringLiteral("0")});
    return c;
}

} // namespace

TfrmSiparisBirlestirme::TfrmSiparisBirlestirme(OrderMergeContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("frmSiparisBirlestirme"));
    setWindowTitle(QStringLiteral("Sipariş Birleştirme"));
    resize(1200, 640);
    // The properties may be null; every read of them in this class checks for that first.
    if (m_context.properties) {
        QPalette p = palette();
        p.setColor(QPalette::Window, m_context.properties->P_FormColor);
        setPalette(p);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilter());

    m_model = new core::db::ResultModel(mergeColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdSiparis"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    // Several lines can be selected, so they can go into one dispatch together.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #DDEEFF; } "
                                         "QTableView::item:selected { background: navy; color: white; }"));
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection made earlier would go to the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmSiparisBirlestirme::selectionChanged);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildFooter());

    const core::TProperties* settings = m_context.properties;
    // These widgets exist only after buildFooter, so their defaults are set here and not earlier.
    m_dtpTarih->setDate(QDate::currentDate());
    m_chkBasim->setChecked(settings && settings->IsPrintCheck);
    m_edtSeri->setText(settings ? settings->SeriNo : QString());
    try {
        // A failed read of the branch list is only logged, so the dialog still opens.
        m_cmbSube->addItems(mergeBranches(programDb(), settings && settings->IsCokluSube));
    } catch (const core::db::DbError& e) {
        qWarning("Şube listesi okunamadı: %s", qPrintable(e.message()));
    }
    // With no branches, "0" is the only entry, so currentText().toInt() always gives a number.
    if (m_cmbSube->count() == 0)
        m_cmbSube->addItem(QStringLiteral("0"));
    m_cmbSube->setCurrentIndex(0);
    m_edtCariKodu->setFocus();
}

QWidget* TfrmSiparisBirlestirme::buildFilter() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Adds a "…" button after the edit that opens the lookup list of the given kind. A non-empty
    // choice fills the edit, closes the list and runs the field's exit handler directly. That call
    // is needed because setText clears isModified, so the editingFinished handlers below would not
    // run it.
    auto lookup = [this, h](QLineEdit* edit, catalog::TRehberListType kind, const char* name) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QStringLiteral("…"));
        connect(button, &QToolButton::clicked, this, [this, edit, kind] {
            catalog::ui::TRehber rehber(this);
            QString chosen;
            if (!rehber.RehberCreate(kind, false, chosen).isEmpty()) {
                edit->setText(chosen);
                closeList();
                edit == m_edtSiparisNo ? edtSiparisNoExit() : edtCariKoduExit();
            }
        });
        h->addWidget(button);
    };
    h->addWidget(new QLabel(QStringLiteral("Sipariş No")));
    m_edtSiparisNo = new QLineEdit;
    m_edtSiparisNo->setObjectName(QStringLiteral("edtSiparisNo"));
    m_edtSiparisNo->setMaximumWidth(150);
    h->addWidget(m_edtSiparisNo);
    lookup(m_edtSiparisNo, catalog::rbMusteriSiparis, "btnSiparisRehber");
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Cari Kodu")));
    m_edtCariKodu = new QLineEdit;
    m_edtCariKodu->setObjectName(QStringLiteral("edtCariKodu"));
    m_edtCariKodu->setMaximumWidth(150);
    h->addWidget(m_edtCariKodu);
    lookup(m_edtCariKodu, catalog::rbCari, "btnCariRehber");
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Şube Kodu")));
    m_cmbSube = new QComboBox;
    m_cmbSube->setObjectName(QStringLiteral("cmbSubeKodu"));
    h->addWidget(m_cmbSube);
    m_chkBakiye = new QCheckBox(QStringLiteral("Sipariş Bakiye İşlemlerindekini getir"));
    m_chkBakiye->setObjectName(QStringLiteral("chkBakiye"));
    h->addWidget(m_chkBakiye);
    auto* getir = new QPushButton(QStringLiteral("Stokları Getir"));
    getir->setObjectName(QStringLiteral("btnStoklariGetir"));
    connect(getir, &QPushButton::clicked, this, &TfrmSiparisBirlestirme::btnStoklariGetirClick);
    h->addWidget(getir);
    h->addStretch();

    // textEdited fires only for the user's typing, not for setText. Any hand edit of the filter
    // therefore drops a list that was fetched for other values.
    for (QLineEdit* edit : {m_edtSiparisNo, m_edtCariKodu}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &TfrmSiparisBirlestirme::closeList);
    }
    // editingFinished also fires when focus leaves without a change. The modified flag limits the
    // lookup to real edits, and it is reset so that Enter followed by losing focus runs the lookup
    // once.
    connect(m_edtSiparisNo, &QLineEdit::editingFinished, this, [this] {
        if (m_edtSiparisNo->isModified()) {
            m_edtSiparisNo->setModified(false);
            edtSiparisNoExit();
        }
    });
    connect(m_edtCariKodu, &QLineEdit::editingFinished, this, [this] {
        if (m_edtCariKodu->isModified()) {
            m_edtCariKodu->setModified(false);
            edtCariKoduExit();
        }
    });
    return row;
}

QWidget* TfrmSiparisBirlestirme::buildFooter() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("İrsaliye No")));
    m_edtIrsaliyeNo = new QLineEdit;
    m_edtIrsaliyeNo->setObjectName(QStringLiteral("edtIrsaliyeNo"));
    // The dispatch number takes at most 15 characters and the series one character.
    m_edtIrsaliyeNo->setMaxLength(15);
    m_edtIrsaliyeNo->setMaximumWidth(150);
    h->addWidget(m_edtIrsaliyeNo);
    h->addWidget(new QLabel(QStringLiteral("Tarih")));
    m_dtpTarih = new QDateEdit;
    m_dtpTarih->setObjectName(QStringLiteral("dtpTarih"));
    m_dtpTarih->setCalendarPopup(true);
    m_dtpTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    h->addWidget(m_dtpTarih);
    auto* bugun = new QPushButton(QStringLiteral("Bugün"));
    bugun->setObjectName(QStringLiteral("btnBugun"));
    connect(bugun, &QPushButton::clicked, this, [this] { m_dtpTarih->setDate(QDate::currentDate()); });
    h->addWidget(bugun);
    m_chkBasim = new QCheckBox(QStringLiteral("Basım"));
    m_chkBasim->setObjectName(QStringLiteral("chkBasim"));
    h->addWidget(m_chkBasim);
    h->addWidget(new QLabel(QStringLiteral("Seri")));
    m_edtSeri = new QLineEdit;
    m_edtSeri->setObjectName(QStringLiteral("edtSeri"));
    m_edtSeri->setMaxLength(1);
    m_edtSeri->setMaximumWidth(36);
    h->addWidget(m_edtSeri);
    h->addStretch();
    m_lblTutar = new QLabel(selectedAmountText({}));
    m_lblTutar->setObjectName(QStringLiteral("lblSecilenTutar"));
    // The label is sized for the text of 99,999,999.99, so it does not change width as the
    // selection grows.
    m_lblTutar->setMinimumWidth(m_lblTutar->fontMetrics().horizontalAdvance(
        selectedAmountText({MergeLine{.netTutar = 99999999.99}})));
    h->addWidget(m_lblTutar);
    h->addSpacing(16);
    auto* olustur = new QPushButton(QStringLiteral("İrsaliye Oluştur"));
    olustur->setObjectName(QStringLiteral("btnIrsaliyeOlustur"));
    connect(olustur, &QPushButton::clicked, this, &TfrmSiparisBirlestirme::btnIrsaliyeOlusturClick);
    h->addWidget(olustur);
    // Enter also moves to the next field from the footer's two edits.
    for (QWidget* w : {static_cast<QWidget*>(m_edtIrsaliyeNo), static_cast<QWidget*>(m_edtSeri)})
        w->installEventFilter(this);
    return row;
}

// Installed on the four line edits. Return or Enter is consumed here after moving the focus, so it
// goes no further.
bool TfrmSiparisBirlestirme::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves to the next field.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without an erpDb function the program database is used. A failed ERP connection is shown to the
// user and gives nullopt, which every caller takes as a reason to stop.
std::optional<QSqlDatabase> TfrmSiparisBirlestirme::erpDb() {
    if (!m_context.erpDb)
        return programDb();
    try {
        return m_context.erpDb();
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kNetsisBaglanamadi) + e.message(),
                                core::MessageWarning);
        return std::nullopt;
    }
}

void TfrmSiparisBirlestirme::preset(const QString& cariKodu) {
    m_edtCariKodu->setText(cariKodu);
    edtCariKoduExit();
    btnStoklariGetirClick();
}

// The box is set before preset, because btnStoklariGetirClick reads it to choose the balance
// source.
void TfrmSiparisBirlestirme::presetBalance(const QString& cariKodu) {
    m_chkBakiye->setChecked(true);
    preset(cariKodu);
}

// The customer of the order number is looked up in the ERP. An unknown order keeps the focus on
// the number, and a known one fills the customer code and resolves it as if it had been typed.
void TfrmSiparisBirlestirme::edtSiparisNoExit() {
    const QString no = m_edtSiparisNo->text().trimmed();
    if (no.isEmpty())
        return;
    const auto erp = erpDb();
    if (!erp)
        return;
    const QString cari = customerOfOrder(*erp, no);
    if (cari.isEmpty()) {
        m_edtSiparisNo->setFocus();
        return;
    }
    m_edtCariKodu->setText(cari);
    edtCariKoduExit();
    m_edtCariKodu->setFocus();
}

void TfrmSiparisBirlestirme::edtCariKoduExit() {
    const QString cari = m_edtCariKodu->text().trimmed();
    // Reset before the empty check, so a cleared or unknown code leaves no customer from before.
    m_customer.reset();
    if (cari.isEmpty())
        return;
    m_customer = mergeCustomer(programDb(), cari);
    // An unknown customer keeps the focus on the code field.
    if (!m_customer)
        m_edtCariKodu->setFocus();
}

// Empties the grid, the open flag, the extra descriptions and the amount label together;
// checkMerge then sees the list as closed.
void TfrmSiparisBirlestirme::closeList() {
    m_model->setResult({});
    m_listOpen = false;
    m_ekAciklama.reset();
    m_lblTutar->setText(selectedAmountText({}));
}

void TfrmSiparisBirlestirme::showRows(core::db::ResultSet rows, const QSqlDatabase& source) {
    m_model->setResult(std::move(rows));
    m_listOpen = true;
    m_ekAciklama.reset();
    // The extra descriptions come from the first row's FATIRS_NO and CARI_KODU, read on the same
    // connection the rows came from.
    if (m_model->rowCount() > 0)
        m_ekAciklama = extraDescriptions(source, m_model->value(0, QStringLiteral("FATIRS_NO")).toString(),
                                         m_model->value(0, QStringLiteral("CARI_KODU")).toString());
    // Refreshes the amount label for the rows just loaded.
    selectionChanged();
}

void TfrmSiparisBirlestirme::btnStoklariGetirClick() {
    const QString no = m_edtSiparisNo->text().trimmed();
    const QString cari = m_edtCariKodu->text().trimmed();
    const int sube = m_cmbSube->currentText().toInt();
    // With neither an order number nor a customer code nothing is fetched.
    if (no.isEmpty() && cari.isEmpty()) {
        m_edtCariKodu->setFocus();
        return;
    }
    // Balance lines are listed only when there is no order number and the box is checked, and they
    // come from the program database; other lists come through erpDb. The flag is kept for the
    // merge request, so it describes the list on screen even if the box changes later.
    m_bakiyeListed = no.isEmpty() && m_chkBakiye->isChecked();
    const auto erp = m_bakiyeListed ? std::optional<QSqlDatabase>(programDb()) : erpDb();
    if (!erp) {
        closeList(); // the ERP could not be reached: the list stays closed
        return;
    }
    try {
        // For example, order "123" gives ErpOrder whatever the box says; an empty number with the
        // box checked gives Balance; otherwise Customer.
        const MergeSource source = !no.isEmpty()
                                       ? MergeSource::ErpOrder
                                       : (m_bakiyeListed ? MergeSource::Balance : MergeSource::Customer);
        showRows(openOrderLines(*erp, source, no, cari, sube), *erp);
    } catch (const core::db::DbError& e) {
        // On a database error the list is closed before the message, so no earlier list stays on
        // screen.
        closeList();
        core::ShowMessageDialog(e.message(), core::MessageWarning);
    }
}

QList<MergeLine> TfrmSiparisBirlestirme::selectedLines() const {
    QList<MergeLine> lines;
    // In the order the rows were selected.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        lines << mergeLine(m_model->result(), index.row());
    return lines;
}

void TfrmSiparisBirlestirme::selectionChanged() {
    m_lblTutar->setText(selectedAmountText(selectedLines()));
}

void TfrmSiparisBirlestirme::clearForNext() {
    m_edtSiparisNo->clear();
    m_edtCariKodu->clear();
    m_edtIrsaliyeNo->clear();
    m_dtpTarih->setDate(QDate::currentDate());
    closeList();
    m_customer.reset();
    m_edtCariKodu->setFocus();
}

// checkMerge judges a snapshot of the form. A Focus result puts the cursor on the field to
// correct, and NoSelection or NoStock end the click with nothing done.
void TfrmSiparisBirlestirme::btnIrsaliyeOlusturClick() {
    MergeForm form;
    form.listOpen = m_listOpen;
    form.rowCount = m_model->rowCount();
    form.cariKodu = m_edtCariKodu->text();
    form.irsaliyeNo = m_edtIrsaliyeNo->text();
    form.selected = selectedLines();
    switch (checkMerge(form)) {
    case MergeCheck::FocusSiparisNo:
        m_edtSiparisNo->setFocus();
        return;
    case MergeCheck::FocusCariKodu:
        m_edtCariKodu->setFocus();
        return;
    case MergeCheck::FocusIrsaliyeNo:
        m_edtIrsaliyeNo->setFocus();
        return;
    case MergeCheck::NoSelection:
    case MergeCheck::NoStock:
        return;
    case MergeCheck::Ok:
        break;
    }
    const core::TProperties* settings = m_context.properties;
    // The transfer settings are read at the moment of the click; without a settings function the
    // defaults are used.
    TransferSettings transfer = m_context.settings ? m_context.settings() : TransferSettings{};
    MergeRequest request;
    request.cariKodu = form.cariKodu.trimmed();
    request.subeKodu = m_cmbSube->currentText().toInt();
    request.tarih = m_dtpTarih->date();
    request.belgeNo = form.irsaliyeNo.trimmed();
    request.seri = m_edtSeri->text().trimmed();
    // Automatic numbering follows SeriOtomatik and is off when there are no properties.
    request.otomatikNumara = settings && settings->SeriOtomatik;
    request.ekAciklama = m_ekAciklama;
    request.bakiyeIslemleri = m_bakiyeListed;
    request.lines = form.selected;
    request.yazdir = m_chkBasim->isChecked();
    // The control slip is printed only when printing is checked and IrsaliyeOzelBasim is set. It
    // uses the ERP connection or the program database, the context's output or a preview over this
    // dialog, and the user's code, or an empty code when there is no user.
    if (request.yazdir && settings && settings->IrsaliyeOzelBasim) {
        request.kontrolFisi = [this](const QString& belgeNo, const QString& cariKodu) {
            const auto erp = m_context.erpDb ? m_context.erpDb() : programDb();
            const print::PrintOutput output =
                m_context.output ? m_context.output : print::previewOutput(this);
            print::SiparisKontrolFisiBas(erp, belgeNo, cariKodu,
                                         m_context.user ? m_context.user->KullaniciKodu : QString(), output);
        };
    }
    // The merge runs on the program database with the context's kernel, the user (a default one
    // when none is set) and the settings read above.
    DispatchMerge merge(programDb(), m_context.kernel,
                        m_context.user ? *m_context.user : login::TProgramUser{}, transfer);
    // The form is cleared for the next dispatch only when the result has asked set; otherwise the
    // filters and the selection stay as they are.
    if (runMerge(merge, request).asked)
        clearForNext();
}

} // namespace netsis::ui
