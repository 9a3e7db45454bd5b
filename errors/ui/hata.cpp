/*
 * Builds and runs the error window. The constructor lays out read-only fields, a description box
 * and four buttons, and FormShow copies the public f-fields into them. Every report action
 * rebuilds its text from the widgets through buildReport, so the mail and the file match the
 * screen. Sending runs the mail on a worker thread while a local event loop keeps the window
 * painted; setBusy disables the buttons, and m_sending blocks Escape and a second send. Each
 * button ends the dialog with accept except Çıkış, which sets the quit flag and rejects, and the
 * caller tells the two apart with quitRequested.
 */
#include "hata.h"

#include "core/prompts.h"
#include "core/properties.h"
#include "core/utilities.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <thread>

namespace errors::ui {

QString ErrorContext::programFilePath() const {
    // An empty programFile falls back to the full path of the running executable.
    return programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
}

QStringList ErrorContext::allSecrets() const {
    // The settings secrets come first when properties is set, then the hook's list. Empty entries
    // are dropped, so the masking step only receives non-empty texts.
    QStringList all = properties ? settingSecrets(*properties) : QStringList();
    if (secrets)
        all += secrets();
    all.removeAll(QString());
    return all;
}

namespace {

// The window's picture: a red warning sign drawn at the size it is shown.
QPixmap warningPicture(int size) {
    QPixmap picture(size, size);
    // The transparent fill keeps the corners outside the circle see-through on any background.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel inset keeps the circle's 2-pixel pen inside the pixmap.
    const QRectF box(2, 2, size - 4, size - 4);
    painter.setPen(QPen(QColor(140, 20, 20), 2));
    painter.setBrush(QColor(205, 40, 40));
    painter.drawEllipse(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The mark scales with the size. At 48 pixels w is 5.76, the bar starts at y 9.6 and is 19.2
    // pixels tall, and the dot sits at y 36 with a radius of about 3.7.
    const qreal w = size * 0.12;
    painter.drawRoundedRect(QRectF(size / 2.0 - w / 2, size * 0.2, w, size * 0.4), w / 2, w / 2);
    painter.drawEllipse(QPointF(size / 2.0, size * 0.75), w * 0.65, w * 0.65);
    return picture;
}

} // namespace

// context is kept by reference in m_context, so the ErrorContext must outlive the window.
TfrmHata::TfrmHata(const ErrorContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("frmHata"));
    setWindowTitle(QStringLiteral("Hata"));
    resize(432, 448);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgHata"));
    picture->setPixmap(warningPicture(48));
    header->addWidget(picture, 0, Qt::AlignTop);
    auto* title = new QLabel(QStringLiteral("DİKKAT! Hata Algılandı!"), this);
    title->setObjectName(QStringLiteral("lblBaslik"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: rgb(160, 20, 20);"));
    header->addWidget(title, 1);
    layout->addLayout(header);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_time = addField(form, QStringLiteral("edtOlusumZamani"), QStringLiteral("Oluşum Zamanı"));
    m_caption = addField(form, QStringLiteral("edtBaslik"), QStringLiteral("Başlık"));
    m_className = addField(form, QStringLiteral("edtSinifAdi"), QStringLiteral("Sınıf Adı"));
    m_sender = addField(form, QStringLiteral("edtHatayiGonderen"), QStringLiteral("Hatayı Gönderen"));
    m_version = addField(form, QStringLiteral("edtProgramVersiyonu"), QStringLiteral("Program Versiyonu"));
    layout->addLayout(form);

    auto* memoLabel = new QLabel(QStringLiteral("Hata açıklaması"), this);
    layout->addWidget(memoLabel);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memHata"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memoLabel->setBuddy(m_memo);
    layout->addWidget(m_memo, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Each button is created, connected to its slot and recorded in m_buttons, which setBusy
    // enables and disables as a group.
    const auto addButton = [&](const QString& name, const QString& text, void (TfrmHata::*slot)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        // With autoDefault off on every button, Devam stays the only default, so Enter does not
        // trigger a send or a save.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        m_buttons << button;
        return button;
    };
    addButton(QStringLiteral("btnHataGonder"), QStringLiteral("Hata Gönder"), &TfrmHata::btnHataGonderClick);
    addButton(QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"), &TfrmHata::btnKaydetClick);
    buttons->addStretch(1);
    QPushButton* devam =
        addButton(QStringLiteral("btnDevam"), QStringLiteral("Devam"), &TfrmHata::btnDevamClick);
    devam->setDefault(true);
    addButton(QStringLiteral("btnCikis"), QStringLiteral("Çıkış"), &TfrmHata::btnCikisClick);
    layout->addLayout(buttons);
    // The read-only fields take no focus; Enter means "Devam".
    devam->setFocus();
}

QLineEdit* TfrmHata::addField(QFormLayout* form, const QString& name, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Click focus keeps the fields out of the Tab order while still letting the user select and
    // copy their text.
    edit->setFocusPolicy(Qt::ClickFocus);
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

void TfrmHata::FormShow() {
    // The time is stamped when the window is filled. buildReport later reads it back from this
    // field, so the report carries the same value.
    m_time->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    m_caption->setText(fCaption);
    m_className->setText(fClassName);
    m_sender->setText(fSenderClassName);
    m_version->setText(fVersion);
    QString text = fHata;
    // Windows line ends are turned into single newlines before the text is shown.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memo->setPlainText(text);
    // Each field is scrolled to its start and given its full text as a tooltip, because long
    // values are cut off at the field's width.
    for (QLineEdit* edit : {m_time, m_caption, m_className, m_sender, m_version}) {
        edit->setCursorPosition(0);
        edit->setToolTip(edit->text());
    }
}

QStringList TfrmHata::buildReport() const {
    // Every field is read from the widgets, not from the f-members, so the report holds what the
    // window shows. Company and customer come from the context and stay empty when their source is
    // not set.
    ErrorReportFields fields;
    if (m_context.properties)
        fields.company = m_context.properties->Company;
    if (m_context.customerCode)
        fields.customerCode = m_context.customerCode();
    if (m_context.customerName)
        fields.customerName = m_context.customerName();
    fields.version = m_version->text();
    fields.time = m_time->text();
    fields.caption = m_caption->text();
    fields.className = m_className->text();
    fields.sender = m_sender->text();
    fields.description = m_memo->toPlainText();
    // The fields are masked already; the lines are masked again in case a hook's value holds one.
    const QStringList secrets = m_context.allSecrets();
    QStringList report = BuildErrorReport(fields);
    for (QString& line : report)
        line = maskSecrets(line, secrets);
    return report;
}

void TfrmHata::setBusy(bool busy) {
    // m_sending is set before the loop runs, so reject and a repeated send see it while the mail
    // is going out.
    m_sending = busy;
    for (QPushButton* button : std::as_const(m_buttons))
        button->setEnabled(!busy);
    // Override cursors stack, so each setBusy(true) must be matched by exactly one setBusy(false);
    // btnHataGonderClick pairs the two around the send.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmHata::btnHataGonderClick() {
    // The local event loop below keeps handling events, so this guard stops a second send from
    // starting inside the first.
    if (m_sending)
        return;
    const QStringList report = buildReport();
    MailSettings settings;
    QString password;
    QString company;
    // Without properties, the settings, password and company stay default and empty, and the send
    // is still attempted with them.
    if (m_context.properties) {
        settings = ReadMailSettings(m_context.properties->iniPath());
        password = core::Decode64(m_context.properties->EmailPass);
        company = m_context.properties->Company;
    }

    // The mail goes out on its own thread; the window stays painted and cannot be used meanwhile.
    bool sent = false;
    QEventLoop wait;
    setBusy(true);
    // The worker captures locals by reference. This holds only because join below runs before
    // those locals go out of scope.
    std::thread sender([&] {
        TMailSend mail(settings.host, company + QStringLiteral(" - SatışOtomasyonu"), password,
                       settings.account);
        mail.setPort(settings.port);
        mail.setAllowPlainText(settings.allowPlainText);
        sent = mail.SendMesaj(settings.recipient, QStringLiteral("Hata Kaydı"), report);
        if (!sent)
            qWarning("Hata raporu gönderilemedi: %s", qPrintable(mail.lastError()));
        // The quit is queued, so it is delivered as an event on the window's thread and still ends
        // wait.exec even if the worker finishes before exec starts.
        QMetaObject::invokeMethod(&wait, "quit", Qt::QueuedConnection);
    });
    wait.exec();
    // join runs after the loop ends. By then the worker has posted its quit and only has to
    // return.
    sender.join();
    setBusy(false);

    // Success closes the window with accept. A failure leaves it open, so the user can try again,
    // save the report or continue.
    if (sent) {
        core::ShowMessageDialog(QStringLiteral("Hata başarıyla gönderildi"), core::MessagePositive);
        accept();
    } else {
        core::ShowMessageDialog(QStringLiteral("Hata gönderilemedi"), core::MessageAttention);
    }
}

void TfrmHata::btnKaydetClick() {
    const QStringList report = buildReport();
    // An empty name means the prompt was cancelled, and the window stays as it was.
    QString fileName = core::PromptService::current().saveFileName(
        QStringLiteral("Kaydet"), QStringLiteral("*.html (*.html)"), QStringLiteral("HataRaporu.html"));
    if (fileName.isEmpty())
        return;
    // A name without a suffix gets .html, so rapor becomes rapor.html, while rapor.txt is kept as
    // typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".html");
    // A failed write keeps the window open and shows the path with native separators.
    if (!SaveErrorReport(fileName, report)) {
        core::ShowMessageDialog(QStringLiteral("Rapor dosyası yazılamadı : ") +
                                    QDir::toNativeSeparators(fileName),
                                core::MessageAttention);
        return;
    }
    accept();
}

void TfrmHata::btnDevamClick() {
    accept();
}

void TfrmHata::btnCikisClick() {
    // Çıkış rejects just as Escape does, so m_quit is what lets the caller tell the two apart. It
    // calls the base reject directly, bypassing the sending check in the override.
    m_quit = true;
    QDialog::reject();
}

void TfrmHata::reject() {
    // Escape and the close box do what "Devam" does, but not while a report is being sent.
    if (!m_sending)
        QDialog::reject();
}

} // namespace errors::ui
