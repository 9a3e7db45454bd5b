#pragma once

#include <QWidget>

namespace login::ui {

// The small "Lütfen Bekleyin..." window shown above everything while the program waits on the
// server (the login, long transfers).
class TfrmPreloader : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreloader(QWidget* mainWindow = nullptr);

    // Shows the window centred on the main window and paints it at once, so it is seen even when
    // the work that follows keeps the event loop busy.
    void showCentred();
};

} // namespace login::ui
