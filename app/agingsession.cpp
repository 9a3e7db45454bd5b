/*
 * Builds the aging views into the main window and ties them to the session. The regional list and
 * the special aging tab share one AgingContext, whose callbacks lead back into this object:
 * printing goes through printAgingReport to the print preview, and the account statement goes
 * through a function that setAccountStatement supplies later. Start-up step 18 first offers the
 * special aging view and sets m_started; after that, each customerChanged signal checks it again.
 * The customer card action is enabled or disabled each time settingsLoaded arrives.
 */
#include "agingsession.h"

#include "listemain.h"
#include "programsession.h"

#include "core/prompts.h"
#include "finance/agingreport.h"
#include "finance/ui/bolgeyaslandirma.h"
#include "finance/ui/musteribilgi.h"
#include "finance/ui/yaslandirmahesaplama.h"
#include "netsis/ui/printtargets.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace app {

using Outcome = FirstShowSequence::Outcome;

AgingSession::AgingSession(TfrmListeMain& window, ProgramSession& session)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session) {
    // Both tabs are built from this one context, so the two lambdas below serve the regional list
    // and the special view alike.
    auto context = login::pageContext<finance::ui::AgingContext>(session.pageServices());
    context.agingReport = [this](const QString& code) { printAgingReport(code); };
    // m_accountStatement is read when the callback runs, not when it is created, so a function set
    // later through setAccountStatement takes effect without rebuilding the tabs; while it is
    // empty the call does nothing.
    context.accountStatement = [this](const QString& code) {
        if (m_accountStatement)
            m_accountStatement(code);
    };
    m_regional = new finance::ui::TabBolgeYaslandirma(context);
    // If no "pgcPlasiyer" tab widget exists, the regional list is created but never placed on a
    // page.
    if (auto* salesmanPages = window.findChild<QTabWidget*>(QStringLiteral("pgcPlasiyer")))
        salesmanPages->addTab(m_regional, QStringLiteral("Bölge Yaşlandırma Listesi"));
    // This menu item stays disabled until setAccountStatement supplies a non-empty function.
    m_regional->findChild<QAction*>(QStringLiteral("mnCariHareketGoster"))->setEnabled(false);

    m_special = new finance::ui::TabYaslandirma(context);

    m_actMusteriBilgileri = new QAction(QStringLiteral("Müşteri Bilgileri"), &window);
    m_actMusteriBilgileri->setObjectName(QStringLiteral("actMusteriBilgileri"));
    m_actMusteriBilgileri->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_actMusteriBilgileri->setEnabled(false); // for salesmen only, once the settings are read
    window.addAction(m_actMusteriBilgileri);
    connect(m_actMusteriBilgileri, &QAction::triggered, this, &AgingSession::actMusteriBilgileriExecute);
    connect(window.toolButton(QStringLiteral("btnMusteriBilgi")), &QToolButton::clicked,
            m_actMusteriBilgileri, &QAction::trigger);
    // This is evaluated again on every settingsLoaded, so the action follows the salesman flag of
    // the user the session currently holds.
    connect(&session, &ProgramSession::settingsLoaded, this, [this, &session] {
        m_actMusteriBilgileri->setEnabled(session.pageServices().user->isSalesman());
    });

    window.firstShow().set(18, QStringLiteral("Özel yaşlandırma"), [this] {
        showSpecialAgingIfDue();
        // m_started is set only after the first check, so customerChanged signals that arrive
        // before step 18 do not bring the view forward early.
        m_started = true;
        return Outcome::Continue;
    });
    connect(&session, &ProgramSession::customerChanged, this, [this] {
        if (m_started)
            showSpecialAgingIfDue();
    });
}

void AgingSession::printAgingReport(const QString& cariKodu) {
    login::PageServices services = m_session.pageServices();
    const finance::AgingStore store(services.db(), *services.user);
    const finance::AgingReportHeading heading{services.properties->FirmaUnvan, services.user->isSalesman()};
    try {
        finance::YaslandirmaRaporu(store, cariKodu, heading, netsis::print::previewOutput(&m_window));
    } catch (const finance::AgingScopeError& e) {
        core::ShowMessageDialog(e.message(), core::MessageAttention);
    }
}

void AgingSession::setAccountStatement(std::function<void(const QString&)> statement) {
    m_accountStatement = std::move(statement);
    m_regional->findChild<QAction*>(QStringLiteral("mnCariHareketGoster"))
        ->setEnabled(bool(m_accountStatement));
}

// OzelYaslandirma: the view is offered, and an overdue customer is taken straight to it.
void AgingSession::showSpecialAgingIfDue() {
    login::PageServices services = m_session.pageServices();
    // Nothing happens unless the installation turns OzelYaslandirma on and the user has a customer
    // code.
    if (!services.properties->OzelYaslandirma || services.user->CariKodu.isEmpty())
        return;
    // The grandparent is used because a QTabWidget keeps its pages inside an internal stacked
    // widget. If the tab has not been placed yet, pages is null and only the report check below
    // runs.
    auto* pages = qobject_cast<QTabWidget*>(
        m_special->parentWidget() ? m_special->parentWidget()->parentWidget() : nullptr);
    if (pages)
        pages->setTabVisible(pages->indexOf(m_special), true);
    // The tab is made visible in any case. The window switches to the finance page and selects the
    // tab only when YaslandirmaRaporu2 returns true for the customer.
    if (!m_special->YaslandirmaRaporu2(services.user->CariKodu))
        return;
    m_window.showPage(TfrmListeMain::Page::Finans);
    if (pages)
        pages->setCurrentWidget(m_special);
}

void AgingSession::actMusteriBilgileriExecute() {
    // Returns early while the action is disabled, so users who are not salesmen get no customer
    // card.
    if (!m_actMusteriBilgileri->isEnabled())
        return;
    // The card is a modal dialog on the stack; it is destroyed when exec returns.
    finance::ui::TfrmMusteriBilgi card(*m_session.pageServices().user, &m_window);
    card.exec();
}

} // namespace app
