#pragma once

#include <QObject>

namespace finance::ui {
class TabFinans;
}

namespace app {

class AgingSession;
class ProgramSession;
class TfrmListeMain;

// The finance page in the main window: "Finans" starts a visit of it, the rights and the user's kind
// shape its tabs, a change of customer empties the movements and repeats the due-today warning, which
// the first show also gives (its step 15). Statements go to the print preview. The aging views come
// from the aging session: its special view is the page's aging tab, its report the movement tab's
// aging button, and the regional list's "Cari Hareket Göster" prints the statement here.
class FinanceSession : public QObject {
    Q_OBJECT
public:
    FinanceSession(TfrmListeMain& window, ProgramSession& session, AgingSession& aging);
    ~FinanceSession() override;

    finance::ui::TabFinans& page() { return *m_page; }

private:
    TfrmListeMain& m_window;
    ProgramSession& m_session;
    finance::ui::TabFinans* m_page = nullptr;
    bool m_started = false; // the first show's warning has run; later customers get theirs at once
};

} // namespace app
