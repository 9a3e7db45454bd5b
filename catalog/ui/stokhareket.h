#pragma once

#include "catalog/stockmovements.h"
#include "login/programuser.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace catalog::ui {

struct StockMovementContext {
    QSqlDatabase db;
    const login::TProgramUser* user = nullptr;
};

// What both movement windows share: the item's code and its previous code (the one in use is
// shadowed), the year box, the read-only grid over the list and, for salesmen, the movement detail.
class StockMovementWindow : public QDialog {
    Q_OBJECT
public:
    ~StockMovementWindow() override;

    // Fills the year box and the previous code, chooses the newest year and runs the list; runs on the
    // first show.
    virtual void FormShow();
    // Runs the list again for the chosen year and the code in use. A database error is raised to the
    // caller; the list keeps its rows.
    virtual void qryHareketOpen() = 0;
    // "Önceki kodu ile sorgula": switches between the current and the previous code and runs the list;
    // does nothing when the item has no previous code.
    void btnOncekiKodClick();
    // A double-click on the list: the detail window of the current row, for salesmen only. Returns
    // whether it was opened.
    bool grdHareketDblClick();
    // Called with the detail window before it runs (tests close it from there).
    void setDialogHook(std::function<void(QDialog&)> hook) { m_dialogHook = std::move(hook); }

    QComboBox* years() const { return m_yil; }
    QTableView* grid() const { return m_grid; }
    catalog::StockMovementList& list() const { return *m_list; }
    const catalog::MovementSubject& subject() const { return m_subject; }
    // The chosen year's value; empty before the box is filled.
    QString yearTable() const;

protected:
    StockMovementWindow(StockMovementContext context, catalog::StockMovementList::Kind kind,
                        const QString& stokKodu, QString stokAdi, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The customer's salesman code: the lists send it as NULL when empty.
    QString salesmanCode() const { return m_context.user->CariPlasiyerKodu; }
    // The row of the code fields, the previous-code button and the year box.
    QWidget* buildCodeRow();
    QPushButton* buildCloseButton();

    StockMovementContext m_context;
    QString m_stokAdi;
    catalog::StockMovementList* m_list;
    QTableView* m_grid;

private:
    void showCodeInUse();

    catalog::MovementSubject m_subject;
    QLineEdit* m_stokKodu;
    QLineEdit* m_oncekiKod;
    QComboBox* m_yil;
    std::function<void(QDialog&)> m_dialogHook;
    bool m_shown = false;
};

// "Cari Bazda Stok Hareket": the item's movements for the current customer or one of its linked
// accounts.
class TfrmStokHareket : public StockMovementWindow {
    Q_OBJECT
public:
    TfrmStokHareket(StockMovementContext context, const QString& stokKodu, const QString& stokAdi,
                    QWidget* parent = nullptr);

    void FormShow() override;
    void qryHareketOpen() override;
    QComboBox* accounts() const { return m_cari; }

private:
    QComboBox* m_cari;
    QLabel* m_cariIsim;
};

// "Stok Hareket": every movement of the item with the running balance, entries and issues in their
// colours, and the sums of the quantities below.
class TfrmTumStokHareket : public StockMovementWindow {
    Q_OBJECT
public:
    TfrmTumStokHareket(StockMovementContext context, const QString& stokKodu, const QString& stokAdi,
                       QWidget* parent = nullptr);

    void qryHareketOpen() override;
    QString footerText() const;

private:
    QLabel* m_footer;
};

// "Stok Hareket Detay": the prices, discounts and documents of one movement, read-only.
class TFrmStokHareketDetay : public QDialog {
    Q_OBJECT
public:
    TFrmStokHareketDetay(const catalog::StockMovementList& list, int row, QWidget* parent = nullptr);
    // The shown text of a field, by its result column name.
    QString fieldText(const QString& field) const;
};

} // namespace catalog::ui
