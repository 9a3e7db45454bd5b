/*
 * Builds the basket, order tracking, sales-support and returns pages of the main window and wires
 * them to the search page, the session's signals and the ERP transfer dialogs. The constructor
 * creates the basket entry first, then the basket page, then the placement and order pages,
 * because those steps hand out lambdas that dereference m_entry, m_basket and m_approval when
 * called. Dialog openers build a print service on the stack, hand it to an ERP kernel factory and
 * a transfer context, and run the dialog modally inside that scope, so the service lives as long
 * as the dialog can print. Links to other sessions arrive later through setters.
 */
#include "ordersession.h"

#include "catalogsession.h"
#include "equivalentwindows.h"
#include "listemain.h"
#include "programsession.h"

#include "catalog/ui/tabarama.h"
#include "core/db/connection.h"
#include "core/prompts.h"
#include "finance/overduewarning.h"
#include "netsis/embeddederp.h"
#include "netsis/printservice.h"
#include "netsis/ui/approvaltransfer.h"
#include "netsis/ui/printtargets.h"
#include "netsis/ui/siparisbirlestirme.h"
#include "netsis/ui/sipariskapatma.h"
#include "orders/placement.h"
#include "orders/ui/hizlisiparis.h"
#include "orders/ui/sevkiyatlistesi.h"
#include "orders/ui/siparisbilgi.h"
#include "orders/ui/siparisdetay.h"
#include "orders/ui/siparisekle.h"
#include "orders/ui/siparisonay.h"
#include "orders/ui/siparistakip.h"
#include "orders/ui/tabsepet.h"
#include "orders/ui/urunsepetlistesi.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace app {

namespace {

// The ERP kernel of the approval transfer. The embedded server carries its ERP company tables, so the
// embedded ERP serves it. SQL Server needs an adapter to the ERP's own automation library
// (netsis/README.md), which is not wired yet: no kernel, and the transfer refuses before it claims.
netsis::OrderTransfer::KernelFactory erpKernel(const QSqlDatabase& db, netsis::IPrintService* print) {
    // Any backend other than the embedded one gets an empty factory, which callers pass on
    // unchanged.
    if (core::db::backendOf(db) != core::db::Backend::Embedded)
        return {};
    // The factory copies db and keeps the print pointer, so every kernel it makes prints through
    // that service, which must still exist when the factory is called.
    return [db, print]() -> std::unique_ptr<netsis::IKernel> {
        auto kernel = std::make_unique<netsis::EmbeddedKernel>(db);
        kernel->setPrintService(print);
        return kernel;
    };
}

} // namespace

OrderSession::OrderSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session)
    , m_catalog(catalog) {
    // The search page comes from the catalog session; the lambdas below keep a reference to it.
    catalog::ui::TabArama& search = catalog.searchPage();

    orders::ui::BasketContext entry;
    // db is a function, so every use reads the company connection current at that moment.
    entry.db = [&session] { return session.data().dbSirket(); };
    entry.user = &session.user();
    entry.settings = &window.properties();
    entry.parent = &window;
    entry.showPicture = search.hooks().showPicture;
    // The dialog shows what the search grid shows, no more.
    entry.columns = [&search] {
        orders::ui::AddDialogColumns columns;
        columns.listeFiyati = search.isColumnShown(QStringLiteral("grdAramaViewListeFiyati"));
        columns.netFiyat = search.isColumnShown(QStringLiteral("grdAramaViewNetMaliyet"));
        columns.kdvNetFiyat = search.isColumnShown(QStringLiteral("grdAramaViewKDVDahilMaliyet"));
        // A warehouse column counts as shown when either its stock status column or its balance
        // column is.
        columns.depo1 = search.isColumnShown(QStringLiteral("grdAramaViewStokDurumu1")) ||
                        search.isColumnShown(QStringLiteral("grdAramaViewBakiye1"));
        columns.depo2 = search.isColumnShown(QStringLiteral("grdAramaViewStokDurumu2")) ||
                        search.isColumnShown(QStringLiteral("grdAramaViewBakiye2"));
        columns.fabrika = search.isColumnShown(QStringLiteral("grdAramaViewFabrikaStok"));
        // Caption 0 comes from the column without a suffix, captions 1 and 2 from the suffixed
        // ones: grdAramaViewStokDurumu, then grdAramaViewStokDurumu1 and grdAramaViewStokDurumu2.
        for (int i = 0; i < 3; ++i)
            columns.durumCaption[size_t(i)] =
                search.columnHeader(i == 0 ? QStringLiteral("grdAramaViewStokDurumu")
                                           : QStringLiteral("grdAramaViewStokDurumu%1").arg(i));
        columns.fabrikaCaption = search.columnHeader(QStringLiteral("grdAramaViewFabrikaStok"));
        return columns;
    };
    // Created before the basket page, whose siparisEkle forwards to it.
    m_entry = std::make_unique<orders::ui::BasketEntry>(std::move(entry));

    auto page = login::pageContext<orders::ui::BasketPageContext>(session.pageServices());
    page.siparisEkle = [this](const QString& code, const QString& source) {
        return m_entry->SiparisEkle(code, source);
    };
    page.chooseCustomer = [&session](int kind, const QStringList& restrictions, const QVariantMap& values) {
        return session.chooseCustomer(kind, restrictions, values);
    };
    page.loadCustomer = [&session](const QString& code) { session.MusteriYukle(code, 1); };
    page.quickOrder = [this] { openQuickOrder(); };
    page.showPicture = search.hooks().showPicture;
    // Equivalent orders opened from the basket use the basket grid's columns; m_basket is read
    // when the window opens, after it is set below.
    page.showEquivalentWindow = [this, &search](const QString& group) {
        openEquivalentOrder(m_session, &m_window, group, basketGridColumns(*m_basket, search),
                            search.hooks().showPicture, {});
    };
    // Created once; m_basket keeps a plain pointer to the page handed to the main window.
    m_basket = new orders::ui::TabSepet(std::move(page));
    window.setPageContent(TfrmListeMain::Page::Sepet, m_basket);
    window.addActions(m_basket->windowActions());
    // The main window calls this each time it needs to know whether the basket holds items.
    window.setBasketHasItems([this] { return m_basket->BasketHasItems(); });

    auto* ackSepet = new QAction(QStringLiteral("Sepet"), &window);
    ackSepet->setObjectName(QStringLiteral("ackSepet"));
    ackSepet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(ackSepet, &QAction::triggered, this, [this] { m_window.showPage(TfrmListeMain::Page::Sepet); });
    window.addAction(ackSepet);

    m_itemBaskets = new orders::ui::TfrmUrunSepetListesi(&window);
    // A copy of the search page's hooks gets the order entries and is written back whole, so hooks
    // already set stay as they were.
    catalog::ui::SearchPageHooks hooks = search.hooks();
    hooks.siparisEkle = [this](const QString& code, const QString& source) {
        m_entry->SiparisEkle(code, source);
    };
    hooks.showItemBaskets = [this](const QString& code) { showItemBaskets(code); };
    hooks.quickOrder = [this] { openQuickOrder(); };
    // From the search page the equivalent window uses the search grid's columns, and its last
    // argument reloads the basket.
    hooks.showEquivalentWindow = [this, &search](const QString& group) {
        openEquivalentOrder(m_session, &m_window, group, searchGridColumns(search),
                            search.hooks().showPicture, [this] { m_basket->actSepetOpen(); });
    };
    search.setHooks(hooks);

    connect(&search, &catalog::ui::TabArama::columnProfileApplied, m_basket,
            &orders::ui::TabSepet::applyColumnVisibility);
    // Each settings load reapplies the basket settings and reloads the shipment places, in
    // multiple-branch mode when the window's properties say so.
    connect(&session, &ProgramSession::settingsLoaded, this, [this](const login::ScreenSettings& screen) {
        m_basket->applySettings(screen.sepetKarsilanabilir);
        const bool multiple = m_window.properties().IsCokluSube;
        m_basket->setShipmentPlaces(login::LoadBranches(m_session.data().dbSirket(), multiple), multiple);
    });
    // These run after m_basket exists; buildPlacement hands the basket its order action.
    buildPlacement();
    buildOrderPages();
    buildQuickOrderEntries();
    // A dealer's rights decide the basket's picture, equivalent and balance columns too.
    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                QHash<QString, bool> columns{{QStringLiteral("grdSepetViewResim"), rights.resimGoster},
                                             {QStringLiteral("grdv_spt_Muadil"), rights.muadilGoster}};
                // The balance column is only ever hidden here; without the right its visibility is
                // left as it was.
                if (rights.miktarGosterme)
                    columns.insert(QStringLiteral("Grdv_Spt_Bakiye"), false);
                m_basket->applyColumnVisibility(columns);
            });
    connect(&session, &ProgramSession::customerChanged, this, [this] {
        // After a customer change the basket is reloaded only when logged in and on screen; a
        // hidden basket keeps its old rows until it is opened again.
        if (m_window.loginState().loginSucceeded && m_basket->isVisible())
            m_basket->actSepetOpen();
    });
}

// Defaulted here, where BasketEntry and OrderPlacement are complete types, as the unique_ptr
// members require for their destruction.
OrderSession::~OrderSession() = default;

void OrderSession::buildPlacement() {
    orders::PlacementContext context;
    context.db = [this] { return m_session.data().dbSirket(); };
    context.user = &m_session.user();
    context.settings = &m_window.properties();
    // Reloads the current customer with the user's terminal number.
    context.reloadCustomer = [this] {
        const login::TProgramUser& user = m_session.user();
        m_session.MusteriYukle(user.CariKodu, user.TerninalNo);
    };
    context.overdueWarning = [this] {
        finance::VadeKontrol(m_session.data().dbSirket(), m_session.user().CariKodu, m_window.properties());
    };
    context.grandTotal = [this] { return m_basket->total("numGenelToplam"); };
    // False while the basket model is closed, so an unopened basket counts as having no rows.
    context.basketHasRows = [this] { return m_basket->model().isOpen() && m_basket->model().rowCount() > 0; };
    context.tumSepet = [this] { return m_basket->tumSepet(); };
    context.notes = [this] { return m_basket->notes(); };
    context.clearNotes = [this] { m_basket->clearNotes(); };
    context.shipmentPlace = [this] { return m_basket->shipmentPlace(); };
    // The order-info dialog runs modally and its result is handed back to the placement.
    context.askOrderInfo = [this] {
        const login::TProgramUser& user = m_session.user();
        orders::ui::TfrmSiparisBilgi dialog(m_session.data().dbSirket(), user.CariKodu, user.isSalesman(),
                                            m_window.properties().BakiyeTakibi, &m_window);
        dialog.exec();
        return dialog.result();
    };
    context.openPayment = [this](int odemeNo) { openPayment(odemeNo); };
    context.reloadBasket = [this] { m_basket->actSepetOpen(); };
    m_placement = std::make_unique<orders::OrderPlacement>(std::move(context));
    // The basket's order action calls the placement, which is why this runs after the basket page
    // is built.
    m_basket->setPlaceOrder([this] { m_placement->actHemenSiparis(); });
}

void OrderSession::buildOrderPages() {
    auto tracking = login::pageContext<orders::ui::OrderTrackingContext>(m_session.pageServices());
    tracking.basketChanged = [this] { m_basket->actSepetOpen(); };
    m_tracking = new orders::ui::SiparisTakipPage(std::move(tracking));
    m_window.setPageContent(TfrmListeMain::Page::Siparis, m_tracking);

    // The sales-support page of office staff: the waiting orders first; other modules add their sheets.
    auto approval = login::pageContext<orders::ui::OrderApprovalContext>(m_session.pageServices());
    // True only when both the application and the main window itself are active.
    approval.windowActive = [this] { return m_window.isApplicationActive() && m_window.isActiveWindow(); };
    // The new-order alert opens the page it speaks of: the waiting orders.
    approval.alertClicked = [this] {
        m_window.showNormal();
        m_window.raise();
        m_window.activateWindow();
        m_window.showPage(TfrmListeMain::Page::SatisDestek);
        // A page added to a QTabWidget is parented to its internal stack, so the tab widget is the
        // page's grandparent; a page without a parent leaves the tab unchanged.
        if (auto* pages = m_approval->parentWidget()
                              ? qobject_cast<QTabWidget*>(m_approval->parentWidget()->parentWidget())
                              : nullptr)
            pages->setCurrentWidget(m_approval);
    };
    // "Netsis'e Aktar ve Yazdır": the selected orders into the ERP, each printed in the print preview.
    approval.transfer = [this](const QList<int>& orders) {
        // The print service lives on this stack frame only while the transfer runs.
        netsis::print::EmbeddedPrintService print(m_session.data().dbSirket(), m_window.properties().Company,
                                                  netsis::print::previewOutput(&m_window));
        // Builds the transfer from the context and runs it at once on the selected orders.
        netsis::ui::approvalTransfer(transferContext(&print))(orders);
    };
    approval.openDetail = [this](int siparisNo) { openOrderDetail(siparisNo); };
    approval.openMerge = [this] { openMerge({}); };
    m_approval = new orders::ui::SiparisOnayPage(std::move(approval));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pgcSatisDestek"));
    pages->addTab(m_approval, QStringLiteral("Sipariş Onay"));
    // The ready-to-ship list opens the merge for its customer with the ShipmentList start.
    auto* ready = new orders::ui::SevkiyatListesiPage(m_session.pageServices(), orders::ShipmentList::Ready);
    ready->setOpenMerge([this](const QString& cariKodu) { openMerge(cariKodu, MergeStart::ShipmentList); });
    pages->addTab(ready, QStringLiteral("Sevke Hazır"));
    pages->addTab(
        new orders::ui::SevkiyatListesiPage(m_session.pageServices(), orders::ShipmentList::NotShippable),
        QStringLiteral("Sevk Edilemeyen"));
    // "İade": each visit records a return request and opens the returns web page.
    m_window.setPageContent(
        TfrmListeMain::Page::Iade,
        new orders::ui::IadePage(login::pageContext<orders::ui::IadeContext>(m_session.pageServices())));
    m_window.setPageContent(TfrmListeMain::Page::SatisDestek, pages);
    // Connected with m_approval as context, so the connection ends with the page; the user rights
    // are applied only for user type 2.
    connect(&m_session, &ProgramSession::settingsLoaded, m_approval, [this] {
        if (m_session.user().KullaniciTipi == 2)
            m_approval->applyUserRights();
    });
}

void OrderSession::buildQuickOrderEntries() {
    auto* ackHizliSiparis = new QAction(QStringLiteral("Hızlı Sipariş"), &m_window);
    ackHizliSiparis->setObjectName(QStringLiteral("ackHizliSiparis"));
    ackHizliSiparis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(ackHizliSiparis, &QAction::triggered, this, &OrderSession::openQuickOrder);
    m_window.addAction(ackHizliSiparis);
}

void OrderSession::openQuickOrder() {
    const login::TProgramUser& user = m_session.user();
    // Does nothing before a successful login; without a chosen customer it only shows a notice.
    if (!m_window.loginState().loginSucceeded)
        return;
    if (user.CariKodu.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Hızlı sipariş için önce bir cari seçiniz."),
                                core::MessageAttention);
        return;
    }
    orders::ui::QuickOrderContext context;
    context.db = [this] { return m_session.data().dbSirket(); };
    context.user = &user;
    context.basketChanged = [this] { m_basket->actSepetOpen(); };
    // Runs modally; basketChanged lets the quick order reload the basket page.
    orders::ui::TfrmHizliSiparis window(std::move(context), &m_window);
    window.exec();
}

netsis::ui::ApprovalTransferContext OrderSession::transferContext(netsis::IPrintService* print) {
    netsis::ui::ApprovalTransferContext context;
    context.db = [this] { return m_session.data().dbSirket(); };
    context.user = &m_session.user();
    context.settings = [this] {
        // Built when the transfer asks for it, from the current properties, the ini path and the
        // user.
        return netsis::TransferSettings::from(m_window.properties(), m_window.properties().iniPath(),
                                              m_session.user());
    };
    // Empty on any backend but the embedded one.
    context.kernel = erpKernel(m_session.data().dbSirket(), print);
    context.print = print;
    context.parent = &m_window;
    return context;
}

void OrderSession::openOrderDetail(int siparisNo) {
    // The order document of a transfer from the detail goes to the print preview too.
    netsis::print::EmbeddedPrintService print(m_session.data().dbSirket(), m_window.properties().Company,
                                              netsis::print::previewOutput(&m_window));
    auto context = login::pageContext<orders::ui::OrderDetailContext>(m_session.pageServices());
    // The print service above outlives the dialog's exec, so a transfer from the detail prints
    // through it.
    context.transfer = netsis::ui::detailTransfer(transferContext(&print));
    context.openMerge = [this](const QString& cariKodu) { openMerge(cariKodu); };
    // Empty until setAgingReport has been called.
    context.agingReport = m_agingReport;
    orders::ui::TFrmSiparisDetay dialog(std::move(context), siparisNo, &m_window);
    // The maximized detail covers the screen: no backdrop behind it or its dialogs.
    const bool darken = m_window.darkenBehindModals();
    m_window.setDarkenBehindModals(false);
    // The guard puts back the earlier darkening setting when the function leaves, also if exec
    // throws.
    const auto restore = qScopeGuard([this, darken] { m_window.setDarkenBehindModals(darken); });
    dialog.exec();
}

void OrderSession::openMerge(const QString& cariKodu, MergeStart start) {
    // The dispatch note printed through the ERP goes to the print preview.
    netsis::print::EmbeddedPrintService print(m_session.data().dbSirket(), m_window.properties().Company,
                                              netsis::print::previewOutput(&m_window));
    auto context = login::pageContext<netsis::ui::OrderMergeContext>(m_session.pageServices());
    context.erpDb = [this] { return m_session.data().dbNetsis(); };
    context.kernel = erpKernel(m_session.data().dbSirket(), &print);
    // Only the settings function of this transfer context is kept; the rest of the context is
    // discarded.
    context.settings = transferContext(&print).settings;
    netsis::ui::TfrmSiparisBirlestirme dialog(std::move(context), &m_window);
    const bool darken = m_window.darkenBehindModals();
    // From the ready-to-ship list: no backdrop and the balance box unchecked; a dialog without
    // chkBakiye is left as it is.
    if (start == MergeStart::ShipmentList) {
        m_window.setDarkenBehindModals(false);
        if (auto* balance = dialog.findChild<QCheckBox*>(QStringLiteral("chkBakiye")))
            balance->setChecked(false);
    }
    const auto restore = qScopeGuard([this, darken] { m_window.setDarkenBehindModals(darken); });
    // Balances always preset the balance view, even with an empty code; the other starts preset
    // only a non-empty code.
    if (start == MergeStart::Balances)
        dialog.presetBalance(cariKodu);
    else if (!cariKodu.isEmpty())
        dialog.preset(cariKodu);
    dialog.exec();
}

void OrderSession::openClosing(const QString& cariKodu, bool byBrand) {
    auto context = login::pageContext<netsis::ui::OrderClosingContext>(m_session.pageServices());
    // No print service is passed, so these kernels have none set.
    context.kernel = erpKernel(m_session.data().dbSirket(), nullptr);
    context.settings = transferContext(nullptr).settings;
    // The brand dialog ignores the customer code.
    if (byBrand) {
        netsis::ui::TfrmMarkaSiparisKapatma dialog(std::move(context), &m_window);
        dialog.exec();
        return;
    }
    netsis::ui::TfrmSiparisKapatma dialog(std::move(context), &m_window);
    if (!cariKodu.isEmpty())
        dialog.presetCancelRequests(cariKodu);
    dialog.exec();
}

void OrderSession::openPayment(int odemeNo) {
    // Until setPaymentPage has been called a payment request does nothing.
    if (m_paymentPage)
        m_paymentPage(odemeNo);
}

void OrderSession::showItemBaskets(const QString& stokKodu) {
    // One list dialog is reused; each call loads the stock code's baskets before showing it
    // modally.
    m_itemBaskets->load(m_session.data().dbSirket(), stokKodu);
    m_itemBaskets->exec();
}

} // namespace app
