#pragma once

#include "login/pageservices.h"
#include "netsis/ordermerge.h"
#include "netsis/printservice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace netsis::ui {

// What the order merge needs of the program around it.
struct OrderMergeContext : login::PageServices {
    // The ERP company database the lists read, opened when needed (raises DbError when it cannot be);
    // unset: the program's connection (the embedded server has the ERP file attached to it).
    std::function<QSqlDatabase()> erpDb;
    // The ERP kernel; unset: no dispatch note can be made from this server and "İrsaliye Oluştur" says so.
    OrderTransfer::KernelFactory kernel;
    // The settings at the time of the merge (read after login).
    std::function<TransferSettings()> settings;
    // Where the order control form goes; unset: the print preview.
    print::PrintOutput output;
};

// "Sipariş Birleştirme": the open ERP order lines of one order, of one customer or of the customer's
// balance transactions; the selected lines become one dispatch note, in what the stock allows.
class TfrmSiparisBirlestirme : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSiparisBirlestirme(OrderMergeContext context, QWidget* parent = nullptr);

    // After a transfer: the customer's open lines already listed.
    void preset(const QString& cariKodu);
    // From a shipment request: the customer's shipment requests listed.
    void presetBalance(const QString& cariKodu);

    void edtSiparisNoExit();
    void edtCariKoduExit();
    void btnStoklariGetirClick();
    void btnIrsaliyeOlusturClick();

    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& lines() const { return *m_model; }
    QLabel* amountLabel() const { return m_lblTutar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilter();
    QWidget* buildFooter();
    QSqlDatabase programDb() const { return m_context.db(); }
    // The ERP connection, or nothing after telling the user it could not be opened.
    std::optional<QSqlDatabase> erpDb();
    void closeList();
    void showRows(core::db::ResultSet rows, const QSqlDatabase& source);
    QList<MergeLine> selectedLines() const;
    void selectionChanged();
    void clearForNext();

    OrderMergeContext m_context;
    bool m_listOpen = false;
    std::optional<MergeCustomer> m_customer;
    std::optional<std::array<QString, 14>> m_ekAciklama;
    bool m_bakiyeListed = false;

    QLineEdit* m_edtSiparisNo = nullptr;
    QLineEdit* m_edtCariKodu = nullptr;
    QComboBox* m_cmbSube = nullptr;
    QCheckBox* m_chkBakiye = nullptr;
    QTableView* m_grid = nullptr;
    core::db::ResultModel* m_model = nullptr;
    QLineEdit* m_edtIrsaliyeNo = nullptr;
    QDateEdit* m_dtpTarih = nullptr;
    QCheckBox* m_chkBasim = nullptr;
    QLineEdit* m_edtSeri = nullptr;
    QLabel* m_lblTutar = nullptr;
};

} // namespace netsis::ui
