/*
 * Installs a package's entries into the program folder in stages. writeStaged writes every file
 * under the staging folder and reads it back. install then moves each existing target into the
 * previous folder and moves the staged file into its place; any failed move calls undo for the
 * files placed so far, newest first. Each placed file is recorded in the previous folder as "e
 * <path>" if it replaced a file or "y <path>" if it was new. rollBack reads that record and
 * reverses the same steps through undo. Every move goes through the replaceable m_move.
 */
#include "packageinstaller.h"

#include "updatedisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace update {

namespace {

// Name of the record file inside the previous folder, with one line per placed file.
const QString kRecordFile = QStringLiteral("KURULAN");

bool removeFolder(const QString& path) {
    QDir folder(path);
    // A folder that is already absent counts as removed, so clearing a folder that was never made
    // is not an error.
    return !folder.exists() || folder.removeRecursively();
}

} // namespace

PackageInstaller::PackageInstaller(QString programFolder, UpdateDisk& disk)
    : m_folder(std::move(programFolder))
    , m_disk(disk)
    , m_move([](const QString& from, const QString& to) { return QFile::rename(from, to); }) {}

QString PackageInstaller::inFolder(const QString& folder, const QString& path) const {
    // An empty folder gives a path directly under the program folder, and an empty path gives the
    // subfolder itself: inFolder({}, "lib/x.so") is <program>/lib/x.so.
    return QDir(m_folder).filePath(folder.isEmpty() ? path : folder + QLatin1Char('/') + path);
}

bool PackageInstaller::moveInto(const QString& from, const QString& to) {
    // The destination's parent folders are made first so nested paths such as lib/x.so can move;
    // if that fails, no move is tried.
    return QDir().mkpath(QFileInfo(to).absolutePath()) && m_move(from, to);
}

PackageInstaller::Result PackageInstaller::install(const QList<PackageEntry>& entries) {
    const QString staging = inFolder(stagingFolderName(), {});
    const QString previous = inFolder(previousFolderName(), {});
    // The rollback copy of the update before goes now; the program that ran from it has ended.
    if (!removeFolder(staging) || !removeFolder(previous))
        return Result::MoveFailed;
    // A failed write or read-back happens before anything in the program folder moves, so only the
    // staging folder needs clearing.
    if (!writeStaged(entries)) {
        removeFolder(staging);
        return Result::WriteFailed;
    }

    QList<Placed> placed;
    QByteArray record;
    for (const PackageEntry& entry : entries) {
        const QString target = inFolder({}, entry.path);
        // Whether a file already sits at the target decides whether it is moved aside first and
        // whether undo must bring it back.
        const Placed step{entry.path, QFileInfo::exists(target)};
        if (step.replacedOld && !moveInto(target, inFolder(previousFolderName(), entry.path))) {
            undo(placed);
            removeFolder(staging);
            return Result::MoveFailed;
        }
        // If moving the staged file in fails, this entry is not yet in placed, so its moved-aside
        // old file is put back by hand before the earlier entries are undone.
        if (!moveInto(inFolder(stagingFolderName(), entry.path), target)) {
            if (step.replacedOld)
                m_move(inFolder(previousFolderName(), entry.path), target);
            undo(placed);
            removeFolder(staging);
            return Result::MoveFailed;
        }
        placed << step;
        // Example: replacing "siparis" and adding "lib/x.so" records "e siparis\n" and then "y
        // lib/x.so\n".
        record += (step.replacedOld ? "e " : "y ") + entry.path.toUtf8() + '\n';
    }
    // Written only after every file is in place, so rollBack only ever reads the list of a
    // finished install.
    QFile recordFile(inFolder(previousFolderName(), kRecordFile));
    if (recordFile.open(QIODevice::WriteOnly))
        recordFile.write(record);
    // Removing the staging folder drops the subfolders that the moves left empty.
    removeFolder(staging);
    return Result::Installed;
}

bool PackageInstaller::writeStaged(const QList<PackageEntry>& entries) {
    for (const PackageEntry& entry : entries) {
        const QString path = inFolder(stagingFolderName(), entry.path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        // Writing through m_disk means a disk that runs out fails here, before any file in the
        // program folder is touched.
        if (!file.open(QIODevice::WriteOnly) || !m_disk.write(file, entry.contents) || !file.flush())
            return false;
        file.close();
        // Execute bits for owner, group and others are added to the file's current permissions
        // after it is closed.
        if (entry.executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                QFileDevice::ExeOther);
        // Read back: what is moved into place is what the package holds.
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != entry.contents)
            return false;
    }
    return true;
}

bool PackageInstaller::undo(const QList<Placed>& placed) {
    // The files taken out go to the staging folder, not straight away: on Windows a running
    // executable can be moved but not deleted.
    bool whole = true;
    // Reverse order undoes the newest move first.
    for (auto step = placed.crbegin(); step != placed.crend(); ++step) {
        const QString target = inFolder({}, step->path);
        const QString aside = inFolder(stagingFolderName(), step->path);
        // Clears any earlier file at the aside path so the rename is not blocked by it.
        QFile::remove(aside);
        // The move is evaluated before whole, so later steps are still tried after one fails; the
        // result is false if any move failed.
        whole = moveInto(target, aside) && whole;
        if (step->replacedOld)
            whole = moveInto(inFolder(previousFolderName(), step->path), target) && whole;
    }
    return whole;
}

bool PackageInstaller::rollBack() {
    QFile recordFile(inFolder(previousFolderName(), kRecordFile));
    if (!recordFile.open(QIODevice::ReadOnly))
        return false;
    QList<Placed> placed;
    // Each line is a one-letter tag, a space and a UTF-8 path, so "e siparis" gives {siparis,
    // true}; lines of two bytes or fewer, such as the empty piece after the last newline, are
    // skipped.
    for (const QByteArray& line : recordFile.readAll().split('\n')) {
        if (line.size() > 2)
            placed << Placed{QString::fromUtf8(line.mid(2)), line.startsWith("e ")};
    }
    recordFile.close();
    // An empty or unreadable record leaves nothing to put back; after a partial undo both folders
    // are kept.
    if (placed.isEmpty() || !undo(placed))
        return false;
    // Both folders go after a full rollback, so a second rollBack finds no record and returns
    // false.
    removeFolder(inFolder(previousFolderName(), {}));
    removeFolder(inFolder(stagingFolderName(), {}));
    return true;
}

} // namespace update
