#pragma once

#include "finance/analyses.h"
#include "login/datalistemodul.h"

#include <QObject>
#include <QString>

class QTabWidget;

namespace finance::ui {
class AnalysisListPage;
}

namespace app {

class CatalogSession;
class FinanceSession;
class OrderSession;
class ProgramSession;
class TfrmListeMain;

// The analysis and stock activity lists in the main window: the stock page (arrivals, best sellers,
// bought items, brand sales), the salesman page's order analysis, brand sales, bonus, search log with
// its lost demand, idle stock and price changes, the support page's bonus of any salesman, brand sales
// and purchases, and the finance page's points. Items go into the basket through the one basket entry.
class AnalysisSession : public QObject {
    Q_OBJECT
public:
    AnalysisSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                    OrderSession& orders, FinanceSession& finance);
    ~AnalysisSession() override;

    finance::ui::AnalysisListPage* list(finance::AnalysisList list) const;

private:
    finance::ui::AnalysisListPage* add(QTabWidget* pages, finance::AnalysisList list, const QString& caption,
                                       int position = -1);
    void buildStockPage();
    void buildSalesmanPage();
    void buildSupportPage();
    void applyRights();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    CatalogSession& m_catalog;
    OrderSession& m_orders;
    FinanceSession& m_finance;
    QTabWidget* m_stockPages = nullptr;
    QList<finance::ui::AnalysisListPage*> m_lists;
    login::TDataListeModul::Permissions m_rights;
};

} // namespace app
