#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace core::ui {

// The program-wide message window: a picture of the kind on the left, the text on the right, "Tamam"
// and a copy button on a white bar below. The window grows with a long text and scrolls past the screen.
class TfrmUyari : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUyari(QWidget* parent = nullptr);

    void setMessage(const QString& text, int kind);
    QString message() const;

private:
    void btnKopyalaClick();

    QLabel* m_imgOlumlu;
    QLabel* m_imgDikkat;
    QLabel* m_imgUyari;
    QLabel* m_lblMesaj;
};

// The yes/no question window captioned "Onay". Enter answers "Evet", Escape "Hayır".
class TfrmSorgu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSorgu(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    QString message() const;

private:
    QLabel* m_lblMesaj;
};

} // namespace core::ui
