#pragma once

#include "finance/collections.h"
#include "login/pageservices.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

struct CollectionFormContext : login::PageServices {
    // "Yaşlandirma": the aging report of the customer; unset: the button is disabled.
    std::function<void(const QString& cariKod)> showAging;
};

// The visit and collection form ("Ziyaret / Tahsilat Formu") of one customer and day: the visit's
// times and notes, the collections entered during it and the day's list. What is entered is written
// in one go when the form closes.
class TfrmTahsilat : public QDialog {
    Q_OBJECT
public:
    TfrmTahsilat(CollectionFormContext context, const QString& fCariKod, const QString& fCariIsim,
                 const QDate& fdate, QWidget* parent = nullptr);
    ~TfrmTahsilat() override;

    VisitCollections& store() { return m_store; }

    // The save button: the entry row becomes a collection of the list.
    void btnKaydetClick();
    // "Kayıt Sil" on the current row of the list.
    void mnKayitSilClick();
    // The close question and the write of the visit and the collections; false keeps the form open.
    bool closeQuery();

    void done(int result) override;

private:
    void methodChanged();
    void resetEntry();
    void showList();

    CollectionFormContext m_context;
    VisitCollections m_store;
    QComboBox* m_method = nullptr;
    QDateEdit* m_vade = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_note = nullptr;
    QDateTimeEdit* m_giris = nullptr;
    QDateTimeEdit* m_cikis = nullptr;
    QPlainTextEdit* m_notlar = nullptr;
    QTableView* m_grid = nullptr;
    core::db::ResultModel* m_model = nullptr;
    QLabel* m_average = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_count = nullptr;
    bool m_closing = false;
};

} // namespace finance::ui
