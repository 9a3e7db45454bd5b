/*
 * Builds the distributor content of the main window around the search page. The constructor
 * creates the banner area, news line and footer hidden, and wires them to the banner set, the
 * notification center and the news rotation. It also registers first-show steps 3 and 25. Screen
 * settings arriving through settingsLoaded start the banners and decide whether the news line
 * shows and rotates. stop halts every timer; it is reached from the application's aboutToQuit and
 * again from the destructor.
 */
#include "contentsession.h"

#include "catalogsession.h"
#include "listemain.h"
#include "programsession.h"

#include "catalog/ui/tabarama.h"
#include "content/newsline.h"
#include "content/ui/banners.h"
#include "content/ui/newslinewidget.h"
#include "content/ui/notificationcenter.h"
#include "content/ui/plasiyerbildirim.h"
#include "content/ui/webpages.h"
#include "content/webaddress.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace app {

using Outcome = FirstShowSequence::Outcome;

// A null factory falls back to createPlainWebView, so every page built in buildPages gets a
// factory it can call.
ContentSession::ContentSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                               content::ui::WebViewFactory browsers)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session)
    , m_catalog(catalog)
    , m_browsers(browsers ? std::move(browsers)
                          : content::ui::WebViewFactory(&content::ui::createPlainWebView)) {
    catalog::ui::TabArama& search = catalog.searchPage();
    // All three widgets start hidden; the news line's visibility is set only when the screen
    // settings arrive in settingsLoaded.
    m_bannerArea = new content::ui::TBannerArea;
    m_bannerArea->hide();
    search.setBesideCriteria(m_bannerArea);
    m_newsLine = new content::ui::TNewsLine;
    m_newsLine->hide();
    search.setBelowCriteria(m_newsLine);
    m_footer = new content::ui::TFooterPanel;
    m_footer->hide();
    window.setBottomPanel(m_footer);

    content::BannerActions actions;
    // The banner actions hold the search page by reference, so they can only run while that page
    // exists.
    actions.search = [&search](const QString& text, const QString& brand) { search.searchFor(text, brand); };
    actions.clearSearch = [&search] { search.clearQuickCriteria(); };
    actions.openLink = [](const QString& address) { content::ui::openInSystemBrowser(address); };
    m_banners = std::make_unique<content::ui::BannerSet>(*m_bannerArea, *m_footer, std::move(actions));

    auto* actFooter = new QAction(QStringLiteral("Footer Aç"), &window);
    actFooter->setObjectName(QStringLiteral("actFooter"));
    actFooter->setShortcut(QKeySequence(Qt::Key_F11));
    // The action is added to the window itself, so F11 works while the main window is active.
    connect(actFooter, &QAction::triggered, this, [this] { m_banners->toggleFooter(); });
    window.addAction(actFooter);

    // The database and addressee are read through lambdas at each call, so notifications and news
    // follow the session as it is then, not as it was at construction.
    auto db = [&session] { return session.data().dbSirket(); };
    auto addressee = [&session] { return content::addresseeOf(session.user()); };
    core::TProperties& properties = window.properties();
    m_notifications = std::make_unique<content::ui::NotificationCenter>(
        db, addressee, [&properties] { return properties.Company; },
        [&properties] { return properties.MesajBaslik; }, &window);
    m_news = std::make_unique<content::NewsRotation>(
        [db, addressee] { return content::loadNewsTexts(db(), addressee()); });
    // The scroll is stopped before the text is replaced and started again after, so each new text
    // scrolls from its beginning.
    connect(m_news.get(), &content::NewsRotation::textChanged, m_newsLine, [this](const QString& text) {
        m_newsLine->stopScrolling();
        m_newsLine->setText(text);
        m_newsLine->startScrolling();
    });

    connect(&session, &ProgramSession::settingsLoaded, this, &ContentSession::settingsLoaded);
    // The chat address is built from the representative's mobile number as the label shows it at
    // the moment of the click.
    connect(window.toolButton(QStringLiteral("btnTemsilciSohbet")), &QToolButton::clicked, this, [this] {
        content::ui::openInSystemBrowser(
            content::chatAddress(m_window.findChild<QLabel*>(QStringLiteral("lblTemsilciCep"))->text()));
    });
    buildPages();

    FirstShowSequence& steps = window.firstShow();
    // Step 3 uses set and so replaces anything registered for that number. Step 25 uses also, so
    // timers that other modules start in the same step keep their entries.
    steps.set(3, QStringLiteral("Kullanıcı mesajları"), [this] {
        m_notifications->timers().showLoginNotification();
        return Outcome::Continue;
    });
    steps.also(25, QStringLiteral("Reklam zamanlayıcıları"), [this] {
        m_notifications->timers().start();
        return Outcome::Continue;
    });
    // No tick after the event loop ends; the loaders are waited for when the banners go.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ContentSession::stop);
}

ContentSession::~ContentSession() {
    stop();
}

void ContentSession::stop() {
    m_notifications->timers().stop();
    m_news->stop();
    m_banners->stop();
}

// Runs on each settings load, so a later load can turn the news line on or off again.
void ContentSession::settingsLoaded(const login::ScreenSettings& screen) {
    const core::TProperties& p = m_window.properties();
    m_banners->start(m_session.data().BannerConnection(), p, screen.ustBanner, screen.altBanner);
    m_newsLine->setVisible(screen.yuruyenYazi);
    if (screen.yuruyenYazi) {
        m_newsLine->setScrollDelay(p.YaziHizi);
        m_news->start(p.YYaziTekrar);
        m_news->tick(); // the first text at once, not after the design interval
    } else {
        // With the news line turned off the rotation is halted too, so no hidden text keeps
        // changing.
        m_news->stop();
    }
}

void ContentSession::buildPages() {
    core::TProperties& p = m_window.properties();
    auto db = [this] { return m_session.data().dbSirket(); };
    // The address lambdas read the properties at each call, so addresses loaded after the pages
    // are built are still used.
    m_window.setPageContent(TfrmListeMain::Page::Kampanya, new content::ui::TKampanyaPage(
                                                               m_browsers, [&p] { return p.KampanyaWeAdres; },
                                                               [&p] { return p.DuyuruWebAdres; }));
    m_katalog = new content::ui::TKatalogPage(m_browsers, db);
    m_window.setPageContent(TfrmListeMain::Page::Katalog, m_katalog);
    // The catalogue list reloads each time its toolbar button is clicked.
    connect(m_window.toolButton(QStringLiteral("btnKatalog")), &QToolButton::clicked, m_katalog,
            &content::ui::TKatalogPage::refresh);
    m_window.setPageContent(TfrmListeMain::Page::Teccat,
                            new content::ui::TTeccatPage(m_browsers, [&p] { return p.katalogAdresi; }));
    // The salesman notice tab is added only when the salesman page has its pgcPlasiyer tab widget.
    // The page receives the salesman code and the login result as lambdas, so it reads them when
    // it needs them.
    if (auto* salesman = m_window.page(TfrmListeMain::Page::Plasiyer)
                             ->findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer")))
        salesman->addTab(new content::ui::TPlasiyerBildirimPage(
                             db, [this] { return m_session.user().PlasiyerKodu; },
                             [this] { return m_window.loginState().loginSucceeded; }),
                         QStringLiteral("Plasiyer Bildirim Ekranı"));
}

} // namespace app
