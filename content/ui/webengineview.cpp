#include "webengineview.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace content::ui {
namespace {

class EngineView : public WebView {
public:
    explicit EngineView(QWidget* parent)
        : WebView(parent)
        , m_view(new QWebEngineView(this)) {
        setObjectName(QStringLiteral("WebBrowser"));
        connect(m_view, &QWebEngineView::loadFinished, this, &WebView::loadFinished);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }
    void load(const QUrl& url) override { m_view->load(url); }
    void reload() override { m_view->reload(); }
    QUrl url() const override { return m_view->url(); }
    void usePrivateProfile(QWebEngineProfile* profile) {
        m_view->setPage(new QWebEnginePage(profile, m_view));
        Q_ASSERT(profile->isOffTheRecord());
    }

private:
    QWebEngineView* m_view;
};

} // namespace

void prepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    // The browser's sandbox refuses to start for the superuser; such a run goes without it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

WebView* createWebEngineView(QWidget* parent) {
    return new EngineView(parent);
}

WebView* createPrivateWebEngineView(QWidget* parent) {
    // A profile without a storage name is off the record: it lives in memory only. One per view, so
    // nothing passes between the pages either. Made after the view's own browser, so it goes after it.
    auto* view = new EngineView(parent);
    auto* profile = new QWebEngineProfile(view);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    view->usePrivateProfile(profile);
    return view;
}

} // namespace content::ui
