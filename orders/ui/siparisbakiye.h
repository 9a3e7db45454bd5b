#pragma once

#include "login/pageservices.h"
#include "orders/balances.h"
#include "orders/followlist.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace core::db {
class ResultModel;
struct GridColumn;
} // namespace core::db

namespace orders::ui {

// A read-only list read from the server with "Yenile" (and at its first show once logged in), with
// "Excel'e Aktar" in its menu: the salesman's balances, the open balance transactions, the follow lists.
class ServerListPage : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<core::db::ResultSet(const login::PageServices&)>;
    ServerListPage(login::PageServices services, const QString& name, QList<core::db::GridColumn> columns,
                   Loader loader, QWidget* parent = nullptr);

    // Reads the list again; a server error is shown and the list keeps what it showed.
    bool btnYenileClick();
    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& model() const { return *m_model; }
    QMenu* menu() const { return m_menu; }
    // Where the page's own buttons go, after "Yenile".
    void addButton(QPushButton* button);
    // Read again on every show (not only the first).
    void setReloadOnShow(bool reload) { m_reloadOnShow = reload; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    login::PageServices m_services;
    Loader m_loader;
    bool m_loaded = false;
    bool m_reloadOnShow = false;
    QHBoxLayout* m_bar;
    QTableView* m_grid;
    core::db::ResultModel* m_model;
    QMenu* m_menu;
};

// The salesman page's "Müşteri Sipariş Bakiyeleri".
ServerListPage* salesmanBalancesPage(const login::PageServices& services);
// The salesman page's "Takip Listesi Kontrol".
ServerListPage* salesmanFollowListPage(const login::PageServices& services);
// The order page's "Takip Edilecek Stok Listesi"; a double-click puts the row's item into the basket.
ServerListPage* customerFollowListPage(const login::PageServices& services,
                                       std::function<void(const QString& stokKodu)> siparisEkle);

// What the order page's balances need besides the program's services.
struct BalanceContext : login::PageServices {
    // "Takip Listesine Ekle" for an item and its name; unset: the entry is disabled.
    std::function<void(const QString& stokKodu, const QString& stokAdi)> addToFollowList;
    // A double-click on the "Muadil" cell of a row with equivalents: the equivalents window for the
    // row's group; unset: nothing opens.
    std::function<void(const QString& muadilKod)> showEquivalents;
    // After "Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)" put a line into the basket.
    std::function<void()> basketChanged;
};

// The order page's "Sipariş Bakiyeleri": the current customer's open order balances between two days;
// salesmen mark remainders to cancel or ship ("Sipariş İşlemleri").
class SiparisBakiyePage : public QWidget {
    Q_OBJECT
public:
    explicit SiparisBakiyePage(BalanceContext context, QWidget* parent = nullptr);

    bool btnSiparisGetirClick();
    void btnSiparisIslemClick();
    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& model() const { return *m_model; }
    QPushButton* islemButton() const { return m_btnIslem; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString focusedText(const QString& field) const;

    BalanceContext m_context;
    QDateEdit* m_ilk;
    QDateEdit* m_son;
    QPushButton* m_btnIslem;
    QTableView* m_grid;
    core::db::ResultModel* m_model;
};

// "Sipariş Bakiye İşlemleri": the balance list's rows, each given "İptal Et" or "Sevk Et" and a note.
class TfrmSiparisBakiyeIslem : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisBakiyeIslem(login::PageServices services, QList<BalanceTransactionRow> rows, bool showBalance,
                           QWidget* parent = nullptr);

    // Sets a row's action and note as the user would.
    void setRow(int row, BalanceAction action, const QString& note);
    // Checks, asks and saves; returns whether it saved (the dialog then closes).
    bool btnKaydetClick();
    QLabel* amountLabel() const { return m_lblTutar; }

private:
    QList<BalanceTransactionRow> currentRows() const;
    void updateAmount();

    login::PageServices m_services;
    QList<BalanceTransactionRow> m_rows;
    QTableWidget* m_grid;
    QLabel* m_lblTutar;
};

// What the support page's "Sipariş Bakiye İşlemleri" needs besides the program's services.
struct BalanceTransactionsContext : login::PageServices {
    // A double-click on a transaction: the closing dialog with the customer's cancel requests (IPTAL) or
    // the merge dialog with its shipment requests (SEVK); unset: nothing opens.
    std::function<void(const QString& cariKodu)> openClosing;
    std::function<void(const QString& cariKodu)> openMerge;
};

// The support page's "Sipariş Bakiye İşlemleri": the open transactions, "Yenile", "İşlemleri Kapat".
class SiparisBakiyeIslemPage : public ServerListPage {
    Q_OBJECT
public:
    explicit SiparisBakiyeIslemPage(BalanceTransactionsContext context, QWidget* parent = nullptr);

    void btnIslemKapatClick();
    void grdSipBakiyeViewDblClick(int row);

private:
    BalanceTransactionsContext m_context;
};

// "Müşteri Sipariş Bakiyeleri" (one item across customers) and "Müşteri bazında sipariş bakiyeleri" (the
// current customer): a list with the sums of its quantities and "Tamam".
class TfrmBakiyeListesi : public QDialog {
    Q_OBJECT
public:
    TfrmBakiyeListesi(const QString& title, const QString& name, QList<core::db::GridColumn> columns,
                      core::db::ResultSet rows, const QStringList& summed, QWidget* parent = nullptr);
    const core::db::ResultModel& model() const { return *m_model; }
    QLabel* totals() const { return m_totals; }

private:
    core::db::ResultModel* m_model;
    QLabel* m_totals;
};
// TfrmMusteriSiparis for an item, TfrmMusteriSiparisCari for the current customer.
TfrmBakiyeListesi* musteriSiparis(QSqlDatabase db, const QString& stokKodu, QWidget* parent);
TfrmBakiyeListesi* musteriSiparisCari(QSqlDatabase db, const QString& cariKodu, QWidget* parent);

} // namespace orders::ui
