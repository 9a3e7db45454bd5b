#pragma once

#include <QImage>
#include <QWidget>

namespace content::ui {

// One banner or footer picture: drawn stretched over the whole control (not proportional), with the
// hover text "Detaylar için çift tıklayınız..". A picture the server sent broken shows a placeholder.
class BannerPicture : public QWidget {
    Q_OBJECT
public:
    explicit BannerPicture(const QString& objectName, QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // The row has a picture that could not be read.
    void setBroken();
    // Nothing to show (loading, no rows).
    void clear();
    bool isBroken() const { return m_broken; }
    const QImage& picture() const { return m_picture; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_broken = false;
};

} // namespace content::ui
