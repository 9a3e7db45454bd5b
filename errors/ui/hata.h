#pragma once

#include "errors/errorreport.h"
#include "errors/mailsend.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core {
class TProperties;
}

namespace errors::ui {

// What the error capture needs from the running program. The program wires it; a missing hook
// does nothing (or answers empty).
struct ErrorContext {
    // The installation's title, the mail account's password, the mail settings and the secrets to
    // mask come from here; without it the report mail cannot be sent.
    core::TProperties* properties = nullptr;
    std::function<void()> closeWaitWindow;
    // BaglantiKontrol: reopens the program connection and tells the user when it cannot.
    std::function<bool()> connectionCheck;
    std::function<QString()> customerCode;
    std::function<QString()> customerName;
    // Secrets besides those of the settings (an ERP password of the user, for example).
    std::function<QStringList()> secrets;
    // "Çıkış": clears the logged-in flag and closes the main window without the exit question.
    std::function<void()> quitProgram;
    // The program file; the log is named after it. Empty: this process's executable.
    QString programFile;
    // Where the log goes when the program's folder cannot be written. Empty: AppLocalDataLocation.
    QString dataFolder;

    QString programFilePath() const;
    // Every secret the texts must not show.
    QStringList allSecrets() const;
};

// The error window: what went wrong, with the report mail, the report file, continue and quit.
class TfrmHata : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHata(const ErrorContext& context, QWidget* parent = nullptr);

    // Filled by the handler before FormShow.
    QString fSenderClassName;
    QString fClassName;
    QString fCaption;
    QString fVersion;
    QString fHata;

    // Puts the fields into the window, with the current time as "Oluşum Zamanı".
    void FormShow();
    // The HTML report of what the window shows.
    QStringList buildReport() const;
    // True when the user chose "Çıkış".
    bool quitRequested() const { return m_quit; }

    void btnHataGonderClick();
    void btnKaydetClick();
    void btnDevamClick();
    void btnCikisClick();

    // Escape and the close box: as "Devam", except while a report is being sent.
    void reject() override;

private:
    QLineEdit* addField(QFormLayout* form, const QString& name, const QString& caption);
    void setBusy(bool busy);

    const ErrorContext& m_context;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_caption = nullptr;
    QLineEdit* m_className = nullptr;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_version = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_quit = false;
    bool m_sending = false;
};

} // namespace errors::ui
