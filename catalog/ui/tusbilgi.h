#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace catalog::ui {

// "Tuş Bilgisi": the program's keyboard shortcuts in two read-only lists. The right one (the customer
// and basket lookups) is shown to salesmen only; the window is 541 pixels wide for them, 235 otherwise.
class TfrmTusBilgi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTusBilgi(bool salesman, QWidget* parent = nullptr);

    QTreeWidget* leftList() const { return m_left; }
    QTreeWidget* rightList() const { return m_right; }

private:
    QGroupBox* m_group;
    QTreeWidget* m_left;
    QTreeWidget* m_right;
    QPushButton* m_btnTamam;
};

} // namespace catalog::ui
