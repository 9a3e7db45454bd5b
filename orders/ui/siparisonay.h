#pragma once

#include "login/pageservices.h"
#include "orders/approval.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace orders::ui {

using orders::islemDurumuText;
using orders::kilitSifreOzeti;
using orders::lockIcon;
using orders::SiparisOnayModel;
using orders::tarihText;

// What the order approval page needs of the program around it.
struct OrderApprovalContext : login::PageServices {
    // Whether the program window is the active one; unset: the page's own window is asked.
    std::function<bool()> windowActive;
    // The new-order sound; unset: the program's notification chime.
    std::function<void()> playSound;
    // The new-order desktop alert with the last order's customer and the number of orders;
    // unset: a DesktopAlert at the corner of the screen.
    std::function<void(const QString& message, int count)> showAlert;
    // A click on the default desktop alert (bring the page to the front).
    std::function<void()> alertClicked;
    // The order detail dialog for an order; unset: opening an order does nothing.
    std::function<void(int siparisNo)> openDetail;
    // "Netsis'e Aktar ve Yazdır" for the selected orders; unset: the menu entry is disabled.
    std::function<void(const QList<int>& siparisNolar)> transfer;
    // "Sipariş İrsaliyeleştirme": the order merge; unset: the button is disabled.
    std::function<void()> openMerge;
};

// The page "Sipariş Onay": the orders waiting on the server, refreshed every minute for users with
// the new-order message right and announced with a sound and a desktop alert; opening, locking
// and unlocking orders, releasing a failed transfer and handing orders to the transfer.
class SiparisOnayPage : public QWidget {
    Q_OBJECT
public:
    explicit SiparisOnayPage(OrderApprovalContext context, QWidget* parent = nullptr);

    // Starts tmrSiparisOnay for users whose login gives the new-order message right, stops it for others.
    void applyUserRights();

    // "Yenile" and the timer: reads the list again and announces the waiting orders. A failure of the
    // server is swallowed and the list keeps what it showed; returns whether the list was read.
    bool actYenile();
    // "Sipariş Aç" and double-click: the detail of the focused order unless it is locked.
    void actSiparisAc();
    // "Kilitle / Aç": the lock dialog for the focused order.
    void actKilitle();
    void mnHataGosterClick();
    void mnNetsisAktarClick();
    void mnCariKoduKopyalaClick();

    // Every dialog the page opens passes through here just before it runs (tests drive them).
    void setDialogHook(std::function<void(QDialog&)> hook) { m_dialogHook = std::move(hook); }

    SiparisOnayModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    QTimer* timer() const { return m_timer; }
    QMenu* menu() const { return m_menu; }
    int focusedRow() const;
    // Order numbers of the selected rows, in list order.
    QList<int> selectedOrders() const;
    // The footer: number of orders and the sum of "Tutar".
    QString footerText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopBar();
    void buildMenu();
    void readList();
    // After a change: the list again, without the announcement; a failure keeps the list as it was.
    void reopenList();
    void announce();
    void refreshFooter();
    bool hasRows() const;
    int runDialog(QDialog& dialog);

    OrderApprovalContext m_context;
    SiparisOnayModel* m_model;
    QTableView* m_grid = nullptr;
    QCheckBox* m_chkKilit = nullptr;
    QCheckBox* m_chkSes = nullptr;
    QCheckBox* m_chkMesaj = nullptr;
    QLabel* m_lblAdet = nullptr;
    QLabel* m_lblTutar = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_mnNetsisAktar = nullptr;
    std::function<void(QDialog&)> m_dialogHook;
};

// The lock dialog of an order: locks a free order with a password and a reason, unlocks a locked one
// with the same password. Both are one conditional update whose row count tells whether it held.
class TfrmSiparisKilit : public QDialog {
    Q_OBJECT
public:
    enum class Sonuc { Yok, Kilitlendi, KilidiAcildi, BaskasiKilitledi };

    // kullanici: the locking user's KullaniciKodu.
    TfrmSiparisKilit(QSqlDatabase db, int siparisNo, bool kilitli, const QString& kilitAciklama,
                     const QString& kullanici, QWidget* parent = nullptr);

    // "Tamam": locks or unlocks; true when the dialog closed (a change, or another user locked first).
    bool btnTamamClick();
    Sonuc sonuc() const { return m_sonuc; }

private:
    OrderApproval m_orders;
    int m_siparisNo;
    bool m_kilitli;
    QString m_kullanici;
    QLineEdit* m_sifre;
    QLineEdit* m_sebep;
    Sonuc m_sonuc = Sonuc::Yok;
};

// "Hata Açıklama Ekranı": the error of a failed transfer; "Tekrar Dene" puts the order back to waiting.
class TfrmHataAciklama : public QDialog {
    Q_OBJECT
public:
    TfrmHataAciklama(QSqlDatabase db, int siparisNo, const QString& hataAck, QWidget* parent = nullptr);

    // Sets the order back to waiting when it is still in the failed state, and closes.
    void btnTekrarDeneClick();

private:
    OrderApproval m_orders;
    int m_siparisNo;
};

} // namespace orders::ui
