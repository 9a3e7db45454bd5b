#include "webengineview.h"

#include <QCoreApplication>
#include <QVBoxLayout>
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
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }
    void load(const QUrl& url) override { m_view->load(url); }
    void reload() override { m_view->reload(); }
    QUrl url() const override { return m_view->url(); }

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

} // namespace content::ui
