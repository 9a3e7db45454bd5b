/*
 * Builds the "Ayarlar" dialog for a user's column profile: a group with a header text and two
 * amounts, then a two-column table with one row per name in ColumnProfileEditableFlags(). Each
 * row's flag name rides on its check item as Qt::UserRole data, so load(), rowOf() and value()
 * find rows by name, not by position. The constructor lays out the controls with every check at 2
 * and then calls load(), which overwrites them from LoadColumnProfile when a stored profile
 * exists. btnKaydetClick reads every flag back through value() and passes the whole profile to
 * SaveColumnProfile.
 */
#include "kolonayar.h"

#include "core/ui/readonlygrid.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

// The value a check row holds before load() touches it, shown as Qt::PartiallyChecked. value()
// returns it for that state, and a stored 2 makes load() hide the row.
constexpr int kInitialValue = 2; // also "locked off"
// Row height handed to the grid look, so the table's rows stay compact.
constexpr int kRowHeight = 21;

const char* const kStyleSheet = R"(
QTableWidget#vgKolonlar { gridline-color: rgb(225,222,216); background: white;
                          selection-background-color: rgb(255,236,190); selection-color: black; }
QGroupBox { font-weight: 600; }
QGroupBox QLabel, QGroupBox QLineEdit, QGroupBox QDoubleSpinBox { font-weight: normal; }
QWidget#pnlBottom { background: rgb(236,233,227); border-top: 1px solid rgb(214,210,202); }
)";

// Builds a right-aligned amount box with no spin buttons. The Turkish locale makes '.' the group
// separator and ',' the decimal mark. The range stops just short of a billion either way, and
// QDoubleSpinBox clamps any loaded value outside it.
QDoubleSpinBox* amountBox(const QString& name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); // ",0.00": 1.234,50
    box->setGroupSeparatorShown(true);
    box->setDecimals(2);
    box->setRange(-999999999.99, 999999999.99);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// Caption for discount column `number`, counted from 1: the configured name when set, else a
// numbered one. For example, an empty third name gives "İsk. 3".
QString discountCaption(const QString& name, int number) {
    return name.isEmpty() ? QStringLiteral("İsk. %1").arg(number) : name;
}

} // namespace

TfrmKolonAyar::TfrmKolonAyar(QSqlDatabase db, const login::TProgramUser& user,
                             const core::TProperties& properties, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(std::move(db))
    , m_user(user) {
    setObjectName(QStringLiteral("TfrmKolonAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
    outer->addLayout(body, 1);

    auto* group = new QGroupBox(QStringLiteral("Sizin Fiyatınız"), this);
    group->setObjectName(QStringLiteral("grpSizinFiyat"));
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setContentsMargins(10, 8, 10, 8);
    form->setVerticalSpacing(5);
    m_edtBaslik = new QLineEdit(group);
    m_edtBaslik->setObjectName(QStringLiteral("edtBaslik"));
    m_numCarpan = amountBox(QStringLiteral("numCarpan"), group);
    m_numIskCarpan = amountBox(QStringLiteral("numIskCarpan"), group);
    form->addRow(QStringLiteral("Başlık Adı"), m_edtBaslik);
    form->addRow(QStringLiteral("Çarpan"), m_numCarpan);
    form->addRow(QStringLiteral("İsk. Çarpan"), m_numIskCarpan);
    body->addWidget(group);

    // The seven discount names, in order, supply the captions that follow "Döviz Tipi".
    const QStringList discounts = {properties.IskKolon1, properties.IskKolon2, properties.IskKolon3,
                                   properties.IskKolon4, properties.IskKolon5, properties.IskKolon6,
                                   properties.IskKolon7};
    // Captions must follow the order of ColumnProfileEditableFlags(): row i shows captions[i] and
    // saves flags[i]. A new flag needs its caption at the same position.
    QStringList captions = {
        QStringLiteral("Resim"),
        QStringLiteral("Stok Kodu"),
        QStringLiteral("Ürün Adı"),
        QStringLiteral("Marka"),
        QStringLiteral("Araç"),
        QStringLiteral("Üretici Kodu"),
        QStringLiteral("Muadil"),
        QStringLiteral("Stok Not"),
        QStringLiteral("Tamamlayıcı "),
        QStringLiteral("Birim"),
        QStringLiteral("Min Sip. Adet"),
        QStringLiteral("Koli Adet"),
        QStringLiteral("Stok Durumu"),
        QStringLiteral("Bakiye"),
        QStringLiteral("Kampanya"),
        QStringLiteral("Liste Fiyatı"),
        QStringLiteral("Kampanya Fiyatı"),
        QStringLiteral("Döviz Fiyatı"),
        QStringLiteral("Döviz Tipi"),
    };
    for (int i = 0; i < discounts.size(); ++i)
        captions << discountCaption(discounts.at(i), i + 1);
    captions << QStringLiteral("Net Maliyet") << QStringLiteral("KDV Dahil Net Maliyet")
             << QStringLiteral("Sizin Fiyatınız") << QStringLiteral("İsk. Fiyat")
             << QStringLiteral("Raf Kodu");
    const QStringList& flags = ColumnProfileEditableFlags();
    // Q_ASSERT only checks in debug builds. The row loop below indexes captions by flag row, so
    // both lists must keep the same length.
    Q_ASSERT(captions.size() == flags.size());

    m_grid = new QTableWidget(int(flags.size()), 2, this);
    m_grid->setObjectName(QStringLiteral("vgKolonlar"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Göster")});
    core::ui::GridLook look;
    look.rowHeight = kRowHeight;
    look.headerHeight = 0;
    look.headerAlignment = Qt::AlignCenter;
    look.rowIndicator = false;
    look.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(m_grid, look);
    // The caption column takes all the spare width; the check column stays fixed at 64 pixels.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->horizontalHeader()->resizeSection(1, 64);
    for (int row = 0; row < flags.size(); ++row) {
        auto* caption = new QTableWidgetItem(captions.at(row));
        // Caption cells can be selected and clicked but never edited or checked.
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        caption->setBackground(QColor(247, 245, 241));
        m_grid->setItem(row, 0, caption);
        auto* check = new QTableWidgetItem;
        // Without Qt::ItemIsUserTristate, a click on the box moves between checked and unchecked
        // only. Once the user touches a row, it can never return to 2.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setData(Qt::UserRole, flags.at(row));
        // A row stays at 2 unless load() or the user changes it.
        check->setCheckState(Qt::PartiallyChecked); // the initial 2
        m_grid->setItem(row, 1, check);
    }
    // A click on the caption toggles its row as well as a click on the box.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A click in the check column is already handled by the item's own checkbox. Flipping it
        // here as well would undo that click.
        if (column != 0)
            return;
        QTableWidgetItem* check = m_grid->item(row, 1);
        // Follows the same cycle as the box: checked becomes unchecked, while unchecked or
        // partially checked becomes checked. Hidden rows cannot be clicked.
        check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    body->addWidget(m_grid, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch(1);
    m_btnKaydet =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/kaydet.svg")), QStringLiteral("Kaydet"), bottom);
    m_btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    m_btnKaydet->setMinimumWidth(90);
    // Neither button becomes the default when focused, so Enter in the text or amount boxes does
    // not save or close the dialog.
    m_btnKaydet->setAutoDefault(false);
    connect(m_btnKaydet, &QPushButton::clicked, this, &TfrmKolonAyar::btnKaydetClick);
    m_btnIptal =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/vazgec.svg")), QStringLiteral("İptal"), bottom);
    m_btnIptal->setObjectName(QStringLiteral("btnIptal"));
    m_btnIptal->setMinimumWidth(90);
    m_btnIptal->setAutoDefault(false);
    connect(m_btnIptal, &QPushButton::clicked, this, &TfrmKolonAyar::btnIptalClick);
    buttons->addWidget(m_btnKaydet);
    buttons->addWidget(m_btnIptal);
    outer->addWidget(bottom);

    resize(330, 640);
    // Runs last, once every row exists, so the stored values replace the initial 2s.
    load();
}

void TfrmKolonAyar::load() {
    const ColumnProfile profile = LoadColumnProfile(m_db, m_user);
    // With no stored profile, every row stays at 2, the header text stays empty and both amounts
    // stay at 0.
    if (!profile.found)
        return;
    m_edtBaslik->setText(profile.baslik);
    m_numCarpan->setValue(profile.carpan);
    m_numIskCarpan->setValue(profile.iskCarpan);
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QTableWidgetItem* check = m_grid->item(row, 1);
        // Any stored value other than 1 or 2 leaves the row unchecked.
        const int stored = profile.flag(check->data(Qt::UserRole).toString());
        if (stored == kInitialValue) {
            // The hidden row stays partially checked and out of the user's reach, so value()
            // reports 2 again when saving.
            m_grid->setRowHidden(row, true); // locked off: not offered, its 2 is saved back
            continue;
        }
        check->setCheckState(stored == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// Linear search by the flag name on each check item, first match first.
int TfrmKolonAyar::rowOf(const QString& flag) const {
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->item(row, 1)->data(Qt::UserRole).toString() == flag)
            return row;
    }
    return -1;
}

int TfrmKolonAyar::value(const QString& flag) const {
    const int row = rowOf(flag);
    // A flag with no row is saved as 0.
    if (row < 0)
        return 0;
    switch (m_grid->item(row, 1)->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    // Qt::PartiallyChecked covers both untouched rows and hidden locked-off rows.
    default:
        return kInitialValue;
    }
}

// Builds a fresh profile from the controls. Every editable flag gets an entry, hidden rows
// included. saved() is emitted while the dialog is still open, before accept() closes it.
void TfrmKolonAyar::btnKaydetClick() {
    ColumnProfile profile;
    profile.baslik = m_edtBaslik->text();
    profile.carpan = m_numCarpan->value();
    profile.iskCarpan = m_numIskCarpan->value();
    for (const QString& flag : ColumnProfileEditableFlags())
        profile.flags.insert(flag, value(flag));
    SaveColumnProfile(m_db, m_user, profile);
    Q_EMIT saved();
    accept();
}

// Closes without writing anything; the stored profile stays as it was.
void TfrmKolonAyar::btnIptalClick() {
    reject();
}

} // namespace catalog::ui
