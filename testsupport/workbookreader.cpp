#include "workbookreader.h"

#include <QDebug>
#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

QJsonObject readWorkbook(const QString& path) {
    static const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value for c in r] for r in ws.iter_rows()]
fmts = [[c.number_format for c in r] for r in ws.iter_rows(min_row=2)]
print(json.dumps({'title': ws.title, 'rows': rows, 'formats': fmts}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace testsupport
