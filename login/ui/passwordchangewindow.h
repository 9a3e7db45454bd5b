#pragma once

#include "login/programuser.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;

namespace login::ui {

// "Şifre Değiştirme". While the change is mandatory (after a login with the initial password) the
// window cannot be closed without a successful change.
class TfrmUserPasswordChange : public QDialog {
    Q_OBJECT
public:
    TfrmUserPasswordChange(QSqlDatabase db, const TProgramUser& user, bool zorunlu,
                           QWidget* parent = nullptr);

    bool zorunlu() const { return m_zorunlu; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnTamamClick();
    bool refuseWhileMandatory();

    QSqlDatabase m_db;
    const TProgramUser& m_user;
    bool m_zorunlu;
    QLineEdit* m_edtOldPassword;
    QLineEdit* m_edtNewPassword;
    QLineEdit* m_edtConfirmPassword;
};

} // namespace login::ui
