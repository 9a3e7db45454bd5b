#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QPlainTextEdit;

namespace errors::ui {

// The request and suggestion form: the customer writes one paragraph, which is stored on the server
// for the distributor to read. No mail is sent.
class TfrmIstekSikayet : public QDialog {
    Q_OBJECT
public:
    // cariKod: the current customer; kayitId: who writes (the customer code for a dealer, the
    // salesman code for a salesman).
    TfrmIstekSikayet(QSqlDatabase db, QString cariKod, QString kayitId, QWidget* parent = nullptr);

    // "Gönder": an empty text is refused; anything else (blanks too) is stored and the form closes.
    void btnGonderClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSqlDatabase m_db;
    QString m_cariKod;
    QString m_kayitId;
    QPlainTextEdit* m_memo = nullptr;
};

// The toolbar's "İstek Öneri": opens the form modally over the parent.
void IstekSikayetGoster(QWidget* parent, QSqlDatabase db, const QString& cariKod, const QString& kayitId);

} // namespace errors::ui
