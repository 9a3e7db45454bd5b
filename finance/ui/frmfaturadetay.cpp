/*
 * Shows one invoice or dispatch note, as loadInvoiceDetail reads it, in a modal dialog. open loads
 * the detail and either reports it missing or builds the window on the stack and runs it. The
 * constructor moves the detail into m_detail, and both tabs read every box, the line grid and the
 * totals from it through head, extraText and lines. The buttons work on the same stored detail:
 * printing hands paintInvoice to the context's print output, and the e-document button turns the
 * number box's text into an address. The dialog keeps a reference to the context, which must
 * outlive it.
 */
#include "frmfaturadetay.h"

#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/properties.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"
#include "finance/accountmovements.h"
#include "finance/invoicereport.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// The one format core::formatNumber gets for every money amount and rate on both tabs, so they all
// look alike.
const QString kAmount = QStringLiteral(",0.00;-,0.00");

// A null date field gives an empty box rather than a formatted default date.
QString dayText(const core::db::Field& field) {
    return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Nothing is shown for a missing document except the message; the caller gets no result either
// way.
void TFrmFaturaDetay::open(const FinancePageContext& context, const DocumentKey& key,
                           const QString& customerName, QWidget* parent) {
    InvoiceDetail detail = loadInvoiceDetail(context.db(), key);
    if (!detail.found()) {
        core::ShowMessageDialog(invoiceNotFoundMessage(key), core::MessageAttention);
        return;
    }
    // The window lives only for this call: exec blocks until it closes, so the context and
    // customer name it borrows stay valid throughout.
    TFrmFaturaDetay window(context, std::move(detail), customerName, parent);
    window.exec();
}

// The context is held by reference, not copied; the detail is moved in and is the only data source
// for everything the dialog shows.
TFrmFaturaDetay::TFrmFaturaDetay(const FinancePageContext& context, InvoiceDetail detail,
                                 const QString& customerName, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_detail(std::move(detail)) {
    setObjectName(QStringLiteral("FrmFaturaDetay"));
    setWindowTitle(QStringLiteral("Fatura Detay"));
    if (parent)
        setPalette(parent->window()->palette()); // the main window's colour
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pgcFatura"));
    // headerTab must run before the last line of the constructor, because it is what creates
    // m_lines.
    tabs->addTab(headerTab(customerName), QStringLiteral("Üst Bilgiler / Kalem Bilgileri"));
    tabs->addTab(totalsTab(), QStringLiteral("Toplam Bilgileri"));
    layout->addWidget(tabs, 1);

    auto* buttons = new QHBoxLayout;
    auto* eBelge = new QPushButton(QStringLiteral("E-Belge Getir"), this);
    eBelge->setObjectName(QStringLiteral("btnEBelgeGetir"));
    // The button is hidden unless the detail reports an e-document; its handler checks
    // opensEDocument separately before doing anything.
    eBelge->setVisible(m_detail.hasEDocument());
    auto* print = new QPushButton(QStringLiteral("Basım Yap"), this);
    print->setObjectName(QStringLiteral("btnBasimYap"));
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    buttons->addWidget(eBelge);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(eBelge, &QPushButton::clicked, this, &TFrmFaturaDetay::btnEBelgeGetirClick);
    connect(print, &QPushButton::clicked, this, &TFrmFaturaDetay::btnBasimYapClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(1220, 640);
    // m_lines is null until headerTab has built the grid; moving this call earlier would
    // dereference null.
    m_lines->setFocus();
}

// Every box is read-only and named, so a box can be found again by name, as btnEBelgeGetirClick
// does with "edtNumara".
QLineEdit* TFrmFaturaDetay::box(const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// Reads a header field as a number and formats it as money; the field name is passed as plain
// Latin-1 text.
QString TFrmFaturaDetay::amount(const char* field) const {
    return core::formatNumber(m_detail.head(QLatin1String(field)).asFloat(), kAmount);
}

// Builds the first tab: the fixed header fields in a two-pair grid, the four extra texts beside
// them, the line grid and a row of bold totals under it.
QWidget* TFrmFaturaDetay::headerTab(const QString& customerName) {
    const InvoiceDetail& d = m_detail;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    auto* fixed = new QGroupBox(QStringLiteral("Sabit Bilgiler"), tab);
    auto* grid = new QGridLayout(fixed);
    // Each pair takes two grid columns: caption at col*2 and box at col*2+1, so col 1 fills grid
    // columns 2 and 3.
    const auto field = [&](int row, int col, const QString& caption, QLineEdit* edit) {
        grid->addWidget(new QLabel(caption, fixed), row, col * 2);
        grid->addWidget(edit, row, col * 2 + 1);
    };
    field(0, 0, QStringLiteral("Numara"), box("edtNumara", d.head(QStringLiteral("FATIRS_NO")).asString()));
    field(0, 1, QStringLiteral("Tarih"), box("edtTarih", dayText(d.head(QStringLiteral("TARIH")))));
    field(1, 0, QStringLiteral("Cari Kod"),
          box("edtCariKod", d.head(QStringLiteral("CARI_KODU")).asString()));
    // The customer name comes from the caller, not from the detail.
    field(1, 1, QStringLiteral("Cari İsim"), box("edtCariIsim", customerName));
    field(2, 0, QStringLiteral("Tipi"),
          box("edtTipi", documentTypeText(d.head(QStringLiteral("TIPI")).asInteger())));
    field(2, 1, QStringLiteral("KDV Dahil"),
          box("edtKdvDahil", d.head(QStringLiteral("KDV_DAHILMI")).asString()));
    field(3, 0, QStringLiteral("Özel Kod1"), box("edtOzelKod1", d.head(QStringLiteral("KOD1")).asString()));
    field(3, 1, QStringLiteral("Özel Kod2"), box("edtOzelKod2", d.head(QStringLiteral("KOD2")).asString()));
    field(4, 0, QStringLiteral("Açıklama"),
          box("edtAciklama", d.head(QStringLiteral("ACIKLAMA")).asString()));
    // This box is always created empty; no field of the detail fills it.
    field(4, 1, QStringLiteral("Exp.Ref.No"), box("edtExpRefNo", QString()));
    field(5, 0, QStringLiteral("K Tarihi"),
          box("edtKTarihi", dayText(d.head(QStringLiteral("KAYITTARIHI")))));
    field(5, 1, QStringLiteral("Koşul Kodu"),
          box("edtKosulKodu", d.head(QStringLiteral("KOSULKODU")).asString()));
    top->addWidget(fixed, 3);

    auto* extra = new QGroupBox(QStringLiteral("Ek Bilgiler"), tab);
    auto* form = new QFormLayout(extra);
    form->addRow(QStringLiteral("Koli Adedi"), box("edtKoliAdedi", d.extraText(QStringLiteral("ACIK1"))));
    form->addRow(QStringLiteral("Kargo"), box("edtKargo", d.extraText(QStringLiteral("ACIK2"))));
    form->addRow(QStringLiteral("Bakiye Takip"), box("edtBakiyeTakip", d.extraText(QStringLiteral("ACIK3"))));
    form->addRow(QStringLiteral("İstenen Sevk"), box("edtIstenenSevk", d.extraText(QStringLiteral("ACIK4"))));
    top->addWidget(extra, 1);
    layout->addLayout(top);

    // The same column list drives both the model and the grid setup, so headers and widths match
    // the model's fields.
    const QList<core::db::GridColumn> columns = invoiceLineColumns();
    auto* model = new core::db::ResultModel(columns, this);
    model->setResult(d.lines);
    m_lines = new QTableView(tab);
    m_lines->setObjectName(QStringLiteral("grdFaturaSatir"));
    m_lines->setModel(model);
    core::ui::setUpReadOnlyGrid(m_lines, columns);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectItems); // "Kopyala" copies one cell
    layout->addWidget(m_lines, 1);

    auto* menu = new QMenu(m_lines);
    QAction* copy = menu->addAction(QStringLiteral("Kopyala"));
    copy->setObjectName(QStringLiteral("mnKopyala"));
    QAction* excel = menu->addAction(QStringLiteral("Excel'e Aktar"));
    excel->setObjectName(QStringLiteral("mnExcelAktar"));
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(m_lines->currentIndex().data().toString()); });
    connect(excel, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_lines); });
    m_lines->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lines, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(m_lines->viewport()->mapToGlobal(at)); });

    auto* sums = new QHBoxLayout;
    // Each total is a plain caption, then a bold value label under a fixed name, then a 24-pixel
    // gap before the next.
    const auto sum = [&](const QString& caption, const char* name, const QString& text) {
        sums->addWidget(new QLabel(caption, tab));
        auto* label = new QLabel(text, tab);
        label->setObjectName(QLatin1String(name));
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        sums->addWidget(label);
        sums->addSpacing(24);
    };
    sums->addStretch(1);
    // The item count is shown as stored, without the money format.
    sum(QStringLiteral("Top.Mik."), "lblTopMik", d.head(QStringLiteral("FATKALEM_ADEDI")).asString());
    sum(QStringLiteral("Toplam Tutar"), "lblToplamTutar", amount("BRUTTUTAR"));
    sum(QStringLiteral("Genel Toplam"), "lblGenelToplam", amount("GENELTOPLAM"));
    layout->addLayout(sums);
    return tab;
}

// Builds the totals tab as a grid whose row counter advances with each line, so the order of calls
// below is the order on screen.
QWidget* TFrmFaturaDetay::totalsTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    int row = 0;
    // Adds caption and right-aligned box on the current row, then moves row on by one.
    const auto line = [&](const QString& caption, const char* name, const QString& text) {
        grid->addWidget(new QLabel(caption, tab), row, 0);
        QLineEdit* edit = box(name, text);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    line(QStringLiteral("Brüt Toplam"), "edtBrutToplam", amount("BRUTTUTAR"));
    line(QStringLiteral("İsk. %"), "edtSatIsk", amount("SAT_ISKT"));
    for (int i = 1; i <= 3; ++i) {
        // For i = 1 this reads GEN_ISK1T into "edtGenIsk1" and GEN_ISK1O into "edtGenIsk1Oran".
        const QByteArray total = "GEN_ISK" + QByteArray::number(i) + "T";
        const QByteArray rate = "GEN_ISK" + QByteArray::number(i) + "O";
        const QByteArray name = "edtGenIsk" + QByteArray::number(i);
        line(QStringLiteral("Genel İsk %1").arg(i), name.constData(), amount(total.constData()));
        const QByteArray rateName = name + "Oran";
        QLineEdit* rateBox = box(rateName.constData(), amount(rate.constData()));
        rateBox->setAlignment(Qt::AlignRight);
        // line has already moved row on, so row - 1 puts the rate box beside its discount amount
        // in column 2.
        grid->addWidget(rateBox, row - 1, 2);
    }
    line(QStringLiteral("Alt Maliyet 1"), "edtAltMaliyet1", amount("FAT_ALTM1"));
    line(QStringLiteral("Alt Maliyet 2"), "edtAltMaliyet2", amount("FAT_ALTM2"));
    line(QStringLiteral("Vade Gün"), "edtVadeGun", m_detail.head(QStringLiteral("ODEMEGUNU")).asString());
    line(QStringLiteral("Vade Tarih"), "edtVadeTarih", dayText(m_detail.head(QStringLiteral("ODEMETARIHI"))));
    // Derived, not read: GENELTOPLAM minus KDV, e.g. 1180.00 - 180.00 gives 1000.00.
    line(QStringLiteral("Ara Toplam"), "edtAraToplam",
         core::formatNumber(m_detail.head(QStringLiteral("GENELTOPLAM")).asFloat() -
                                m_detail.head(QStringLiteral("KDV")).asFloat(),
                            kAmount));
    line(QStringLiteral("Toplam KDV"), "edtToplamKdv", amount("KDV"));
    line(QStringLiteral("Genel Toplam"), "edtGenelToplam", amount("GENELTOPLAM"));
    // The empty row after the last line and the stretching fourth column soak up spare space,
    // keeping the boxes packed at the top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return tab;
}

void TFrmFaturaDetay::btnBasimYapClick() {
    // Without a print output hooked in, the button does nothing.
    if (!m_context.printOutput)
        return;
    const InvoiceDetail& detail = m_detail;
    // The title carries the document number, e.g. "Fatura " followed by the FATIRS_NO value; the
    // page painting is left to paintInvoice on the stored detail.
    m_context.printOutput(
        QStringLiteral("Fatura %1").arg(detail.head(QStringLiteral("FATIRS_NO")).asString()),
        [&detail](QPagedPaintDevice& device) { paintInvoice(detail, device); });
}

void TFrmFaturaDetay::btnEBelgeGetirClick() {
    // This check is separate from the button's visibility, which follows hasEDocument.
    if (!m_detail.opensEDocument())
        return;
    // The number comes from the header box by its object name; renaming "edtNumara" in headerTab
    // would make findChild return null here.
    const QString number = findChild<QLineEdit*>(QStringLiteral("edtNumara"))->text();
    const EDocumentRef ref = loadEDocumentRef(m_context.db(), number);
    const QUrl url =
        eDocumentUrl(m_context.properties->EBelgeUrl, m_context.properties->MusteriID, ref.uuid, ref.tip);
    // Nothing opens when no e-document reference is found or the built address is not valid.
    if (ref.uuid.isEmpty() || !url.isValid())
        return;
    // The context's hook, when set, replaces the desktop's default browser call.
    if (m_context.openUrl)
        m_context.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace finance::ui
