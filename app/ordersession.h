#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace netsis {
class IPrintService;
}

namespace netsis::ui {
struct ApprovalTransferContext;
}

namespace orders {
class OrderPlacement;
}

namespace orders::ui {
class BasketEntry;
class SiparisOnayPage;
class SiparisTakipPage;
class TabSepet;
class TfrmUrunSepetListesi;
} // namespace orders::ui

namespace app {

class CatalogSession;
class ProgramSession;
class TfrmListeMain;

// The basket in the main window: the basket page, the one way into the basket (SiparisEkle) that every
// stock list uses, the exit question about a non-empty basket and the basket shortcuts.
class OrderSession : public QObject {
    Q_OBJECT
public:
    OrderSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog);
    ~OrderSession() override;

    orders::ui::TabSepet& basketPage() { return *m_basket; }
    orders::ui::BasketEntry& basketEntry() { return *m_entry; }
    // The order detail's "Borç Yaşlandırma Listesi": the aging report of the order's customer.
    void setAgingReport(std::function<void(const QString& cariKodu)> report) {
        m_agingReport = std::move(report);
    }
    // Where "Sipariş Birleştirme" is opened from decides what it lists at once: a customer's open lines
    // (after a transfer), its shipment requests (balances), or the ready-to-ship list's customer, where
    // the balance actions are left out and no backdrop darkens the screen.
    enum class MergeStart { Customer, Balances, ShipmentList };
    void openMerge(const QString& cariKodu, MergeStart start = MergeStart::Customer);
    // "Sipariş Kapatma" (by brand: "Marka Bazında Sipariş Kapatma"); with a customer its cancel requests
    // are listed at once.
    void openClosing(const QString& cariKodu, bool byBrand = false);

    // The POS page's payment page for an order's payment request (the "pay first" path).
    void setPaymentPage(std::function<void(int odemeNo)> open) { m_paymentPage = std::move(open); }

private:
    void showItemBaskets(const QString& stokKodu);
    // "Hızlı Sipariş" from the search page, the basket page and Ctrl+L.
    void buildQuickOrderEntries();
    void openQuickOrder();
    void buildPlacement();
    void buildOrderPages();
    void openPayment(int odemeNo);
    // "Sipariş Aç" of the approval list: the order detail, its transfer printing to the preview.
    void openOrderDetail(int siparisNo);
    // The ERP transfer's program services, printing through print.
    netsis::ui::ApprovalTransferContext transferContext(netsis::IPrintService* print);

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    CatalogSession& m_catalog;
    orders::ui::TabSepet* m_basket = nullptr;
    std::unique_ptr<orders::ui::BasketEntry> m_entry;
    std::unique_ptr<orders::OrderPlacement> m_placement;
    orders::ui::TfrmUrunSepetListesi* m_itemBaskets = nullptr;
    orders::ui::SiparisOnayPage* m_approval = nullptr;
    orders::ui::SiparisTakipPage* m_tracking = nullptr;
    std::function<void(const QString&)> m_agingReport;
    std::function<void(int)> m_paymentPage;
};

} // namespace app
