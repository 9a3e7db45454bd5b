#pragma once

#include <QString>

namespace testsupport {

// The Python 3 that tests drive (openpyxl, aiosmtpd): Debian's /usr/bin/python3 where it exists, since
// it has the modules scripts/setup installs; else python3 or python on PATH (Windows). Empty when none.
QString pythonProgram();

} // namespace testsupport
