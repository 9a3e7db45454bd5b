/*
 * Wires open order balances and the follow list into the main window. The constructor adds balance
 * and follow-list tabs to the order and salesman pages when their tab widgets exist, adds the
 * support page's balance sheet and closing buttons, and extends the search page's hooks so the
 * grid can add to the follow list and show balances. It also owns an ArrivalCheck, started on
 * settingsLoaded; the check opens the basket page when checkArrivals returns true, and its
 * failures are written to the error log.
 */
#include "balancesession.h"

#include "catalogsession.h"
#include "equivalentwindows.h"
#include "listemain.h"
#include "ordersession.h"
#include "programsession.h"

#include "catalog/ui/tabarama.h"
#include "core/db/dberror.h"
#include "core/prompts.h"
#include "errors/errorlog.h"
#include "orders/followlist.h"
#include "orders/ui/siparisbakiye.h"
#include "orders/ui/siparisekle.h"
#include "orders/ui/tabsepet.h"
#include "orders/ui/takiplistesi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace app {

BalanceSession::BalanceSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                               OrderSession& orders)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session)
    , m_orders(orders) {
    const login::PageServices services = session.pageServices();

    // The order page: the customer's balances and follow list.
    if (auto* orderTabs = window.findChild<QTabWidget*>(QStringLiteral("pcSiparis"))) {
        auto context = login::pageContext<orders::ui::BalanceContext>(services);
        context.addToFollowList = [this](const QString& code, const QString& name) {
            addToFollowList(code, name);
        };
        context.basketChanged = [&orders] { orders.basketPage().actSepetOpen(); };
        // Passes an empty function as the last argument to openEquivalentOrder, where
        // AnalysisSession passes one that opens the basket page.
        context.showEquivalents = [this, &catalog](const QString& group) {
            openEquivalentOrder(m_session, &m_window, group, searchGridColumns(catalog.searchPage()),
                                catalog.searchPage().hooks().showPicture, {});
        };
        orderTabs->addTab(new orders::ui::SiparisBakiyePage(std::move(context)),
                          QStringLiteral("Sipariş Bakiyeleri"));
        orderTabs->addTab(orders::ui::customerFollowListPage(services,
                                                             [&orders](const QString& code) {
                                                                 orders.basketEntry().SiparisEkle(
                                                                     code, orders::kFromList);
                                                             }),
                          QStringLiteral("Takip Edilecek Stok Listesi"));
    }
    // The salesman page: his customers' balances and follow lists.
    if (auto* salesmanTabs = window.findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer"))) {
        salesmanTabs->addTab(orders::ui::salesmanBalancesPage(services),
                             QStringLiteral("Müşteri Sipariş Bakiyeleri"));
        salesmanTabs->addTab(orders::ui::salesmanFollowListPage(services),
                             QStringLiteral("Takip Listesi Kontrol"));
    }
    buildSupportSheets();

    catalog::ui::TabArama& search = catalog.searchPage();
    // The hooks are read, modified and written back, so hooks set elsewhere on the search page are
    // kept and only these three are replaced.
    catalog::ui::SearchPageHooks hooks = search.hooks();
    hooks.addToFollowList = [this](const QString& code) {
        // The item's name is looked up in the company database so the dialog can show it.
        addToFollowList(code, orders::followedItemName(m_session.data().dbSirket(), code));
    };
    hooks.showItemBalances = [this](const QString& code) { showBalances(code); };
    // An empty code makes showBalances use the current customer instead of an item.
    hooks.showCustomerBalances = [this] { showBalances({}); };
    search.setHooks(hooks);

    // The hourly arrival check: a failure is logged and the next hour checks again.
    m_arrivalCheck = std::make_unique<orders::ArrivalCheck>(
        [this] {
            if (orders::ui::checkArrivals(m_session.pageServices(), &m_window))
                m_orders.basketPage().actSepetOpen();
        },
        [](const QString& text) {
            errors::appendErrorLog(QCoreApplication::applicationFilePath(),
                                   errors::errorLogLine(QDateTime::currentDateTime(),
                                                        QStringLiteral("frmListeMain"),
                                                        QStringLiteral("tmrTakipListesi"), text));
        });
    // The tool button runs the same check by hand; if the button is missing, nothing is connected.
    if (QToolButton* denetle = window.toolButton(QStringLiteral("btnTakipDenetle")))
        connect(denetle, &QToolButton::clicked, m_arrivalCheck.get(), &orders::ArrivalCheck::run);
    // The timed check is started only once settings are loaded, and start is called again on each
    // later settingsLoaded.
    connect(&session, &ProgramSession::settingsLoaded, this, [this] { m_arrivalCheck->start(); });
}

BalanceSession::~BalanceSession() = default;

void BalanceSession::addToFollowList(const QString& stokKodu, const QString& stokAdi) {
    // An empty stock code opens no dialog.
    if (stokKodu.isEmpty())
        return;
    orders::ui::TfrmTakipListesiEkle dialog(m_session.pageServices(), stokKodu, stokAdi, &m_window);
    dialog.exec();
}

void BalanceSession::showBalances(const QString& stokKodu) {
    const QSqlDatabase db = m_session.data().dbSirket();
    try {
        // Both factories return a new dialog, which the unique_ptr deletes when the scope ends. A
        // DbError raised while building or running it is shown as a warning instead of escaping.
        std::unique_ptr<orders::ui::TfrmBakiyeListesi> dialog(
            stokKodu.isEmpty() ? orders::ui::musteriSiparisCari(db, m_session.user().CariKodu, &m_window)
                               : orders::ui::musteriSiparis(db, stokKodu, &m_window));
        dialog->exec();
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
    }
}

void BalanceSession::buildSupportSheets() {
    auto* pages = m_window.page(TfrmListeMain::Page::SatisDestek)
                      ->findChild<QTabWidget*>(QStringLiteral("pgcSatisDestek"));
    if (!pages)
        return;
    // The sheet's closing and merge callbacks route to OrderSession with the chosen customer code.
    auto context = login::pageContext<orders::ui::BalanceTransactionsContext>(m_session.pageServices());
    context.openClosing = [this](const QString& cari) { m_orders.openClosing(cari); };
    context.openMerge = [this](const QString& cari) {
        m_orders.openMerge(cari, OrderSession::MergeStart::Balances);
    };
    pages->addTab(new orders::ui::SiparisBakiyeIslemPage(std::move(context)),
                  QStringLiteral("Sipariş Bakiye İşlemleri"));

    // The "İşlemler" sheet is shared; whichever session asks first creates it, so these buttons
    // join the ones CatalogSession adds.
    QWidget* islemler = CatalogSession::islemlerTab(pages);
    // There are two buttons, plain and by brand; each one calls openClosing with no customer and
    // its own byBrand flag.
    for (const auto& [name, caption, byBrand] :
         {std::tuple{"btnSiparisKapatma", "Sipariş Kapatma", false},
          std::tuple{"btnMarkaSiparisKapatma", "Marka Bazında Sipariş Kapatma", true}}) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(220, 40);
        connect(button, &QPushButton::clicked, this, [this, byBrand] { m_orders.openClosing({}, byBrand); });
        islemler->layout()->addWidget(button);
    }
}

} // namespace app
