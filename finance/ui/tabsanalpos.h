#pragma once

#include "core/printlayout.h"
#include "finance/posreceipt.h"
#include "finance/virtualpos.h"
#include "login/pageservices.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

// A browser embedded in the page, made by the program (the page does not know the web engine).
struct EmbeddedBrowser {
    QWidget* widget = nullptr;
    // Loads the address; false when the address was refused (nothing loads then).
    std::function<bool(const QUrl&)> load;
};
// Makes a browser; loadFinished is called each time a load ends, well or not.
using BrowserFactory = std::function<EmbeddedBrowser(QWidget* parent, std::function<void()> loadFinished)>;

struct PosPageContext : login::PageServices {
    // The embedded browsers; unset: a plain line naming the address stands in.
    BrowserFactory makeBrowser;
    // Opens an address in the system's browser (setting PosExternal); false when refused.
    std::function<bool(const QUrl&)> openExternal;
    // Where receipts go: the print preview, from which they print or go to a PDF file.
    core::print::PrintOutput printOutput;
    // The distributor as the receipt prints it.
    std::function<ReceiptIssuer()> issuer;
};

// The POS page (tabSanalPOS): "Sanal Pos Duyuru" (the announcement picture), "Sanal Pos İşlem"
// (tabPos, the payment page of a request), "Sanal Pos 2" (tabPos2, the second payment system, hidden
// until found) and "Pos Makbuzları" (tabPosMakbuz, the customer's receipts).
class TabSanalPos : public QWidget {
    Q_OBJECT
public:
    explicit TabSanalPos(PosPageContext context, QWidget* parent = nullptr);
    ~TabSanalPos() override;

    // "Sanal Pos": the receipts tab.
    void btnSanalPosClick();
    // The order redirect: the payment page of the order's request, on tabPos; the next show of the
    // tab leaves it alone.
    void openOrderPayment(int odemeNo);
    // DigerSanalPos: shows "Sanal Pos 2" when a second payment system is active.
    void DigerSanalPos();
    void setAnnouncement(const QByteArray& png);
    // With PosExternal the payment pages open in the system's browser and the embedded one is hidden.
    void applySettings();

    // tabPosShow, also "Sayfayı Yenile": a direct payment request and its page.
    void tabPosShow();
    void tabPos2Show();
    void tabPosMakbuzShow();
    // "Sanal Pos Makbuz" / double-click: the receipt of the current row.
    void printReceipt();

    QTabWidget* tabs() const { return m_tabs; }
    const PosPageLoad& posLoad() const { return m_load; }
    core::db::ResultModel& receipts() { return *m_receipts; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    EmbeddedBrowser makeBrowser(QWidget* parent, std::function<void()> loadFinished);
    void tabShown(int index);
    bool openPaymentPage(const QUrl& address);

    PosPageContext m_context;
    PosPageLoad m_load;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_tabPos = nullptr;
    QWidget* m_tabPos2 = nullptr;
    QWidget* m_tabMakbuz = nullptr;
    QLabel* m_announcement = nullptr;
    QLabel* m_externalNote = nullptr;
    QPushButton* m_refresh = nullptr;
    EmbeddedBrowser m_browser;
    EmbeddedBrowser m_browser2;
    QTableView* m_grid = nullptr;
    core::db::ResultModel* m_receipts = nullptr;
    QString m_secondUrl;
};

} // namespace finance::ui
