/*
 * A modal visit and collection form for one customer and date. m_store holds the visit record and
 * the day's collections; the constructor opens it with the current time before reading the visit's
 * entry time, exit time and notes into the widgets. btnKaydetClick adds an entry and the grid's
 * "Kayıt Sil" action removes one; after either change showList rebuilds the grid and the
 * status-bar totals from the store's day list. Both accept and reject end in done, which copies
 * the exit time and notes back into the store and saves it, asking first whether to keep a new
 * visit when the store calls for that.
 */
#include "tahsilat.h"

#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// These names match the columns showList sets on its result, so the model finds each one.
QList<core::db::GridColumn> dayListColumns() {
    return {{QStringLiteral("TL_TAHSILATSEKLI"), QStringLiteral("Tahsilat Şekli"), 140},
            {QStringLiteral("TL_VADE"), QStringLiteral("Vadesi"), 100},
            {QStringLiteral("TL_MIKTAR"), QStringLiteral("Tahsilat Miktari"), 120,
             QStringLiteral(",0.00;-,0.00")},
            {QStringLiteral("TL_NOT"), QStringLiteral("Notlar"), 200}};
}

// Panels are added left to right in call order, so the caption panels sit just before their value
// panels.
QLabel* statusPanel(QStatusBar* bar, const QString& name, const QString& text) {
    auto* panel = new QLabel(text, bar);
    panel->setObjectName(name);
    panel->setMinimumWidth(70);
    bar->addWidget(panel);
    return panel;
}

} // namespace

TfrmTahsilat::TfrmTahsilat(CollectionFormContext context, const QString& fCariKod, const QString& fCariIsim,
                           const QDate& fdate, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_store(m_context.db(), *m_context.user, fCariKod, fdate) {
    setObjectName(QStringLiteral("frmTahsilat"));
    setWindowTitle(QStringLiteral("Ziyaret / Tahsilat Formu"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* kod = new QLineEdit(fCariKod, this);
    kod->setObjectName(QStringLiteral("edtCariKod"));
    kod->setEnabled(false);
    auto* isim = new QLineEdit(fCariIsim, this);
    isim->setObjectName(QStringLiteral("edtCariIsim"));
    isim->setEnabled(false);
    auto* aging = new QPushButton(QStringLiteral("Yaşlandirma"), this);
    aging->setObjectName(QStringLiteral("btnYaslandirma"));
    // The button is disabled when showAging is unset, so the lambda below never calls an empty
    // function.
    aging->setEnabled(bool(m_context.showAging));
    connect(aging, &QPushButton::clicked, this, [this] { m_context.showAging(m_store.cariKod()); });
    header->addWidget(new QLabel(QStringLiteral("Cari Kodu"), this));
    header->addWidget(kod);
    header->addWidget(new QLabel(QStringLiteral("Cari Adı"), this));
    header->addWidget(isim, 1);
    header->addWidget(aging);
    layout->addLayout(header);

    auto* visit = new QGroupBox(QStringLiteral("Ziyaret"), this);
    auto* visitForm = new QFormLayout(visit);
    m_giris = new QDateTimeEdit(visit);
    m_giris->setObjectName(QStringLiteral("edtGirisTarih"));
    // The entry time is display-only; only the exit time and notes can be edited, and only those
    // two are written back on close.
    m_giris->setEnabled(false);
    m_cikis = new QDateTimeEdit(visit);
    m_cikis->setObjectName(QStringLiteral("edtCikisTarih"));
    auto* now = new QPushButton(QStringLiteral("Bugün"), visit);
    now->setObjectName(QStringLiteral("btnCikisBugun"));
    connect(now, &QPushButton::clicked, this, [this] { m_cikis->setDateTime(QDateTime::currentDateTime()); });
    auto* cikisRow = new QHBoxLayout;
    cikisRow->addWidget(m_cikis, 1);
    cikisRow->addWidget(now);
    m_notlar = new QPlainTextEdit(visit);
    m_notlar->setObjectName(QStringLiteral("memNotlar"));
    m_notlar->setMaximumHeight(60);
    visitForm->addRow(QStringLiteral("Giriş Tarih"), m_giris);
    visitForm->addRow(QStringLiteral("Çıkış Tarih"), cikisRow);
    visitForm->addRow(QStringLiteral("Notlar"), m_notlar);
    layout->addWidget(visit);

    auto* entry = new QGridLayout;
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("cmbTahsilatSekli"));
    m_method->addItems(collectionMethods());
    m_vade = new QDateEdit(QDate::currentDate(), this);
    m_vade->setObjectName(QStringLiteral("edtVade"));
    m_vade->setCalendarPopup(true);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("edtTahsilatMiktari"));
    m_amount->setAlignment(Qt::AlignRight);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("edtNot"));
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("btnKaydet"));
    const QStringList captions{QStringLiteral("Tahsilat Şekli"), QStringLiteral("Vade"),
                               QStringLiteral("Tahsilat Miktarı"), QStringLiteral("Notlar")};
    const QList<QWidget*> boxes{m_method, m_vade, m_amount, m_note};
    // Each caption goes in row 0 and its editor below it in row 1 of the same column; the save
    // button takes column 4 of row 1.
    for (int i = 0; i < boxes.size(); ++i) {
        entry->addWidget(new QLabel(captions[i], this), 0, i);
        entry->addWidget(boxes[i], 1, i);
    }
    entry->setColumnStretch(3, 1);
    entry->addWidget(save, 1, 4);
    layout->addLayout(entry);
    connect(m_method, &QComboBox::currentTextChanged, this, &TfrmTahsilat::methodChanged);
    connect(save, &QPushButton::clicked, this, &TfrmTahsilat::btnKaydetClick);
    // Enter in the amount box saves, just as the button does.
    connect(m_amount, &QLineEdit::returnPressed, this, &TfrmTahsilat::btnKaydetClick);

    m_model = new core::db::ResultModel(dayListColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdTahsilat"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, dayListColumns());
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("Kayıt Sil"), m_grid);
    remove->setObjectName(QStringLiteral("mnKayitSil"));
    connect(remove, &QAction::triggered, this, &TfrmTahsilat::mnKayitSilClick);
    m_grid->addAction(remove);
    layout->addWidget(m_grid, 1);

    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    statusPanel(bar, QStringLiteral("pnlOrtalamaVade"), QStringLiteral("Ortalama Vade"));
    m_average = statusPanel(bar, QStringLiteral("pnlOrtalamaVadeDeger"), QString());
    statusPanel(bar, QStringLiteral("pnlToplam"), QStringLiteral("Toplam"));
    m_total = statusPanel(bar, QStringLiteral("pnlToplamDeger"), QString());
    statusPanel(bar, QStringLiteral("pnlBelgeAdedi"), QStringLiteral("Belge Adedi"));
    m_count = statusPanel(bar, QStringLiteral("pnlBelgeAdediDeger"), QString());
    statusPanel(bar, QStringLiteral("pnlBos"), QString());
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnTamam"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bar, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    resize(760, 560);

    // open must run before visit() is read, since the times and notes below come from it.
    m_store.open(QDateTime::currentDateTime());
    m_giris->setDateTime(m_store.visit().giris);
    m_cikis->setDateTime(m_store.visit().cikis);
    m_notlar->setPlainText(m_store.visit().notlar);
    resetEntry();
    showList();
}

TfrmTahsilat::~TfrmTahsilat() = default;

void TfrmTahsilat::methodChanged() {
    // A method without its own due date has the due date fixed to today and the box locked.
    const bool own = methodHasDueDate(m_method->currentText());
    if (!own)
        m_vade->setDate(QDate::currentDate());
    m_vade->setEnabled(own);
}

void TfrmTahsilat::resetEntry() {
    m_method->setCurrentIndex(0);
    // setCurrentIndex(0) emits no signal when index 0 is already current, so methodChanged is
    // called directly to bring the due box in line.
    methodChanged();
    m_amount->setText(QStringLiteral("0"));
    m_note->clear();
    m_method->setFocus();
}

void TfrmTahsilat::btnKaydetClick() {
    // Text that does not parse gives no value; the refusal is shown and the amount is selected for
    // retyping, and nothing is stored.
    const std::optional<double> amount = parseAmount(m_amount->text());
    if (!amount) {
        core::ShowMessageDialog(amountRefusal(), core::MessageAttention);
        m_amount->setFocus();
        m_amount->selectAll();
        return;
    }
    // Today's date goes in with the entry next to the chosen due date.
    if (!m_store.add(m_method->currentText(), m_vade->date(), *amount, m_note->text(),
                     QDate::currentDate())) {
        m_amount->setFocus(); // a collection of zero is refused
        m_amount->selectAll();
        return;
    }
    // The entry fields reset only after a successful add, so a refused entry stays on screen to be
    // corrected.
    resetEntry();
    showList();
}

void TfrmTahsilat::mnKayitSilClick() {
    // The grid row is passed to remove as an index into the store's day list; this holds because
    // showList adds the rows in that same order.
    const int row = m_grid->currentIndex().row();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    // Answering no leaves the record in place.
    if (!core::AskQuestion(QStringLiteral("Kayıt silinecek eminmisiniz..")))
        return;
    m_store.remove(row);
    showList();
}

void TfrmTahsilat::showList() {
    const std::vector<Collection> rows = m_store.dayList();
    core::db::ResultSet result;
    result.setColumns({QStringLiteral("TL_TAHSILATSEKLI"), QStringLiteral("TL_VADE"),
                       QStringLiteral("TL_MIKTAR"), QStringLiteral("TL_NOT")});
    for (const Collection& row : rows)
        result.appendRow({row.method, row.vade, row.miktar, row.note});
    m_model->setResult(std::move(result));
    if (rows.empty())
        return; // the totals keep what they showed
    // summarize works from today's date; averageDue may be empty, and then the average panel is
    // cleared.
    const CollectionSummary summary = summarize(rows, QDate::currentDate());
    m_count->setText(QString::number(summary.count));
    m_total->setText(QString::number(summary.total, 'f', 2));
    m_average->setText(summary.averageDue ? QLocale().toString(*summary.averageDue, QLocale::ShortFormat)
                                          : QString());
}

bool TfrmTahsilat::closeQuery() {
    // The widgets' exit time and notes go into the store before saving, because the store does not
    // follow the edits as they happen.
    m_store.visit().cikis = m_cikis->dateTime();
    m_store.visit().notlar = m_notlar->toPlainText();
    bool keepNewVisit = true;
    // When the store does not ask, a new visit is kept without a question.
    if (m_store.asksToKeepVisit())
        keepNewVisit = core::AskQuestion(QStringLiteral("Ziyaret kaydı oluşturulsun mu?"));
    m_store.save(keepNewVisit);
    // Always true, so a close is never cancelled here.
    return true;
}

void TfrmTahsilat::done(int result) {
    // AskQuestion in closeQuery runs a nested event loop in which a second close could call done;
    // m_closing makes that call return, and the guard clears it on every way out.
    if (m_closing)
        return;
    m_closing = true;
    const auto reset = qScopeGuard([this] { m_closing = false; });
    if (closeQuery())
        QDialog::done(result);
}

} // namespace finance::ui
