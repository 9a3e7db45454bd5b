#pragma once

#include <QDialog>

namespace orders::ui {

// The window that lists every open basket holding one stock item. It is created once at start-up
// and shown on demand; the basket page fills it with the item's basket lines.
class TfrmUrunSepetListesi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUrunSepetListesi(QWidget* parent = nullptr);
};

} // namespace orders::ui
