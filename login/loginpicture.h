#pragma once

#include <QString>

namespace login {

// The folder the downloaded login picture is kept in: "Media" beside the program.
QString resolveMediaFolder();

// Downloads "<companyWeb>/pyx/giris.jpg" into "Giris.jpg" of the folder when the address answers,
// and returns the file; empty on any failure (the window then shows its own picture).
QString fetchLoginPicture(const QString& companyWeb, const QString& folder, int timeoutMs = 5000);

} // namespace login
