#pragma once

#include "login/programuser.h"
#include "orders/quickordermodel.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace orders::ui {

// What the quick order window needs of the program around it.
struct QuickOrderContext {
    std::function<QSqlDatabase()> db;
    const login::TProgramUser* user = nullptr; // the current customer's basket is filled
    // After lines went into the basket: the basket page reads it again.
    std::function<void()> basketChanged;
};

// "Hızlı Sipariş": a pasted or imported list of part numbers into the current customer's basket. The
// list is read and matched as a whole ("Kontrol Et"), every line stays in the grid with its state and
// reason, lines with several items wait for the user's choice, "Sepete Ekle" writes the ready lines in
// one go and the lines not taken can be exported.
class TfrmHizliSiparis : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHizliSiparis(QuickOrderContext context, QWidget* parent = nullptr);

    // "Kontrol Et": reads the list and matches it; a list that is empty or too long changes nothing.
    void btnKontrolClick();
    // "Dosyadan Al": a file into the list, then checked.
    void btnDosyadanAlClick();
    void loadFile(const QString& path);
    // "Sepete Ekle": the ready lines into the basket, all or none.
    void btnSepeteEkleClick();
    // "Alınmayanları Aktar": the lines not taken into a workbook.
    void btnDisaAktarClick();

    QPlainTextEdit* listEdit() const { return m_liste; }
    QTableView* grid() const { return m_grid; }
    QuickOrderModel& model() { return *m_model; }

private:
    void refreshButtons();

    QuickOrderContext m_context;
    QuickOrderModel* m_model;
    QPlainTextEdit* m_liste = nullptr;
    QTableView* m_grid = nullptr;
    QCheckBox* m_koli = nullptr;
    QLabel* m_ozet = nullptr;
    QPushButton* m_sepeteEkle = nullptr;
    QPushButton* m_disaAktar = nullptr;
};

} // namespace orders::ui
