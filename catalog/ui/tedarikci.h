#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QListView;
class QPushButton;
class QStringListModel;

namespace catalog::ui {

// "Tedarikçi Listesi": the brands of the stock list as cards in alphabetical order. Typing a character
// moves to the first brand that starts with it; clicking a card chooses that brand and closes; "İptal"
// closes with nothing chosen. The brands are read when the window is first shown.
class TfrmTedarikci : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTedarikci(QSqlDatabase db, QWidget* parent = nullptr);

    // The chosen brand; empty when the window was closed without a choice.
    QString chosenBrand() const { return m_chosen; }

    QListView* cards() const { return m_cards; }
    QStringList brands() const;
    // Reads the distinct non-empty brands of the stock list, ascending.
    void refresh();
    // Moves to the first brand whose text starts with `prefix` (without regard to Turkish case);
    // false when none does.
    bool locate(const QString& prefix);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSqlDatabase m_db;
    QString m_chosen;
    bool m_loaded = false;
    QStringListModel* m_model;
    QListView* m_cards;
    QPushButton* m_btnIptal;
};

} // namespace catalog::ui
