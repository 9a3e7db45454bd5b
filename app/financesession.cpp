#include "financesession.h"

#include "agingsession.h"
#include "listemain.h"
#include "programsession.h"

#include "finance/ui/tabfinans.h"
#include "finance/ui/yaslandirmahesaplama.h"
#include "netsis/ui/printtargets.h"

#include <QLabel>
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
    m_page = new finance::ui::TabFinans(std::move(context));
    window.setPageContent(TfrmListeMain::Page::Finans, m_page);
    // The button shows the page first (the window's own wiring), then the visit starts.
    connect(window.toolButton(QStringLiteral("btnFinans")), &QToolButton::clicked, m_page,
            &finance::ui::TabFinans::btnFinansClick);
    aging.setAccountStatement([this](const QString& cariKodu) { m_page->CariHareketRaporu(cariKodu); });

    connect(&session, &ProgramSession::permissionsLoaded, this,
            [this](const login::TDataListeModul::Permissions& rights) {
                m_page->applyPermissions(rights.hareketGorme, rights.beklemEvrakGorme,
                                         rights.yaslandirmaGorme);
            });
    connect(&session, &ProgramSession::settingsLoaded, this, [this] { m_page->applyUserKind(); });
    connect(&session, &ProgramSession::customerChanged, this, [this] {
        m_page->CariHareketTemizle();
        if (m_started)
            m_page->CekSenetUyari();
    });
    window.firstShow().set(15, QStringLiteral("Çek ve senet uyarısı"), [this] {
        m_started = true;
        m_page->CekSenetUyari();
        return FirstShowSequence::Outcome::Continue;
    });
}

FinanceSession::~FinanceSession() = default;

} // namespace app
