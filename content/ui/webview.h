#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

namespace content::ui {

// An embedded browser: the pages only load an address, reload and ask where it stands. The program
// gives them the real web engine; without one a plain view that shows the program's own pages
// stands in.
class WebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void load(const QUrl& url) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;

Q_SIGNALS:
    // A load ended, well or not.
    void loadFinished(bool ok);
};

using WebViewFactory = std::function<WebView*(QWidget* parent)>;

// The plain view: the program's own pages as rich text, any other address as a line that names it.
WebView* createPlainWebView(QWidget* parent);

// WebBrowserOpen: the address into the browser when it is http(s) or one of the program's own pages
// (empty: the empty page); otherwise nothing opens, the refusal is logged and false comes back.
bool WebBrowserOpen(WebView& browser, const QString& address);

// The system browser, for addresses of the same kinds only; false (and logged) when refused.
bool openInSystemBrowser(const QString& address);

} // namespace content::ui
