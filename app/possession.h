#pragma once

#include "content/ui/webview.h"
#include "finance/ui/tabsanalpos.h"

#include <QObject>
#include <QTimer>

namespace app {

class AgingSession;
class ProgramSession;
class TfrmListeMain;

// Card payments and collections in the main window: the POS page (its payment pages in the given
// browsers, or the system's browser), the order redirect onto it, the staff payment alert, and the
// salesman page's collection list, collection analysis and card payment report with the collection
// form.
// The POS page's browsers made by the program's browser factory; addresses go through the embedded
// browser's address check.
finance::ui::BrowserFactory posBrowsers(content::ui::WebViewFactory browsers);

class PosSession : public QObject {
    Q_OBJECT
public:
    PosSession(TfrmListeMain& window, ProgramSession& session, AgingSession& aging,
               content::ui::WebViewFactory browsers);
    ~PosSession() override;

    finance::ui::TabSanalPos& page() { return *m_page; }
    // The "pay first" path of the order placement: the POS page shows the order's payment page.
    void openOrderPayment(int odemeNo);
    // "Tahsilat Kaydet" / the list's double-click: the visit and collection form.
    void openCollectionForm(const QString& cariKod, const QString& cariIsim, const QDate& day);
    // TimerPosTimer: one look for a new card payment.
    void TimerPosTimer();
    QTimer& alertTimer() { return m_timer; }

private:
    void buildSalesmanTabs();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    AgingSession& m_aging;
    content::ui::WebViewFactory m_browsers;
    finance::ui::TabSanalPos* m_page = nullptr;
    QTimer m_timer;
};

} // namespace app
