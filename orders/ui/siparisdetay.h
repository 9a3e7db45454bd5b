#pragma once

#include "login/pageservices.h"
#include "orders/orderdetail.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace orders::ui {

using orders::SiparisKalemModel;

// What the order detail needs of the program around it.
struct OrderDetailContext : login::PageServices {
    // "Netsis'e Aktar": the ERP transfer of the order; unset: the button is disabled.
    std::function<DetailTransferResult(const DetailTransferRequest&)> transfer;
    // "Borç Yaşlandırma Listesi": the aging report of a customer; unset: the button is disabled.
    std::function<void(const QString& cariKodu)> agingReport;
    // The order merge for a customer after a transfer (when IsIrsaliye is on); unset: not offered.
    std::function<void(const QString& cariKodu)> openMerge;
};

// "Sipariş Detay": one waiting order with its header, the customer's debt, the profit grade and the
// lines. Staff change or delete lines, recompute the totals, give the accounting approval, delete
// the order or transfer it to the ERP. Every change goes to the server at once and is refused when the
// order has meanwhile been transferred, deleted or locked by another user.
class TFrmSiparisDetay : public QDialog {
    Q_OBJECT
public:
    TFrmSiparisDetay(OrderDetailContext context, int siparisNo, QWidget* parent = nullptr);

    // Opening: the defaults of the ERP fields, the header, the lines, the debt, the grade and the
    // salesman list. Runs at the first show; false when the order could not be read.
    bool FormShow();

    void actAltHesapExecute();
    void actSatirSilExecute();
    // Double-click on a line: the line editor, when the settings allow changing orders.
    void grdKalemDblClick();
    void actMuhasebeOnayExecute();
    void actSiparisSilExecute();
    void actTicariExecute();

    // Every dialog the window opens passes through here just before it runs (tests drive them).
    void setDialogHook(std::function<void(QDialog&)> hook) { m_dialogHook = std::move(hook); }

    SiparisKalemModel& lines() { return *m_lines; }
    QTableView* grid() const { return m_grid; }
    QString grade() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* buildHeader();
    QGroupBox* buildFinance();
    QGroupBox* buildTotals();
    QWidget* buildErpFields();
    QWidget* buildLines();
    QLineEdit* field(const char* name, int width = 0);
    void showHeader();
    void showFooter();
    // The customer's account, the grade and the salesman list of an order with lines.
    void showAccount();
    void refreshGrade();
    // After a change: the header, the lines and the grade again.
    void reopen();
    QString headerText(const char* column) const;
    int currentLine() const;
    int runDialog(QDialog& dialog);
    // Runs a change; an order changed by someone else or a server error is shown. False when it failed.
    bool change(const std::function<void()>& work);
    void salesmanChosen(int index);

    OrderDetailContext m_context;
    const int m_siparisNo;
    OrderDetail m_store;
    core::db::ResultSet m_header;
    SiparisKalemModel* m_lines;
    bool m_shown = false;
    std::function<void(QDialog&)> m_dialogHook;

    QTableView* m_grid = nullptr;
    QLabel* m_footer[3] = {};
    QLineEdit* m_puan = nullptr;
    QPushButton* m_btnMuhasebeOnay = nullptr;
    QPushButton* m_btnNetsisAktar = nullptr;
    QPushButton* m_btnYaslandirma = nullptr;
    QComboBox* m_cmbSevkTipi = nullptr;
    QLineEdit* m_edtNetsisNo = nullptr;
    QDateEdit* m_dtpTarih = nullptr;
    QCheckBox* m_chkBasim = nullptr;
    QLineEdit* m_edtSeri = nullptr;
    QLabel* m_lblPlasiyer = nullptr;
    QComboBox* m_cmbPlasiyer = nullptr;
    QPlainTextEdit* m_memCevap = nullptr;
};

// "Stok Güncelleme": the quantity and the six discounts of one order line. The discounts are locked
// when the settings forbid changing them.
class TfrmSepetStokGuncel : public QDialog {
    Q_OBJECT
public:
    TfrmSepetStokGuncel(const OrderDetail& store, int siparisNo, const SiparisKalemModel& lines, int row,
                        bool iskontoKilitli, QWidget* parent = nullptr);

    // "Güncelle": writes the line and the order's totals in one transaction and closes; an error leaves
    // nothing written and shows "İşlem Tamamlanamadı..".
    bool btnGuncelleClick();

private:
    const OrderDetail& m_store;
    int m_siparisNo;
    qint64 m_inckeyno;
    QSpinBox* m_miktar;
    std::array<QSpinBox*, 6> m_isk{};
    std::array<double, 6> m_iskOnce{};
};

} // namespace orders::ui
