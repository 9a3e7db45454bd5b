/*
 * Keeps a rotation's picture widget in step with the rotation. Each change of the current row
 * shows that row, and each new load drops the decoded images. Images are cached per row key,
 * including null ones.
 */
#include "bannerview.h"

#include "bannerpicture.h"

#include "content/serverpicture.h"

namespace content::ui {

BannerView::BannerView(BannerRotation& rotation, BannerPicture& picture, QObject* parent)
    : QObject(parent)
    , m_rotation(rotation)
    , m_picture(picture) {
    connect(&rotation, &BannerRotation::loaded, this, &BannerView::forgetPictures);
    connect(&rotation, &BannerRotation::currentChanged, this, &BannerView::show);
}

void BannerView::forgetPictures() {
    m_decoded.clear(); // the rows of the new load are decoded as they come up
}

void BannerView::show() {
    const BannerRow* row = m_rotation.current();
    if (!row) {
        m_picture.clear();
        return;
    }
    // A picture that cannot be decoded is cached as a null image, so it is decoded only once per
    // load.
    auto found = m_decoded.constFind(row->inckeyno);
    if (found == m_decoded.cend())
        found = m_decoded.insert(row->inckeyno, decodeServerPicture(row->resim));
    if (found->isNull())
        m_picture.setBroken();
    else
        m_picture.setPicture(*found);
}

} // namespace content::ui
