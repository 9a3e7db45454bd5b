#pragma once

#include "core/properties.h"

#include <QString>

namespace app {

// The style sheet of the main window built from the installation's colours: the window and its
// text, the tool bars' and their buttons' gradients, the customer-name bar, grid headers, alternating
// rows and selection, and the background of the focused editor.
QString mainWindowStyleSheet(const core::TProperties& properties);

// Turkish texts for the toolkit's own editors and dialogs (buttons, file dialogs, context menus).
// Empty on success, otherwise why it failed.
QString loadToolkitTranslation();

} // namespace app
