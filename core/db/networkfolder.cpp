/*
 * Decides whether a path lies on a network file system, using a different test on each platform,
 * and holds the check function that callers read through networkFileSystemCheck. The stored
 * pointer is atomic, so a test can swap in its own answer on one thread while another reads it
 * without a lock.
 */
#include "networkfolder.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/vfs.h>
#elif defined(Q_OS_DARWIN)
#include <sys/mount.h>
#include <sys/param.h>
#endif

namespace core::db {

namespace {

// Starts as the real check; setNetworkFileSystemCheck never stores null, so a loaded value can
// always be called.
std::atomic<NetworkFileSystemCheck> currentCheck{onNetworkFileSystem};

// The file itself when it is there, else the nearest folder above it that is.
[[maybe_unused]] QString existingPath(const QString& path) {
    // statfs needs a path that exists, so a database not yet created is judged by its nearest
    // existing folder: "/mnt/share/new/db.sqlite" with "new" missing gives "/mnt/share".
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // At the root the parent equals the path itself, so the climb stops there even when the
        // root is missing.
        if (parent == info.absoluteFilePath())
            break;
        info.setFile(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

bool onNetworkFileSystem(const QString& path) {
    if (path.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (native.startsWith(QLatin1String("\\\\")))
        return true;                     // \\server\share\…
    // GetDriveTypeW takes a root directory with its trailing backslash, so only "X:\" is passed.
    const QString root = native.left(3); // "C:\"
    return GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOTE;
#elif defined(Q_OS_LINUX)
    struct statfs info {};
    // If statfs fails, the path counts as local.
    if (statfs(existingPath(path).toUtf8().constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x564CUL:     // NCP (NetWare)
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
    case 0x01021997UL: // 9P (virtual machine and WSL shares)
    case 0x00C36400UL: // Ceph
        return true;
    default:
        return false;
    }
#elif defined(Q_OS_DARWIN)
    struct statfs info {};
    if (statfs(existingPath(path).toUtf8().constData(), &info) != 0)
        return false;
    return (info.f_flags & MNT_LOCAL) == 0;
#else
    return false;
#endif
}

NetworkFileSystemCheck setNetworkFileSystemCheck(NetworkFileSystemCheck check) {
    // A null argument puts back the default; the previous check is returned so a test can restore
    // it.
    return currentCheck.exchange(check ? check : onNetworkFileSystem);
}

NetworkFileSystemCheck networkFileSystemCheck() {
    return currentCheck.load();
}

} // namespace core::db
