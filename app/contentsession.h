#pragma once

#include "content/ui/webview.h"
#include "login/programsettingsloader.h"

#include <QObject>
#include <memory>

namespace content {
class NewsRotation;
}

namespace content::ui {
class BannerSet;
class NotificationCenter;
class TBannerArea;
class TFooterPanel;
class TKatalogPage;
class TNewsLine;
} // namespace content::ui

namespace app {

class CatalogSession;
class ProgramSession;
class TfrmListeMain;

// What the distributor shows its users in the main window: the banners beside the search criteria
// and the footer strip, the news line, the notification windows, the campaign and announcement
// pages, the catalogue list, the external catalogue site, the salesman's notices and the chat with
// the representative. Embedded browsers come from the factory the program gives.
class ContentSession : public QObject {
    Q_OBJECT
public:
    ContentSession(TfrmListeMain& window, ProgramSession& session, CatalogSession& catalog,
                   content::ui::WebViewFactory browsers);
    ~ContentSession() override;

    content::ui::BannerSet& banners() { return *m_banners; }
    content::ui::NotificationCenter& notifications() { return *m_notifications; }
    content::NewsRotation& news() { return *m_news; }
    // Stops every timer of the content (the program's close).
    void stop();

private:
    void settingsLoaded(const login::ScreenSettings& screen);
    void buildPages();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    CatalogSession& m_catalog;
    content::ui::WebViewFactory m_browsers;
    content::ui::TBannerArea* m_bannerArea = nullptr;
    content::ui::TFooterPanel* m_footer = nullptr;
    content::ui::TNewsLine* m_newsLine = nullptr;
    content::ui::TKatalogPage* m_katalog = nullptr;
    std::unique_ptr<content::ui::BannerSet> m_banners;
    std::unique_ptr<content::ui::NotificationCenter> m_notifications;
    std::unique_ptr<content::NewsRotation> m_news;
};

} // namespace app
