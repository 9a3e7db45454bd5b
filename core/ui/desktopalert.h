#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace core::ui {

// A small desktop alert at the bottom right of the screen: a header, a message and the program's alert
// picture. It fades in, stays three seconds, fades out and frees itself. It stays on top of other
// windows and never takes the focus; a click on it runs its click action and closes it. Every module
// that raises one (new orders, card payments) gives the click that opens its own page.
class DesktopAlert : public QWidget {
    Q_OBJECT
public:
    // The header is "Uyari (<count>)".
    DesktopAlert(const QString& message, const QString& count, QWidget* parent = nullptr);

    // PopupMessage: creates, places and shows a self-freeing alert.
    static DesktopAlert* PopupMessage(const QString& message, const QString& count,
                                      std::function<void()> onClick = {});

    QString header() const { return m_header; }
    QString message() const { return m_message; }
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }
    // Moves it to the bottom right corner of the available area of the primary screen.
    void placeInCorner();
    // Starts the fade in, the stay and the fade out; it closes itself at the end.
    void start();

    static constexpr int kFadeInSteps = 10;
    static constexpr int kFadeInStepMs = 25;
    static constexpr int kStayMs = 3000;
    static constexpr int kFadeOutSteps = 10;
    static constexpr int kFadeOutStepMs = 50;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step();

    QString m_header;
    QString m_message;
    QPixmap m_picture;
    std::function<void()> m_onClick;
    QTimer m_timer;
    enum class Phase { In, Stay, Out } m_phase = Phase::In;
    int m_step = 0;
};

} // namespace core::ui
