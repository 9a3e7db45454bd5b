#pragma once

#include "finance/duedatecalculator.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace finance::ui {

// "Vade Tarihi Hesaplama": amounts with their due dates go into a list that shows, row by row, the
// running total and the amount-weighted average due date from the base date. Leaving the amount box
// adds the row; a date or amount that cannot be read is refused with a message and adds nothing.
class TFrmVade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVade(QWidget* parent = nullptr, QDate today = QDate::currentDate());

    const DueDateCalculator& calculator() const { return m_calculator; }

    // Leaving the amount box.
    void edtTutarExit();
    void btnBazTarihDegistirClick();
    // Leaving the base date box: a new base date for every row; after "Baz Tarih Değiştir" the box
    // closes again.
    void edtBazTarihiExit();
    void btnTemizleClick();
    void mnSatirSilClick();

private:
    QLineEdit* entry(const char* name);
    QLineEdit* result(const char* name);
    void showRows();
    void resetEntries();

    DueDateCalculator m_calculator;
    QDate m_today;
    QLineEdit* m_base = nullptr;
    QLineEdit* m_due = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_days = nullptr;
    QLineEdit* m_average = nullptr;
    QLineEdit* m_total = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    bool m_changingBase = false; // "Baz Tarih Değiştir" opened the base date box
    bool m_busy = false;         // a message box takes the focus: the box it left is not left again
};

} // namespace finance::ui
