/*
 * Creates every analysis list page of the main window and records each one in m_lists, which
 * list() searches by kind. The constructor builds the stock, salesman and support pages, puts the
 * points list where the finance page's "tabPuan" placeholder was, and then connects signals.
 * Showing the stock page reloads the day's arrivals. permissionsLoaded, settingsLoaded and
 * start-up step 16 all run applyRights again, which shows or hides tabs, exports and one column.
 * Each page gets its context from add(), whose callbacks reach the finance, order and catalog
 * sessions.
 */
#include "analysissession.h"

#include "catalogsession.h"
#include "equivalentwindows.h"
#include "financesession.h"
#include "listemain.h"
#include "ordersession.h"
#include "programsession.h"

#include "catalog/ui/tabarama.h"
#include "finance/ui/analysislist.h"
#include "finance/ui/tabfinans.h"
#include "orders/ui/siparisekle.h"
#include "orders/ui/tabsepet.h"

#include <QTabWidget>

namespace app {

using finance::AnalysisList;
using finance::ui::AnalysisListPage;

AnalysisSession::AnalysisSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                                 OrderSession& orders, FinanceSession& finance)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session)
    , m_catalog(catalog)
    , m_orders(orders)
    , m_finance(finance) {
    buildStockPage();
    buildSalesmanPage();
    buildSupportPage();
    // "Kazanılan Puanlar" of the finance page takes the place the page keeps for it, shown when the
    // installation gives points.
    QTabWidget* financeTabs = finance.page().tabs();
    // indexOf returns -1 when no "tabPuan" child exists; insertTab with -1 then appends the points
    // list at the end instead of putting it in the placeholder's slot.
    const int pointsAt = financeTabs->indexOf(financeTabs->findChild<QWidget*>(QStringLiteral("tabPuan")));
    if (pointsAt >= 0) {
        QWidget* placeholder = financeTabs->widget(pointsAt);
        // removeTab does not delete the page widget, so the placeholder is freed here with
        // deleteLater.
        financeTabs->removeTab(pointsAt);
        placeholder->deleteLater();
    }
    AnalysisListPage* points =
        add(financeTabs, AnalysisList::Puan, QStringLiteral("Kazanılan Puanlar"), pointsAt);
    // The points tab starts hidden; applyRights shows it when the installation's PuanUygulamasi is
    // set.
    financeTabs->setTabVisible(financeTabs->indexOf(points), false);

    // The stock page reads its arrivals every time it is shown.
    connect(&window, &TfrmListeMain::pageShown, this, [this](TfrmListeMain::Page page) {
        // Arrivals are fetched only after a successful login, so showing the stock page earlier
        // sends no query. BugunGiren is always created by buildStockPage, so list() finds it.
        if (page == TfrmListeMain::Page::Stok && m_window.loginState().loginSucceeded)
            list(AnalysisList::BugunGiren)->btnGetirClick();
    });
    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                // The permissions are stored so that the later settingsLoaded and start-up calls
                // to applyRights use the last ones received.
                m_rights = rights;
                applyRights();
            });
    connect(&session, &ProgramSession::settingsLoaded, this, [this] { applyRights(); });
    window.firstShow().set(16, QStringLiteral("Analiz sayfaları"), [this] {
        // Each list loads its salesmen once, during start-up step 16, before the rights are
        // applied.
        for (AnalysisListPage* page : m_lists)
            page->loadSalesmen();
        applyRights();
        // Selects the order analysis tab on the salesman page. The grandparent is the QTabWidget
        // because tab pages sit inside its internal stack; when buildSalesmanPage found no tab
        // widget, list() returns null and this is skipped.
        if (auto* salesman = list(AnalysisList::SiparisAnaliz))
            if (auto* pages = qobject_cast<QTabWidget*>(salesman->parentWidget()->parentWidget()))
                pages->setCurrentWidget(salesman);
        if (auto* support = m_window.page(TfrmListeMain::Page::SatisDestek)
                                ->findChild<QTabWidget*>(QStringLiteral("pgcSatisDestek")))
            support->setCurrentIndex(0); // "Sipariş Onay"
        m_stockPages->setCurrentIndex(0);
        return FirstShowSequence::Outcome::Continue;
    });
}

AnalysisSession::~AnalysisSession() = default;

// This is a linear search that returns the first page of the given kind. It returns null for a
// kind that was never added, for example the salesman lists when "pgcPlasiyer" is missing.
AnalysisListPage* AnalysisSession::list(AnalysisList kind) const {
    for (AnalysisListPage* page : m_lists)
        if (page->list() == kind)
            return page;
    return nullptr;
}

AnalysisListPage* AnalysisSession::add(QTabWidget* pages, AnalysisList kind, const QString& caption,
                                       int position) {
    // Each page gets its own copy of the context. The lambdas capture this, so they call into the
    // sessions held by reference at the moment they run.
    auto context = login::pageContext<finance::ui::AnalysisContext>(m_session.pageServices());
    context.openInvoice = [this](const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                                 const QString& name) {
        m_finance.openInvoice(belgeNo, cariKod, tarih, name);
    };
    context.addToBasket = [this](const QString& code, const QString& source) {
        m_orders.basketEntry().SiparisEkle(code, source);
    };
    context.openEquivalents = [this](const QString& group) {
        catalog::ui::TabArama& search = m_catalog.searchPage();
        openEquivalentOrder(m_session, &m_window, group, searchGridColumns(search),
                            search.hooks().showPicture, [this] { m_orders.basketPage().actSepetOpen(); });
    };
    context.salesmen = [this] { return m_session.salesmanList(); };
    auto* page = new AnalysisListPage(std::move(context), kind);
    // A position of -1 (the default) appends the tab; 0 puts it first, as buildSalesmanPage does
    // for the order analysis.
    pages->insertTab(position, page, caption);
    // Every page created here is registered, including pages on nested tab widgets, so list() and
    // the rights loops can reach it.
    m_lists << page;
    return page;
}

void AnalysisSession::buildStockPage() {
    m_stockPages = new QTabWidget;
    m_stockPages->setObjectName(QStringLiteral("pgcStok"));
    add(m_stockPages, AnalysisList::BugunGiren, QStringLiteral("Bugün Giren Ürünler"));
    add(m_stockPages, AnalysisList::CokSatan, QStringLiteral("En Çok Satan Ürünler"));
    add(m_stockPages, AnalysisList::AlinanUrunler, QStringLiteral("Alınan Ürünler"));
    add(m_stockPages, AnalysisList::MarkaSatis, QStringLiteral("Marka Satış Analizi"));
    m_window.setPageContent(TfrmListeMain::Page::Stok, m_stockPages);
}

void AnalysisSession::buildSalesmanPage() {
    auto* pages =
        m_window.page(TfrmListeMain::Page::Plasiyer)->findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer"));
    if (!pages)
        return;
    add(pages, AnalysisList::SiparisAnaliz, QStringLiteral("Plasiyer Sipariş Analiz"), 0);
    add(pages, AnalysisList::PlsMarkaAnaliz, QStringLiteral("Marka Satış Analizi"));
    add(pages, AnalysisList::PlsPrim, QStringLiteral("Plasiyer Prim Hesabı"));
    // the search log and, beside it, what was searched for and not found
    auto* searches = new QTabWidget;
    searches->setObjectName(QStringLiteral("pgcAramaSorgulama"));
    add(searches, AnalysisList::AramaSorgulama, QStringLiteral("Arama Kayıtları"));
    add(searches, AnalysisList::KayipTalep, QStringLiteral("Bulunamayan Aramalar"));
    pages->addTab(searches, QStringLiteral("Arama Sorgulama"));
    add(pages, AnalysisList::HareketsizStok, QStringLiteral("Hareketsiz Stok"));
    add(pages, AnalysisList::FiyatiDegisen, QStringLiteral("Fiyatı Değişen Ürünler"));
}

void AnalysisSession::buildSupportPage() {
    auto* pages = m_window.page(TfrmListeMain::Page::SatisDestek)
                      ->findChild<QTabWidget*>(QStringLiteral("pgcSatisDestek"));
    if (!pages)
        return;
    add(pages, AnalysisList::TumPlsPrim, QStringLiteral("Tüm Plasiyer Prim Hesabı"));
    add(pages, AnalysisList::StdMarkaAnaliz, QStringLiteral("Marka Satiş Analizi"));
    add(pages, AnalysisList::MarkaAlis, QStringLiteral("Marka Alış Analizi"));
}

// Who sees what: for customers the best sellers and brand sales tabs follow their rights; the salesmen's
// exports of the stock page are for salesmen; the lost demand's export for staff; the points tab
// follows the installation's points setting.
void AnalysisSession::applyRights() {
    const login::TProgramUser& user = m_session.user();
    const bool salesman = user.isSalesman();
    const auto& rights = m_rights;
    // showTab does nothing when the page is missing or is not yet inside a tab widget.
    const auto showTab = [this](AnalysisList kind, bool visible) {
        AnalysisListPage* page = list(kind);
        auto* pages = page ? qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()) : nullptr;
        if (pages)
            pages->setTabVisible(pages->indexOf(page), visible);
    };
    // Salesmen always see best sellers and brand sales; for other users the enCokSatanGorme and
    // repxpertGorme permissions decide.
    showTab(AnalysisList::CokSatan, salesman || rights.enCokSatanGorme);
    showTab(AnalysisList::MarkaSatis, salesman || rights.repxpertGorme);
    showTab(AnalysisList::Puan, m_window.properties().PuanUygulamasi);
    // The export buttons of these five lists depend only on the salesman flag, not on the
    // permissions.
    for (AnalysisList kind : {AnalysisList::MarkaSatis, AnalysisList::BugunGiren, AnalysisList::CokSatan,
                              AnalysisList::AlinanUrunler, AnalysisList::FiyatiDegisen})
        list(kind)->setExportVisible(salesman);
    // The lost-demand list shows its export only for users whose KullaniciTipi is 2.
    list(AnalysisList::KayipTalep)->setExportVisible(user.KullaniciTipi == 2);
    // The STHAR_GCMIK column of the arrivals list is visible only to salesmen.
    list(AnalysisList::BugunGiren)->setColumnVisible(QStringLiteral("STHAR_GCMIK"), salesman);
}

} // namespace app
