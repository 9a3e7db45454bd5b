#pragma once

#include <QString>

namespace server {

// The SQL compiled into the program (sql/schema, sql/procedures). A static library's resources are
// registered only when something asks for them, so every reader goes through here.
void loadResources();
QString resourceText(const QString& path);

} // namespace server
