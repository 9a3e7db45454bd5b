#pragma once

#include <QDialog>

class QTextEdit;

namespace login {
class TProgramUser;
}

namespace finance::ui {

// "Müşteri Bilgileri": the current customer's name, address, province / district and telephone as the
// customer selection loaded them, for a salesman to read out without leaving his screen. Read-only;
// "Tamam" and Escape close it.
class TfrmMusteriBilgi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMusteriBilgi(const login::TProgramUser& user, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit* memo(const char* name, int height);
    void FormShow();

    const login::TProgramUser& m_user;
    QTextEdit* m_unvan = nullptr;
    QTextEdit* m_adres = nullptr;
    QTextEdit* m_ilIlce = nullptr;
    QTextEdit* m_tel = nullptr;
};

} // namespace finance::ui
