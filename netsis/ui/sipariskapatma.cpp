/*
 * Builds the order closing dialog and closes the chosen open ERP order lines. The dialog has a
 * filter row with key boxes (order number and customer code, or only a brand in the brand
 * variant), a branch combo, a multi-select read-only grid and a close button. Stokları Getir picks
 * a source from whichever box is filled and loads the grid from closingLines. Typing in a key box
 * empties the grid, so a list is never closed against a key it was not read for. Siparişleri Kapat
 * turns the selected rows into ClosingLine values, asks for confirmation and hands them to
 * OrderClosing with the branch text, then resets the filter once the closing succeeds.
 */
#include "sipariskapatma.h"

#include "catalog/ui/rehber.h"
#include "core/db/dberror.h"
#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"
#include "core/utilities.h"
#include "netsis/ordermerge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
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

// One format shared by the Miktar, Teslim Miktar and Kalan Miktar columns, so all three display
// alike.
const QString kQuantity = QStringLiteral(",0.;-,0.");

// The four fields appended after the twelve listed ones get width 0, right alignment and the last
// flag false; appending them at the end keeps the listed columns at indices 0 to 11.
QList<GridColumn> closingColumns() {
    QList<GridColumn> c = {
        {QStringLiteral("STHAR_TARIH"), QStringLiteral("Belge Tarihi"), 90},
        {QStringLiteral("FISNO"), QStringLiteral("Belge No"), 135},
        {QStringLiteral("SIPDURUM"), QStringLiteral("Sipariş Türü"), 70},
        {QStringLiteral("STRA_SIPKONT"), QStringLiteral("KN"), 36, QStringLiteral("0")},
        {QStringLiteral("STHAR_TESTAR"), QStringLiteral("Teslim Tarihi"), 90},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 120},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 240},
        {QStringLiteral("STHAR_GCMIK"), QStringLiteral("Miktar"), 60, kQuantity},
        {QStringLiteral("TESLIMMIK"), QStringLiteral("Teslim Miktar"), 70, kQuantity},
        {QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 70, kQuantity},
        {QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), 80, QStringLiteral(",0.00;-,0.00")},
        {QStringLiteral("INCKEYNO"), QStringLiteral("Sıra"), 60, QStringLiteral("0")},
    };
    for (const char* hidden : {"STHAR_NF", "DEPO_KODU", "INC_KEY_NO", "STHAR_ACIKLAMA"})
        c.append({QString::fromLatin1(hidden), QString::fromLatin1(hidden), 0, {}, Qt::AlignRight, false});
    return c;
}

} // namespace

// The public constructor always builds the order-and-customer variant; only
// TfrmMarkaSiparisKapatma passes true.
TfrmSiparisKapatma::TfrmSiparisKapatma(OrderClosingContext context, QWidget* parent)
    : TfrmSiparisKapatma(std::move(context), false, parent) {}

TfrmSiparisKapatma::TfrmSiparisKapatma(OrderClosingContext context, bool byBrand, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_byBrand(byBrand) {
    // brand() in the brand variant finds its box through object names, so the names set here and
    // in buildFilter must stay as they are.
    setObjectName(byBrand ? QStringLiteral("frmMarkaSiparisKapatma") : QStringLiteral("frmSiparisKapatma"));
    setWindowTitle(QStringLiteral("Sipariş Kapatma"));
    resize(1100, 560);
    // properties may be unset, in which case the default palette stays.
    if (m_context.properties) {
        QPalette p = palette();
        p.setColor(QPalette::Window, m_context.properties->P_FormColor);
        setPalette(p);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilter());
    // buildFilter has to run before the branch fill below, because it creates m_cmbSube.
    m_model = new core::db::ResultModel(closingColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdSiparis"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    // With MultiSelection a click toggles a row without Ctrl, and every selected row is closed.
    m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(204,204,255); } "
                                         "QTableView::item:selected { background: navy; color: white; }"));
    layout->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* kapat = new QPushButton(QStringLiteral("Siparişleri Kapat"));
    kapat->setObjectName(QStringLiteral("btnSiparisleriKapat"));
    connect(kapat, &QPushButton::clicked, this, [this] { btnSiparisleriKapatClick(); });
    bottom->addWidget(kapat);
    layout->addLayout(bottom);

    // A failed branch read is only logged, and the combo then falls back to "0", so
    // btnStoklariGetirClick's toInt gives branch 0.
    try {
        m_cmbSube->addItems(
            mergeBranches(m_context.db(), m_context.properties && m_context.properties->IsCokluSube));
    } catch (const core::db::DbError& e) {
        qWarning("Şube listesi okunamadı: %s", qPrintable(e.message()));
    }
    if (m_cmbSube->count() == 0)
        m_cmbSube->addItem(QStringLiteral("0"));
    m_cmbSube->setCurrentIndex(0);
}

QWidget* TfrmSiparisKapatma::buildFilter() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Adds a caption, an edit box and a lookup button for one key, and returns the box so the
    // caller can keep it in the matching member.
    auto box = [this, h](const QString& caption, const char* name, catalog::TRehberListType kind) {
        h->addWidget(new QLabel(caption));
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(160);
        h->addWidget(edit);
        auto* button = new QToolButton;
        button->setText(QStringLiteral("…"));
        connect(button, &QToolButton::clicked, this, [this, edit, kind] {
            catalog::ui::TRehber rehber(this);
            QString chosen;
            // QLineEdit::setText clears the modified flag, so a value picked from the lookup is
            // not re-checked by checkBox; closeList is called here because setText does not emit
            // textEdited.
            if (!rehber.RehberCreate(kind, false, chosen).isEmpty()) {
                edit->setText(chosen);
                closeList();
                edit->setFocus();
            }
        });
        h->addWidget(button);
        h->addSpacing(12);
        // The filter turns Enter into a focus move, see eventFilter.
        edit->installEventFilter(this);
        // textEdited fires only for user typing, so any typed change drops the listed lines.
        connect(edit, &QLineEdit::textEdited, this, &TfrmSiparisKapatma::closeList);
        // editingFinished fires on Enter and on focus loss. The modified flag limits the check to
        // one run per change, and clearing it stops a second focus loss from checking again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified()) {
                edit->setModified(false);
                checkBox(edit);
            }
        });
        return edit;
    };
    // In the brand variant m_edtBelgeNo, m_edtCariKodu and m_chkSiparisBakiyeIslem stay null, and
    // reset and btnStoklariGetirClick branch on m_byBrand before they touch them.
    if (m_byBrand) {
        m_edtMarka = box(QStringLiteral("Marka"), "edtMarka", catalog::rbMarka);
    } else {
        m_edtBelgeNo = box(QStringLiteral("Sipariş No"), "edtBelgeNo", catalog::rbMusteriSiparis);
        m_edtCariKodu = box(QStringLiteral("Cari Kodu"), "edtCariKodu", catalog::rbCari);
    }
    h->addWidget(new QLabel(QStringLiteral("Şube Kodu")));
    m_cmbSube = new QComboBox;
    m_cmbSube->setObjectName(QStringLiteral("cmbSubeKodu"));
    h->addWidget(m_cmbSube);
    if (!m_byBrand) {
        m_chkSiparisBakiyeIslem = new QCheckBox(QStringLiteral("Sipariş Bakiye İşlemlerindekini getir"));
        m_chkSiparisBakiyeIslem->setObjectName(QStringLiteral("chkSiparisBakiyeIslem"));
        h->addWidget(m_chkSiparisBakiyeIslem);
    }
    auto* getir = new QPushButton(QStringLiteral("Stokları Getir"));
    getir->setObjectName(QStringLiteral("btnStoklariGetir"));
    connect(getir, &QPushButton::clicked, this, &TfrmSiparisKapatma::btnStoklariGetirClick);
    h->addWidget(getir);
    h->addStretch();
    return row;
}

// Consuming Enter keeps it from the line edit, but the focus move still ends editing, so
// editingFinished and checkBox run anyway.
bool TfrmSiparisKapatma::eventFilter(QObject* watched, QEvent* event) {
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

// Looks the typed key up in the database and sends the focus back to the box when nothing matches.
// An empty box is skipped. On a DbError only a warning shows; found stays true, so the focus is
// not held.
void TfrmSiparisKapatma::checkBox(QLineEdit* edit) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return;
    bool found = true;
    try {
        if (edit == m_edtBelgeNo)
            found = !customerOfOrder(m_context.db(), text).isEmpty();
        else if (edit == m_edtCariKodu)
            found = mergeCustomer(m_context.db(), text).has_value();
        else
            found = brandExists(m_context.db(), text);
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
    }
    if (!found)
        edit->setFocus();
}

// The box that takes the focus when a fetched list turned out empty.
QLineEdit* TfrmSiparisKapatma::keyBox() const {
    return m_byBrand ? m_edtMarka : m_edtBelgeNo;
}

void TfrmSiparisKapatma::closeList() {
    m_model->setResult({});
    m_listOpen = false;
}

// The order number box is left as it is, so if it holds text the order source still wins over the
// cancel requests.
void TfrmSiparisKapatma::presetCancelRequests(const QString& cariKodu) {
    m_chkSiparisBakiyeIslem->setChecked(true);
    m_edtCariKodu->setText(cariKodu);
    btnStoklariGetirClick();
}

// The source goes by precedence: brand in the brand variant, then the order number, then the
// customer code. For example, order "123" plus any customer code lists order 123 alone, and a
// customer code with the tick lists CancelRequests. A branch text that is not numeric gives 0.
void TfrmSiparisKapatma::btnStoklariGetirClick() {
    const int sube = m_cmbSube->currentText().toInt();
    ClosingSource source = ClosingSource::Brand;
    QString key;
    if (m_byBrand) {
        // Only the brand key goes through core::ToLatin1Lookalike; the order and customer keys are
        // only trimmed.
        key = core::ToLatin1Lookalike(m_edtMarka->text().trimmed());
        if (key.isEmpty()) {
            m_edtMarka->setFocus();
            return;
        }
    } else if (!m_edtBelgeNo->text().trimmed().isEmpty()) {
        source = ClosingSource::ErpOrder;
        key = m_edtBelgeNo->text().trimmed();
    } else if (!m_edtCariKodu->text().trimmed().isEmpty()) {
        source =
            m_chkSiparisBakiyeIslem->isChecked() ? ClosingSource::CancelRequests : ClosingSource::Customer;
        key = m_edtCariKodu->text().trimmed();
    } else {
        m_edtCariKodu->setFocus();
        return;
    }
    try {
        m_model->setResult(closingLines(m_context.db(), source, key, sube));
        m_listOpen = true;
    } catch (const core::db::DbError& e) {
        closeList();
        core::ShowMessageDialog(e.message(), core::MessageWarning);
    }
}

void TfrmSiparisKapatma::reset() {
    if (m_byBrand) {
        m_edtMarka->clear();
    } else {
        m_edtBelgeNo->clear();
        m_edtCariKodu->clear();
        m_chkSiparisBakiyeIslem->setChecked(false);
    }
    closeList();
}

std::optional<ClosingOutcome> TfrmSiparisKapatma::btnSiparisleriKapatClick() {
    // If a fetched list is empty, the key box gets the focus and no message is shown. If no list
    // is open, the selection is empty and the select-a-row message below shows instead.
    if (m_listOpen && m_model->rowCount() == 0) {
        keyBox()->setFocus();
        return std::nullopt;
    }
    QList<ClosingLine> lines;
    // Each selected row is read from the model's current result into a ClosingLine.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        lines << closingLine(m_model->result(), index.row());
    if (lines.isEmpty()) {
        core::ShowMessageDialog(QString::fromUtf8(m_byBrand ? msg::kKapatilacakSatirSecin : msg::kSatirSecin),
                                core::MessageAttention);
        return std::nullopt;
    }
    if (!core::AskQuestion(QString::fromUtf8(msg::kKapatilacakEminmisiniz)))
        return std::nullopt;
    // An unset user or settings source falls back to default-constructed values.
    OrderClosing closing(m_context.db(), m_context.kernel,
                         m_context.user ? *m_context.user : login::TProgramUser{},
                         m_context.settings ? m_context.settings() : TransferSettings{});
    try {
        // The branch goes as the combo text, not as the toInt value used for listing; only
        // ErpError is caught here.
        const ClosingOutcome outcome = closing.close(m_cmbSube->currentText(), lines);
        core::ShowMessageDialog(outcome.message(),
                                outcome.failed.isEmpty() ? core::MessagePositive : core::MessageAttention);
        // The reset only runs after a closing that returned. On ErpError the list and the
        // selection stay, so the user can retry.
        reset();
        return outcome;
    } catch (const ErpError& e) {
        core::ShowMessageDialog(e.text(), core::MessageWarning);
        return std::nullopt;
    }
}

TfrmMarkaSiparisKapatma::TfrmMarkaSiparisKapatma(OrderClosingContext context, QWidget* parent)
    : TfrmSiparisKapatma(std::move(context), true, parent) {}

// The lookup goes by object name and returns nullptr if no child is named edtMarka.
QLineEdit* TfrmMarkaSiparisKapatma::brand() const {
    return findChild<QLineEdit*>(QStringLiteral("edtMarka"));
}

} // namespace netsis::ui
