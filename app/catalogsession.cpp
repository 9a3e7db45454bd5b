/*
 * Builds the search page and the catalog tools around it. The constructor gives the search tab a
 * context of callbacks into the session and window and installs it as the Arama page. It adds the
 * tab's window actions, a Ctrl+H calculator and the shortcut help button, and it reacts to
 * settings, permissions and customer changes. Start-up steps 7, 10, 12 and 14 apply the display
 * settings, load the filter lists and the column layout, and apply the installation setup; step 14
 * also builds the sales-support report and buttons for users of type 2. islemlerTab is shared with
 * other sessions so that all maintenance buttons land on one "İşlemler" sheet.
 */
#include "catalogsession.h"

#include "listemain.h"
#include "programsession.h"
#include "stockwindows.h"

#include "catalog/ui/calculator.h"
#include "catalog/ui/kritikstok.h"
#include "catalog/ui/robot.h"
#include "catalog/ui/stokmuadil.h"
#include "catalog/ui/tabarama.h"
#include "catalog/ui/tamamlayici.h"
#include "catalog/ui/tamamlayiciurun.h"
#include "catalog/ui/tusbilgi.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using Outcome = FirstShowSequence::Outcome;

CatalogSession::CatalogSession(TfrmListeMain& window, ProgramSession& session)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session) {
    auto context = login::pageContext<catalog::ui::SearchPageContext>(session.pageServices());
    // These callbacks are evaluated each time they are called, so they return the current
    // connection state, active seconds and connection id rather than the values at construction.
    context.connectionCheck = [&session] { return session.data().BaglantiKontrol(); };
    context.activeSeconds = [&window] { return window.activeSeconds(); };
    context.connectionId = [&window] { return window.loginState().fBaglantiID; };
    context.showPage = [&window] { window.showPage(TfrmListeMain::Page::Arama); };
    m_search = new catalog::ui::TabArama(std::move(context));
    window.setPageContent(TfrmListeMain::Page::Arama, m_search);
    window.addActions(m_search->windowActions());
    catalog::ui::SearchPageHooks hooks = m_search->hooks();
    // Only showComplementary is replaced; any other hook already on the page is kept.
    hooks.showComplementary = [this](const QString& code) { showComplementary(code); };
    m_search->setHooks(hooks);
    wireStockWindows(session, *m_search, &window);

    auto* calculator = new QAction(QStringLiteral("Hesap Makinası"), &window);
    calculator->setObjectName(QStringLiteral("ackCalculator"));
    calculator->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(calculator, &QAction::triggered, this, &CatalogSession::showCalculator);
    window.addAction(calculator);
    connect(window.toolButton(QStringLiteral("btnKisayol")), &QToolButton::clicked, this,
            &CatalogSession::showShortcutHelp);

    connect(&session, &ProgramSession::settingsLoaded, this, [this](const login::ScreenSettings& screen) {
        // The colour setting is kept for start-up step 7, which passes it to ApplyDisplaySettings.
        m_renk = screen.renk;
        m_search->setCatalogueView(screen.katalogGorunum);
        m_search->setProductPanelVisible(screen.fiyatSekmesi);
    });
    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                m_search->applyPermissions(rights.resimGoster, rights.muadilGoster, rights.miktarGosterme);
            });
    // Another customer's prices: search again. Reading the same customer afresh (before an order is
    // placed) changes nothing the grid shows.
    connect(&session, &ProgramSession::customerChanged, m_search, [this](const QString& code) {
        // For example, customer "A", then "A" again, gives another == false and no new search;
        // then "B" gives true and searches, if login has succeeded. m_searchedFor is updated even
        // before login, so a later signal for that same customer does not search.
        const bool another = code != m_searchedFor;
        m_searchedFor = code;
        if (another && m_window.loginState().loginSucceeded)
            m_search->customerChanged();
    });
    registerFirstShowSteps();
}

void CatalogSession::registerFirstShowSteps() {
    FirstShowSequence& steps = m_window.firstShow();
    steps.set(7, QStringLiteral("Görünüm ayarları"), [this] {
        const core::TProperties& p = m_window.properties();
        const QSqlDatabase db = m_session.data().dbSirket();
        // Exchange rates are read only when DovizVisible is set; otherwise 0.0 is passed for both
        // the euro and the dollar.
        m_search->ApplyDisplaySettings(m_renk, p.DovizVisible ? login::GetCurrencyRate(db, p.EuroID) : 0.0,
                                       p.DovizVisible ? login::GetCurrencyRate(db, p.DolarID) : 0.0);
        return Outcome::Continue;
    });
    steps.set(10, QStringLiteral("Arama listeleri"), [this] {
        m_search->actTedarikciLoad();
        m_search->actMarkaLoad();
        m_search->actAnaKategoriLoad();
        return Outcome::Continue;
    });
    steps.set(12, QStringLiteral("Kolon ayarları"), [this] {
        m_search->GetGridValues();
        return Outcome::Continue;
    });
    steps.set(14, QStringLiteral("Kurulum ayarları"), [this] {
        m_search->ApplyInstallationSetup();
        buildSalesSupportPage();
        return Outcome::Continue;
    });
}

void CatalogSession::buildSalesSupportPage() {
    // Only users whose KullaniciTipi is 2 get the stock report and the maintenance buttons from
    // here.
    if (m_session.user().KullaniciTipi != 2)
        return;
    // The sales-support page holds sheets of several modules; the report takes its place among them.
    auto* pages = m_window.page(TfrmListeMain::Page::SatisDestek)
                      ->findChild<QTabWidget*>(QStringLiteral("pgcSatisDestek"));
    // If no other session has created the support page's tab widget yet, it is created here and
    // installed as that page's content.
    if (!pages) {
        pages = new QTabWidget;
        pages->setObjectName(QStringLiteral("pgcSatisDestek"));
        m_window.setPageContent(TfrmListeMain::Page::SatisDestek, pages);
    }
    pages->addTab(new catalog::ui::KritikStokRaporu(m_session.data().dbSirket()),
                  QStringLiteral("Kritik Stok Raporu"));

    auto* btnMuadil = new QPushButton(QStringLiteral("Muadil Ürün Tanımlama"));
    btnMuadil->setObjectName(QStringLiteral("btnMuadil"));
    btnMuadil->setMinimumSize(220, 40);
    connect(btnMuadil, &QPushButton::clicked, this, [this] {
        // Each definition window is a modal dialog on the stack, built on the company database.
        catalog::ui::TfrmStokMuadil window(m_session.data().dbSirket(), &m_window);
        window.exec();
    });
    islemlerTab(pages)->layout()->addWidget(btnMuadil);

    auto* btnTamamlayici = new QPushButton(QStringLiteral("Tamamlayıcı Ürün Tanımlama"));
    btnTamamlayici->setObjectName(QStringLiteral("btnTamamlayici"));
    btnTamamlayici->setMinimumSize(220, 40);
    connect(btnTamamlayici, &QPushButton::clicked, this, [this] {
        catalog::ui::TfrmTamamlayici window(m_session.data().dbSirket(), &m_window);
        window.exec();
    });
    islemlerTab(pages)->layout()->addWidget(btnTamamlayici);

    auto* btnRobot = new QPushButton(QStringLiteral("Robot Kelime Kayıtları"));
    btnRobot->setObjectName(QStringLiteral("btnRobot"));
    btnRobot->setMinimumSize(220, 40);
    connect(btnRobot, &QPushButton::clicked, this, [this] {
        // The window frees itself when closed.
        (new catalog::ui::TfrmRobot(m_session.data().dbSirket(), &m_window))->show();
    });
    islemlerTab(pages)->layout()->addWidget(btnRobot);
}

QWidget* CatalogSession::islemlerTab(QTabWidget* pages) {
    // The "İşlemler" sheet gathers the maintenance buttons of several modules; the first one creates it.
    if (auto* tab = pages->findChild<QWidget*>(QStringLiteral("tabIslemler")))
        return tab;
    // The sheet's vertical layout stacks buttons at the top left; callers add their buttons
    // through tab->layout().
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabIslemler"));
    auto* buttons = new QVBoxLayout(tab);
    buttons->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pages->addTab(tab, QStringLiteral("İşlemler"));
    return tab;
}

void CatalogSession::showComplementary(const QString& stokKodu) {
    // A criterion picked in the dialog runs a complementary search on the search page while the
    // dialog is open.
    catalog::ui::TfrmTamamlayiciUrun window(
        m_session.data().dbSirket(), stokKodu,
        [this](const QString& criterion) { m_search->searchComplementary(criterion); }, &m_window);
    window.exec();
}

void CatalogSession::showShortcutHelp() {
    // The help dialog is given the salesman flag, so its content can differ between salesmen and
    // customers.
    catalog::ui::TfrmTusBilgi help(m_session.user().isSalesman(), &m_window);
    help.exec();
}

void CatalogSession::showCalculator() {
    catalog::ui::TfrmCalculator calculator(&m_window);
    calculator.exec();
}

} // namespace app
