#include "financesession.h"

#include "listemain.h"
#include "programsession.h"

#include "finance/ui/tabfinans.h"
#include "netsis/ui/printtargets.h"

#include <QLabel>
#include <QToolButton>

namespace app {

FinanceSession::FinanceSession(TfrmListeMain& window, ProgramSession& session)
    : QObject(nullptr)
    , m_window(window)
    , m_session(session) {
    auto context = login::pageContext<finance::ui::FinancePageContext>(session.pageServices());
    context.printOutput = netsis::print::previewOutput(&window);
    context.customerNameText = [&window] {
        return window.findChild<QLabel*>(QStringLiteral("lblMusteriAdi"))->text();
    };
    context.returnToSearch = [&window] { window.showPage(TfrmListeMain::Page::Arama); };
    m_page = new finance::ui::TabFinans(std::move(context));
    window.setPageContent(TfrmListeMain::Page::Finans, m_page);
    // The button shows the page first (the window's own wiring), then the visit starts.
    connect(window.toolButton(QStringLiteral("btnFinans")), &QToolButton::clicked, m_page,
            &finance::ui::TabFinans::btnFinansClick);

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
