#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QDate;

namespace finance::ui {
struct FinancePageContext;
class TabFinans;
} // namespace finance::ui

namespace app {

class AgingSession;
class ProgramSession;
class TfrmListeMain;

// The finance page in the main window: "Finans" starts a visit of it, the rights and the user's kind
// shape its tabs, a change of customer empties the movements and repeats the due-today warning, which
// the first show also gives (its step 15, after the overdue-debt warning, which a change to another
// customer repeats). Statements go to the print preview; invoices of the movement list and of the
// salesman page's pending dispatch notes open in the invoice window. The support page gets the BA/BS
// list of all customers, the toolbar's "Ortalama Vade Hesabı" the due date calculator. The aging views come
// from the aging session: its special view is the page's aging tab, its report the movement tab's
// aging button, and the regional list's "Cari Hareket Göster" prints the statement here.
class FinanceSession : public QObject {
    Q_OBJECT
public:
    FinanceSession(TfrmListeMain& window, ProgramSession& session, AgingSession& aging);
    ~FinanceSession() override;

    finance::ui::TabFinans& page() { return *m_page; }

    // The overdue-debt warning for the current customer.
    void VadeKontrol();
    // The invoice window of a document (number, customer, date, the customer's name for its caption).
    void openInvoice(const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                     const QString& customerName);

private:
    void addListsToOtherPages();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    std::unique_ptr<finance::ui::FinancePageContext> m_context; // for the windows opened from the lists
    finance::ui::TabFinans* m_page = nullptr;
    QString m_checkedCustomer; // the customer the overdue warning last ran for
    bool m_started = false;    // the first show's warning has run; later customers get theirs at once
};

} // namespace app
