#pragma once

#include <QObject>
#include <memory>

namespace orders {
class ArrivalCheck;
}

namespace app {

class CatalogSession;
class OrderSession;
class ProgramSession;
class TfrmListeMain;

// Open order balances and the follow list in the main window: the balance tabs of the order, salesman
// and support pages, the closing dialogs on the "İşlemler" sheet, "Takip Listesine Ekle" in the search
// grid, and the hourly arrival check with "Takip Listesi Denetle".
class BalanceSession : public QObject {
    Q_OBJECT
public:
    BalanceSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                   OrderSession& orders);
    ~BalanceSession() override;

    orders::ArrivalCheck& arrivalCheck() { return *m_arrivalCheck; }

private:
    void addToFollowList(const QString& stokKodu, const QString& stokAdi);
    void buildSupportSheets();
    // The open order balances of an item across customers; with no item, of the current customer.
    void showBalances(const QString& stokKodu);

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    OrderSession& m_orders;
    std::unique_ptr<orders::ArrivalCheck> m_arrivalCheck;
};

} // namespace app
