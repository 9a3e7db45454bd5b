/*
 * Asks for the password of a fixed user code and terminal and closes with OK only when the server
 * check says it is right. The database handle, user code and terminal come from the caller; the
 * password box is the only entry. A wrong password shows a message and the dialog stays open; a
 * missing account leaves it open with no message.
 */
#include "netsissifre.h"

#include "core/prompts.h"
#include "finance/accountpassword.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance::ui {

// The user code box is read-only: the dialog only checks the password of the user it was given.
TfrmNetsisSifre::TfrmNetsisSifre(QSqlDatabase db, const QString& userCode, int terminal, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_db(std::move(db))
    , m_terminal(terminal) {
    setObjectName(QStringLiteral("frmNetsisSifre"));
    setWindowTitle(QStringLiteral("Şifrenizi giriniz.."));
    setModal(true);
    if (parent) // the main window's form colour
        setPalette(parent->window()->palette());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_user = new QLineEdit(userCode, this);
    m_user->setObjectName(QStringLiteral("edtKullaniciAdi"));
    m_user->setReadOnly(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_user);
    form->addRow(QStringLiteral("Şifre"), m_password);
    layout->addLayout(form);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    // As the default button, Enter in the password box runs the check.
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &TfrmNetsisSifre::btnTamamClick);
    m_password->setFocus();
    setFixedWidth(300);
}

void TfrmNetsisSifre::btnTamamClick() {
    // Each check reads the user code box and the password as they are now; the password box is not
    // cleared after a failed try.
    switch (checkAccountPassword(m_db, m_user->text(), m_terminal, m_password->text())) {
    case AccountPasswordCheck::NoAccount:
        // With no account there is no way out through this button; the window can still be closed
        // otherwise.
        return; // stays open without a word
    case AccountPasswordCheck::Wrong:
        core::ShowMessageDialog(QStringLiteral("Gridiğiniz bilgiler yanlış tekrar deneyiniz.."),
                                core::MessageAttention);
        return;
    case AccountPasswordCheck::Right:
        accept();
        return;
    }
}

} // namespace finance::ui
