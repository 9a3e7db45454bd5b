#pragma once

#include "content/bannerrotation.h"

#include <QWidget>
#include <functional>
#include <memory>

class QToolButton;

namespace core {
class TProperties;
}

namespace content::ui {

class BannerPicture;
class BannerView;

// The banner place right of the search criteria: the left ("L") and right ("R") pictures, an inactive
// filler picture and the arrows "Geri" and "İleri" that step both banners together.
class TBannerArea : public QWidget {
    Q_OBJECT
public:
    explicit TBannerArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    BannerPicture& left() const { return *m_left; }
    BannerPicture& right() const { return *m_right; }
    QToolButton& next() const { return *m_next; }
    QToolButton& prior() const { return *m_prior; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BannerPicture* m_left;
    BannerPicture* m_right;
    QWidget* m_filler;
    QToolButton* m_next;
    QToolButton* m_prior;
};

// The footer strip along the bottom of the main window: the footer picture over its full width with
// the buttons "Geri" and "İleri".
class TFooterPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFooterPanel(QWidget* parent = nullptr);
    BannerPicture& picture() const { return *m_picture; }
    QToolButton& next() const { return *m_next; }
    QToolButton& prior() const { return *m_prior; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BannerPicture* m_picture;
    QToolButton* m_prior;
    QToolButton* m_next;
};

// The three rotations behind the banner place and the footer: started by the installation's
// settings after login, stopped at close. Destroying it during a load waits for the loaders.
class BannerSet : public QObject {
    Q_OBJECT
public:
    BannerSet(TBannerArea& area, TFooterPanel& footer, BannerActions actions, QObject* parent = nullptr);
    ~BannerSet() override;

    // USTBANNER starts the two banners (the right one first), ALTBANNER the footer; without it the
    // footer is hidden and F11 does nothing.
    void start(const core::db::ConnectionSettings& connection, const core::TProperties& properties,
               bool ustBanner, bool altBanner);
    void stop();
    // "Footer Aç" (F11): shows or hides the footer while it is active.
    void toggleFooter();
    bool footerActive() const { return m_footerActive; }

    BannerRotation* rotation(BannerPosition position) const;

private:
    BannerRotation* add(BannerPosition position, const core::db::ConnectionSettings& connection,
                        BannerPicture& picture);
    void stepBanners(bool forward);

    TBannerArea& m_area;
    TFooterPanel& m_footer;
    BannerActions m_actions;
    std::unique_ptr<BannerRotation> m_left, m_right, m_footerRotation;
    QList<BannerView*> m_views;
    bool m_footerActive = false;
};

} // namespace content::ui
