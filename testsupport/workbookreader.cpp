/*
 * Reads the active sheet of a workbook through an inline openpyxl script and returns its title,
 * cell values and number formats as a JSON object. The result is an empty object when Python is
 * missing, the script fails or it times out.
 */
#include "workbookreader.h"

#include "python.h"

#include <QDebug>
#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

QJsonObject readWorkbook(const QString& path) {
    // Values that have isoformat, such as dates, become ISO strings for JSON. The formats list
    // skips the first row, so formats[0] belongs to the second sheet row.
    static const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value for c in r] for r in ws.iter_rows()]
fmts = [[c.number_format for c in r] for r in ws.iter_rows(min_row=2)]
print(json.dumps({'title': ws.title, 'rows': rows, 'formats': fmts}))
)";
    const QString program = pythonProgram();
    if (program.isEmpty()) {
        qWarning() << "readWorkbook: no python3 found (install Python 3 and openpyxl)";
        return {};
    }
    QProcess python;
    python.start(program, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    // Waits at most 30 seconds, and logs stderr on a timeout or a nonzero exit code.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    // Output that does not parse as a JSON object gives an empty object.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace testsupport
