#pragma once

#include <QTimer>
#include <QWidget>

namespace content::ui {

// The scrolling news line (ledHaber): the text runs from right to left and starts again; its hover
// text is the whole text.
class TNewsLine : public QWidget {
    Q_OBJECT
public:
    explicit TNewsLine(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // Milliseconds between two steps of the scrolling (the installation's YAZIHIZI).
    void setScrollDelay(int ms);
    void startScrolling();
    void stopScrolling();
    bool isScrolling() const { return m_scroll.isActive(); }
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QString m_text;
    QTimer m_scroll;
    int m_offset = 0;
};

} // namespace content::ui
