#pragma once

#include "finance/analyses.h"
#include "login/pageservices.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace core::db {
class TurkishSortFilterProxy;
}

namespace finance::ui {

class AnalysisChart;
class DetailRows;

// What the analysis and stock activity lists read of the program and the hooks wired into them.
struct AnalysisContext : login::PageServices {
    // The invoice detail of a bonus row (number, customer, date, customer name); unset: nothing opens.
    std::function<void(const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                       const QString& customerName)>
        openInvoice;
    // SiparisEkle: puts an item into the basket through the add-to-basket dialog, with its source.
    std::function<void(const QString& stokKodu, const QString& source)> addToBasket;
    // The equivalents order window of an equivalence group.
    std::function<void(const QString& muadilKod)> openEquivalents;
    // The salesman codes of the customer cards, for the lists of any salesman.
    std::function<QStringList()> salesmen;
};

// One list of the stock, salesman, finance or sales-support page: its criteria and "Getir", the grid
// with a filter line and its totals, a second level under the rows where the list has one, a bar chart
// beside brand and order lists, "Excel'e Aktar" on each grid, and the rows' double-click.
class AnalysisListPage : public QWidget {
    Q_OBJECT
public:
    AnalysisListPage(AnalysisContext context, AnalysisList list, QWidget* parent = nullptr);

    // Reads the list with the criteria in the boxes. A range that cannot be read is told and nothing
    // runs; without a login, a salesman or (for a salesman) a salesman code nothing runs either.
    // Returns whether the list was read.
    bool btnGetirClick();
    // Fills the salesman box from the customer cards (after the login).
    void loadSalesmen();
    // The double-click on a cell of the grid (a row of the view, a column of the model).
    void activateCell(int viewRow, int column);
    // Enter on the grid: the current row's item into the basket (the lists that take it).
    bool enterOnGrid();

    AnalysisList list() const { return m_list; }
    QTableView* grid() const { return m_grid; }
    QTableView* detailGrid() const { return m_detailGrid; }
    const core::db::ResultModel& model() const { return *m_model; }
    const core::db::ResultModel* detailModel() const { return m_detailModel; }
    AnalysisChart* chart() const { return m_chart; }
    QLabel* totals() const { return m_totals; }
    QLineEdit* filter() const { return m_filterEdit; }
    QComboBox* startMonth() const { return m_startMonth; }
    QComboBox* endMonth() const { return m_endMonth; }
    QComboBox* salesman() const { return m_salesman; }
    QDateEdit* firstDate() const { return m_firstDate; }
    QDateEdit* lastDate() const { return m_lastDate; }
    QSpinBox* days() const { return m_days; }
    // Shows or hides the grid's export (rights decided by the program).
    void setExportVisible(bool visible);
    // Shows or hides a column of the grid by its result column (the arrivals' balance for salesmen).
    void setColumnVisible(const QString& field, bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCriteria(QHBoxLayout* bar);
    void buildGrids(QVBoxLayout* layout);
    std::optional<ListCriteria> criteria();
    void showTotals();
    void showDetailOfCurrent();
    QString field(int viewRow, const QString& name) const;

    AnalysisContext m_context;
    AnalysisList m_list;
    core::db::ResultModel* m_model = nullptr;
    core::db::TurkishSortFilterProxy* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
    core::db::ResultModel* m_detailModel = nullptr;
    DetailRows* m_detailRows = nullptr;
    QTableView* m_detailGrid = nullptr;
    AnalysisChart* m_chart = nullptr;
    QLabel* m_totals = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QComboBox* m_startMonth = nullptr;
    QComboBox* m_endMonth = nullptr;
    QComboBox* m_salesman = nullptr;
    QDateEdit* m_firstDate = nullptr;
    QDateEdit* m_lastDate = nullptr;
    QSpinBox* m_days = nullptr;
    QList<QAction*> m_exports;
};

} // namespace finance::ui
