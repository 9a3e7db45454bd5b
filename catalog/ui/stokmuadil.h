#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace catalog {
class EquivalenceListModel;
}

namespace catalog::ui {

// "Muadil Stok Tanımlama": staff find items by text, brand or group number and join the selected
// ones into a new equivalence group or take them out of theirs.
class TfrmStokMuadil : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStokMuadil(QSqlDatabase db, QWidget* parent = nullptr);
    ~TfrmStokMuadil() override;

    // The brand list and the first search; runs on the first show.
    void FormShow();
    void btnBulClick();
    // The context menu's entries; each asks first and searches again afterwards.
    void SecilenleriMuadilYap();
    void SecilenleriMuadildenCikar();

    QTableView* grid() const { return m_grid; }
    // The stock codes of the selected rows, in the grid's order.
    QStringList selectedCodes() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSqlDatabase m_db;
    catalog::EquivalenceListModel* m_model;
    QLineEdit* m_hizliArama;
    QComboBox* m_marka;
    QLineEdit* m_muadilId;
    QTableView* m_grid;
    QLabel* m_footer;
    QMenu* m_menu;
    bool m_shown = false;
};

} // namespace catalog::ui
