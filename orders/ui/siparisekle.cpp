/*
 * Offers one stock item for the basket: BasketEntry loads the item's data, asks its warnings and
 * opens TfrmSiparisEkle, which shows the prices, stock states, box size and points, checks the
 * quantity and pocket discount and writes a new or updated basket line. The dialog is built empty;
 * its values come from setStokKodu, setFiyatlar and setDurumlar, and only then from FormShow,
 * which reads the factory box and the net price those setters leave behind. The window has no
 * frame, so the dialog's own mouse handlers move it. The caller learns from written() whether a
 * line reached the database.
 */
#include "siparisekle.h"

#include "catalog/stockcodes.h"
#include "catalog/stockicons.h"
#include "core/prompts.h"
#include "orders/basket.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace orders::ui {

namespace {

// The states the dialog's status boxes know, with the dialog's own wording.
struct DurumText {
    // code is matched against catalog::stockState for the icon and becomes each item's data, which
    // setDurumlar searches; text is what the box shows.
    const char* code;
    const char* text;
};
// The order here is the item order in every status box. A code that is not listed finds no item,
// and its box stays blank.
constexpr DurumText kDurumlar[] = {
    {"1VAR", "Var"},
    {"5YOK", "Yok"},
    {"2KRT", "Kritik"},
    {"3YOL", "Tedarik Sürecinde"},
    {"4SU", "Sipariş ile"},
    {"3ARA", "Arayınız !!"},
    {"3MAL", "Toplama Aşamasında"},
    {"3TOP", "Toptancıda var"},
};

// A status box shows a state; without the drop-down arrow it does not look like a choice.
const QString kStatusBox =
    QStringLiteral("QComboBox { border: 1px solid #b8c2cc; border-radius: 3px; padding: 2px 6px; "
                   "background-color: white; color: black; }"
                   "QComboBox::drop-down { width: 0px; border: none; }"
                   "QComboBox::down-arrow { image: none; width: 0px; }");
// Used only for the first warehouse box, when the item's own stock state is "5YOK".
const QString kStatusBoxRed =
    QStringLiteral("QComboBox { border: 1px solid #8e0000; border-radius: 3px; padding: 2px 6px; "
                   "background-color: #d32f2f; color: white; font-weight: bold; }"
                   "QComboBox::drop-down { width: 0px; border: none; }"
                   "QComboBox::down-arrow { image: none; width: 0px; }");
// Marks the quantity field when an existing basket line is being changed instead of a new one
// added.
const QString kRedField = QStringLiteral("background-color: #d32f2f; color: white; "
                                         "selection-background-color: #8e0000; selection-color: white;");

// Turkish number format: comma for decimals and dot for thousands. The amount fields and the
// quantity field use it.
QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// NoFocus keeps Tab and clicks off these display-only fields. The caller's horizontal alignment is
// always combined with vertical centring.
QLineEdit* readOnlyField(const QString& name, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: #f1f3f5; }"));
    return field;
}

// The caller sets the range: the pocket discount takes 0 to 100 and the prices take 0 to
// 999999999. A value outside it is clamped by the spin box.
QDoubleSpinBox* amountField(const QString& name, QWidget* parent, double minimum, double maximum) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(name);
    field->setLocale(turkish());
    field->setDecimals(2);
    field->setRange(minimum, maximum);
    field->setGroupSeparatorShown(true); // 3.111,76 as every amount of the program
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

} // namespace

// Builds the widgets only. All shown values and visibilities come later from the setters and
// FormShow.
TfrmSiparisEkle::TfrmSiparisEkle(catalog::TStokBilgi& info, SiparisEkleContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_info(info)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("TfrmSiparisEkle"));
    setWindowTitle(QStringLiteral("Sipariş Ekle"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The static edge round the borderless window.
    auto* edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("pnlAna"));
    edge->setFrameStyle(QFrame::Box | QFrame::Plain);
    edge->setStyleSheet(QStringLiteral("#pnlAna { border: 1px solid #5b6b7b; background-color: #fbfbfc; }"));
    outer->addWidget(edge);
    auto* main = new QVBoxLayout(edge);
    main->setContentsMargins(1, 1, 1, 1);
    main->setSpacing(0);

    m_lblBaslik = new QLabel(edge);
    m_lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    m_lblBaslik->setStyleSheet(QStringLiteral("QLabel { background-color: #2f4f6f; color: white; "
                                              "font-weight: bold; font-size: 11pt; padding: 8px 12px; }"));
    main->addWidget(m_lblBaslik);

    auto* body = new QWidget(edge);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 10, 12, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    main->addWidget(body);

    int row = 0;
    m_lblStokKodu = caption(QStringLiteral("lblStokKodu"), QStringLiteral("Stok Kodu  :"), body);
    m_edtStokKodu = readOnlyField(QStringLiteral("edtStokKodu"), body);
    QFont bold = m_edtStokKodu->font();
    bold.setBold(true);
    m_edtStokKodu->setFont(bold);
    grid->addWidget(m_lblStokKodu, row, 0);
    grid->addWidget(m_edtStokKodu, row, 1, 1, 3);
    ++row;
    m_edtStokAdi = readOnlyField(QStringLiteral("edtStokAdi"), body);
    grid->addWidget(caption(QStringLiteral("lblStokAdi"), QStringLiteral("Stok Adı  :"), body), row, 0);
    grid->addWidget(m_edtStokAdi, row, 1, 1, 3);
    ++row;

    m_lblListeFiyati = caption(QStringLiteral("lblListeFiyati"), QStringLiteral("Liste Fiyatı  :"), body);
    m_edtListeFiyati = readOnlyField(QStringLiteral("edtListeFiyati"), body, Qt::AlignRight);
    m_lblNetFiyat = caption(QStringLiteral("lblNetFiyat"), QStringLiteral("Net Fiyatı  :"), body);
    m_edtNetFiyat = readOnlyField(QStringLiteral("edtNetFiyat"), body, Qt::AlignRight);
    // The prices one under the other, so that a hidden one leaves no gap; the picture beside them.
    const int priceRow = row;
    grid->addWidget(m_lblListeFiyati, row, 0);
    grid->addWidget(m_edtListeFiyati, row, 1);
    ++row;
    grid->addWidget(m_lblNetFiyat, row, 0);
    grid->addWidget(m_edtNetFiyat, row, 1);
    ++row;
    m_lblKdvliNetFiyat =
        caption(QStringLiteral("lblKdvliNetFiyat"), QStringLiteral("KDV'li Net Fiyatı  :"), body);
    m_edtKdvliNetFiyat = readOnlyField(QStringLiteral("edtKdvliNetFiyat"), body, Qt::AlignRight);
    grid->addWidget(m_lblKdvliNetFiyat, row, 0);
    grid->addWidget(m_edtKdvliNetFiyat, row, 1);

    m_pnlResim = new QWidget(body);
    m_pnlResim->setObjectName(QStringLiteral("pnlResim"));
    auto* resimLayout = new QHBoxLayout(m_pnlResim);
    resimLayout->setContentsMargins(0, 0, 0, 0);
    auto* imgResim = new QToolButton(m_pnlResim);
    imgResim->setObjectName(QStringLiteral("imgResim"));
    imgResim->setIcon(QIcon(catalog::stockIcon(QStringLiteral("resim_var"), 20)));
    imgResim->setIconSize(QSize(20, 20));
    imgResim->setText(QStringLiteral("Resim"));
    imgResim->setToolTip(QStringLiteral("Ürün resmini göster"));
    imgResim->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    imgResim->setAutoRaise(true);
    imgResim->setCursor(Qt::PointingHandCursor);
    connect(imgResim, &QToolButton::clicked, this, &TfrmSiparisEkle::imgResimClick);
    resimLayout->addStretch();
    resimLayout->addWidget(imgResim);
    // The picture button spans the three price rows from priceRow in columns 2–3, so hiding a
    // price row leaves it in place.
    grid->addWidget(m_pnlResim, priceRow, 2, 3, 2, Qt::AlignRight | Qt::AlignVCenter);
    ++row;

    // The warehouses' stock states and the factory's.
    auto* depolar = new QHBoxLayout;
    depolar->setSpacing(6);
    const QString panelNames[3] = {QStringLiteral("pnlDepo"), QStringLiteral("pnlDepo1"),
                                   QStringLiteral("pnlDepo2")};
    const QString boxNames[3] = {QStringLiteral("cmbStokDurum"), QStringLiteral("cmbStokDurum1"),
                                 QStringLiteral("cmbStokDurum2")};
    // Three warehouse panels. Panel 0 is always shown; FormShow shows 1 and 2 according to the
    // column settings.
    for (int i = 0; i < 3; ++i) {
        m_pnlDepo[size_t(i)] = new QGroupBox(body);
        m_pnlDepo[size_t(i)]->setObjectName(panelNames[i]);
        auto* layout = new QVBoxLayout(m_pnlDepo[size_t(i)]);
        layout->setContentsMargins(6, 4, 6, 6);
        m_cmbDurum[size_t(i)] = durumBox(boxNames[i]);
        layout->addWidget(m_cmbDurum[size_t(i)]);
        depolar->addWidget(m_pnlDepo[size_t(i)], 1);
    }
    m_pnlFabrika = new QGroupBox(body);
    m_pnlFabrika->setObjectName(QStringLiteral("pnlFabrika"));
    auto* fabrikaLayout = new QVBoxLayout(m_pnlFabrika);
    fabrikaLayout->setContentsMargins(6, 4, 6, 6);
    m_cmbFabrika = new QComboBox(m_pnlFabrika);
    m_cmbFabrika->setObjectName(QStringLiteral("cmbFabrika"));
    // The item data 0 and 1 is what setDurumlar looks up with findData(fabrika). Any other value
    // leaves the box with no selection, and FormShow then hides the factory panel.
    m_cmbFabrika->addItem(QStringLiteral("Yok"), 0);
    m_cmbFabrika->addItem(QIcon(catalog::stockIcon(QStringLiteral("fabrika"))), QStringLiteral("Var"), 1);
    m_cmbFabrika->setStyleSheet(kStatusBox);
    m_cmbFabrika->setFocusPolicy(Qt::NoFocus);
    // Display only. Presses pass through to the dialog so the borderless window can be dragged
    // from here too.
    m_cmbFabrika->setAttribute(Qt::WA_TransparentForMouseEvents);
    fabrikaLayout->addWidget(m_cmbFabrika);
    depolar->addWidget(m_pnlFabrika, 1);
    grid->addLayout(depolar, row, 0, 1, 4);
    ++row;

    m_lblIskonto = caption(QStringLiteral("lblIskonto"), QStringLiteral("Cep İskonto  :"), body);
    m_edtIskonto = amountField(QStringLiteral("edtIskonto"), body, 0, 100);
    m_lblFiyat = caption(QStringLiteral("lblFiyat"), QStringLiteral("Fiyat"), body);
    m_edtFiyat = amountField(QStringLiteral("edtFiyat"), body, 0, 999999999);
    // The discount and price fields feed each other when editing ends. A discount recomputes the
    // price from m_netFiyat, and a typed price recomputes the discount.
    connect(m_edtIskonto, &QDoubleSpinBox::editingFinished, this, &TfrmSiparisEkle::edtIskontoExit);
    connect(m_edtFiyat, &QDoubleSpinBox::editingFinished, this, &TfrmSiparisEkle::edtFiyatExit);
    grid->addWidget(m_lblIskonto, row, 0);
    grid->addWidget(m_edtIskonto, row, 1);
    grid->addWidget(m_lblFiyat, row, 2);
    grid->addWidget(m_edtFiyat, row, 3);
    ++row;
    m_lblOzelFiyat = caption(QStringLiteral("lblOzelFiyat"), QStringLiteral("Özel Fiyat"), body);
    m_edtOzelFiyat = amountField(QStringLiteral("edtOzelFiyat"), body, 0, 999999999);
    grid->addWidget(m_lblOzelFiyat, row, 0);
    grid->addWidget(m_edtOzelFiyat, row, 1);
    ++row;

    m_edtMinSiparis = readOnlyField(QStringLiteral("edtMinSiparis"), body, Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("lblMinSiparis"), QStringLiteral("Min. Sipariş  :"), body), row,
                    0);
    grid->addWidget(m_edtMinSiparis, row, 1);
    m_pnlKoli = new QWidget(body);
    m_pnlKoli->setObjectName(QStringLiteral("pnlKoli"));
    auto* koliLayout = new QHBoxLayout(m_pnlKoli);
    koliLayout->setContentsMargins(0, 0, 0, 0);
    koliLayout->setSpacing(8);
    m_edtKoliAdedi = readOnlyField(QStringLiteral("edtKoliAdedi"), m_pnlKoli, Qt::AlignRight);
    koliLayout->addWidget(caption(QStringLiteral("lblKoliAdedi"), QStringLiteral("Koli Adedi:"), m_pnlKoli));
    koliLayout->addWidget(m_edtKoliAdedi, 1);
    grid->addWidget(m_pnlKoli, row, 2, 1, 2);
    ++row;

    m_edtMiktar = new QSpinBox(body);
    m_edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    m_edtMiktar->setLocale(turkish());
    m_edtMiktar->setRange(0, 9999999);
    m_edtMiktar->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edtMiktar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont miktarFont = m_edtMiktar->font();
    miktarFont.setBold(true);
    miktarFont.setPointSizeF(miktarFont.pointSizeF() * 1.2);
    m_edtMiktar->setFont(miktarFont);
    auto* lblMiktar = caption(QStringLiteral("lblMiktar"), QStringLiteral("Miktar  :"), body);
    lblMiktar->setFont(bold);
    grid->addWidget(lblMiktar, row, 0);
    grid->addWidget(m_edtMiktar, row, 1);
    m_lblBirim = caption(QStringLiteral("lblBirim"), QString(), body);
    grid->addWidget(m_lblBirim, row, 2);
    ++row;

    m_lblNot = caption(QStringLiteral("lblNot"), QStringLiteral("Not  :"), body);
    m_edtNot = new QLineEdit(body);
    m_edtNot->setObjectName(QStringLiteral("edtNot"));
    // The note is cut at 35 characters as it is typed.
    m_edtNot->setMaxLength(35);
    grid->addWidget(m_lblNot, row, 0);
    grid->addWidget(m_edtNot, row, 1, 1, 3);
    ++row;

    m_lblPuan = caption(QStringLiteral("lblPuan"), QStringLiteral("Puan"), body);
    m_edtPuan = readOnlyField(QStringLiteral("edtPuan"), body, Qt::AlignRight);
    m_lblPuanDegeri = caption(QStringLiteral("lblPuanDegeri"), QStringLiteral("Puan Degeri"), body);
    m_edtPuanDegeri = readOnlyField(QStringLiteral("edtPuanDegeri"), body, Qt::AlignRight);
    grid->addWidget(m_lblPuan, row, 0);
    grid->addWidget(m_edtPuan, row, 1);
    grid->addWidget(m_lblPuanDegeri, row, 2);
    grid->addWidget(m_edtPuanDegeri, row, 3);

    auto* line = new QFrame(edge);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 10);
    buttons->addStretch();
    m_btnEkle = new QPushButton(edge);
    m_btnEkle->setObjectName(QStringLiteral("btnEkle"));
    m_btnEkle->setIcon(QIcon(QStringLiteral(":/core/icons/ekle.svg")));
    // Enter triggers adding. Cancel is not auto-default, so focus on it does not take over Enter.
    m_btnEkle->setDefault(true);
    m_btnEkle->setMinimumWidth(130);
    m_btnIptal = new QPushButton(QStringLiteral("İptal"), edge);
    m_btnIptal->setObjectName(QStringLiteral("btnIptal"));
    m_btnIptal->setIcon(QIcon(QStringLiteral(":/core/icons/vazgec.svg")));
    m_btnIptal->setAutoDefault(false);
    m_btnIptal->setMinimumWidth(100);
    buttons->addWidget(m_btnEkle);
    buttons->addWidget(m_btnIptal);
    main->addLayout(buttons);
    connect(m_btnEkle, &QPushButton::clicked, this, &TfrmSiparisEkle::btnEkleClick);
    connect(m_btnIptal, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(560);
}

// Each item carries its state code as data. A code that catalog::stockState does not know gets an
// empty icon. Index -1 leaves the box blank until setDurumlar picks a state.
QComboBox* TfrmSiparisEkle::durumBox(const QString& name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (const DurumText& durum : kDurumlar) {
        const catalog::StockState* state = catalog::stockState(QString::fromLatin1(durum.code));
        const QIcon icon = state ? QIcon(catalog::stockIcon(QString::fromLatin1(state->icon))) : QIcon();
        box->addItem(icon, QString::fromUtf8(durum.text), QString::fromLatin1(durum.code));
    }
    box->setCurrentIndex(-1);
    box->setStyleSheet(kStatusBox);
    // Shows a state; the user does not choose one. Mouse presses reach the window, which moves.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

void TfrmSiparisEkle::setStokKodu(const QString& code) {
    m_edtStokKodu->setText(code);
}

// m_netFiyat is the base for every discount-to-price conversion. It must be set before FormShow,
// which computes the first price from it; left at its default, the conversions work from that
// default.
void TfrmSiparisEkle::setFiyatlar(double listeFiyati, double netFiyat, double kdvliNetFiyat) {
    m_netFiyat = netFiyat;
    m_edtListeFiyati->setText(catalog::priceText(listeFiyati));
    m_edtNetFiyat->setText(catalog::priceText(netFiyat));
    m_edtKdvliNetFiyat->setText(catalog::priceText(kdvliNetFiyat));
}

// Codes are trimmed before lookup, so a padded code such as "1VAR " still finds its item. An
// unknown code or factory value leaves that box blank.
void TfrmSiparisEkle::setDurumlar(const QString& durum, const QString& durum1, const QString& durum2,
                                  int fabrika) {
    const QString codes[3] = {durum, durum1, durum2};
    for (int i = 0; i < 3; ++i)
        m_cmbDurum[size_t(i)]->setCurrentIndex(m_cmbDurum[size_t(i)]->findData(codes[i].trimmed()));
    m_cmbFabrika->setCurrentIndex(m_cmbFabrika->findData(fabrika));
}

// Runs once: SiparisEkle calls it before exec and showEvent calls it again, and m_prepared makes
// the second call do nothing. It reads the factory box's selection, so setDurumlar has to run
// first.
void TfrmSiparisEkle::FormShow() {
    if (m_prepared)
        return;
    m_prepared = true;
    const AddDialogColumns& columns = m_context.columns;
    const login::TProgramUser& user = *m_context.user;
    const core::ProgramSettings& settings = *m_context.settings;

    m_lblListeFiyati->setVisible(columns.listeFiyati);
    m_edtListeFiyati->setVisible(columns.listeFiyati);
    m_lblNetFiyat->setVisible(columns.netFiyat);
    m_edtNetFiyat->setVisible(columns.netFiyat);
    m_lblKdvliNetFiyat->setVisible(columns.kdvNetFiyat);
    m_edtKdvliNetFiyat->setVisible(columns.kdvNetFiyat);
    m_pnlDepo[1]->setVisible(columns.depo1);
    m_pnlDepo[2]->setVisible(columns.depo2);
    for (size_t i = 0; i < 3; ++i)
        m_pnlDepo[i]->setTitle(columns.durumCaption[i]);
    // The factory panel appears only when the item's factory state is 1 and the columns allow it.
    const bool fabrika = m_cmbFabrika->currentData().toInt() == 1 && columns.fabrika;
    m_pnlFabrika->setTitle(columns.fabrikaCaption);
    m_pnlFabrika->setVisible(fabrika);

    // Salesmen always see the line note; other users see it only when the KalemNot setting is on.
    const bool not_ = user.isSalesman() || settings.KalemNot;
    m_lblNot->setVisible(not_);
    m_edtNot->setVisible(not_);
    m_lblOzelFiyat->setVisible(user.IsOzelFiyat);
    m_edtOzelFiyat->setVisible(user.IsOzelFiyat);
    m_lblPuan->setVisible(settings.PuanUygulamasi);
    m_edtPuan->setVisible(settings.PuanUygulamasi);
    m_lblPuanDegeri->setVisible(settings.PuanDeger);
    m_edtPuanDegeri->setVisible(settings.PuanDeger);

    // The basket check's notice is only shown. It does not stop the dialog from opening.
    const QString notice = SepetKotrol(m_info, m_context.db, user.CariKodu);
    if (!notice.isEmpty())
        core::ShowMessageDialog(notice, core::MessageAttention);
    m_edtIskonto->setValue(m_info.CepIsk);
    m_edtStokAdi->setText(m_info.StokAdi);
    m_edtStokAdi->setCursorPosition(0);
    m_edtNot->setText(m_info.SatirNot);
    m_edtOzelFiyat->setValue(m_info.OzelFiyat);
    m_edtMinSiparis->setText(QString::number(m_info.MinSiparis));
    fKoliAdedi = m_info.KoliAdedi;
    fBirim = m_info.Birim;
    m_lblBirim->setText(fBirim);

    // The start quantity is the minimum order when MinSiparisGelsin is on, otherwise 0. An
    // existing line then overwrites it below.
    m_edtMiktar->setValue(settings.MinSiparisGelsin ? m_info.MinSiparis : 0);
    m_edtKoliAdedi->setText(QString::number(m_info.KoliAdedi));
    // The box size is shown only when a box holds more than one unit.
    m_pnlKoli->setVisible(m_info.KoliAdedi > 1);
    m_pnlResim->setVisible(m_info.Image == 1);

    // Red is chosen from the item's stored state, not from the box's selection.
    const bool yok = m_info.StokDurum.trimmed() == QStringLiteral("5YOK");
    m_cmbDurum[0]->setStyleSheet(yok ? kStatusBoxRed : kStatusBox);

    // An existing line is edited: the stored quantity is rounded to the nearest whole number for
    // the integer field, so 12.6 shows as 13.
    if (!m_info.Yeni) {
        m_lblBaslik->setText(QStringLiteral("Siparişi Güncelle"));
        m_btnEkle->setText(QStringLiteral("Sepeti Güncelle"));
        m_edtMiktar->setStyleSheet(QStringLiteral("QSpinBox, QSpinBox:focus { ") + kRedField +
                                   QStringLiteral(" }"));
        m_edtMiktar->setValue(int(std::lround(m_info.SiparisMiktar)));
    } else {
        m_lblBaslik->setText(QStringLiteral("Sepete Ürün Ekleme"));
        m_btnEkle->setText(QStringLiteral("Sepete Ekle"));
    }

    // Discount and price are offered only when the item has a discount limit, the user is a
    // salesman and the user's CepIsk is on. With limit 15 the code label reads "Stok Kodu  :
    // (15)".
    const bool iskonto = m_info.IskontoKisit > 0 && user.isSalesman() && user.CepIsk;
    m_lblIskonto->setVisible(iskonto);
    m_edtIskonto->setVisible(iskonto);
    m_lblFiyat->setVisible(iskonto);
    m_edtFiyat->setVisible(iskonto);
    m_lblStokKodu->setText(iskonto ? QStringLiteral("Stok Kodu  : (") + QString::number(m_info.IskontoKisit) +
                                         QStringLiteral(")")
                                   : QStringLiteral("Stok Kodu  :"));

    // The first price is worked out from the loaded pocket discount, which was set above before
    // the discount field could be hidden.
    m_edtFiyat->setValue(orders::rules::priceFromDiscount(m_edtIskonto->value(), m_netFiyat));
    m_edtMiktar->setFocus();
    m_edtMiktar->selectAll();
    adjustSize();
}

// FormShow has normally run already, so here it returns at once.
void TfrmSiparisEkle::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    // The window system settles the focus after showing; take it back for the quantity.
    QTimer::singleShot(0, this, [this] {
        m_edtMiktar->setFocus();
        m_edtMiktar->selectAll();
    });
}

void TfrmSiparisEkle::edtIskontoExit() {
    m_edtFiyat->setValue(orders::rules::priceFromDiscount(m_edtIskonto->value(), m_netFiyat));
}

// If the discount kept with the current value as fallback differs from the one with fallback 0,
// the price is rewritten from the discount so the two fields agree. This is skipped when the net
// price is zero.
void TfrmSiparisEkle::edtFiyatExit() {
    const double typed = m_edtFiyat->value();
    m_edtIskonto->setValue(orders::rules::discountFromPrice(typed, m_netFiyat, m_edtIskonto->value()));
    // A price above the net price would be a negative discount, which the field does not take.
    if (m_netFiyat != 0 && m_edtIskonto->value() != orders::rules::discountFromPrice(typed, m_netFiyat, 0))
        edtIskontoExit();
}

void TfrmSiparisEkle::imgResimClick() {
    // The picture viewer is optional; without one the button does nothing.
    if (m_context.showPicture)
        m_context.showPicture(m_edtStokKodu->text(), m_edtStokAdi->text());
}

double TfrmSiparisEkle::miktar() const {
    return m_edtMiktar->value();
}

// The button is disabled while the line is checked and written, so a second click cannot write
// twice. The scope guard enables it again on every return, the refusals included.
void TfrmSiparisEkle::btnEkleClick() {
    m_btnEkle->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { m_btnEkle->setEnabled(true); });
    const auto stayOnQuantity = [this] {
        m_edtMiktar->setFocus();
        m_edtMiktar->selectAll();
    };
    const login::TProgramUser& user = *m_context.user;

    const double quantity = miktar();
    const rules::LineCheck check =
        rules::checkLine(quantity, m_edtMinSiparis->text().toDouble(), fKoliAdedi, m_edtIskonto->value(),
                         m_info.IskontoKisit, user.CepIskKisit);
    // A quantity refusal only returns focus to the quantity. The minimum and discount refusals
    // first explain why, quoting the item's own discount limit.
    switch (check.refusal) {
    case rules::Refusal::None:
        break;
    case rules::Refusal::Quantity:
        stayOnQuantity();
        return;
    case rules::Refusal::Minimum:
        core::ShowMessageDialog(QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda"),
                                core::MessageAttention);
        stayOnQuantity();
        return;
    case rules::Refusal::Discount:
        core::ShowMessageDialog(QStringLiteral("En Fazla Yapabileceğiniz iskonto ") +
                                    QString::number(m_info.IskontoKisit) + QStringLiteral(" dır."),
                                core::MessageAttention);
        stayOnQuantity();
        return;
    }
    // The quantity is rounded to whole boxes only when the check asks for it and the user agrees;
    // otherwise the typed quantity is stored.
    double stored = quantity;
    if (check.asksForBox &&
        core::AskQuestion(QStringLiteral("Ürünün Kolisi ") + QString::number(fKoliAdedi) +
                          QStringLiteral(" ") + fBirim + QStringLiteral(" Koliye tamamlamak istermisiniz..")))
        stored = orders::rules::boxRounded(quantity, fKoliAdedi);

    BasketLine line;
    line.cariKodu = user.CariKodu;
    line.stokKodu = m_edtStokKodu->text();
    line.miktar = stored;
    line.cepIsk = m_edtIskonto->value();
    line.spNot = m_edtNot->text();
    line.ozelFiyat = m_edtOzelFiyat->value();
    const WriterValues writer = WriterValues::of(user);
    // A new item inserts a basket line; an existing one is updated by its record number with the
    // same values.
    if (m_info.Yeni)
        yeniSatir(m_context.db, line, writer);
    else
        satirGuncelle(m_context.db, m_info.KayitNumarasi, line, writer);
    // Cancelling never reaches here, so written() stays false and the caller does not refresh the
    // basket.
    m_written = true;
    accept();
}

// A left press starts a drag. The offset is the cursor's distance from the frame corner: a cursor
// at (500,300) with the frame at (420,260) gives (80,40). Each move places the frame at cursor
// minus offset, keeping the grabbed point under the mouse.
void TfrmSiparisEkle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TfrmSiparisEkle::mouseMoveEvent(QMouseEvent* event) {
    // Moves only while the button is still held, so a release missed outside the window does not
    // leave the window following the mouse.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

// Any release ends the drag, whichever button it was.
void TfrmSiparisEkle::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

BasketEntry::BasketEntry(BasketContext context)
    : m_context(std::move(context)) {}

// Each check that fails returns false before any dialog opens: unknown stock, a declined item
// warning, a declined open-order warning, or a zero list price. m_info is kept in the object and
// passed by reference, so the dialog reads and fills this same data.
bool BasketEntry::SiparisEkle(const QString& stokKodu, const QString& gonderimYeri) {
    const QSqlDatabase db = m_context.db();
    const login::TProgramUser& user = *m_context.user;
    m_info.StokKodu = stokKodu;
    m_info.GonderimYeri = gonderimYeri;
    if (!m_info.BilgiGetir(db, user.CariKodu)) {
        core::ShowMessageDialog(QStringLiteral("Stok bilgisi bulunamadı: ") + stokKodu,
                                core::MessageAttention);
        return false;
    }
    if (!m_info.Uyari.trimmed().isEmpty() && !core::AskQuestion(m_info.Uyari))
        return false;
    // With SiparisUyarisi on, an open balance of this item for the customer must be confirmed. The
    // balance is shown in Turkish format without trailing zeros.
    if (m_context.settings->SiparisUyarisi) {
        const double acik = SiparisKontrol(db, stokKodu, user.CariKodu);
        if (acik > 0 &&
            !core::AskQuestion(QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede ") +
                               QLocale(QLocale::Turkish, QLocale::Turkey)
                                   .toString(acik, 'f', QLocale::FloatingPointShortest) +
                               QStringLiteral(" adet bulunmakta. Tekrar sipariş geçmek istiyormusunuz...")))
            return false;
    }
    // Exact comparison: only a list price of exactly zero is refused.
    if (m_info.ListeFiat == 0) {
        core::ShowMessageDialog(
            QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız."),
            core::MessageAttention);
        return false;
    }

    SiparisEkleContext context;
    context.db = db;
    context.user = m_context.user;
    context.settings = m_context.settings;
    // Without a columns callback the dialog gets the default column set.
    context.columns = m_context.columns ? m_context.columns() : AddDialogColumns{};
    context.showPicture = m_context.showPicture;
    TfrmSiparisEkle dialog(m_info, std::move(context), m_context.parent);
    dialog.setStokKodu(m_info.StokKodu);
    dialog.setFiyatlar(m_info.ListeFiat, m_info.NetFiat, m_info.KdvliNetFiyat);
    dialog.setDurumlar(m_info.StokDurum, m_info.StokDurum1, m_info.StokDurum2, m_info.FabrikaDurum);
    // The dialog is prepared before the hook, so a test sees the same fields and visibilities as
    // the user.
    dialog.FormShow();
    if (m_dialogHook)
        m_dialogHook(dialog);
    dialog.exec();
    // The basket is refreshed only after a line was actually written.
    if (dialog.written() && m_context.basketChanged)
        m_context.basketChanged();
    return dialog.written();
}

} // namespace orders::ui
