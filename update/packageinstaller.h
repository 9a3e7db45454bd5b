#pragma once

#include "package.h"

#include <QString>
#include <functional>

namespace update {

class UpdateDisk;

// Puts a package's files into the program's folder so that the program is either wholly the old
// version or wholly the new one. The new files are written beside the program (".guncelleme-yeni")
// and read back; then each file in place is moved aside into ".guncelleme-eski" and the new one is
// moved in. If any move fails, what was done is undone. Moving aside instead of overwriting is also
// what lets the running executable be replaced on Windows, where it can be renamed but not
// overwritten. The moved-aside files stay until the next update: one rollback.
class PackageInstaller {
public:
    enum class Result { Installed, WriteFailed, MoveFailed };

    PackageInstaller(QString programFolder, UpdateDisk& disk);

    Result install(const QList<PackageEntry>& entries);
    // Puts back the version the last install replaced; false when there is none or it failed.
    bool rollBack();

    // How a file is moved (a rename within the folder's volume); tests stand in a failing one.
    using Move = std::function<bool(const QString& from, const QString& to)>;
    void setMove(Move move) { m_move = std::move(move); }

    static QString stagingFolderName() { return QStringLiteral(".guncelleme-yeni"); }
    static QString previousFolderName() { return QStringLiteral(".guncelleme-eski"); }

private:
    struct Placed {
        QString path;
        bool replacedOld = false;
    };
    bool writeStaged(const QList<PackageEntry>& entries);
    bool moveInto(const QString& from, const QString& to);
    // Takes the placed files out again and puts the old ones back, last first.
    bool undo(const QList<Placed>& placed);
    QString inFolder(const QString& folder, const QString& path) const;

    QString m_folder;
    UpdateDisk& m_disk;
    Move m_move;
};

} // namespace update
