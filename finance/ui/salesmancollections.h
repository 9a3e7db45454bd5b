#pragma once

#include "login/pageservices.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QHBoxLayout;
class QTableView;

namespace core::db {
class ResultModel;
struct GridColumn;
} // namespace core::db

namespace finance::ui {

// A grid over a result with a date range or month range and "Getir", and a total line under it.
class SalesmanListTab : public QWidget {
    Q_OBJECT
public:
    core::db::ResultModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    // "Getir".
    virtual void btnGetirClick() = 0;

protected:
    SalesmanListTab(login::PageServices services, const QString& name, QWidget* parent);
    // The grid with its columns; the range boxes go into the button row before "Getir".
    void build(const QList<QWidget*>& rangeBoxes, const QList<core::db::GridColumn>& columns);
    // The total line: the sum of the column with the format, and the row count when countCaption is set.
    void showTotal(const QString& field, const QString& countCaption = {});

    login::PageServices m_services;
    core::db::ResultModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

// "Tahsilat Listesi": the visit days with their collections; "Tahsilat Kaydet" and the double-click
// open the collection form.
class TabTahsilatListesi : public SalesmanListTab {
    Q_OBJECT
public:
    // Opens the collection form for a customer, its name and a day.
    using OpenForm = std::function<void(const QString& cariKod, const QString& cariIsim, const QDate& day)>;
    TabTahsilatListesi(login::PageServices services, OpenForm openForm, QWidget* parent = nullptr);
    void btnGetirClick() override;
    void btnTahsilatKayitClick();
    void grdUListesiViewDblClick();

private:
    OpenForm m_openForm;
    QDateEdit* m_bas = nullptr;
    QDateEdit* m_bit = nullptr;
};

// "Tahsilat ve İade Analizi": returns and collections as a share of sales over a range of months.
class TabTahsilatAnalizi : public SalesmanListTab {
    Q_OBJECT
public:
    explicit TabTahsilatAnalizi(login::PageServices services, QWidget* parent = nullptr);
    void btnGetirClick() override;

private:
    QComboBox* m_bas = nullptr;
    QComboBox* m_bit = nullptr;
};

// "Sanal POS Raporu": the card payments of the salesman's customers.
class TabSanalPosRaporu : public SalesmanListTab {
    Q_OBJECT
public:
    explicit TabSanalPosRaporu(login::PageServices services, QWidget* parent = nullptr);
    void btnGetirClick() override;

private:
    QDateEdit* m_bas = nullptr;
    QDateEdit* m_bit = nullptr;
};

} // namespace finance::ui
