#pragma once

#include "webview.h"

namespace content::ui {

// The real embedded browser (Qt WebEngine). Call prepareWebEngine() before the application object is
// made.
void prepareWebEngine();
WebView* createWebEngineView(QWidget* parent);

} // namespace content::ui
