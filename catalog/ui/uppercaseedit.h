#pragma once

#include <QString>

class QLineEdit;

namespace catalog::ui {

// A box that turns what is typed into upper case, the Turkish way.
QLineEdit* upperCaseEdit(const QString& name);

} // namespace catalog::ui
