#pragma once

#include "login/pageservices.h"
#include "netsis/orderclosing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace netsis::ui {

// What the closing dialogs need of the program around them.
struct OrderClosingContext : login::PageServices {
    // The ERP kernel; unset: no line can be closed from this server and "Siparişleri Kapat" says so.
    OrderTransfer::KernelFactory kernel;
    // The settings at the time of the closing (read after login).
    std::function<TransferSettings()> settings;
};

// "Sipariş Kapatma": open ERP order lines of an order, of a customer (with its cancel requests when
// ticked) or, in the brand dialog, of a brand, closed in the ERP.
class TfrmSiparisKapatma : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSiparisKapatma(OrderClosingContext context, QWidget* parent = nullptr);

    // From a cancel request: the customer's cancel requests listed.
    void presetCancelRequests(const QString& cariKodu);

    void btnStoklariGetirClick();
    // Checks, asks and closes; returns the outcome when it closed.
    std::optional<ClosingOutcome> btnSiparisleriKapatClick();

    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& lines() const { return *m_model; }
    QComboBox* branches() const { return m_cmbSube; }

protected:
    TfrmSiparisKapatma(OrderClosingContext context, bool byBrand, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilter();
    void closeList();
    void checkBox(QLineEdit* edit);
    QLineEdit* keyBox() const;
    void reset();

    OrderClosingContext m_context;
    bool m_byBrand;
    bool m_listOpen = false;
    QLineEdit* m_edtBelgeNo = nullptr;
    QLineEdit* m_edtCariKodu = nullptr;
    QLineEdit* m_edtMarka = nullptr;
    QCheckBox* m_chkSiparisBakiyeIslem = nullptr;
    QComboBox* m_cmbSube = nullptr;
    QTableView* m_grid = nullptr;
    core::db::ResultModel* m_model = nullptr;
};

// "Sipariş Kapatma" by brand.
class TfrmMarkaSiparisKapatma : public TfrmSiparisKapatma {
    Q_OBJECT
public:
    explicit TfrmMarkaSiparisKapatma(OrderClosingContext context, QWidget* parent = nullptr);
    QLineEdit* brand() const;
};

} // namespace netsis::ui
