/*
 * Builds the main window and keeps its pages, buttons and clock in step. The constructor
 * assembles, top to bottom, the tool-bar panel, the customer-name bar, the row holding the stacked
 * work area and the status bar. Each page is first an empty face that setPageContent later
 * replaces. Tool buttons are reached by object name, and their tool-bar actions are kept in
 * m_buttonActions so they can be hidden. An application-wide event filter drives the active-time
 * clock and the wheel scrolling of tables. The first show and the close query run the steps and
 * callbacks that modules register beforehand.
 */
#include "listemain.h"

#include "appearance.h"
#include "modalbackdrop.h"
#include "windowproperties.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace app {
namespace {

// Ties a Page to the object name and title of its empty face.
struct PageInfo {
    TfrmListeMain::Page page;
    const char* name;
    const char* title;
};

// Listed in the enum's order, so the stacked widget holds the pages in that order too;
// buildWorkArea adds each of the twelve once.
constexpr PageInfo kPages[] = {
    {TfrmListeMain::Page::Arama, "tabArama", "Stok Arama"},
    {TfrmListeMain::Page::Sepet, "tabSepet", "Sepet"},
    {TfrmListeMain::Page::Siparis, "tabSiparis", "Siparişler"},
    {TfrmListeMain::Page::Stok, "tabStok", "Stok"},
    {TfrmListeMain::Page::Kampanya, "tabKampanya", "Kampanya ve Duyurular"},
    {TfrmListeMain::Page::Teccat, "tabTeccat", "Katalog"},
    {TfrmListeMain::Page::Katalog, "tabKatalog", "Kataloglar"},
    {TfrmListeMain::Page::Iade, "TabIade", "İade"},
    {TfrmListeMain::Page::Finans, "tabFinans", "Finans"},
    {TfrmListeMain::Page::Plasiyer, "tabPlasiyer", "Plasiyer"},
    {TfrmListeMain::Page::SatisDestek, "tabSatisDestek", "Satış Destek"},
    {TfrmListeMain::Page::SanalPOS, "tabSanalPOS", "Sanal Pos"},
};

// Loads an SVG from the Qt resource tree, e.g. "sepet" gives ":/app/icons/sepet.svg".
QIcon appIcon(const QString& name) {
    return QIcon(QStringLiteral(":/app/icons/%1.svg").arg(name));
}

// A page whose content a later module supplies; until then it says what it is for.
QWidget* emptyPage(const PageInfo& info, QWidget* parent) {
    // The page keeps a vertical layout whatever it holds, because setPageContent empties and
    // refills that layout.
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(info.name));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QString::fromUtf8(info.title), page);
    title->setObjectName(QStringLiteral("lblSayfaBasligi"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 22px; color: rgba(0,0,0,90);"));
    layout->addWidget(title, 1);
    return page;
}

} // namespace

TfrmListeMain::TfrmListeMain(QString settingsFile, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmListeMain"));
    setWindowIcon(appIcon(QStringLiteral("siparis-logo")));
    setWindowTitle(QStringLiteral("Sipariş"));
    setMinimumSize(1024, 640);

    // FormCreate, in order: the settings object, then its appearance and the stored properties.
    m_properties = std::make_unique<core::TProperties>(std::move(settingsFile));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_centralLayout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("pnlUst"));
    top->setAttribute(Qt::WA_StyledBackground);
    // Must come before buildNameBar, which places m_clock, the label created here.
    buildToolBars(top);
    layout->addWidget(top);
    buildNameBar();
    // buildNameBar keeps no pointer to its bar, so the bar is found again by object name.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("pnlMusteriAdi")));
    buildWorkArea();
    m_workRow = new QHBoxLayout;
    m_workRow->setContentsMargins(0, 0, 0, 0);
    m_workRow->setSpacing(0);
    // The work area sits alone in this row until setSidePanel puts a panel at its left.
    m_workRow->addWidget(m_pgcWorkArea, 1);
    layout->addLayout(m_workRow, 1);
    setCentralWidget(central);
    buildStatusBar();

    m_ackCariSecim = new QAction(QStringLiteral("Cari Seçimi"), this);
    m_ackCariSecim->setObjectName(QStringLiteral("ackCariSecim"));
    // Added to the window itself so both shortcuts work wherever the focus is inside it.
    m_ackCariSecim->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_1)});
    m_ackCariSecim->setEnabled(false);
    addAction(m_ackCariSecim);
    // The "Cari Rehber" small button, made in buildToolBars; it triggers the action and follows
    // its enabled state.
    QToolButton* customerButton = toolButton(QStringLiteral("btnCariRehber"));
    connect(customerButton, &QToolButton::clicked, m_ackCariSecim, &QAction::trigger);
    connect(m_ackCariSecim, &QAction::changed, customerButton,
            [this, customerButton] { customerButton->setEnabled(m_ackCariSecim->isEnabled()); });
    // Both the action and the button start disabled; enabling the action later enables the button
    // through the changed signal.
    customerButton->setEnabled(false);

    // Set after every widget exists so the rules reach all of them by object name.
    setStyleSheet(mainWindowStyleSheet(*m_properties));
    // The geometry is stored and restored under the same key, CompanyBr, in ProgramClose.
    WindowProperties(m_properties->CompanyBr).restore(this);
    // Installed on the application so the filter sees the state changes and the wheel events of
    // every widget; the destructor removes it.
    qApp->installEventFilter(this);
    showPage(Page::Arama);
}

TfrmListeMain::~TfrmListeMain() {
    qApp->removeEventFilter(this);
}

void TfrmListeMain::buildToolBars(QWidget* top) {
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);

    auto* main = new QToolBar(QStringLiteral("Ana Menü"), top);
    main->setObjectName(QStringLiteral("tbrMain"));
    main->setIconSize(QSize(32, 32));
    main->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    main->setMovable(false);
    addMainButton(main, QStringLiteral("btnSepet"), QStringLiteral("Sepet"), QStringLiteral("sepet"),
                  Page::Sepet);
    // The longest caption takes two lines, so every button fits beside the others at 1366 pixels.
    addMainButton(main, QStringLiteral("btnKampanya"), QStringLiteral("Kampanya ve\nDuyurular"),
                  QStringLiteral("kampanya"), Page::Kampanya);
    addMainButton(main, QStringLiteral("btnTaccat"), QStringLiteral("Repxpert"), QStringLiteral("taccat"),
                  Page::Teccat);
    addMainButton(main, QStringLiteral("btnFinans"), QStringLiteral("Finans"), QStringLiteral("finans"),
                  Page::Finans);
    addMainButton(main, QStringLiteral("btnStok"), QStringLiteral("Stok"), QStringLiteral("stok"),
                  Page::Stok);
    addMainButton(main, QStringLiteral("btnSiparis"), QStringLiteral("Sipariş"), QStringLiteral("siparis"),
                  Page::Siparis);
    addMainButton(main, QStringLiteral("btnArama"), QStringLiteral("Arama"), QStringLiteral("arama"),
                  Page::Arama);
    addMainButton(main, QStringLiteral("btnKatalog"), QStringLiteral("Kataloglar"),
                  QStringLiteral("kataloglar"), Page::Katalog);
    addMainButton(main, QStringLiteral("btnPlasiyer"), QStringLiteral("Plasiyer"), QStringLiteral("plasiyer"),
                  Page::Plasiyer);
    addMainButton(main, QStringLiteral("btnSatisDestek"), QStringLiteral("Satış Destek"),
                  QStringLiteral("satisdestek"), Page::SatisDestek);
    // Not tied to a page, so it is not checkable; its action is still recorded so it can be hidden
    // by name.
    auto* oem = new QToolButton(main);
    oem->setObjectName(QStringLiteral("btnOemFiyat"));
    oem->setText(QStringLiteral("Oem Fiyatlar"));
    oem->setIcon(appIcon(QStringLiteral("oemfiyat")));
    m_buttonActions.insert(oem->objectName(), main->addWidget(oem));
    addMainButton(main, QStringLiteral("btnSanalPos"), QStringLiteral("Sanal Pos"),
                  QStringLiteral("sanalpos"), Page::SanalPOS);
    auto* request = new QToolButton(main);
    request->setObjectName(QStringLiteral("btnIstekSikayet"));
    request->setText(QStringLiteral("İstek Öneri"));
    request->setIcon(appIcon(QStringLiteral("istekoneri")));
    request->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_buttonActions.insert(request->objectName(), main->addWidget(request));
    addMainButton(main, QStringLiteral("btnIade"), QStringLiteral("İade"), QStringLiteral("iade"),
                  Page::Iade);
    row->addWidget(main);
    row->addStretch(1);

    struct Small {
        const char* name;
        const char* hint;
        const char* icon;
    };
    // Four bars of two buttons each; the loop puts bars 1 and 2 in the upper row and bars 3 and 4
    // in the lower one.
    const QList<QList<Small>> smallBars = {
        {{"btnHakkinda", "Pyx Yazılım", "hakkinda"}, {"btnUzaktanYardim", "Uzaktan Yardım", "uzaktanyardim"}},
        {{"btnSifreDegistir", "Şifre değiştir", "sifredegistir"},
         {"btnTakipDenetle", "Takip Listesi Denetle", "takiplistesi"}},
        {{"btnKisayol", "Kısayol Tuşları", "kisayol"}, {"btnCariRehber", "Cari Rehber", "carirehber"}},
        {{"btnVade", "Ortalama Vade Hesabı", "ortalamavade"},
         {"btnMusteriBilgi", "Müşteri Bilgileri", "musteribilgi"}},
    };
    auto* smallColumn = new QVBoxLayout;
    smallColumn->setSpacing(2);
    auto* upper = new QHBoxLayout;
    auto* lower = new QHBoxLayout;
    for (int i = 0; i < smallBars.size(); ++i) {
        auto* bar = new QToolBar(top);
        bar->setObjectName(QStringLiteral("tbrKucuk%1").arg(i + 1));
        bar->setIconSize(QSize(22, 22));
        bar->setMovable(false);
        for (const Small& small : smallBars[i])
            addSmallButton(bar, QLatin1String(small.name), QString::fromUtf8(small.hint),
                           QLatin1String(small.icon));
        (i < 2 ? upper : lower)->addWidget(bar);
    }
    // Shown by the settings and rights of the logged-in user; the OEM page is never offered.
    for (const char* hidden : {"btnKampanya", "btnTaccat", "btnPlasiyer", "btnSatisDestek", "btnOemFiyat",
                               "btnSanalPos", "btnIade", "btnMusteriBilgi"})
        setToolButtonVisible(QLatin1String(hidden), false);
    connect(toolButton(QStringLiteral("btnHakkinda")), &QToolButton::clicked, this,
            &TfrmListeMain::aboutRequested);
    smallColumn->addLayout(upper);
    smallColumn->addLayout(lower);
    row->addLayout(smallColumn);

    // Parented to the window for now; adding it to the name bar's layout moves it there.
    m_clock = new QLabel(QStringLiteral("00:00:00"), this);
    m_clock->setObjectName(QStringLiteral("lblAktifSure"));
    m_clock->setToolTip(QStringLiteral("Programın bu oturumda etkin kaldığı süre"));
    // Ticks once a second but only runs while ActivePrg has the clock counting.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("tmrAktif"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &TfrmListeMain::refreshClock);
}

QToolButton* TfrmListeMain::addMainButton(QToolBar* bar, const QString& name, const QString& caption,
                                          const QString& icon, Page page) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(appIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Checkable but not exclusive: showPage sets the checks itself, so only the shown page's
    // button stays checked.
    button->setCheckable(true);
    button->setAutoExclusive(false);
    m_buttonActions.insert(name, bar->addWidget(button));
    connect(button, &QToolButton::clicked, this, [this, page] { showPage(page); });
    // One button per page, and all twelve pages get one here.
    m_pageButtons.insert(page, button);
    return button;
}

QToolButton* TfrmListeMain::addSmallButton(QToolBar* bar, const QString& name, const QString& hint,
                                           const QString& icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(appIcon(icon));
    button->setIconSize(QSize(22, 22));
    m_buttonActions.insert(name, bar->addWidget(button));
    return button;
}

void TfrmListeMain::buildNameBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlMusteriAdi"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 12, 4);
    auto* name = new QLabel(bar);
    name->setObjectName(QStringLiteral("lblMusteriAdi"));
    layout->addWidget(name, 1);
    auto* representative = new QLabel(bar);
    representative->setObjectName(QStringLiteral("lblTemsilciAdi"));
    layout->addWidget(representative);
    // The representative's mobile number stands alone: the chat button beside it reads it.
    auto* mobile = new QLabel(bar);
    mobile->setObjectName(QStringLiteral("lblTemsilciCep"));
    // Selectable so the user can copy the number.
    mobile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mobile);
    auto* chat = new QToolButton(bar);
    chat->setObjectName(QStringLiteral("btnTemsilciSohbet"));
    chat->setToolTip(QStringLiteral("Temsilcinizle yazışın"));
    chat->setIcon(appIcon(QStringLiteral("sohbet")));
    chat->setIconSize(QSize(18, 18));
    chat->setAutoRaise(true);
    chat->hide();
    layout->addWidget(chat);
    layout->addSpacing(12);
    layout->addWidget(m_clock); // the active-time clock sits at the bar's right end
    bar->setMinimumHeight(30);
}

void TfrmListeMain::buildWorkArea() {
    m_pgcWorkArea = new QStackedWidget(this);
    m_pgcWorkArea->setObjectName(QStringLiteral("pgcWorkArea"));
    for (const PageInfo& info : kPages) {
        QWidget* page = emptyPage(info, m_pgcWorkArea);
        m_pgcWorkArea->addWidget(page);
        m_pages.insert(info.page, page);
    }
}

void TfrmListeMain::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StBarMain"));
    bar->setSizeGripEnabled(false);
    // A width of 0 marks the last panel, which takes stretch 1 and fills what the five fixed
    // panels leave.
    const int widths[] = {110, 320, 70, 110, 140, 0};
    const char* hints[] = {"Cari Kodu", "Cari Adı", "Terminal", "Koşul Kodu", "Telefon", "Bilgi"};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StBarPanel%1").arg(i));
        panel->setToolTip(QString::fromUtf8(hints[i]));
        if (widths[i] > 0)
            panel->setMinimumWidth(widths[i]);
        // Permanent widgets sit at the right and are not covered by temporary status messages.
        bar->addPermanentWidget(panel, widths[i] > 0 ? 0 : 1);
        m_statusPanels << panel;
    }
    setStatusBar(bar);
}

void TfrmListeMain::showPage(Page page) {
    // Every Page has an entry in m_pages, put there by buildWorkArea.
    m_pgcWorkArea->setCurrentWidget(m_pages.value(page));
    for (auto it = m_pageButtons.cbegin(); it != m_pageButtons.cend(); ++it)
        it.value()->setChecked(it.key() == page);
    // Emitted on every call, also when the page was already the shown one.
    Q_EMIT pageShown(page);
}

void TfrmListeMain::setSidePanel(QWidget* panel) {
    // Index 0 puts the panel to the left of the work area; each call adds one more.
    m_workRow->insertWidget(0, panel);
}

void TfrmListeMain::setBottomPanel(QWidget* panel) {
    // Appended after the work row, so it lands below the work area; the status bar is outside this
    // layout.
    m_centralLayout->addWidget(panel);
}

void TfrmListeMain::setPageContent(Page page, QWidget* content) {
    QWidget* holder = m_pages.value(page);
    QLayout* layout = holder->layout();
    // Deletes whatever the page held: its empty-face title, or content set by an earlier call,
    // which is destroyed too.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(holder);
    layout->addWidget(content);
}

TfrmListeMain::Page TfrmListeMain::currentPage() const {
    // Reverse lookup in the hash; a widget not found would give the default Page, Arama.
    return m_pages.key(m_pgcWorkArea->currentWidget());
}

QWidget* TfrmListeMain::page(Page page) const {
    return m_pages.value(page);
}

QToolButton* TfrmListeMain::toolButton(const QString& objectName) const {
    // Searches all descendants by object name and gives nullptr when none matches.
    return findChild<QToolButton*>(objectName);
}

void TfrmListeMain::setToolButtonVisible(const QString& objectName, bool visible) {
    // A widget on a tool bar is hidden through its action, so the bar closes the gap.
    if (QAction* action = m_buttonActions.value(objectName))
        action->setVisible(visible);
}

bool TfrmListeMain::isToolButtonVisible(const QString& objectName) const {
    const QAction* action = m_buttonActions.value(objectName);
    // False for a name with no recorded action.
    return action && action->isVisible();
}

QLabel* TfrmListeMain::statusPanel(int index) const {
    // Out-of-range indices give nullptr; 0 to 5 are the panels in buildStatusBar's order.
    return m_statusPanels.value(index);
}

void TfrmListeMain::setBackdrop(core::ui::TFormArkaplan* backdrop) {
    // Replaces any earlier backdrop.
    delete m_modalBackdrop;
    // The lambda reads the flag at each use, so setDarkenBehindModals takes effect after this call
    // too.
    m_modalBackdrop = new ModalBackdrop(
        backdrop, this, [this] { return m_darkenBehindModals; }, this);
}

void TfrmListeMain::ModalBegin() {
    // Without a backdrop set the call does nothing; the same holds for ModalEnd.
    if (m_modalBackdrop)
        m_modalBackdrop->ModalBegin();
}

void TfrmListeMain::ModalEnd() {
    if (m_modalBackdrop)
        m_modalBackdrop->ModalEnd();
}

void TfrmListeMain::ActivePrg() {
    // Repeated activations must not restart m_activeSince, or the time since the last start would
    // be lost.
    if (m_applicationActive)
        return;
    m_applicationActive = true;
    m_activeSince.start();
    m_clockTimer->start();
}

void TfrmListeMain::DeactivePrg() {
    if (!m_applicationActive)
        return;
    m_applicationActive = false;
    // Banks the finished stretch: e.g. 90500 ms active gives m_activeMsBefore 90500 and a clock
    // showing 00:01:30.
    m_activeMsBefore += m_activeSince.elapsed();
    m_clockTimer->stop();
    // The timer is stopped, so this shows the final total at once.
    refreshClock();
}

qint64 TfrmListeMain::activeSeconds() const {
    // Whole seconds, truncated: 1999 ms counts as 1.
    return (m_activeMsBefore + (m_applicationActive ? m_activeSince.elapsed() : 0)) / 1000;
}

void TfrmListeMain::refreshClock() {
    const qint64 seconds = activeSeconds();
    // E.g. 3725 s gives "01:02:05"; the hours do not wrap at 24, and 100 hours shows as "100".
    m_clock->setText(QStringLiteral("%1:%2:%3")
                         .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void TfrmListeMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show starts the sequence; later shows after hiding do nothing more.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // After the window is on screen, so the first paint never waits for the start-up work.
        QTimer::singleShot(0, this, &TfrmListeMain::FormShow);
    }
}

void TfrmListeMain::FormShow() {
    // Without a login step the run goes straight to the working screen.
    if (m_firstShow.missingSteps().contains(1))
        m_loginState.loginSucceeded = true;
    // A failed run clears the login flag before close(), so the close query sees no successful
    // login.
    if (!m_firstShow.run()) {
        m_loginState.loginSucceeded = false;
        close();
        return;
    }
    // The clock counts working time only: from the end of the first show on.
    m_workingScreen = true;
    // A state change that happened before this point was ignored by the filter, so the current
    // state is read here.
    if (QApplication::applicationState() == Qt::ApplicationActive)
        ActivePrg();
}

void TfrmListeMain::closeEvent(QCloseEvent* event) {
    // The close query is asked once; after an accepted close a later close event skips it.
    if (!m_closing) {
        const CloseDecision decision =
            FormCloseQuery({m_loginState.loginSucceeded, m_askAboutBasket, m_basketHasItems});
        if (decision.showBasketPage)
            showPage(Page::Sepet);
        if (!decision.allowClose) {
            event->ignore();
            return;
        }
        // The logout call runs only if a module set one; it gets the connection id from the login
        // state.
        if (decision.logout && m_logout)
            m_logout(m_loginState.fBaglantiID);
        m_closing = true;
    }
    ProgramClose();
    event->accept();
}

void TfrmListeMain::ProgramClose() {
    // Stops the clock before the modules' release callback runs and before the geometry is stored.
    m_clockTimer->stop();
    if (m_programClose)
        m_programClose();
    WindowProperties(m_properties->CompanyBr).store(this);
}

bool TfrmListeMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationStateChange:
        // Ignored until FormShow has finished, so start-up time never counts.
        if (watched == qApp && m_workingScreen) {
            if (QApplication::applicationState() == Qt::ApplicationActive)
                ActivePrg();
            else
                DeactivePrg();
        }
        break;
    case QEvent::Wheel: {
        bool handled = false;
        FormMouseWheel(watched, static_cast<QWheelEvent*>(event), handled);
        // Returning true ends delivery, so the table does not scroll again by the system's wheel
        // amount.
        if (handled)
            return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmListeMain::FormMouseWheel(QObject* watched, QWheelEvent* wheel, bool& handled) {
    // One row per notch over the rows of any table, whatever the system's wheel setting.
    auto* viewport = qobject_cast<QWidget*>(watched);
    // Wheel events reach an item view through its viewport, whose parent widget is the view.
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    // Only tables in this window: views in other windows keep the normal wheel behaviour.
    if (!view || view->viewport() != viewport || view->window() != this)
        return;
    QScrollBar* bar = view->verticalScrollBar();
    // A positive y, e.g. 120 for one notch away from the user, steps up; zero or negative steps
    // down.
    bar->triggerAction(wheel->angleDelta().y() <= 0 ? QAbstractSlider::SliderSingleStepAdd
                                                    : QAbstractSlider::SliderSingleStepSub);
    handled = true;
}

} // namespace app
