/*
 * Shows the current program user's customer name, address, province and district, and telephone in
 * four large read-only text boxes. The boxes are built once in the constructor, and their text is
 * written again each time the window is shown, so a kept window always shows the user's current
 * values. The panel holding them is disabled with its colours kept, so the text stays readable but
 * cannot be edited or focused.
 */
#include "musteribilgi.h"

#include "login/programuser.h"
#include "readonlypanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace finance::ui {

// The user is held by reference and must outlive the dialog; it is read again on each showing.
TfrmMusteriBilgi::TfrmMusteriBilgi(const login::TProgramUser& user, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_user(user) {
    setObjectName(QStringLiteral("frmMusteriBilgi"));
    setWindowTitle(QStringLiteral("Müşteri Bilgileri"));
    setModal(true);
    resize(769, 361);

    auto* layout = new QVBoxLayout(this);
    // The boxes sit on a disabled panel: they can be read, neither edited nor focused.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlMusteriBilgi"));
    auto* form = new QFormLayout(panel);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto add = [&](const QString& caption, QTextEdit* box) {
        auto* label = new QLabel(caption, panel);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        form->addRow(label, box);
    };
    // memo builds the box and the assignment keeps it, so FormShow can fill it later.
    add(QStringLiteral("Müşteri Ünvanı"), m_unvan = memo("memUnvan", 80));
    add(QStringLiteral("Müşteri Adresi"), m_adres = memo("memAdres", 160));
    add(QStringLiteral("İl / İlçe"), m_ilIlce = memo("memILILCE", 60));
    add(QStringLiteral("Telefon"), m_tel = memo("memTel", 60));
    // Called after all four boxes are on the panel, so they are disabled along with it.
    disableKeepingText(panel);
    layout->addWidget(panel, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    connect(ok, &QPushButton::clicked, this, &QDialog::reject); // the window's cancel button
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

QTextEdit* TfrmMusteriBilgi::memo(const char* name, int height) {
    auto* box = new QTextEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFixedHeight(height);
    QFont font = box->font();
    font.setPointSizeF(font.pointSizeF() * 1.3); // read out over the telephone
    box->setFont(font);
    return box;
}

void TfrmMusteriBilgi::showEvent(QShowEvent* event) {
    // FormShow runs after the base handling, on every showing, not only the first.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmMusteriBilgi::FormShow() {
    // Each box is refilled as one paragraph; selecting all lets the centring reach the whole text,
    // and moving to the start then drops the selection and scrolls back to the top.
    const auto line = [](QTextEdit* box, const QString& text) {
        box->clear();
        box->append(text);
        box->selectAll();
        box->setAlignment(Qt::AlignCenter);
        box->moveCursor(QTextCursor::Start);
    };
    line(m_unvan, m_user.Cariisim);
    line(m_adres, m_user.CariAdres);
    // Province and district are joined with " / "; with both empty the box still shows the
    // separator.
    line(m_ilIlce, m_user.CariIl + QStringLiteral(" / ") + m_user.CariIlce);
    line(m_tel, m_user.CariTel);
}

} // namespace finance::ui
