#pragma once

class QWidget;

namespace finance::ui {

// Disables a panel of read-only boxes (they can be neither edited nor focused) while its text keeps
// the enabled colours, so what it shows stays easy to read.
void disableKeepingText(QWidget* panel);

} // namespace finance::ui
