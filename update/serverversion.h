#pragma once

#include <QSqlDatabase>
#include <QString>

namespace update {

// The version the distributor requires, "select VERSIYON from tb_ayarlar"; empty without a row.
QString ServerVersion(QSqlDatabase db);

// The running program must be updated: the required version differs from the running one. An empty
// required version counts as different.
inline bool versionDiffers(const QString& required, const QString& running) {
    return required.trimmed().isEmpty() || required.trimmed() != running;
}

} // namespace update
