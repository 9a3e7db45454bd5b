/*
 * Shows one stock item's movements by year in a modal list, in two forms that share
 * StockMovementWindow. TfrmStokHareket filters by a customer account picked in a combo;
 * TfrmTumStokHareket lists all movements and shows totals in a footer. The base class owns the
 * grid, the code fields and the year combo; each form lays out its own widgets around buildCodeRow
 * and buildCloseButton and supplies qryHareketOpen. On the first requested show, FormShow fills
 * the years, reads the previous stock code and loads the list. After that, a change of year or
 * account, or a switch to the other code, reloads it. A salesman's double click opens
 * TFrmStokHareketDetay for the current row.
 */
#include "stokhareket.h"

#include "core/displayformat.h"
#include "core/ui/readonlygrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

// Read-only and at most 150 pixels wide; used for both the current and the previous stock code.
QLineEdit* codeField(const char* name, const QString& text) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMaximumWidth(150);
    return edit;
}

} // namespace

StockMovementWindow::StockMovementWindow(StockMovementContext context, catalog::StockMovementList::Kind kind,
                                         const QString& stokKodu, QString stokAdi, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_stokAdi(std::move(stokAdi))
    , m_list(new catalog::StockMovementList(kind, this))
    , m_grid(new QTableView)
    , m_subject(stokKodu, QString())
    , m_stokKodu(codeField("edtStokKodu", stokKodu))
    , m_oncekiKod(codeField("edtOncekiKod", QString()))
    , m_yil(new QComboBox) {
    setModal(true);
    m_grid->setObjectName(QStringLiteral("grdHareket"));
    m_grid->setModel(m_list);
    core::ui::GridLook look;
    look.rowHeight = 20;
    look.headerHeight = 36; // two-line captions
    // Only the all-movements list stretches its last column to the grid's width.
    look.stretchLastColumn = kind == catalog::StockMovementList::Kind::All;
    core::ui::setUpReadOnlyGrid(m_grid, m_list->columns(), look);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { grdHareketDblClick(); });
    m_yil->setObjectName(QStringLiteral("cmbYil"));
    m_yil->setMinimumWidth(80);
    // A year change reloads the list through the form's qryHareketOpen; FormShow blocks this
    // signal while it fills the combo.
    connect(m_yil, &QComboBox::currentIndexChanged, this, [this] { qryHareketOpen(); });
}

StockMovementWindow::~StockMovementWindow() = default;

QWidget* StockMovementWindow::buildCodeRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Stok Kodu")));
    layout->addWidget(m_stokKodu);
    layout->addWidget(new QLabel(QStringLiteral("Önceki Kodu")));
    layout->addWidget(m_oncekiKod);
    auto* onceki = new QPushButton(QStringLiteral("Önceki kodu ile sorgula"));
    onceki->setObjectName(QStringLiteral("btnOncekiKod"));
    // With autoDefault off the button does not become the dialog's default, so Enter does not
    // start a query by the previous code.
    onceki->setAutoDefault(false);
    connect(onceki, &QPushButton::clicked, this, &StockMovementWindow::btnOncekiKodClick);
    layout->addWidget(onceki);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("Yıl")));
    layout->addWidget(m_yil);
    layout->addStretch();
    return row;
}

QPushButton* StockMovementWindow::buildCloseButton() {
    auto* tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setMinimumWidth(90);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    return tamam;
}

void StockMovementWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow sets m_shown, so the setup runs once, on the first show the program requests.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

void StockMovementWindow::FormShow() {
    m_shown = true;
    // The year combo's signals stay blocked until FormShow returns, so clearing, adding years and
    // selecting one trigger no load; the list loads once, at the end.
    const QSignalBlocker filling(m_yil);
    m_yil->clear();
    for (const catalog::MovementYear& year : catalog::movementYears(m_context.db))
        m_yil->addItem(QString::number(year.year), year.table);
    // The subject is rebuilt with the code it already has and the previous code read from the
    // database.
    m_subject = catalog::MovementSubject(m_subject.code(),
                                         catalog::previousStockCode(m_context.db, m_subject.code()));
    m_oncekiKod->setText(m_subject.previousCode());
    // The first year is selected; with no years the index is -1 and yearTable returns an empty
    // string.
    m_yil->setCurrentIndex(m_yil->count() > 0 ? 0 : -1);
    showCodeInUse();
    qryHareketOpen();
}

QString StockMovementWindow::yearTable() const {
    return m_yil->currentData().toString();
}

void StockMovementWindow::btnOncekiKodClick() {
    // When toggle returns false, nothing is redrawn or reloaded.
    if (!m_subject.toggle())
        return;
    showCodeInUse();
    qryHareketOpen();
}

void StockMovementWindow::showCodeInUse() {
    // The field of the code the list asks with carries a shadow.
    QLineEdit* used = m_subject.usingCurrentCode() ? m_stokKodu : m_oncekiKod;
    QLineEdit* other = m_subject.usingCurrentCode() ? m_oncekiKod : m_stokKodu;
    // A new shadow is made on each call. setGraphicsEffect deletes the effect the field had
    // before, and nullptr removes the other field's.
    auto* shadow = new QGraphicsDropShadowEffect(used);
    shadow->setBlurRadius(10);
    shadow->setOffset(3, 3);
    shadow->setColor(QColor(20, 70, 160));
    used->setGraphicsEffect(shadow);
    other->setGraphicsEffect(nullptr);
    // The kullanilan property is set true on the field in use and false on the other, in step with
    // the shadow.
    used->setProperty("kullanilan", true);
    other->setProperty("kullanilan", false);
}

bool StockMovementWindow::grdHareketDblClick() {
    // Only salesmen get the detail window, and only when the list has rows; the return value says
    // whether it was shown.
    if (!m_context.user->isSalesman() || m_list->rowCount() == 0)
        return false;
    const QModelIndex current = m_grid->currentIndex();
    // With no current cell the first row is shown.
    TFrmStokHareketDetay detail(*m_list, current.isValid() ? current.row() : 0, this);
    // When set, m_dialogHook receives the dialog before it runs modally.
    if (m_dialogHook)
        m_dialogHook(detail);
    detail.exec();
    return true;
}

TfrmStokHareket::TfrmStokHareket(StockMovementContext context, const QString& stokKodu,
                                 const QString& stokAdi, QWidget* parent)
    : StockMovementWindow(std::move(context), catalog::StockMovementList::Kind::Customer, stokKodu, stokAdi,
                          parent)
    , m_cari(new QComboBox)
    , m_cariIsim(new QLabel) {
    setObjectName(QStringLiteral("frmStokHareket"));
    setWindowTitle(QStringLiteral("Cari Bazda Stok Hareket"));
    resize(879, 560);

    auto* name = new QLabel(m_stokAdi);
    name->setObjectName(QStringLiteral("lblStokAdi"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    m_cari->setObjectName(QStringLiteral("cmbCari"));
    m_cari->setMinimumWidth(130);
    connect(m_cari, &QComboBox::currentIndexChanged, this, [this] { qryHareketOpen(); });
    m_cariIsim->setObjectName(QStringLiteral("lblCariIsim"));
    auto* account = new QHBoxLayout;
    account->addWidget(new QLabel(QStringLiteral("Cari Kodu")));
    account->addWidget(m_cari);
    account->addWidget(m_cariIsim, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buildCloseButton());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCodeRow());
    layout->addWidget(name);
    layout->addLayout(account);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void TfrmStokHareket::FormShow() {
    const login::TProgramUser& user = *m_context.user;
    // The account combo is filled with its signals blocked, so picking an account here does not
    // load the list before the year and the code are set up.
    const QSignalBlocker filling(m_cari);
    m_cari->clear();
    m_cari->addItems(catalog::linkedAccounts(m_context.db, user.CariKodu, user.AyniCari));
    // Index 0 is selected first, then the user's own account if the list contains it.
    m_cari->setCurrentIndex(0);
    const int own = m_cari->findText(user.CariKodu);
    if (own >= 0)
        m_cari->setCurrentIndex(own);
    m_cariIsim->setText(user.Cariisim);
    // The shared setup runs last; it selects the year and loads the list with the account chosen
    // here.
    StockMovementWindow::FormShow();
}

void TfrmStokHareket::qryHareketOpen() {
    // Asks with the code the subject currently uses (current or previous), the chosen account, the
    // year's table and salesmanCode.
    m_list->loadCustomer(m_context.db, subject().queryCode(), m_cari->currentText(), yearTable(),
                         salesmanCode());
}

TfrmTumStokHareket::TfrmTumStokHareket(StockMovementContext context, const QString& stokKodu,
                                       const QString& stokAdi, QWidget* parent)
    : StockMovementWindow(std::move(context), catalog::StockMovementList::Kind::All, stokKodu, stokAdi,
                          parent)
    , m_footer(new QLabel) {
    setObjectName(QStringLiteral("frmTumStokHareket"));
    setWindowTitle(QStringLiteral("Stok Hareket"));
    resize(1060, 535); // wider than 954 so that the document numbers and names show whole

    auto* name = new QPlainTextEdit(m_stokAdi);
    name->setObjectName(QStringLiteral("mmStokAdi"));
    name->setReadOnly(true);
    name->setFixedHeight(40);

    m_footer->setObjectName(QStringLiteral("lblToplam"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_footer->font();
    bold.setBold(true);
    m_footer->setFont(bold);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_footer, 1);
    bottom->addSpacing(16);
    bottom->addWidget(buildCloseButton());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCodeRow());
    layout->addWidget(name);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

void TfrmTumStokHareket::qryHareketOpen() {
    // The footer is recomputed after every load, so its totals always belong to the rows shown.
    m_list->loadAll(m_context.db, subject().queryCode(), yearTable(), salesmanCode());
    m_footer->setText(footerText());
}

QString TfrmTumStokHareket::footerText() const {
    // The same quantity format is applied to all three totals.
    const QString quantity = QStringLiteral(",0.;-,0.");
    return QStringLiteral("Giriş Miktarı: %1     Çıkış Miktarı: %2     Bakiye: %3")
        .arg(core::formatNumber(m_list->total(QStringLiteral("CLC_GIRIS_MIK")), quantity),
             core::formatNumber(m_list->total(QStringLiteral("CLC_CIKIS_MIK")), quantity),
             core::formatNumber(m_list->total(QStringLiteral("BAKIYE")), quantity));
}

TFrmStokHareketDetay::TFrmStokHareketDetay(const catalog::StockMovementList& list, int row, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmStokHareketDetay"));
    setWindowTitle(QStringLiteral("Stok Hareket Detay"));
    setModal(true);
    resize(449, 251);
    // Builds one group box with a read-only line per field of the given row. Each value is
    // formatted with the field's format and the box is named "edt" plus the field name; it is
    // right-aligned only when a format is given.
    const auto group = [&](const QString& title, const QList<catalog::MovementDetailField>& fields) {
        auto* box = new QGroupBox(title);
        auto* form = new QFormLayout(box);
        for (const catalog::MovementDetailField& field : fields) {
            auto* value = new QLineEdit(core::formatDisplay(list.value(row, field.field), field.format));
            value->setObjectName(QStringLiteral("edt") + field.field);
            value->setReadOnly(true);
            if (!field.format.isEmpty())
                value->setAlignment(Qt::AlignRight);
            form->addRow(field.label, value);
        }
        return box;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(group(QStringLiteral("Hareket"), catalog::movementDetailFields()));
    groups->addWidget(group(QStringLiteral("İskontolar"), catalog::movementDiscountFields()));
    auto* tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tamam);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

QString TFrmStokHareketDetay::fieldText(const QString& field) const {
    // Finds the field's box by the "edt"-prefixed name set in the constructor; an unknown field
    // gives an empty string.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("edt") + field);
    return edit ? edit->text() : QString();
}

} // namespace catalog::ui
