/*
 * Shows a small tool window where the customer types one paragraph and sends it. The event filter
 * keeps the text on one line, and Gönder hands it to storeRequestMessage together with the
 * customer and writer codes given at construction.
 */
#include "isteksikayet.h"

#include "core/prompts.h"
#include "errors/requestmessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace errors::ui {

// Qt::Tool makes it a tool window. The database handle and the codes are kept for the single store
// call made on Gönder.
TfrmIstekSikayet::TfrmIstekSikayet(QSqlDatabase db, QString cariKod, QString kayitId, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_db(std::move(db))
    , m_cariKod(std::move(cariKod))
    , m_kayitId(std::move(kayitId)) {
    setObjectName(QStringLiteral("frmIstekSikayet"));
    setWindowTitle(QStringLiteral("İstek Öneri Bildirimi"));
    resize(436, 353);

    auto* layout = new QVBoxLayout(this);
    auto* header =
        new QLabel(QStringLiteral("İstek ve önerinizi bu ekranla bize ulaştırabilirsiniz..."), this);
    header->setObjectName(QStringLiteral("lblBaslik"));
    header->setWordWrap(true);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    layout->addWidget(header);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memMesaj"));
    // The filter is installed on the text box itself, so its key presses reach eventFilter before
    // the editor handles them.
    m_memo->installEventFilter(this);
    layout->addWidget(m_memo, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* send = new QPushButton(QStringLiteral("Gönder"), this);
    send->setObjectName(QStringLiteral("btnGonder"));
    send->setAutoDefault(false);
    connect(send, &QPushButton::clicked, this, &TfrmIstekSikayet::btnGonderClick);
    buttons->addWidget(send);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

bool TfrmIstekSikayet::eventFilter(QObject* watched, QEvent* event) {
    // The message is one paragraph: Enter is swallowed.
    if (watched == m_memo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter are consumed; returning true stops the
        // editor from inserting a line break.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmIstekSikayet::btnGonderClick() {
    // Any false result from storing shows the empty-message warning and leaves the form open with
    // its text intact.
    if (!storeRequestMessage(m_db, m_cariKod, m_kayitId, m_memo->toPlainText())) {
        core::ShowMessageDialog(QStringLiteral("Mesaj Boş geçilemez"), core::MessageAttention);
        return;
    }
    accept();
}

void IstekSikayetGoster(QWidget* parent, QSqlDatabase db, const QString& cariKod, const QString& kayitId) {
    // The form lives on the stack and exec blocks until it closes; its result is not used.
    TfrmIstekSikayet form(std::move(db), cariKod, kayitId, parent);
    form.exec();
}

} // namespace errors::ui
