#pragma once

#include <QJsonObject>
#include <QString>

namespace testsupport {

// Reads a workbook back with a spreadsheet library (openpyxl), as another program would open it:
// {"title": sheet name, "rows": [[cell values]], "formats": [[number formats of the data rows]]}.
// Dates come back as ISO texts. Empty object when the file does not open.
QJsonObject readWorkbook(const QString& path);

} // namespace testsupport
