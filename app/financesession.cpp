/*
 * Wires the finance page into the main window. The constructor builds one page context from the
 * session's page services and adds print, navigation, aging and invoice callbacks. It keeps a copy
 * for windows opened from lists, then moves the context into the page. Session signals reshape the
 * page for rights and user kind and react to changes of customer. First-show step 15 turns on the
 * overdue and due-today warnings; before it runs, a change of customer only clears the movements.
 */
#include "financesession.h"

#include "agingsession.h"
#include "listemain.h"
#include "programsession.h"

#include "finance/overduewarning.h"
#include "finance/ui/frmfaturadetay.h"
#include "finance/ui/frmvade.h"
#include "finance/ui/tabbabs.h"
#include "finance/ui/tabfinans.h"
#include "finance/ui/tabplasiyerirsaliye.h"
#include "finance/ui/yaslandirmahesaplama.h"
#include "netsis/ui/printtargets.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace app {

FinanceSession::FinanceSession(TfrmListeMain& window, ProgramSession& session, AgingSession& aging)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session) {
    auto context = login::pageContext<finance::ui::FinancePageContext>(session.pageServices());
    context.printOutput = netsis::print::previewOutput(&window);
    context.customerNameText = [&window] {
        return window.findChild<QLabel*>(QStringLiteral("lblMusteriAdi"))->text();
    };
    context.returnToSearch = [&window] { window.showPage(TfrmListeMain::Page::Arama); };
    context.agingPage = [&aging]() -> QWidget* { return aging.specialAgingTab(); };
    context.showAging = [&aging, &session] { aging.printAgingReport(session.pageServices().user->CariKodu); };
    context.openInvoice = [this](const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                                 const QString& customerName) {
        openInvoice(belgeNo, cariKod, tarih, customerName);
    };
    // The copy is taken before the context is moved into the page, so openInvoice and the lists on
    // other pages use the same callbacks.
    m_context = std::make_unique<finance::ui::FinancePageContext>(context);
    m_page = new finance::ui::TabFinans(std::move(context));
    window.setPageContent(TfrmListeMain::Page::Finans, m_page);
    // The button shows the page first (the window's own wiring), then the visit starts.
    connect(window.toolButton(QStringLiteral("btnFinans")), &QToolButton::clicked, m_page,
            &finance::ui::TabFinans::btnFinansClick);
    // The aging session prints account statements through this page's movement report.
    aging.setAccountStatement([this](const QString& cariKodu) { m_page->CariHareketRaporu(cariKodu); });
    addListsToOtherPages();
    // The calculator is a modal dialog made anew on the stack for each click.
    connect(window.toolButton(QStringLiteral("btnVade")), &QToolButton::clicked, this, [this] {
        finance::ui::TFrmVade calculator(&m_window);
        calculator.exec();
    });

    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                m_page->applyPermissions(rights.hareketGorme, rights.beklemEvrakGorme,
                                         rights.yaslandirmaGorme);
            });
    connect(&session, &ProgramSession::settingsLoaded, this, [this] { m_page->applyUserKind(); });
    connect(&session, &ProgramSession::customerChanged, this, [this](const QString& code) {
        m_page->CariHareketTemizle();
        if (!m_started)
            return;
        // The order placement reloads the same customer and warns at its own step.
        if (code != m_checkedCustomer)
            VadeKontrol();
        m_page->CekSenetUyari();
    });
    // The due-date check comes first in this step, then the due-today warning.
    window.firstShow().set(15, QStringLiteral("Çek ve senet uyarısı"), [this] {
        // From here on each change of customer warns at once. VadeKontrol records the checked
        // customer, so the change handler skips the overdue warning for that same customer.
        m_started = true;
        VadeKontrol();
        m_page->CekSenetUyari();
        return FirstShowSequence::Outcome::Continue;
    });
}

FinanceSession::~FinanceSession() = default;

void FinanceSession::openInvoice(const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                                 const QString& customerName) {
    finance::ui::TFrmFaturaDetay::open(*m_context, {belgeNo, cariKod, tarih}, customerName, &m_window);
}

void FinanceSession::VadeKontrol() {
    login::PageServices services = m_session.pageServices();
    // The customer is recorded before the check. For example, after customer C1 is checked, a
    // reload of C1 repeats only the due-today warning; a change to C2 runs both.
    m_checkedCustomer = services.user->CariKodu;
    finance::VadeKontrol(services.db(), services.user->CariKodu, *services.properties);
}

// The salesman page's pending dispatch notes and the support page's BA/BS list of every customer.
void FinanceSession::addListsToOtherPages() {
    // Each list is added only when its tab widget is found in the window; otherwise it is left out
    // without notice.
    if (auto* salesmanPages = m_window.findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer")))
        salesmanPages->addTab(new finance::ui::TabPlasiyerIrsaliye(*m_context),
                              QStringLiteral("Bekleyen İrsaliyeler"));
    if (auto* supportPages = m_window.findChild<QTabWidget*>(QStringLiteral("pgcSatisDestek")))
        supportPages->addTab(new finance::ui::TabBABS(*m_context, finance::ui::TabBABS::Scope::AllCustomers),
                             QStringLiteral("BA - BS"));
}

} // namespace app
