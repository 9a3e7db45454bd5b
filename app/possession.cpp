/*
 * Builds the virtual POS page and the salesman collection tabs of the main window, and polls the
 * database for POS payment alerts. The POS page receives a browser factory, an opener for the
 * system browser, print output and a receipt issuer built on demand; the session's settings and
 * permission signals reconfigure it after each load. Two first-show steps finish the page and
 * start a timer, for users who receive POS alerts, that looks for a new alert on each tick and
 * turns it into a sound and a desktop popup.
 */
#include "possession.h"

#include "agingsession.h"
#include "listemain.h"
#include "programsession.h"

#include "core/ui/desktopalert.h"
#include "finance/ui/salesmancollections.h"
#include "finance/ui/tabsanalpos.h"
#include "finance/ui/tahsilat.h"
#include "netsis/ui/printtargets.h"
#include "orders/ui/sound.h"

#include <QTabWidget>
#include <QToolButton>

namespace app {

namespace {

// The distributor's postal address as the receipt prints it: fixed text of the installation.
const QString kFirmaAdres = QStringLiteral("Ostim OSB Mah. 1234. Cad. No: 5, Yenimahalle / Ankara");

} // namespace

finance::ui::BrowserFactory posBrowsers(content::ui::WebViewFactory browsers) {
    // Each browser made by the factory reports a finished load through the caller's callback; the
    // view is the connection's context, so the link goes with the view.
    return [browsers](QWidget* parent, std::function<void()> loadFinished) {
        content::ui::WebView* view = browsers(parent);
        QObject::connect(view, &content::ui::WebView::loadFinished, view, [loadFinished] { loadFinished(); });
        return finance::ui::EmbeddedBrowser{
            view, [view](const QUrl& url) { return content::ui::WebBrowserOpen(*view, url.toString()); }};
    };
}

PosSession::PosSession(TfrmListeMain& window, ProgramSession& session, AgingSession& aging,
                       content::ui::WebViewFactory browsers)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session)
    , m_aging(aging)
    , m_browsers(browsers ? std::move(browsers)
                          : content::ui::WebViewFactory(&content::ui::createPlainWebView)) {
    auto context = login::pageContext<finance::ui::PosPageContext>(session.pageServices());
    context.makeBrowser = posBrowsers(m_browsers);
    context.openExternal = [](const QUrl& url) { return content::ui::openInSystemBrowser(url.toString()); };
    context.printOutput = netsis::print::previewOutput(&window);
    // Built on each request, so the receipt shows the company title current at print time and a
    // 240 by 96 rendering of the logo.
    context.issuer = [&window] {
        return finance::ReceiptIssuer{
            window.properties().FirmaUnvan, kFirmaAdres,
            QIcon(QStringLiteral(":/app/icons/siparis-logo.svg")).pixmap(240, 96).toImage()};
    };
    m_page = new finance::ui::TabSanalPos(std::move(context));
    window.setPageContent(TfrmListeMain::Page::SanalPOS, m_page);
    // The receipts tab is chosen on the press, before the click shows the page: showing it on the
    // payment tab would register a payment request nobody asked for.
    connect(window.toolButton(QStringLiteral("btnSanalPos")), &QToolButton::pressed, m_page,
            &finance::ui::TabSanalPos::btnSanalPosClick);
    connect(&session, &ProgramSession::settingsLoaded, this, [this](const login::ScreenSettings& screen) {
        m_page->setAnnouncement(screen.posImage);
        m_page->applySettings();
    });
    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                // Shows or hides the tabPos tab by the posKullanim right on every permissions
                // load.
                m_page->tabs()->setTabVisible(
                    m_page->tabs()->indexOf(m_page->findChild<QWidget*>(QStringLiteral("tabPos"))),
                    rights.posKullanim);
            });
    buildSalesmanTabs();

    window.firstShow().also(15, QStringLiteral("Diğer sanal pos"), [this] {
        m_page->DigerSanalPos();
        return FirstShowSequence::Outcome::Continue;
    });
    // 65000 ms, so once started the timer fires every 65 seconds; it starts only at first-show
    // step 25 and only for users who receive POS alerts.
    m_timer.setInterval(65000);
    connect(&m_timer, &QTimer::timeout, this, &PosSession::TimerPosTimer);
    window.firstShow().also(25, QStringLiteral("Sanal pos ödeme uyarısı"), [this] {
        if (finance::receivesPosAlerts(m_session.user()))
            m_timer.start();
        return FirstShowSequence::Outcome::Continue;
    });
}

PosSession::~PosSession() = default;

void PosSession::buildSalesmanTabs() {
    auto* salesmanPages = m_window.findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer"));
    // Without a pgcPlasiyer tab widget in the window no salesman tabs are added.
    if (!salesmanPages)
        return;
    const login::PageServices services = m_session.pageServices();
    salesmanPages->addTab(new finance::ui::TabTahsilatListesi(
                              services, [this](const QString& kod, const QString& isim,
                                               const QDate& day) { openCollectionForm(kod, isim, day); }),
                          QStringLiteral("Tahsilat Listesi"));
    salesmanPages->addTab(new finance::ui::TabTahsilatAnalizi(services),
                          QStringLiteral("Tahsilat ve İade Analizi"));
    salesmanPages->addTab(new finance::ui::TabSanalPosRaporu(services), QStringLiteral("Sanal POS Raporu"));
}

void PosSession::openOrderPayment(int odemeNo) {
    // The payment is loaded into the POS page before the page is shown.
    m_page->openOrderPayment(odemeNo);
    m_window.showPage(TfrmListeMain::Page::SanalPOS);
}

void PosSession::openCollectionForm(const QString& cariKod, const QString& cariIsim, const QDate& day) {
    auto context = login::pageContext<finance::ui::CollectionFormContext>(m_session.pageServices());
    context.showAging = [this](const QString& kod) { m_aging.printAgingReport(kod); };
    finance::ui::TfrmTahsilat form(std::move(context), cariKod, cariIsim, day, &m_window);
    form.exec();
}

void PosSession::TimerPosTimer() {
    try {
        const std::optional<finance::PosAlert> alert = finance::nextPosAlert(m_session.data().dbSirket());
        // No pending alert means no sound and no popup on this tick.
        if (!alert)
            return;
        orders::ui::NotificationSound::instance().play();
        core::ui::DesktopAlert::PopupMessage(alert->message, alert->count, [this] {
            // The click selects the receipts tab before the page is shown, in the same order as
            // the toolbar button's press.
            m_page->btnSanalPosClick();
            m_window.showPage(TfrmListeMain::Page::SanalPOS);
            m_window.activateWindow();
        });
    } catch (const std::exception&) {
        // The alert is a convenience; the next tick tries again.
    }
}

} // namespace app
