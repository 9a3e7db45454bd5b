#pragma once

#include "content/bannerrotation.h"

#include <QHash>
#include <QImage>
#include <QObject>

namespace content::ui {

class BannerPicture;

// Shows a rotation's current row on its picture. The pictures of a load are decoded once, after
// a size check; a row whose picture cannot be read shows the placeholder.
class BannerView : public QObject {
    Q_OBJECT
public:
    BannerView(BannerRotation& rotation, BannerPicture& picture, QObject* parent = nullptr);

private:
    void forgetPictures();
    void show();

    BannerRotation& m_rotation;
    BannerPicture& m_picture;
    QHash<int, QImage> m_decoded;
};

} // namespace content::ui
