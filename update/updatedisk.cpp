/*
 * Implements the two disk hooks UpdateRun uses, for free space and for package writes, and counts
 * a short write as a failure.
 */
#include "updatedisk.h"

#include <QFile>
#include <QStorageInfo>

namespace update {

UpdateDisk::~UpdateDisk() = default;

qint64 UpdateDisk::freeBytes(const QString& folder) const {
    return QStorageInfo(folder).bytesAvailable();
}

bool UpdateDisk::write(QFile& file, const QByteArray& bytes) {
    return file.write(bytes) == bytes.size();
}

} // namespace update
