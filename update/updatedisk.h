#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace update {

// Where the updater writes its files. Tests stand in a full disk here.
class UpdateDisk {
public:
    virtual ~UpdateDisk();
    virtual qint64 freeBytes(const QString& folder) const;
    // False when not every byte was written.
    virtual bool write(QFile& file, const QByteArray& bytes);
};

} // namespace update
