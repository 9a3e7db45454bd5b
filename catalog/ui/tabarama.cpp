/*
 * Builds the stock search page: a criteria box, a legend of the grid's icons and a tab widget
 * holding the result grid with a hideable product panel, plus an OEM numbers page. actBul reads
 * the controls into SearchCriteria, checks permission and criteria, fills StockGridModel through
 * runStockSearch, focuses the first row, logs the search and stores it in the history that the "<"
 * button walks back through. Work done elsewhere in the program, such as pictures, the basket,
 * movements and balances, goes through SearchPageHooks; refreshMenuVisibility disables or hides
 * the entries whose hook is unset and runs again on every setHooks. Display settings, installation
 * setup, column profile and permissions are applied later through the public methods, and one
 * event filter turns Enter in the criteria, grid and OEM list into a search or a basket add.
 */
#include "tabarama.h"

#include "catalog/columnprofile.h"
#include "catalog/searchlists.h"
#include "catalog/stockcodes.h"
#include "catalog/stockicons.h"
#include "catalog/stockinfo.h"
#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "kolonayar.h"
#include "stockgridview.h"
#include "tedarikci.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog::ui {
namespace {

// Picture column widths in pixels for the list and the catalogue layouts; applyColumnWidthsForView
// picks one by the model's view.
constexpr int kPictureListWidth = 42;
constexpr int kPictureCatalogueWidth = 200;

QLabel* captionFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // The buddy ties each caption to the box it names.
    label->setBuddy(buddy);
    return label;
}

// Turns typed letters into upper case the Turkish way (i → İ, ı → I).
class UpperCaseEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        // A letter typed without Ctrl is inserted already in upper case, replacing any selection,
        // so typing "i" gives "İ"; Ctrl combinations such as Ctrl+A and all other keys keep their
        // normal handling.
        if (!typed.isEmpty() && typed.at(0).isLetter() && !(event->modifiers() & Qt::ControlModifier)) {
            insert(QLocale(QLocale::Turkish).toUpper(typed));
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    // A double-click selects the whole text instead of one word.
    void mouseDoubleClickEvent(QMouseEvent*) override { selectAll(); }
};

// The item's information text may not leave the program: copying is refused.
class NoCopyMemo : public QPlainTextEdit {
public:
    NoCopyMemo() {
        setReadOnly(true);
        setContextMenuPolicy(Qt::NoContextMenu);
        // With no text interaction the memo's text cannot be selected with the mouse, and no
        // context menu offers Copy.
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The Copy and Cut key combinations are swallowed before the base class sees them.
        if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
            return;
        QPlainTextEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        QPlainTextEdit::keyReleaseEvent(event);
        // After every key release in the memo any text on the clipboard is cleared, whatever put
        // it there.
        if (!QApplication::clipboard()->text().isEmpty())
            QApplication::clipboard()->clear();
    }
};

QComboBox* pictureCombo(const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    // Icons of the state and category entries are drawn at 16 by 16.
    combo->setIconSize(QSize(16, 16));
    return combo;
}

} // namespace

TabArama::TabArama(SearchPageContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new StockGridModel(this)) {
    setObjectName(QStringLiteral("tabArama"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Kept so setBelowCriteria can insert a widget between the criteria row and the legend.
    m_pageLayout = layout;
    // The criteria box sits alone in this row with stretch 1 so setBesideCriteria can add a widget
    // to its right.
    m_criteriaRow = new QHBoxLayout;
    m_criteriaRow->setSpacing(4);
    m_criteriaRow->addWidget(buildCriteria(), 1);
    layout->addLayout(m_criteriaRow);
    layout->addWidget(buildLegend());
    layout->addWidget(buildResults(), 1);
    // Actions and menu come after the results because the menu entries are attached to m_grid,
    // which buildResults creates.
    buildActions();
    buildMenu();
    // No hooks are set yet, so every hooked entry starts disabled or hidden until setHooks runs.
    refreshMenuVisibility();
}

TabArama::~TabArama() = default;

void TabArama::setHooks(SearchPageHooks hooks) {
    m_hooks = std::move(hooks);
    // Hooks decide which entries are enabled or visible, so new hooks need the check again.
    refreshMenuVisibility();
}

QWidget* TabArama::buildCriteria() {
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("pnlKriter"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    m_hizliArama = new UpperCaseEdit;
    m_hizliArama->setObjectName(QStringLiteral("edtHizliArama"));
    m_hizliArama->setPlaceholderText(QStringLiteral("Stok kodu, orjinal kod veya ürün adı"));
    m_hizliArama->setClearButtonEnabled(true);

    m_marka = new QComboBox;
    m_marka->setObjectName(QStringLiteral("cmbMarka"));
    // Only a brand of the list can be chosen; typing jumps to the first brand that starts with it.
    m_marka->setEditable(false);
    m_lblTedarikci = new QLabel(QStringLiteral("<a href=\"#\">Tedarikçi</a>"));
    m_lblTedarikci->setObjectName(QStringLiteral("lblTedarikci"));
    m_lblTedarikci->setToolTip(QStringLiteral("Tedarikçi Listesi"));
    // The link's only target is this slot: a click opens the supplier list.
    connect(m_lblTedarikci, &QLabel::linkActivated, this, &TabArama::lblTedarikciClick);

    m_aracMarka = new QComboBox;
    m_aracMarka->setObjectName(QStringLiteral("cmbAracMarka"));
    m_model_ = new QComboBox;
    m_model_->setObjectName(QStringLiteral("cmbModel"));
    // Each change of vehicle make reloads the model box for that make.
    connect(m_aracMarka, &QComboBox::currentTextChanged, this, &TabArama::actModelLoad);

    m_ana = pictureCombo(QStringLiteral("cmbAna"));
    m_ana->addItem(QStringLiteral(" "), QStringLiteral(" "));
    // The single-space entry, with a single-space code, stays first in the box because
    // actAnaKategoriLoad appends without clearing; index -1 leaves the box showing nothing until
    // the user chooses.
    m_ana->setCurrentIndex(-1);
    m_alt1 = pictureCombo(QStringLiteral("cmbAlt1"));
    m_alt2 = pictureCombo(QStringLiteral("cmbAlt2"));
    // The second sub-category box is never shown, yet criteria() still reads its choice.
    m_alt2->hide();
    // Choosing a main category reloads the first sub-category box; actTemizle blocks this signal
    // while it resets the box.
    connect(m_ana, &QComboBox::currentIndexChanged, this, &TabArama::actAltKategoriLoad);

    m_durum = pictureCombo(QStringLiteral("cmbDurum"));
    for (const StockStateChoice& choice : stockStateChoices()) {
        // Entries with an icon show it; each entry's value string is the data criteria() sends as
        // the stock state.
        if (choice.icon)
            m_durum->addItem(stockIcon(QLatin1String(choice.icon)), QString::fromUtf8(choice.text),
                             QString::fromLatin1(choice.value));
        else
            m_durum->addItem(QString::fromUtf8(choice.text), QString::fromLatin1(choice.value));
    }
    // No state is chosen at first, so criteria() sends an empty state.
    m_durum->setCurrentIndex(-1);

    m_kmp = new QCheckBox(QStringLiteral("Kampanya"));
    m_kmp->setObjectName(QStringLiteral("chkKmp"));
    m_yeni = new QCheckBox(QStringLiteral("Yeni Ürün"));
    m_yeni->setObjectName(QStringLiteral("chkYeni"));

    // Boxes of other screen layouts and of the equivalents search: never shown.
    const auto hiddenEdit = [box](const char* name) {
        // Parented to the box so they are owned and destroyed with it although no layout holds
        // them.
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(name));
        edit->hide();
        return edit;
    };
    m_muadil = hiddenEdit("edtMuadil");
    m_tamamlayici = hiddenEdit("edtTamamlayici");
    m_grupKodu = hiddenEdit("edtGrupKodu");
    m_orjinalKodu = hiddenEdit("edtOrjinalKodu");
    m_ldYedek = new QCheckBox(box);
    m_ldYedek->setObjectName(QStringLiteral("chkLDYedek"));
    m_ldYedek->hide();

    m_bul = new QPushButton(QIcon(QStringLiteral(":/catalog/pictures/bul.svg")), QStringLiteral("Bul"));
    m_bul->setObjectName(QStringLiteral("btnBul"));
    m_bul->setMinimumWidth(90);
    connect(m_bul, &QPushButton::clicked, this, &TabArama::actBul);
    m_onceki = new QPushButton(QStringLiteral("<"));
    m_onceki->setObjectName(QStringLiteral("btnOnceki"));
    m_onceki->setToolTip(QStringLiteral("Önceki Aramalar"));
    m_onceki->setFixedWidth(32);
    connect(m_onceki, &QPushButton::clicked, this, &TabArama::btnOncekiClick);
    m_temizle = new QPushButton(QStringLiteral("Temizle"));
    m_temizle->setObjectName(QStringLiteral("btnTemizle"));
    connect(m_temizle, &QPushButton::clicked, this, &TabArama::actTemizle);
    m_gorunum = new QPushButton(QStringLiteral("Katalog Görünüm"));
    m_gorunum->setObjectName(QStringLiteral("btnGorunum"));
    // The tag mirrors the view: 0 for the list, 1 for the catalogue, as setCatalogueView keeps it.
    m_gorunum->setProperty("tag", 0);
    // Stays hidden until ApplyInstallationSetup shows it.
    m_gorunum->hide();
    connect(m_gorunum, &QPushButton::clicked, this, &TabArama::btnGorunumClick);
    m_hizliSiparis = new QPushButton(QStringLiteral("Hızlı Sipariş"));
    m_hizliSiparis->setObjectName(QStringLiteral("btnAramaHizliSiparis"));
    m_hizliSiparis->setToolTip(QStringLiteral("Parça numarası listesini sepete ekler (Ctrl+L)"));
    m_hizliSiparis->hide(); // shown once the quick order is wired
    connect(m_hizliSiparis, &QPushButton::clicked, this, [this] {
        // Without the hook a click does nothing.
        if (m_hooks.quickOrder)
            m_hooks.quickOrder();
    });

    // Four criteria a row, each caption beside its box, the buttons in a block of their own at the right:
    // at 1366 pixels every control keeps its whole caption, and a wider screen widens the boxes.
    grid->addWidget(captionFor(QStringLiteral("Hızlı Arama"), m_hizliArama), 0, 0);
    grid->addWidget(m_hizliArama, 0, 1);
    grid->addWidget(m_lblTedarikci, 0, 2);
    grid->addWidget(m_marka, 0, 3);
    grid->addWidget(captionFor(QStringLiteral("Araç Marka"), m_aracMarka), 0, 4);
    grid->addWidget(m_aracMarka, 0, 5);
    grid->addWidget(captionFor(QStringLiteral("Araç Model"), m_model_), 0, 6);
    grid->addWidget(m_model_, 0, 7);
    grid->addWidget(captionFor(QStringLiteral("Ürün Ana Kategori"), m_ana), 1, 0);
    grid->addWidget(m_ana, 1, 1);
    grid->addWidget(captionFor(QStringLiteral("Ürün Alt Kategori"), m_alt1), 1, 2);
    grid->addWidget(m_alt1, 1, 3);
    grid->addWidget(captionFor(QStringLiteral("Stok Durumu"), m_durum), 1, 4);
    grid->addWidget(m_durum, 1, 5);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_kmp);
    checks->addWidget(m_yeni);
    checks->addStretch();
    // The two check boxes share the last two criteria columns of the second row.
    grid->addLayout(checks, 1, 6, 1, 2);
    auto* searchButtons = new QHBoxLayout;
    searchButtons->addWidget(m_bul, 1);
    searchButtons->addWidget(m_onceki);
    searchButtons->addWidget(m_hizliSiparis);
    auto* viewButtons = new QHBoxLayout;
    viewButtons->addWidget(m_temizle, 1);
    viewButtons->addWidget(m_gorunum, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addLayout(searchButtons);
    buttons->addLayout(viewButtons);
    // The button block spans both criteria rows in its own column.
    grid->addLayout(buttons, 0, 8, 2, 1);
    grid->setColumnStretch(1, 3); // the quick search takes most of a wider screen
    // The brand, vehicle make and vehicle model boxes share the rest of the width equally.
    for (int column : {3, 5, 7})
        grid->setColumnStretch(column, 2);
    m_hizliArama->setMinimumWidth(220);
    for (QComboBox* combo : {m_marka, m_aracMarka, m_model_, m_ana, m_alt1, m_durum})
        combo->setMinimumWidth(140);
    for (QWidget* criterion : std::initializer_list<QWidget*>{m_hizliArama, m_marka, m_aracMarka, m_model_,
                                                              m_ana, m_alt1, m_durum, m_kmp, m_yeni})
        criterion->installEventFilter(this);
    return box;
}

QWidget* TabArama::buildLegend() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("pnlLegend"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(10);
    // Each panel is kept in m_legend by object name so ApplyDisplaySettings can colour or hide it.
    const auto add = [&](const QString& name, const QString& icon, const QString& caption,
                         const QString& hint) {
        auto* panel = new QWidget;
        panel->setObjectName(name);
        panel->setToolTip(hint);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(4, 1, 4, 1);
        line->setSpacing(3);
        // A panel without an icon shows only its caption, as the campaign panel does.
        if (!icon.isEmpty()) {
            auto* picture = new QLabel;
            picture->setPixmap(stockIcon(icon));
            line->addWidget(picture);
        }
        line->addWidget(new QLabel(caption));
        row->addWidget(panel);
        m_legend.insert(name, panel);
        return panel;
    };
    add(QStringLiteral("pnlTamamlayici"), QStringLiteral("tamamlayici"), QStringLiteral("Tamamlayıcısı var"),
        {});
    add(QStringLiteral("pnlTedarik"), QStringLiteral("stok_3yol"), QStringLiteral("Tedarik Sürecinde"), {});
    add(QStringLiteral("pnlKritik"), QStringLiteral("stok_2krt"), QStringLiteral("Kritik Miktar"), {});
    add(QStringLiteral("pnlYok"), QStringLiteral("stok_5yok"), QStringLiteral("Stok Yok"), {});
    add(QStringLiteral("pnlVar"), QStringLiteral("stok_1var"), QStringLiteral("Stok Var"), {});
    add(QStringLiteral("pnlSiparisIle"), QStringLiteral("stok_4su"), QStringLiteral("Sipariş İle"), {});
    add(QStringLiteral("pnlArayiniz"), QStringLiteral("stok_3ara"), QStringLiteral("Arayınız.."), {});
    add(QStringLiteral("pnlMuadilYok"), QStringLiteral("muadil_stokta_degil"), QStringLiteral("Muadili var"),
        QStringLiteral("Muadili var Stokta mevcut değil"));
    add(QStringLiteral("pnlMuadilVar"), QStringLiteral("muadil_stokta"), QStringLiteral("Muadili var"),
        QStringLiteral("Muadili var Stokta mevcut"));
    add(QStringLiteral("pnlMuadil"), QStringLiteral("muadil_var"), QStringLiteral("Muadili var"),
        QStringLiteral("Muadili var"));
    QWidget* campaign = add(QStringLiteral("pnlKampanya"), {}, QStringLiteral("Kampanyalı ürünler"), {});
    // Filling the background lets the Window colour that ApplyDisplaySettings sets paint the
    // campaign panel.
    campaign->setAutoFillBackground(true);
    row->addStretch();
    return bar;
}

// The rates start at zero and stay hidden until ApplyDisplaySettings runs with DovizVisible.
QWidget* TabArama::buildRatePanel() {
    m_ratePanel = new QWidget;
    m_ratePanel->setObjectName(QStringLiteral("pnlDoviz"));
    auto* rates = new QHBoxLayout(m_ratePanel);
    rates->setContentsMargins(4, 0, 4, 0);
    rates->addWidget(new QLabel(QStringLiteral("<b>Döviz Kurları</b>")));
    rates->addWidget(new QLabel(QStringLiteral("€")));
    m_euro = new QLabel(QStringLiteral("0,0000"));
    m_euro->setObjectName(QStringLiteral("lblEuro"));
    rates->addWidget(m_euro);
    rates->addSpacing(6);
    rates->addWidget(new QLabel(QStringLiteral("$")));
    m_dolar = new QLabel(QStringLiteral("0,0000"));
    m_dolar->setObjectName(QStringLiteral("lblDolar"));
    rates->addWidget(m_dolar);
    m_ratePanel->hide();
    return m_ratePanel;
}

QWidget* TabArama::buildResults() {
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pgcArama"));

    // A search that reaches the server's limit shows only part of what matches.
    m_limitNote = new QLabel(QStringLiteral("İlk %1 ürün listelendi; aramayı daraltabilirsiniz.")
                                 .arg(QLocale(QLocale::Turkish).toString(catalog::kListLimit)));
    m_limitNote->setObjectName(QStringLiteral("lblListeSiniri"));
    m_limitNote->setStyleSheet(QStringLiteral("color: #9a3412; font-weight: bold;"));
    m_limitNote->hide();
    // The limit note and the exchange rates share the free end of the tab row: the legend above has
    // no room left for the rates at 1366 pixels.
    auto* corner = new QWidget;
    corner->setObjectName(QStringLiteral("pnlSekmeKosesi"));
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 2, 2);
    cornerRow->setSpacing(16);
    cornerRow->addWidget(m_limitNote);
    cornerRow->addWidget(buildRatePanel());
    m_tabs->setCornerWidget(corner, Qt::TopRightCorner);
    connect(m_model, &QAbstractItemModel::modelReset, m_limitNote,
            [this] { m_limitNote->setVisible(m_model->rowCount() >= catalog::kListLimit); });

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("tabStokListesi"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    m_grid = createStockGridView(QStringLiteral("grdAramaView"), m_model);
    m_grid->setCursor(Qt::PointingHandCursor);
    m_grid->setStyleSheet(QStringLiteral("QTableView#grdAramaView { gridline-color: rgb(235,235,235); }"));
    m_grid->verticalHeader()->hide();
    // The filter makes Enter in the grid add the focused item to the basket.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &TabArama::gridDoubleClicked);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TabArama::currentRowChanged);
    listLayout->addWidget(m_grid, 1);
    listLayout->addWidget(buildProductPanel());
    m_tabs->addTab(list, QStringLiteral("Stok Listesi"));
    m_tabs->addTab(buildOemPage(), QStringLiteral("OEM Numaraları"));
    // The OEM page is filled only when its tab is opened, so while it is open it keeps the row
    // that was focused then.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index)->objectName() == QLatin1String("tabOEM"))
            refreshOemPage();
    });
    return m_tabs;
}

QWidget* TabArama::buildProductPanel() {
    m_pnlIskonto = new QGroupBox(QStringLiteral("Ürün Bilgileri (F12)"));
    m_pnlIskonto->setObjectName(QStringLiteral("pnlIskonto"));
    // The panel has a fixed height of 90 and stays hidden until F12 toggles it through ackIskonto.
    m_pnlIskonto->setFixedHeight(90);
    auto* row = new QHBoxLayout(m_pnlIskonto);
    row->setContentsMargins(6, 2, 6, 4);
    row->setSpacing(12);
    // A column of label and value pairs; each value follows the focused row's field.
    const auto field = [this](QGridLayout* grid, int line, const QString& labelName, const QString& caption,
                              const QString& valueName) {
        auto* label = new QLabel(caption);
        label->setObjectName(labelName);
        auto* value = new QLabel;
        value->setObjectName(valueName);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(70);
        value->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1);
        // Values are kept by object name so refreshProductMemo can set each one by name.
        m_panelValues.insert(valueName, value);
    };
    // Each call adds a sub-panel to the panel's row and returns its grid for the fields.
    const auto column = [row](const QString& name) {
        auto* panel = new QWidget;
        panel->setObjectName(name);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(2);
        row->addWidget(panel);
        return grid;
    };
    QGridLayout* prices = column(QStringLiteral("pnlFiyat"));
    field(prices, 0, QStringLiteral("lblListeFiyati"), QStringLiteral("Liste Fiyatı"),
          QStringLiteral("numListeFiyati"));
    field(prices, 1, QStringLiteral("lblNetMaliyet"), QStringLiteral("Net Maliyet"),
          QStringLiteral("numNetMaliyet"));
    field(prices, 2, QStringLiteral("lblKdvNetMaliyet"), QStringLiteral("Kdvli Net Maliyet"),
          QStringLiteral("numKdvNetMaliyet"));
    QGridLayout* genel1 = column(QStringLiteral("pnlGenel1"));
    field(genel1, 0, QStringLiteral("lblGenel1"), QStringLiteral("Genel 1"), QStringLiteral("numGenel1"));
    field(genel1, 1, QStringLiteral("lblGenel2"), QStringLiteral("Genel 2"), QStringLiteral("numGenel2"));
    QGridLayout* genel2 = column(QStringLiteral("pnlGenel2"));
    field(genel2, 0, QStringLiteral("lblGenel3"), QStringLiteral("Genel 3"), QStringLiteral("numGenel3"));
    QGridLayout* satir1 = column(QStringLiteral("pnlSatir1"));
    field(satir1, 0, QStringLiteral("lblSatir1"), QStringLiteral("Satır 1"), QStringLiteral("numSatir1"));
    field(satir1, 1, QStringLiteral("lblSatir2"), QStringLiteral("Satır 2"), QStringLiteral("numSatir2"));
    QGridLayout* satir2 = column(QStringLiteral("pnlSatir2"));
    field(satir2, 0, QStringLiteral("lblSatir3"), QStringLiteral("Satır 3"), QStringLiteral("numSatir3"));
    field(satir2, 1, QStringLiteral("lblSatir4"), QStringLiteral("Satır 4"), QStringLiteral("numSatir4"));
    m_mmBilgi = new NoCopyMemo;
    m_mmBilgi->setObjectName(QStringLiteral("mmBilgi"));
    row->addWidget(m_mmBilgi, 1);
    // While hidden, refreshProductMemo returns at once and reads nothing from the database.
    m_pnlIskonto->hide();
    return m_pnlIskonto;
}

QWidget* TabArama::buildOemPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabOEM"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QHBoxLayout;
    m_oemKodu = new QLabel;
    m_oemKodu->setObjectName(QStringLiteral("pnlOemKodu"));
    m_oemKodu->setFixedWidth(180);
    m_oemAdi = new QLabel;
    m_oemAdi->setObjectName(QStringLiteral("pnlOemAdi"));
    for (QLabel* title : {m_oemKodu, m_oemAdi}) {
        title->setFrameShape(QFrame::StyledPanel);
        title->setMargin(4);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    titles->addWidget(m_oemKodu);
    titles->addWidget(m_oemAdi, 1);
    layout->addLayout(titles);
    auto* header = new QLabel(QStringLiteral("Oem Numaraları"));
    header->setObjectName(QStringLiteral("lblOemBaslik"));
    layout->addWidget(header);
    m_oemList = new QListWidget;
    m_oemList->setObjectName(QStringLiteral("grdOEMView"));
    // Enter in the OEM list also goes to gridKeyPressed, which adds the grid's focused item to the
    // basket.
    m_oemList->installEventFilter(this);
    layout->addWidget(m_oemList, 1);
    return page;
}

void TabArama::buildActions() {
    // The actions are not added to any widget here; QAction shortcuts work only once they are, and
    // windowActions returns the three that have one.
    const auto action = [this](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        auto* act = new QAction(text, this);
        act->setObjectName(QLatin1String(name));
        act->setShortcut(key);
        // With window context a shortcut works wherever focus is in the window that holds the
        // action.
        act->setShortcutContext(Qt::WindowShortcut);
        connect(act, &QAction::triggered, this, slot);
        return act;
    };
    m_actBul = action("actBul", QStringLiteral("Bul"), {}, &TabArama::actBul);
    m_actTemizle =
        action("actTemizle", QStringLiteral("Temizle"), QKeySequence(Qt::Key_F3), &TabArama::actTemizle);
    m_ackHizliArama = action("ackHizliArama", QStringLiteral("Hızlı Arama"),
                             QKeySequence(Qt::CTRL | Qt::Key_F), &TabArama::ackHizliArama);
    m_ackIskonto = action("ackIskonto", QStringLiteral("İskonto Ekranı"), QKeySequence(Qt::Key_F12),
                          &TabArama::ackIskonto);
}

void TabArama::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmArama"));
    // Each entry is stored by object name in m_menuActions so refreshMenuVisibility and
    // ApplyInstallationSetup can enable or hide it later.
    const auto entry = [this](const char* name, const QString& text, const QKeySequence& key, auto work) {
        QAction* act = addGridMenuEntry(m_menu, m_grid, name, text, key);
        connect(act, &QAction::triggered, this, work);
        m_menuActions.insert(QLatin1String(name), act);
        return act;
    };
    entry("mnTakipListesi", QStringLiteral("Takip Listesine Ekle"), {}, [this] {
        // Without the hook or a focused row nothing happens.
        if (m_hooks.addToFollowList && focusedRow() >= 0)
            m_hooks.addToFollowList(focusedStockCode());
    });
    entry("AlanAyarlar1", QStringLiteral("Alan Ayarları"), {}, &TabArama::AlanAyarlar1Click);
    m_ackResim =
        entry("ackResim", QStringLiteral("Resim Göster"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
            const int row = focusedRow();
            // Only items whose IMG field is "1" have a picture to show.
            if (m_hooks.showPicture && row >= 0 &&
                m_model->text(row, QStringLiteral("IMG")) == QLatin1String("1"))
                m_hooks.showPicture(focusedStockCode(), m_model->text(row, QStringLiteral("stok_adi")));
        });
    m_ackMuadil =
        entry("mnMuadil", QStringLiteral("Muadillerini Göster"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
            const int row = focusedRow();
            // Only items with equivalents go on; the call reuses the double-click path on the
            // equivalents column, so the group window or search follows just as a double-click
            // would; without that column the index is invalid and nothing happens.
            if (row >= 0 && m_model->number(row, QStringLiteral("muadil")) > 0)
                gridDoubleClicked(
                    m_model->index(row, m_model->columnIndex(QStringLiteral("grdAramaViewmuadil"))));
        });
    entry("mnTamamlayici", QStringLiteral("Tamamlayıcı Ürünleri Göster"), {}, [this] {
        // Hidden from the start; showComplementaryOf itself checks the row, the item's
        // complementary flag and the hook.
        showComplementaryOf(focusedRow());
    })->setVisible(false);
    entry("mnItemArama_Excel", QStringLiteral("Excel'e Aktar"), {},
          [this] { core::ui::SaveToExcel(m_grid); });
    entry("mnCariStokHareket", QStringLiteral("Cari Bazda Stok Hareket"), QKeySequence(Qt::CTRL | Qt::Key_W),
          [this] {
              if (m_hooks.showStockMovements && focusedRow() >= 0)
                  m_hooks.showStockMovements(focusedStockCode(),
                                             m_model->text(focusedRow(), QStringLiteral("stok_adi")), true);
          });
    entry("mnStokHareket", QStringLiteral("Stok Hareket"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (m_hooks.showStockMovements && focusedRow() >= 0)
            m_hooks.showStockMovements(focusedStockCode(),
                                       m_model->text(focusedRow(), QStringLiteral("stok_adi")), false);
    });
    entry("mnStokKoduKopyala", QStringLiteral("Stok Kodu Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &TabArama::stokKoduKopyala);
    entry("mnStokSiparisBakiye", QStringLiteral("Stok Bazında Sipariş Bakiyelerini Göster"), {}, [this] {
        if (m_hooks.showItemBalances && focusedRow() >= 0)
            m_hooks.showItemBalances(focusedStockCode());
    })->setVisible(false);
    entry("mnCariSiparisBakiye", QStringLiteral("Cari Bazında Sipariş Bakiyelerini Göster"), {}, [this] {
        if (m_hooks.showCustomerBalances)
            m_hooks.showCustomerBalances();
    })->setVisible(false);
    entry("mnUrunSepetMusteri", QStringLiteral("Ürün Sepet Müşteri Listesi"), {}, [this] {
        if (m_hooks.showItemBaskets && focusedRow() >= 0)
            m_hooks.showItemBaskets(focusedStockCode());
    })->setVisible(false);
}

void TabArama::refreshMenuVisibility() {
    // Entries whose work another part of the program does stay disabled until it is wired.
    m_menuActions.value(QStringLiteral("mnTakipListesi"))->setEnabled(bool(m_hooks.addToFollowList));
    m_ackResim->setEnabled(bool(m_hooks.showPicture));
    m_hizliSiparis->setVisible(bool(m_hooks.quickOrder));
    m_menuActions.value(QStringLiteral("mnCariStokHareket"))->setEnabled(bool(m_hooks.showStockMovements));
    m_menuActions.value(QStringLiteral("mnStokHareket"))->setEnabled(bool(m_hooks.showStockMovements));
    // Salesmen see which baskets hold an item.
    m_menuActions.value(QStringLiteral("mnUrunSepetMusteri"))
        ->setVisible(bool(m_hooks.showItemBaskets) && m_context.user->isSalesman());
    // The balance entries follow the same rule: shown only to salesmen and only when their hook is
    // set.
    m_menuActions.value(QStringLiteral("mnStokSiparisBakiye"))
        ->setVisible(bool(m_hooks.showItemBalances) && m_context.user->isSalesman());
    m_menuActions.value(QStringLiteral("mnCariSiparisBakiye"))
        ->setVisible(bool(m_hooks.showCustomerBalances) && m_context.user->isSalesman());
}

QList<QAction*> TabArama::windowActions() const {
    // Only these three carry shortcuts; the window that holds the page takes them so F3, Ctrl+F
    // and F12 can work.
    return {m_actTemizle, m_ackHizliArama, m_ackIskonto};
}

// ---- List loaders ---------------------------------------------------------------------------------

void TabArama::actTedarikciLoad() {
    // An empty brand list leaves the box as it was, per fillTextCombo.
    fillTextCombo(m_marka, readSupplierBrands(m_context.db()));
}

void TabArama::actMarkaLoad() {
    fillTextCombo(m_aracMarka, readVehicleMakes(m_context.db()));
}

void TabArama::actAnaKategoriLoad() {
    fillCategoryCombo(m_ana, readMainCategories(m_context.db()), false);
}

void TabArama::actModelLoad() {
    // Signals are blocked so clearing and refilling the box does not report text changes.
    const QSignalBlocker block(m_model_);
    m_model_->clear();
    const QString make = m_aracMarka->currentText();
    // With no vehicle make the model box stays empty.
    if (make.isEmpty())
        return;
    m_model_->addItems(readVehicleModels(m_context.db(), make));
    // The models are listed but none is chosen.
    m_model_->setCurrentIndex(-1);
}

void TabArama::actAltKategoriLoad() {
    // With no main category text the sub-categories stay as they are; otherwise they are cleared
    // and reloaded for the chosen main category's code.
    if (m_ana->currentText().isEmpty())
        return;
    m_alt1->clear();
    fillCategoryCombo(m_alt1, readSubCategories(m_context.db(), m_ana->currentData().toString()), false);
}

void TabArama::actAltKategori2Load() {
    // The second sub-category list does not depend on other choices and replaces the box's
    // entries.
    fillCategoryCombo(m_alt2, readSecondSubCategories(m_context.db()), true);
}

void TabArama::fillTextCombo(QComboBox* combo, const QStringList& entries) {
    // An empty result keeps the old entries instead of blanking the box.
    if (entries.isEmpty())
        return;
    // Blocked so the refill does not fire currentTextChanged, which for the vehicle make box would
    // reload the models.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

void TabArama::fillCategoryCombo(QComboBox* combo, const QList<CategoryEntry>& entries, bool clear) {
    // An empty result keeps the old entries; with clear false the new ones go after the existing
    // ones.
    if (entries.isEmpty())
        return;
    const QSignalBlocker block(combo);
    if (clear)
        combo->clear();
    for (const CategoryEntry& entry : entries)
        combo->addItem(entry.text, entry.code);
    combo->setCurrentIndex(-1);
}

// ---- Search -----------------------------------------------------------------------------------------

SearchCriteria TabArama::criteria() const {
    // Codes are read only when an entry is chosen; with index -1 the code is an empty string while
    // the text is passed as shown.
    SearchCriteria c;
    c.metin = m_hizliArama->text();
    c.marka = m_marka->currentText();
    c.aracMarka = m_aracMarka->currentText();
    c.aracModel = m_model_->currentText();
    c.anaIndex = m_ana->currentIndex();
    c.anaGrup = m_ana->currentData().toString();
    c.anaText = m_ana->currentText();
    c.altGrup1 = m_alt1->currentIndex() < 0 ? QString() : m_alt1->currentData().toString();
    c.altText1 = m_alt1->currentText();
    c.altGrup2 = m_alt2->currentIndex() < 0 ? QString() : m_alt2->currentData().toString();
    c.altText2 = m_alt2->currentText();
    c.durumIndex = m_durum->currentIndex();
    c.stokDurum = c.durumIndex < 0 ? QString() : m_durum->currentData().toString();
    c.durumText = m_durum->currentText();
    c.kampanya = m_kmp->isChecked();
    c.yeni = m_yeni->isChecked();
    c.ldYedek = m_ldYedek->isChecked();
    c.muadil = m_muadil->text();
    c.tamamlayici = m_tamamlayici->text();
    c.grupKodu = m_grupKodu->text();
    c.orjinalKodu = m_orjinalKodu->text();
    return c;
}

QString TabArama::procedureName() const {
    // The catalogue layout runs a procedure of its own, so changing the view needs a new search.
    return QLatin1String(m_model->catalogueView() ? kCatalogueProcedure : kListProcedure);
}

void TabArama::actBul() {
    login::TProgramUser& user = *m_context.user;
    // A user with Plasiyermi "H" who lacks the Aramayapsin permission is stopped before anything
    // else happens.
    if (user.Plasiyermi == QLatin1String("H") && !user.Aramayapsin) {
        core::ShowMessageDialog(QStringLiteral("Arama yapma yetkiniz bulunmamaktadır"),
                                core::MessageAttention);
        return;
    }
    // A second call while one runs, for example from an event handled while showPage or a dialog
    // runs, returns at once.
    if (m_searching)
        return;
    m_searching = true;
    // A new search sets the history position back, so "<" starts again from the newest entry.
    m_history.resetPosition();
    m_bul->setEnabled(false);
    // The guard re-enables Bul and clears the flag on every way out, including the early returns
    // below and exceptions.
    const auto done = qScopeGuard([this] {
        m_bul->setEnabled(true);
        m_searching = false;
    });
    // A hidden page is brought forward unless the search follows a customer change, which must
    // leave it where it is.
    if (!isVisible() && m_context.showPage && !m_followingCustomer)
        m_context.showPage();
    // Results are shown on the list tab even if the OEM page was open.
    m_tabs->setCurrentIndex(0);
    // The connection check runs only when PYXHost is off and a check is set; a failed check ends
    // the search silently here.
    if (!m_context.properties->PYXHost && m_context.connectionCheck && !m_context.connectionCheck())
        return;
    const SearchCriteria c = criteria();
    if (!catalog::vrtkontrol(c)) {
        core::ShowMessageDialog(QStringLiteral("En az bir kriter seçmelisiniz..."), core::MessageAttention);
        return;
    }
    // The model is given the server and customer before its rows are set.
    m_model->setServer(m_context.db, user.CariKodu);
    m_model->setRows(runStockSearch(m_context.db(), procedureName(), c, user.CariKodu, user.isSalesman()));
    afterOpen();
    const int rows = m_model->rowCount();
    if (rows == 0) {
        const QString message = noResultMessage(c);
        // The no-result message shows only when there is one and the page is visible; focus goes
        // back to the quick search either way.
        if (!message.isEmpty() && isVisible())
            core::ShowMessageDialog(message, core::MessageAttention);
        m_hizliArama->setFocus();
    } else {
        m_grid->setFocus();
    }
    // Salesmen log their PlasiyerKodu, others their CariKodu; missing active-time or connection-id
    // callbacks log 0.
    writeSearchLog(m_context.db(), {user.isSalesman() ? user.PlasiyerKodu : user.CariKodu, user.TerninalNo,
                                    searchLogDescription(c), rows,
                                    activeMinutes(m_context.activeSeconds ? m_context.activeSeconds() : 0),
                                    m_context.connectionId ? m_context.connectionId() : 0});
    // Searches made through the hidden equivalents or complementary boxes are not stored, so "<"
    // brings back only the user's own searches.
    if (c.muadil.isEmpty() && c.tamamlayici.isEmpty())
        m_history.push(historyEntry(c));
    Q_EMIT searched(rows);
}

void TabArama::afterOpen() {
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(
            m_model->index(0, m_model->columnIndex(QStringLiteral("grdAramaViewstokkodu"))));
    refreshProductMemo();
}

void TabArama::currentRowChanged() {
    refreshProductMemo();
}

void TabArama::refreshProductMemo() {
    if (m_pnlIskonto->isHidden())
        return;
    const int row = focusedRow();
    // With no focused row every value is blanked; otherwise the field is shown with two decimals
    // and thousands grouping.
    const auto show = [&](const char* name, const QString& field) {
        m_panelValues.value(QLatin1String(name))
            ->setText(row < 0
                          ? QString()
                          : core::formatNumber(m_model->number(row, field), QStringLiteral(",0.00;-,0.00")));
    };
    show("numListeFiyati", QStringLiteral("LISTE_FIAT"));
    show("numNetMaliyet", QStringLiteral("netmaliyet"));
    show("numKdvNetMaliyet", QStringLiteral("KDVNETMALIYET"));
    const char* const rates[] = {"ORAN1", "ORAN2", "ORAN3", "ORAN4", "ORAN5", "ORAN6", "ORAN7"};
    const char* const fields[] = {"numGenel1", "numGenel2", "numGenel3", "numSatir1",
                                  "numSatir2", "numSatir3", "numSatir4"};
    // The seven rates fill the panel in order: ORAN1 to ORAN3 go to the Genel values, ORAN4 to
    // ORAN7 to the Satır values, so ORAN4 lands in numSatir1.
    for (int i = 0; i < 7; ++i)
        show(fields[i], QLatin1String(rates[i]));
    // The information text is read from the database only for a focused row of an open model;
    // otherwise the memo keeps its text.
    if (row < 0 || !m_model->isOpen())
        return;
    m_mmBilgi->setPlainText(stocklookup::stokBilgiMetni(m_context.db(), focusedStockCode()));
}

void TabArama::refreshOemPage() {
    const int row = focusedRow();
    // With no open result or no focused row the titles are blanked and no OEM numbers are read.
    if (!m_model->isOpen() || m_model->rowCount() == 0 || row < 0) {
        m_oemKodu->clear();
        m_oemAdi->clear();
        return;
    }
    const QString code = focusedStockCode();
    m_oemKodu->setText(code);
    m_oemAdi->setText(m_model->text(row, QStringLiteral("stok_adi")));
    m_oemList->clear();
    m_oemList->addItems(stocklookup::oemNumaralari(m_context.db(), code));
}

void TabArama::setBesideCriteria(QWidget* widget) {
    // The criteria keep the room they need; what is left goes to the widget beside them.
    QWidget* criteria = m_criteriaRow->itemAt(0)->widget();
    // The criteria box is pinned to the width it needs now, so the stretching widget cannot
    // squeeze it.
    criteria->setMinimumWidth(criteria->sizeHint().width());
    m_criteriaRow->addWidget(widget, 1, Qt::AlignTop);
}

void TabArama::setBelowCriteria(QWidget* widget) {
    // Index 1 puts the widget right below the criteria row and above the legend.
    m_pageLayout->insertWidget(1, widget);
}

void TabArama::searchFor(const QString& hizliArama, const QString& marka) {
    m_hizliArama->setText(hizliArama);
    // An empty brand or one not in the box leaves no brand chosen, since findText gives -1.
    m_marka->setCurrentIndex(marka.isEmpty() ? -1 : m_marka->findText(marka));
    actBul();
}

void TabArama::clearQuickCriteria() {
    m_hizliArama->clear();
    m_marka->setCurrentIndex(-1);
}

void TabArama::actTemizle() {
    for (QLineEdit* edit : {m_hizliArama, m_muadil, m_tamamlayici, m_grupKodu, m_orjinalKodu})
        edit->clear();
    m_marka->setCurrentIndex(-1);
    {
        const QSignalBlocker block(m_aracMarka);
        m_aracMarka->setCurrentIndex(-1);
    }
    for (QCheckBox* box : {m_kmp, m_yeni, m_ldYedek})
        box->setChecked(false);
    {
        const QSignalBlocker block(m_ana);
        m_ana->setCurrentIndex(-1);
    }
    m_durum->setCurrentIndex(-1);
    // The second sub-category box keeps its entries and only loses its choice.
    m_alt2->setCurrentIndex(-1);
    m_alt1->clear();
    m_model_->clear();
    m_model->clear();
    // As in actBul, the page does not come forward while following a customer change.
    if (m_context.showPage && !m_followingCustomer)
        m_context.showPage();
    m_hizliArama->setFocus();
    m_history.resetPosition();
}

void TabArama::searchComplementary(const QString& criterion) {
    actTemizle();
    // The criterion goes through a hidden box and is cleared after the search so the next search
    // does not carry it; such searches are not stored in history.
    m_tamamlayici->setText(criterion);
    actBul();
    m_tamamlayici->clear();
}

void TabArama::ackHizliArama() {
    if (m_context.showPage)
        m_context.showPage();
    m_hizliArama->setFocus();
    m_hizliArama->selectAll();
}

void TabArama::ackIskonto() {
    // F12 toggles the panel; showing it fills the values at once.
    setProductPanelVisible(m_pnlIskonto->isHidden());
}

void TabArama::setProductPanelVisible(bool visible) {
    m_pnlIskonto->setVisible(visible);
    refreshProductMemo();
}

void TabArama::btnOncekiClick() {
    // Only the text, campaign, new-item, brand, vehicle, state, group code and original code
    // fields come back; categories keep their current choice, and no search runs until the user
    // starts it.
    const SearchHistory::Entry& entry = m_history.previous();
    m_hizliArama->setText(entry.metin);
    m_kmp->setChecked(entry.kampanya);
    m_yeni->setChecked(entry.yeni);
    m_marka->setCurrentIndex(m_marka->findText(entry.marka));
    {
        // Signals stay blocked while the make is restored so the models are loaded once,
        // explicitly below, before the saved model is chosen.
        const QSignalBlocker block(m_aracMarka);
        m_aracMarka->setCurrentIndex(m_aracMarka->findText(entry.aracMarka));
        if (m_aracMarka->currentIndex() < 0 && m_aracMarka->isEditable())
            m_aracMarka->setEditText(entry.aracMarka);
    }
    actModelLoad();
    m_model_->setCurrentIndex(m_model_->findText(entry.aracModel));
    m_durum->setCurrentIndex(entry.durumIndex);
    m_grupKodu->setText(entry.grupKodu);
    m_orjinalKodu->setText(entry.orjinalKodu);
}

void TabArama::btnGorunumClick() {
    // Switching the view without criteria is refused, since it runs a new search.
    if (!vrtkontrol()) {
        core::ShowMessageDialog(QStringLiteral("En az bir kriter seçmelisiniz..."), core::MessageAttention);
        return;
    }
    setCatalogueView(!m_model->catalogueView());
    // The search runs again because the catalogue layout uses its own procedure.
    actBul();
}

void TabArama::setCatalogueView(bool on) {
    m_model->setCatalogueView(on);
    m_gorunum->setProperty("tag", on ? 1 : 0);
    m_gorunum->setText(on ? QStringLiteral("Liste Görünüm") : QStringLiteral("Katalog Görünüm"));
    applyColumnWidthsForView();
}

void TabArama::applyColumnWidthsForView() {
    const bool catalogue = m_model->catalogueView();
    // The picture column is 200 pixels wide in the catalogue and 42 in the list.
    m_grid->setColumnWidth(m_model->columnIndex(QStringLiteral("grdAramaViewResim")),
                           catalogue ? kPictureCatalogueWidth : kPictureListWidth);
    // Pictures need tall rows; the list keeps one line a row.
    m_grid->verticalHeader()->setDefaultSectionSize(catalogue ? 146 : 24);
    // Catalogue pictures of 190 by 140 fit the 146-pixel rows; the list keeps 16-pixel icons.
    m_grid->setIconSize(catalogue ? QSize(190, 140) : QSize(16, 16));
}

void TabArama::lblTedarikciClick() {
    TfrmTedarikci picker(m_context.db(), this);
    // The brand is taken only when the picker is accepted with a brand chosen.
    if (picker.exec() == QDialog::Accepted && !picker.chosenBrand().isEmpty())
        m_marka->setCurrentIndex(m_marka->findText(picker.chosenBrand()));
    // A search runs whenever the brand box holds text afterwards, also after a cancel with an
    // earlier brand still chosen.
    if (!m_marka->currentText().isEmpty())
        actBul();
}

void TabArama::AlanAyarlar1Click() {
    TfrmKolonAyar dialog(m_context.db(), *m_context.user, *m_context.properties, this);
    // Each save in the column settings reloads the profile and applies it to the grid.
    connect(&dialog, &TfrmKolonAyar::saved, this, &TabArama::GetGridValues);
    dialog.exec();
}

void TabArama::stokKoduKopyala() {
    copyFocusedCell(m_grid);
}

void TabArama::customerChanged() {
    // The page follows the customer where it is; it does not come to the front.
    m_followingCustomer = true;
    // The flag keeps actBul and actTemizle from bringing the page forward; the guard clears it on
    // every way out.
    const auto done = qScopeGuard([this] { m_followingCustomer = false; });
    if (vrtkontrol())
        actBul();
    else
        actTemizle();
}

// ---- Settings and column profile ----------------------------------------------------------------------

void TabArama::ApplyDisplaySettings(const std::array<std::optional<QColor>, 3>& renk, double euro,
                                    double dolar) {
    const core::TProperties& p = *m_context.properties;
    // The four stock-state captions name both the state and the balance columns, with suffixes "",
    // "1", "2" and "3", so caption 2 heads grdAramaViewStokDurumu2 and grdAramaViewBakiye2.
    const QString captions[] = {p.StokDurumCaption, p.StokDurumCaption1, p.StokDurumCaption2,
                                p.StokDurumCaption3};
    const char* const suffix[] = {"", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        m_model->setHeader(QStringLiteral("grdAramaViewStokDurumu") + QLatin1String(suffix[i]), captions[i]);
        m_model->setHeader(QStringLiteral("grdAramaViewBakiye") + QLatin1String(suffix[i]), captions[i]);
    }
    const QString rates[] = {p.IskKolon1, p.IskKolon2, p.IskKolon3, p.IskKolon4,
                             p.IskKolon5, p.IskKolon6, p.IskKolon7};
    const char* const labels[] = {"lblGenel1", "lblGenel2", "lblGenel3", "lblSatir1",
                                  "lblSatir2", "lblSatir3", "lblSatir4"};
    // The seven discount captions head the Isk1 to Isk7 columns and rename the product panel's
    // matching labels.
    for (int i = 0; i < 7; ++i) {
        m_model->setHeader(QStringLiteral("grdAramaViewIsk%1").arg(i + 1), rates[i]);
        if (auto* label = findChild<QLabel*>(QLatin1String(labels[i])))
            label->setText(rates[i]);
    }
    QWidget* campaign = m_legend.value(QStringLiteral("pnlKampanya"));
    QPalette palette = campaign->palette();
    palette.setColor(QPalette::Window, p.P_GridKmpColor);
    campaign->setPalette(palette);

    // The grid's colours come from the properties, the user's Plasiyermi value and the three
    // optional colours passed in.
    m_model->setLook(StockGridLook::of(p, m_context.user->Plasiyermi, renk));

    // The rates panel is shown only when DovizVisible is set; this method never hides it again.
    if (p.DovizVisible) {
        m_euro->setText(core::formatNumber(euro, QStringLiteral("##.0000")));
        m_dolar->setText(core::formatNumber(dolar, QStringLiteral("##.0000")));
        m_ratePanel->show();
    }
    // Both equivalents-in-stock legend panels follow the MuadilVarYok setting.
    m_legend.value(QStringLiteral("pnlMuadilYok"))->setVisible(p.MuadilVarYok);
    m_legend.value(QStringLiteral("pnlMuadilVar"))->setVisible(p.MuadilVarYok);
}

void TabArama::ApplyInstallationSetup() {
    m_gorunum->show();
    // The movement list and the Excel export are shown only for KullaniciTipi 2.
    const bool office = m_context.user->KullaniciTipi == 2;
    m_menuActions.value(QStringLiteral("mnStokHareket"))->setVisible(office);
    m_menuActions.value(QStringLiteral("mnItemArama_Excel"))->setVisible(office);
}

void TabArama::GetGridValues() {
    applyColumnProfile(LoadColumnProfile(m_context.db(), *m_context.user));
}

void TabArama::applyColumnProfile(const ColumnProfile& profile) {
    const core::TProperties& p = *m_context.properties;
    m_model->setHeader(QStringLiteral("grdAramaViewSizinFiat"), profile.baslik);
    const QHash<QString, bool> visibility =
        ColumnVisibility(profile, p.StokDurum, p.PuanUygulamasi, p.PuanDeger);
    // Each name is either a grid column or the object name of a control on the page; names that
    // match neither are skipped.
    for (auto it = visibility.cbegin(); it != visibility.cend(); ++it) {
        if (m_model->columnIndex(it.key()) >= 0)
            setColumnVisible(it.key(), it.value());
        else if (auto* control = findChild<QWidget*>(it.key()))
            control->setVisible(it.value());
    }
    // The whole visibility map is emitted, including names that matched nothing here.
    Q_EMIT columnProfileApplied(visibility);
}

bool TabArama::isColumnShown(const QString& name) const {
    const int column = m_model->columnIndex(name);
    return column >= 0 && !m_grid->isColumnHidden(column);
}

QString TabArama::columnHeader(const QString& name) const {
    return m_model->headerData(m_model->columnIndex(name), Qt::Horizontal, Qt::DisplayRole).toString();
}

void TabArama::applyPermissions(bool resimGoster, bool muadilGoster, bool miktarGosterme) {
    setColumnVisible(QStringLiteral("grdAramaViewResim"), resimGoster);
    setColumnVisible(QStringLiteral("grdAramaViewmuadil"), muadilGoster);
    m_ackMuadil->setVisible(muadilGoster);
    // A false miktarGosterme leaves the balance column as it was; only true hides it.
    if (miktarGosterme)
        setColumnVisible(QStringLiteral("grdAramaViewBakiye"), false);
}

void TabArama::setColumnVisible(const QString& name, bool visible) {
    const int column = m_model->columnIndex(name);
    // Names the model does not know are ignored.
    if (column < 0)
        return;
    m_grid->setColumnHidden(column, !visible);
    // A column shown again with zero width gets back the model's width for it.
    if (visible && m_grid->columnWidth(column) == 0)
        m_grid->setColumnWidth(column, m_model->columns().at(column).width);
}

// ---- Grid events --------------------------------------------------------------------------------------

int TabArama::focusedRow() const {
    const QModelIndex current = m_grid->currentIndex();
    // -1 when the grid has no current cell.
    return current.isValid() ? current.row() : -1;
}

QString TabArama::focusedStockCode() const {
    return m_model->text(focusedRow(), QStringLiteral("stok_kodu"));
}

catalog::PictureSteps TabArama::resultSteps() {
    // Lets the picture browser step through the results: the current row counts as 0 when none is
    // focused, and moving keeps the grid's column, or column 0 without one.
    catalog::PictureSteps steps;
    steps.count = [this] { return m_model->rowCount(); };
    steps.current = [this] { return std::max(0, focusedRow()); };
    steps.setCurrent = [this](int row) {
        m_grid->setCurrentIndex(m_model->index(row, std::max(0, m_grid->currentIndex().column())));
    };
    steps.code = [this](int row) { return m_model->text(row, QStringLiteral("stok_kodu")); };
    steps.name = [this](int row) { return m_model->text(row, QStringLiteral("stok_adi")); };
    return steps;
}

void TabArama::addFocusedToBasket() {
    if (m_hooks.siparisEkle && focusedRow() >= 0)
        m_hooks.siparisEkle(focusedStockCode(), QStringLiteral("liste"));
}

void TabArama::gridDoubleClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const SearchColumn& column = m_model->columns().at(index.column());
    // What a double-click does depends on the kind of the clicked column.
    switch (column.kind) {
    case CellKind::Picture:
        // Items whose IMG field is not "1" have no picture, so the click does nothing.
        if (m_model->text(row, QStringLiteral("IMG")) != QLatin1String("1"))
            return;
        m_grid->setCurrentIndex(index);
        // The browser, which can step through the results, is preferred; the single picture is
        // shown only without it.
        if (m_hooks.browsePictures)
            m_hooks.browsePictures(m_model->text(row, QStringLiteral("stok_kodu")),
                                   m_model->text(row, QStringLiteral("stok_adi")), resultSteps());
        else if (m_hooks.showPicture)
            m_hooks.showPicture(m_model->text(row, QStringLiteral("stok_kodu")),
                                m_model->text(row, QStringLiteral("stok_adi")));
        return;
    case CellKind::Equivalent: {
        if (m_model->number(row, QStringLiteral("muadil")) <= 0)
            return;
        const QString group = m_model->text(row, QStringLiteral("muadil_kod"));
        // With MuadilUygulama set and the hook wired, the group opens in its own window; otherwise
        // the grid is replaced by a search for the group through the hidden equivalents box, which
        // is cleared afterwards.
        if (m_context.properties->MuadilUygulama && m_hooks.showEquivalentWindow) {
            m_hooks.showEquivalentWindow(group);
            return;
        }
        actTemizle();
        m_muadil->setText(group);
        actBul();
        m_muadil->clear();
        return;
    }
    case CellKind::Complementary:
        showComplementaryOf(row);
        return;
    default:
        // Any other cell becomes current first so the item clicked is the one added to the basket.
        m_grid->setCurrentIndex(index);
        addFocusedToBasket();
    }
}

void TabArama::showComplementaryOf(int row) {
    // Only an item whose complementary field is exactly 1 is passed on, and only with the hook
    // set.
    if (row >= 0 && m_model->number(row, QStringLiteral("tamamlayici")) == 1 && m_hooks.showComplementary)
        m_hooks.showComplementary(m_model->text(row, QStringLiteral("stok_kodu")));
}

bool TabArama::gridKeyPressed(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // With no open result Enter returns false and reaches the widget unchanged.
    if (!m_model->isOpen() || m_model->rowCount() == 0)
        return false;
    addFocusedToBasket();
    return true;
}

bool TabArama::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key in the grid or the OEM list is decided by gridKeyPressed; anything but Enter
        // returns false and keeps its normal handling.
        if (watched == m_grid || watched == m_oemList)
            return gridKeyPressed(key);
        // Enter in a criterion runs the search, as the page's default button would.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter is ignored while Bul is disabled, that is while a search runs.
        if (enter && qobject_cast<QWidget*>(watched) && m_bul->isEnabled()) {
            auto* combo = qobject_cast<QComboBox*>(watched);
            // With a combo box's list open, Enter is left to the combo so it picks the entry
            // instead of searching.
            if (!combo || !combo->view()->isVisible()) {
                actBul();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TabArama::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the page is shown, typing goes straight into the quick search.
    m_hizliArama->setFocus();
}

} // namespace catalog::ui
