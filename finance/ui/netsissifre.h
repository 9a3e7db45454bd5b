#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;

namespace finance::ui {

// The account password of the movement list ("Şifrenizi giriniz.."): the user code and the password
// of this terminal; "Tamam" closes with OK only for the right password, checked on the server.
class TfrmNetsisSifre : public QDialog {
    Q_OBJECT
public:
    TfrmNetsisSifre(QSqlDatabase db, const QString& userCode, int terminal, QWidget* parent = nullptr);

private:
    void btnTamamClick();

    QSqlDatabase m_db;
    int m_terminal;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace finance::ui
