#pragma once

#include "content/notifications.h"

#include <QDialog>
#include <QImage>

namespace content::ui {

// The notification window: borderless, on top of the others, in the middle of the screen. A text
// notification shows the installation's heading and the message; a picture notification shows the
// picture and takes its size. A click anywhere closes it.
class TfrmBildirim : public QDialog {
    Q_OBJECT
public:
    TfrmBildirim(const Notification& notification, const QString& caption, const QString& heading,
                 QWidget* parent = nullptr);

    const Notification& notification() const { return m_notification; }
    const QImage& picture() const { return m_picture; }

    static constexpr QSize kDefaultSize{400, 250};
    static constexpr QSize kBrokenPictureSize{408, 371};

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Notification m_notification;
    QImage m_picture;
};

} // namespace content::ui
