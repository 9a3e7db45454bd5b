#pragma once

#include <QDialog>

namespace core::ui {

// The maker's window: its picture, the program's version and a "Tamam" button.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

} // namespace core::ui
