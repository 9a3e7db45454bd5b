/*
 * Builds the record-maintenance window: a fixed grey column of four action buttons beside the
 * pnlBase area, maximized and deleted on close. The buttons act on a RecordEditor given through
 * setRecordEditor and are enabled from its state, which is read again on each stateChanged signal.
 * Each click calls the matching editor method between the descendant's virtual before and after
 * steps, and a failed insert, delete or post is reported with a warning. While shown, an event
 * filter on the children turns a plain Enter into a move to the next field.
 */
#include "baseform.h"

#include "core/prompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::ui {
namespace {

// Builds one column button: a 32-pixel icon above its caption, flat until hovered, with white bold
// text that turns grey when disabled.
QToolButton* columnButton(const QString& name, const QString& caption, const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(104, 64);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"
                                         "QToolButton:disabled { color: rgb(170,170,170); }"));
    return button;
}

} // namespace

TBaseForm::TBaseForm(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("BaseForm"));
    // The window frees itself when closed, so pointers to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pnlTuslar"));
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, QColor(115, 115, 115));
    column->setPalette(palette);
    column->setFixedWidth(120);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(8, 10, 8, 10);
    columnLayout->setSpacing(6);
    auto* heading = new QLabel(QStringLiteral("İşlemler"), column);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 14px; padding-bottom: 6px;"
                       "border-bottom: 1px solid rgb(160,160,160);"));
    columnLayout->addWidget(heading);
    m_btnEkle = columnButton(QStringLiteral("btnEkle"), QStringLiteral("Kayıt Ekle"),
                             QStringLiteral(":/core/icons/ekle.svg"), column);
    m_btnSIL = columnButton(QStringLiteral("btnSIL"), QStringLiteral("Kayıt Sil"),
                            QStringLiteral(":/core/icons/sil.svg"), column);
    m_btnKAYDET = columnButton(QStringLiteral("btnKAYDET"), QStringLiteral("Kaydet"),
                               QStringLiteral(":/core/icons/kaydet.svg"), column);
    m_btnVAZGEC = columnButton(QStringLiteral("btnVAZGEC"), QStringLiteral("Vazgeç"),
                               QStringLiteral(":/core/icons/vazgec.svg"), column);
    for (QToolButton* button : {m_btnEkle, m_btnSIL, m_btnKAYDET, m_btnVAZGEC})
        columnLayout->addWidget(button);
    columnLayout->addStretch();
    connect(m_btnEkle, &QToolButton::clicked, this, &TBaseForm::btnEkleClick);
    connect(m_btnSIL, &QToolButton::clicked, this, &TBaseForm::btnSILClick);
    connect(m_btnKAYDET, &QToolButton::clicked, this, &TBaseForm::btnKAYDETClick);
    connect(m_btnVAZGEC, &QToolButton::clicked, this, &TBaseForm::btnVAZGECClick);
    root->addWidget(column);

    m_pnlBase = new QWidget(this);
    m_pnlBase->setObjectName(QStringLiteral("pnlBase"));
    auto* baseLayout = new QVBoxLayout(m_pnlBase);
    baseLayout->setContentsMargins(6, 6, 6, 6);
    root->addWidget(m_pnlBase, 1);

    setWindowState(Qt::WindowMaximized);
    // No editor is set yet, so this disables all four buttons.
    updateButtons();
}

void TBaseForm::setRecordEditor(core::RecordEditor* editor) {
    // Drops the old editor's connections so its stateChanged no longer updates this form.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor)
        connect(m_editor, &core::RecordEditor::stateChanged, this, &TBaseForm::updateButtons);
    updateButtons();
}

void TBaseForm::updateButtons() {
    using State = core::RecordEditor::State;
    // With no editor the state counts as Inactive. Kaydet and Vazgeç are enabled only in Edit or
    // Insert, Ekle and Sil only in Browse, and every button is disabled in any other state.
    const State state = m_editor ? m_editor->state() : State::Inactive;
    const bool editing = state == State::Edit || state == State::Insert;
    const bool browsing = state == State::Browse;
    m_btnKAYDET->setEnabled(editing);
    m_btnVAZGEC->setEnabled(editing);
    m_btnEkle->setEnabled(browsing);
    m_btnSIL->setEnabled(browsing);
}

// It is only called after a failed editor call, so m_editor is set here.
void TBaseForm::reportFailure() {
    ShowMessageDialog(QStringLiteral("İşlem yapılamadı: %1").arg(m_editor->lastError()), MessageWarning);
}

void TBaseForm::btnEkleClick() {
    if (m_editor && !m_editor->insertRecord())
        reportFailure();
}

void TBaseForm::btnSILClick() {
    // Deletes only when the editor's current row lies in 0..recordCount-1. beforeDelete runs only
    // then, and a false result stops without a message.
    if (!m_editor || m_editor->currentRow() < 0 || m_editor->currentRow() >= m_editor->recordCount() ||
        !beforeDelete())
        return;
    // afterDelete runs only after a successful delete; otherwise the editor's lastError is shown.
    if (m_editor->deleteCurrent())
        afterDelete();
    else
        reportFailure();
}

void TBaseForm::btnKAYDETClick() {
    if (!m_editor || !beforePost())
        return;
    if (m_editor->post())
        afterPost();
    else
        reportFailure();
}

void TBaseForm::btnVAZGECClick() {
    // A failed cancel shows no message and skips afterCancel.
    if (m_editor && m_editor->cancel())
        afterCancel();
}

void TBaseForm::showEvent(QShowEvent* event) {
    // Filters every child that exists when the form is shown; children created later get the
    // filter only at the next show.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    QWidget::showEvent(event);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves on to the next field, as data-entry users expect; buttons keep their own Enter.
    if (event->type() == QEvent::KeyPress && !qobject_cast<QToolButton*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace core::ui
