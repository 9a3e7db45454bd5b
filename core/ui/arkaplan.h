#pragma once

#include <QWidget>

namespace core::ui {

// The darkening backdrop the main window shows behind modal windows: borderless, black, a little
// transparent, over the whole screen of the window it covers.
class TFormArkaplan : public QWidget {
    Q_OBJECT
public:
    explicit TFormArkaplan(QWidget* parent = nullptr);

    void showOver(QWidget* window);
};

} // namespace core::ui
