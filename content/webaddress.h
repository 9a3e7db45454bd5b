#pragma once

#include <QString>
#include <QUrl>

namespace content {

// The program's own pages (the demo campaign page and catalogues) live under this resource folder.
inline constexpr char kLocalPagePrefix[] = "qrc:/content/pages/";

// The address when a browser may open it: http(s) with a host, or one of the program's own local
// pages; an empty address is the empty page. Anything else (file:, javascript:, data:, other
// programs' schemes, a resource outside the pages folder) gives an invalid URL.
QUrl openableAddress(const QString& address);

// The click-to-chat address of the representative's mobile number: blanks removed, "9" in front,
// at most 300 characters in all.
QString chatAddress(const QString& mobile);

} // namespace content
