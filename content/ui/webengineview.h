#pragma once

#include "webview.h"

namespace content::ui {

// The real embedded browser (Qt WebEngine). Call prepareWebEngine() before the application object is
// made.
void prepareWebEngine();
WebView* createWebEngineView(QWidget* parent);
// The same in a private profile: nothing of what its pages are given (form data, cookies, cache) is
// written to disk or kept after the program ends. For pages that take card payments.
WebView* createPrivateWebEngineView(QWidget* parent);

} // namespace content::ui
