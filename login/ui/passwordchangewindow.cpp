/*
 * Implements the password-change dialog: three masked fields, and an OK button that runs
 * PasswordChange::apply, shows its message, moves focus to the field it names, and accepts only on
 * success. While m_zorunlu is true, each way out other than acceptance is refused with a warning:
 * İptal and Escape through done(), the title-bar close through closeEvent(). m_user is held by
 * reference, so the user object must outlive the dialog.
 */
#include "passwordchangewindow.h"

#include "login/passwordchange.h"

#include "core/prompts.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace login::ui {

TfrmUserPasswordChange::TfrmUserPasswordChange(QSqlDatabase db, const TProgramUser& user, bool zorunlu,
                                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(std::move(db))
    , m_user(user)
    , m_zorunlu(zorunlu) {
    setObjectName(QStringLiteral("frmUserPasswordChange"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    setMinimumSize(340, 142);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edtOldPassword = new QLineEdit(this);
    m_edtOldPassword->setObjectName(QStringLiteral("edtOldPassword"));
    m_edtNewPassword = new QLineEdit(this);
    m_edtNewPassword->setObjectName(QStringLiteral("edtNewPassword"));
    m_edtConfirmPassword = new QLineEdit(this);
    m_edtConfirmPassword->setObjectName(QStringLiteral("edtConfirmPassword"));
    for (QLineEdit* edit : {m_edtOldPassword, m_edtNewPassword, m_edtConfirmPassword})
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Eski Şifre"), m_edtOldPassword);
    form->addRow(QStringLiteral("Yeni Şifre"), m_edtNewPassword);
    form->addRow(QStringLiteral("Şifre Tekrarı"), m_edtConfirmPassword);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    connect(ok, &QPushButton::clicked, this, &TfrmUserPasswordChange::btnTamamClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
}

void TfrmUserPasswordChange::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Takes the palette of the parent's top-level window so the dialog matches it. Without a
    // parent, the default palette stays.
    if (parentWidget())
        setPalette(parentWidget()->window()->palette());
    m_edtOldPassword->setFocus();
}

void TfrmUserPasswordChange::btnTamamClick() {
    // A new PasswordChange is built on each click, so nothing is carried over between attempts.
    const PasswordChange::Outcome outcome =
        PasswordChange(m_db, m_user)
            .apply(m_edtOldPassword->text(), m_edtNewPassword->text(), m_edtConfirmPassword->text());
    // The message is shown whether or not the change worked, and focus then moves to the field to
    // correct.
    core::ShowMessageDialog(outcome.message, outcome.kind);
    switch (outcome.focus) {
    case PasswordChange::Field::Old:
        m_edtOldPassword->setFocus();
        break;
    case PasswordChange::Field::New:
        m_edtNewPassword->setFocus();
        break;
    case PasswordChange::Field::Confirm:
        m_edtConfirmPassword->setFocus();
        break;
    case PasswordChange::Field::None:
        break;
    }
    if (outcome.changed) {
        // Cleared before accept() so that zorunlu() reports false afterwards and a later close is
        // no longer refused.
        m_zorunlu = false;
        accept();
    }
}

// Warns and returns true only while the change is mandatory. Callers then stop the window from
// closing.
bool TfrmUserPasswordChange::refuseWhileMandatory() {
    if (!m_zorunlu)
        return false;
    core::ShowMessageDialog(QStringLiteral("İlk şifreyi kesinlikle değiştirmeniz gerekiyor..."),
                            core::MessageAttention);
    return true;
}

void TfrmUserPasswordChange::done(int result) {
    // An accepted result always passes. reject() from İptal or Escape reaches here as a
    // non-accepted result and is stopped while the change is mandatory.
    if (result != QDialog::Accepted && refuseWhileMandatory())
        return;
    QDialog::done(result);
}

void TfrmUserPasswordChange::closeEvent(QCloseEvent* event) {
    // The title-bar close arrives here as well, so it gets its own check. Ignoring the event keeps
    // the window open, and close() then returns false.
    if (refuseWhileMandatory())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace login::ui
