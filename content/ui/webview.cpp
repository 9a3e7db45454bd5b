/*
 * Provides the plain browser and two helpers that open addresses only after openableAddress
 * accepts them. The plain view shows the program's resource pages as rich text and any other
 * address as a line of text. It follows a clicked link only when the link passes the same check.
 */
#include "webview.h"

#include "content/contentlog.h"
#include "content/webaddress.h"

#include <QDesktopServices>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace content::ui {
namespace {

class PlainWebView : public WebView {
public:
    explicit PlainWebView(QWidget* parent)
        : WebView(parent)
        , m_text(new QTextBrowser(this)) {
        setObjectName(QStringLiteral("WebBrowser"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_text);
        m_text->setOpenLinks(false);
        connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            // Links are resolved against the current page, so a relative link on a resource page
            // becomes a full qrc address before it is checked.
            const QUrl target = m_url.resolved(link);
            if (openableAddress(target.toString()).isValid())
                load(target);
        });
    }

    void load(const QUrl& url) override {
        m_url = url;
        // For example, qrc:/content/pages/x.html is read from the resource path
        // :/content/pages/x.html.
        if (url.scheme() == u"qrc") {
            QFile page(QLatin1Char(':') + url.path());
            if (page.open(QIODevice::ReadOnly)) {
                m_text->setHtml(QString::fromUtf8(page.readAll()));
                Q_EMIT loadFinished(true);
                return;
            }
        }
        m_text->setPlainText(url.toString() == u"about:blank" ? QString() : url.toString());
        // Only the empty page reports success. Any other non-resource address, or a resource that
        // fails to open, reports false.
        Q_EMIT loadFinished(url.toString() == u"about:blank");
    }
    void reload() override { load(m_url); }
    QUrl url() const override { return m_url; }

private:
    QTextBrowser* m_text;
    QUrl m_url;
};

} // namespace

WebView* createPlainWebView(QWidget* parent) {
    return new PlainWebView(parent);
}

bool WebBrowserOpen(WebView& browser, const QString& address) {
    const QUrl url = openableAddress(address);
    if (!url.isValid()) {
        // The logged address is cut to 300 characters.
        logContentError(browser.objectName(), QStringLiteral("Açılmayan adres: ") + address.left(300));
        return false;
    }
    browser.load(url);
    return true;
}

bool openInSystemBrowser(const QString& address) {
    const QUrl url = openableAddress(address);
    // The program's own pages live inside it; the system browser cannot reach them.
    if (!url.isValid() || url.scheme() == u"qrc" || url.scheme() == u"about") {
        logContentError(QStringLiteral("Tarayici"), QStringLiteral("Açılmayan adres: ") + address.left(300));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace content::ui
